#pragma once

#include <functional>
#include <memory>

namespace tulk
{
class CTimer;
}

/// The menu the running game opens over the level (full) or over the island map (small), as
/// the game session drives it. It does not act: a choice sets its result and starts the
/// closing; the session reads the results in its next update and deletes the menu.
class IGameMenu
{
public:
    virtual ~IGameMenu() = default;

    /// Starts the closing (the continue choice).
    virtual void Close() = 0;
    virtual void Update() = 0;
    virtual bool IsClosing() const = 0;
    /// The session keeps the menu while this holds: a load request waits or a level window lives.
    virtual bool HoldsLoadWindow() const = 0;

    // Results, read and cleared by the session.
    bool myRestart = false;
    /// Asks for the level window (the session's "OpenLoadMenu()"); no button offers it.
    bool myLoadRequest = false;
    bool myMap = false;
    bool myQuit = false;
    bool myLevelChosen = false;
    int myLevelIndex = 0;
};

/// The button at the top right of the running game that opens the in-game menu, as the game
/// session drives it: the session takes a press on its next frame, marks the button while the
/// menu is open and shows it again when the menu has closed and when the map opens.
class IOpenMenuButton
{
public:
    virtual ~IOpenMenuButton() = default;

    /// Answers whether the button was pressed since the last call, and clears the flag.
    virtual bool TakePressed() = 0;
    /// Clears the menu-open mark and brings the button to the front.
    virtual void Show() = 0;
    /// The button's own game-time timer.
    virtual tulk::CTimer& GetTimer() = 0;

    bool myMenuOpen = false;
};

/// The makers of the in-game menu (full or small) and of its button. The menu part puts them
/// in at start-up, tests put fakes in; without them a session opens no menu (logged) and
/// shows no button.
struct CGameMenuFactory
{
    /// `onEscape` runs when the player presses Escape while the menu holds the keyboard.
    std::function<std::unique_ptr<IGameMenu>(bool full, std::function<void()> onEscape)> makeMenu;
    std::function<std::unique_ptr<IOpenMenuButton>()> makeButton;
};

/// The one table, lasting as long as the program.
CGameMenuFactory& GetGameMenuFactory();
