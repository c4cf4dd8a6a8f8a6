#pragma once

#include <functional>
#include <string>

class b2Body;

// Level scripts: the event scripts, timed scripts, scripted collisions and cannon shots of a
// level. Levels come from files that players exchange, so their scripts run on a filtering
// console in front of the program console: they reach the game's own commands (`Game::...`),
// the timer commands and the harmless base command `Not`, nothing else. Commands that start,
// stop or load tasks or libraries, quit, run script files or record input are refused with a
// warning, wherever they stand in the line (arguments are statements too). Scripts typed in
// the developer console run on the program console itself and keep every command.

/// Runs the script as a level script, without echo; answers what the console answered (callers
/// drop it). Timed scripts queued while it runs remember that they came from a level.
std::string RunLevelScript(const std::string& script);
/// Runs a script with the rights it was queued with: a level script, or a statement of the
/// program console.
std::string RunScriptWithRights(const std::string& script, bool levelScript);
/// True while a level script runs (also inside the commands it calls).
bool IsRunningLevelScript();

/// Marks the code that runs while it lives as acting for a level (as RunLevelScript does).
class CLevelScriptScope
{
public:
    CLevelScriptScope();
    ~CLevelScriptScope();
    CLevelScriptScope(const CLevelScriptScope&) = delete;
    CLevelScriptScope& operator=(const CLevelScriptScope&) = delete;
};

/// Where `Game::` statements of level scripts go when no task named "Game" runs (a headless
/// run, the tools): the newest gameplay's command set. Empty: such statements answer an error.
void SetLevelScriptGameHandler(std::function<std::string(const std::string&)> handler);

/// The body whose scripted collision is running, or none: timed scripts queued meanwhile
/// belong to it and go when it is reset or destroyed.
b2Body* GetScriptOwnerBody();
/// Sets the owner body while it lives, then puts back the one before.
class CScriptOwnerScope
{
public:
    explicit CScriptOwnerScope(b2Body* body);
    ~CScriptOwnerScope();
    CScriptOwnerScope(const CScriptOwnerScope&) = delete;
    CScriptOwnerScope& operator=(const CScriptOwnerScope&) = delete;

private:
    b2Body* myPrevious;
};
