#pragma once

#include <cstddef>
#include <functional>
#include <string>

class b2Body;

// Level scripts: the event scripts, timed scripts, scripted collisions and cannon shots of a
// level. Levels come from files that players exchange, so their scripts run on a filtering
// console in front of the program console. They reach the game's script commands that act on
// the running level (`Game::PhysicsAddExplosion( ... )` and the like), the commands that play
// a recording or draw a stroke file (with names inside the program folder only, see
// MayScriptOpen), the running game's `Game::Reset()` and `Game::LoadNextLevel()` (a level may
// start itself over or end itself), the timer commands and the harmless base command `Not`,
// nothing else: the rest of what the "Game" task answers (screens, pop-ups, options,
// progress, developer tools, console variables), the commands that record input (they write
// files), every other program command and other namespaces are refused with one warning
// naming the statement, wherever they stand in the line (arguments are statements too, and a
// timed script keeps the rights of the script that queued it). Scripts typed in the developer
// console run on the program console itself and keep every command.
//
// Work is bounded too: level scripts run inside each other (SetTimeout with no delay) at most
// MaxLevelScriptDepth deep, at most MaxLevelScriptRunsPerPass of them run in one physics pass
// and they run at most MaxLevelStatementsPerPass statements in it; beyond that they are
// refused, logged once per level, and the level's timed scripts are stopped
// (CScriptedEvents). What scripts make has bounds of its own, which the commands hold
// (ReportBeyondBound).

/// Level scripts inside level scripts, the outermost counted.
constexpr int MaxLevelScriptDepth = 8;
/// Level scripts in one physics pass (timed scripts, event scripts and those they run at once).
constexpr int MaxLevelScriptRunsPerPass = 1024;
/// Statements level scripts run in one physics pass (each piece of a line, each argument that
/// is a statement): a few milliseconds of work, where the game's own levels run a handful.
constexpr int MaxLevelStatementsPerPass = 4096;
/// Explosions scripts set off in one physics pass (a cannon's shot is one): each pushes up
/// to 50 shapes.
constexpr int MaxScriptExplosionsPerPass = 64;

/// Runs the script as a level script, without echo; answers what the console answered (callers
/// drop it). Timed scripts queued while it runs remember that they came from a level.
std::string RunLevelScript(const std::string& script);
/// Runs a script with the rights it was queued with: a level script, or a statement of the
/// program console.
std::string RunScriptWithRights(const std::string& script, bool levelScript);
/// True while a level script runs (also inside the commands it calls).
bool IsRunningLevelScript();
/// A physics pass begins: the count of level scripts run in a pass starts again.
void StartLevelScriptPass();
/// A new level: the pass count starts again and its first overrun is logged.
void ResetLevelScriptLimits();
/// The level's scripts ran too deep or too often since it began.
bool HasLevelScriptOverrun();

/// Whether a script may open the file it names (a recording, a stroke file): a level's name
/// must lie inside the program folder, relative and without "..", as a level's brush names
/// must; a refused name is logged, once a level (the command then opens nothing and answers
/// an empty text). The developer's own statements may name any file.
bool MayScriptOpen(const std::string& fileName);
/// Counts an explosion a script sets off; false once the pass has had
/// MaxScriptExplosionsPerPass (the caller refuses it, see ReportBeyondBound).
bool CountScriptExplosion();
/// A script's command is refused, as it would make more than `bound` of `what` ("pushed
/// cursors"): the first refusal of each kind in a level is logged as one warning, later ones
/// are not. The command then answers an empty text, as the game logs every other answer: a
/// script that asks every step fills no log.
void ReportBeyondBound(const std::string& command, size_t bound, const std::string& what);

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
