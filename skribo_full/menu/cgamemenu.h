#pragma once

#include "skribo_full/flow/igamemenu.h"
#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/widgets/cmodalshield.h"
#include "tulk/widgets/cwidgethandle.h"

#include <cstdint>
#include <functional>

class CLoadLevelWidget;
class CMenuButton;

/// The menu the running game opens over the level (full: continue, restart, the map once a
/// star is collected, quit) or over the island map (small: continue, quit). It does not act:
/// a choice sets its result flag and starts the closing; the game session reads the flags in
/// its next update and deletes the menu. Each menu pushes one cursor and pops it when deleted.
///
/// While a menu lives, a shield behind its window keeps everything beneath from the player
/// (CModalShield): the game objects of the mouse listener registry hear no press, so the level
/// or the map takes no click (the menu's buttons are widgets and still do), and the shield
/// holds the keyboard, so the game's key bindings (space, F6 ...) do nothing; its Escape is the
/// session's Escape.
class CGameMenu : public tulk::CEventReceiver, public IGameMenu
{
public:
    static constexpr const char* WindowName = "mainmenu Window";

    /// `onEscape` is what Escape does while the menu holds the keys (the session closes the
    /// menu as its "EscPressed()" does); without one, Escape closes the menu.
    explicit CGameMenu(bool full, std::function<void()> onEscape = std::function<void()>());
    ~CGameMenu() override;
    CGameMenu(const CGameMenu&) = delete;
    CGameMenu& operator=(const CGameMenu&) = delete;

    static constexpr const char* LoadWindowName = "loadgame Window";
    /// Game time from the closing's start to the level window's opening.
    static constexpr uint32_t LoadWindowDelayMs = 1450;

    /// Starts the closing (the continue choice); nothing once closing. While a level window
    /// is open and not yet closing, closes only that window and leaves the menu open.
    void Close() override;
    /// Opens the level window once a load request has waited 1450 ms after the closing
    /// started, and deletes the window once its exit fade has run. Takes the keyboard back
    /// from a pop-up that came and went over the menu.
    void Update() override;
    /// The level window's choice: the level-chosen result with that index, then the closing.
    void OnLevelChosen(int levelIndex);
    bool HoldsLoadWindow() const override;
    CLoadLevelWidget* GetLoadWindow() const { return myLoadWindow.Get(); }

    void OnContinue() { Close(); }
    void OnRestart();
    void OnMap();
    void OnQuit();

    bool IsClosing() const override { return myClosing; }
    CMenuButton* GetWindow() const { return myWindow.Get(); }
    tulk::CModalShield* GetShield() const { return myShield.Get(); }

private:
    tulk::CWidgetHandle<tulk::CModalShield> myShield;
    tulk::CWidgetHandle<CMenuButton> myWindow;
    tulk::CWidgetHandle<CLoadLevelWidget> myLoadWindow;
    tulk::CTimer myClock;
    bool myClosing = false;
    uint32_t myClosingStart = 0;
};

/// Lets the running game's sessions open this menu and show its button.
void RegisterGameMenus();
