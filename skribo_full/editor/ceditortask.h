#pragma once

#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

class CLevelEditorSession;

/// The level editor, the application task's sub-task "Editor" (task type "editor"): it holds
/// one editor session and, when the user quits the editor or asks to play the level, hands
/// over to the main menu or the game as the very last thing it does.
class CEditorTask : public tulk::CTask
{
public:
    static constexpr const char* TypeName = "editor";
    static constexpr const char* SubTaskName = "Editor";
    /// The application task's name, through which the editor leaves.
    static constexpr const char* AppTaskName = "Game";

    CEditorTask();
    ~CEditorTask() override;

    /// The level file is the first argument when it is text (else the empty name); a new
    /// session on it replaces any previous one. When the first argument is the editor's
    /// RunFile and a third text argument follows (as the game hands back a level the editor
    /// gave it), the session opens those edits under the third argument's name. A fourth text
    /// argument names the level the player was on in the game, which a test play hands back; a
    /// fifth is a notice the editor shows first (why the test play was stopped).
    bool Init(const tulk::CScriptArgumentList* arguments) override;
    bool Init() override { return Init(nullptr); }
    /// The session's pass, then the leaving it asked for (which deletes this task).
    void Update() override;
    void Exit() override;
    /// The session's statements; always true.
    bool RunStatement(const std::string& statement) override;
    bool PausesOnFocusLoss() const override { return true; }

    CLevelEditorSession* GetSession() const { return mySession.get(); }

private:
    /// Plays the level as it stands in the game: the edits go into RunFile, which the game
    /// plays, with the level's own name and the player's level behind them ("RunFile", 1,
    /// name, map level), so that the way back opens the same edits, saved or not, and the end
    /// of the play shows the map where the player was. When they cannot be written the editor
    /// stays.
    void SwitchToGame();

    std::unique_ptr<CLevelEditorSession> mySession;
    /// The level the player was on in the game before the editor; empty when unknown.
    std::string myMapLevel;
};

/// Registers the task type and the application task's sub-task "Editor".
void RegisterEditorTask();
