#pragma once

#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>

class CSkriboGameSession;

/// The running game, the application task's sub-task "Game" (task type "game"): it holds one
/// game session, and when the player quits or asks for the editor it hands over to the main
/// menu or the editor, as the very last thing it does.
class CGameTask : public tulk::CTask
{
public:
    static constexpr const char* TypeName = "game";
    static constexpr const char* SubTaskName = "Game";
    /// The application task's name, through which the game leaves.
    static constexpr const char* AppTaskName = "Game";

    CGameTask();
    ~CGameTask() override;

    /// The level name is the first argument when it is text. A third text argument names the
    /// level that the first stands for (the editor plays a level's edits from a file of its
    /// own): the way back to the editor from that first level, or from the map its play ended
    /// on, hands both over again. A fourth names the level the player was on before the editor:
    /// the map opens there when that play ends (the last played level when there is none).
    bool Init(const tulk::CScriptArgumentList* arguments) override;
    bool Init() override { return Init(nullptr); }
    /// The session's frame, then the leaving it asked for (which deletes this task).
    void Update() override;
    /// Removes the session; a second call does nothing.
    void Exit() override;
    void OnPause() override;
    void OnResume() override;
    /// The session's statements, then the game's script commands; always true.
    bool RunStatement(const std::string& statement) override;
    bool PausesOnFocusLoss() const override { return true; }

    CSkriboGameSession* GetSession() const { return mySession.get(); }

private:
    void RemoveSession();

    std::unique_ptr<CSkriboGameSession> mySession;
    /// The first and third arguments of Init, when a third was given.
    std::string myStandInLevel;
    std::string myStoodForLevel;
    /// The fourth argument of Init.
    std::string myMapLevel;
};

/// Registers the task type and the application task's sub-task "Game".
void RegisterGameTask();
