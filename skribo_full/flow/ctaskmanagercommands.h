#pragma once

#include "tulk/console/cconsole.h"

#include <memory>
#include <string>
#include <vector>

class COptions;
class COptionsGame;
class CSkriboTaskManager;

/// The application task's own console with its six commands (StartSubTask, OpenPopUp,
/// ClosePopUp, ApplyGameOptions, DevCreateThumbnails, DevUpdateLevelMap) and fifteen variables
/// bound to the debug flags and tuning values. Owned by the task; the commands act on it.
class CTaskManagerCommands
{
public:
    explicit CTaskManagerCommands(CSkriboTaskManager& owner);
    ~CTaskManagerCommands();
    CTaskManagerCommands(const CTaskManagerCommands&) = delete;
    CTaskManagerCommands& operator=(const CTaskManagerCommands&) = delete;

    /// Runs the statement in the own console without echo; every command answers an empty
    /// text, a statement it does not know a non-empty one.
    std::string RunStatement(const std::string& statement) { return myConsole.RunStatement(statement); }
    tulk::CConsole& GetConsole() { return myConsole; }

private:
    std::vector<std::unique_ptr<tulk::CConsoleCommand>> myCommands;
    tulk::CConsole myConsole;
};

/// The console variables, in the order they are registered: "debug_" and "gameplay_" plus the
/// field's name, each bound by reference to its field of the options object.
std::vector<std::unique_ptr<tulk::CScriptVariable>> MakeTaskManagerVariables(COptions& options);

/// Sends the player's options to the window and audio tasks: one statement each, run on
/// `console` (the program console), and the update downloader's start when automatic
/// updates are on.
void ApplyGameOptions(const COptionsGame& game, tulk::CConsole& console);

/// The pop-up kind of a name ("popup_login" 0 .. "popup_timeplayed" 4, "popup_confirm" 5),
/// exact and with case; 0 for any other name.
int GetPopupIndex(const std::string& name);
