#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/widgets/cwidgethandle.h"

#include <cstdint>

class CMenuButton;

/// The menu the running game opens over the level (full: continue, restart, the map once a
/// star is collected, quit) or over the island map (small: continue, quit). It does not act:
/// a choice sets its result flag and starts the closing; the game session reads the flags in
/// its next update and deletes the menu. Each menu pushes one cursor and pops it when deleted.
class CGameMenu : public tulk::CEventReceiver
{
public:
    static constexpr const char* WindowName = "mainmenu Window";

    explicit CGameMenu(bool full);
    ~CGameMenu() override;
    CGameMenu(const CGameMenu&) = delete;
    CGameMenu& operator=(const CGameMenu&) = delete;

    /// Starts the closing (the continue choice); nothing once closing.
    void Close();
    void Update() {}

    void OnContinue() { Close(); }
    void OnRestart();
    void OnMap();
    void OnQuit();

    bool IsClosing() const { return myClosing; }
    CMenuButton* GetWindow() const { return myWindow.Get(); }

    // Results, read and cleared by the session.
    bool myRestart = false;
    /// Asks for the level window; no button offers it.
    bool myLoadRequest = false;
    bool myMap = false;
    bool myQuit = false;
    bool myLevelChosen = false;
    int myLevelIndex = 0;

private:
    tulk::CWidgetHandle<CMenuButton> myWindow;
    tulk::CTimer myClock;
    bool myClosing = false;
    uint32_t myClosingStart = 0;
};
