#pragma once

#include "tulk/input/cmouselistenerregistry.h"

#include <memory>
#include <string>
#include <vector>

class CEditorMenu;
class CEditorNotice;
class CLevelEditor;
namespace tulk
{
class CConsole;
class CConsoleCommand;
} // namespace tulk

/// One visit to the level editor: the editor core on a level file, a private console with the
/// editor's commands and variables, and the editor menu while it is open. Listens to the
/// stylus as a global mouse listener (ignored while the menu is open) and answers the
/// statements that reach the editor from key bindings, scripts and the developer console.
/// Owned by the editor task, which ends the visit when the session asks to quit or to play
/// the level in the game.
class CLevelEditorSession : public tulk::CMouseListener
{
public:
    /// Milliseconds after the menu began closing: the quit takes effect, the menu goes.
    static constexpr uint32_t QuitDelayMs = 1400;
    static constexpr uint32_t MenuDeleteDelayMs = 1500;

    /// On the level file, or on the edits of that level written for the game (CLevelEditor).
    explicit CLevelEditorSession(const std::string& levelFile, const std::string& editsFile = std::string());
    ~CLevelEditorSession() override;
    CLevelEditorSession(const CLevelEditorSession&) = delete;
    CLevelEditorSession& operator=(const CLevelEditorSession&) = delete;

    /// The editor's statements, matched exactly with case; any other goes to the private
    /// console (and, while the level runs, to the game's script commands). The editor
    /// variables are applied to the mouse tool after every statement.
    void OnCommand(const std::string& statement);
    /// Once per task pass; the notice shows what the editor has to tell the author.
    void Update();

    void OnMouseMove(int x, int y) override;
    void OnButtonDown(int buttonMask) override;
    void OnButtonUp(int buttonMask) override;

    /// Saves under the editor's folder (EditorSaveFileName of the given name): the template
    /// and levels from elsewhere become a new "data/editor/level_NN.xml". True when written.
    /// The notice tells the author either way.
    bool SaveLevel(const std::string& name);
    /// Shows what the author must read, as long as a refusal shows.
    void ShowNotice(const std::string& text);

    bool IsQuitRequested() const { return myQuitRequested; }
    bool IsSwitchToGameRequested() const { return mySwitchToGame; }
    void ClearSwitchToGame() { mySwitchToGame = false; }
    bool IsMenuOpen() const { return myMenuOpen; }
    CEditorMenu* GetMenu() const { return myMenu.get(); }
    const CEditorNotice& GetNotice() const { return *myNotice; }
    CLevelEditor& GetEditor() const { return *myLevelEditor; }
    tulk::CConsole& GetConsole() const { return *myConsole; }

    // The editor variables, bound in the private console.
    bool myDrawingToBackground = false;
    bool myDrawingStatic = false;
    bool myDraggingEverybody = false;
    bool myDrawingRope = false;

private:
    void RegisterConsole();
    void ApplyVariables();
    void ApplyMenuResults();
    void OnEscPressed();
    /// True when the statement was one of the editor's own.
    bool RunEditorStatement(const std::string& statement);

    std::unique_ptr<CLevelEditor> myLevelEditor;
    std::vector<std::unique_ptr<tulk::CConsoleCommand>> myCommands;
    std::unique_ptr<tulk::CConsole> myConsole;
    bool myMenuOpen = false;
    std::unique_ptr<CEditorMenu> myMenu;
    bool myQuitRequested = false;
    bool mySwitchToGame = false;
    std::unique_ptr<CEditorNotice> myNotice;
};
