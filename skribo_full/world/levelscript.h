#pragma once

#include "tulk/xml/cxmlhandler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class b2Body;
namespace tulk
{
class IDataFileAccount;
}

// Level scripts: the event scripts, timed scripts, scripted collisions and cannon shots of a
// level. Levels come from files that players exchange, so their scripts run on a filtering
// console in front of the program console. They reach the game's script commands that act on
// the running level (`Game::PhysicsAddExplosion( ... )` and the like), the commands that play
// or stop a recording or draw a stroke file (with names inside the program folder only, see
// MayScriptOpen), the running game's `Game::Reset()` and `Game::LoadNextLevel()` (a level may
// start itself over or end itself), the timer commands and the harmless base command `Not`,
// nothing else: the rest of what the "Game" task answers (screens, pop-ups, options,
// progress, developer tools, console variables), the command that starts recording input (a
// recording writes files), every other program command and other namespaces are refused with
// one warning naming the statement, once a level for each name, wherever they stand in the
// line (arguments are statements too, and a timed script keeps the rights of the script that
// queued it). Scripts typed in the developer console run on the program console itself and
// keep every command. A level's script variables are its own: they go when a level starts.
//
// Work is bounded too: level scripts run inside each other (SetTimeout with no delay) at most
// MaxLevelScriptDepth deep, at most MaxLevelScriptRunsPerPass of them run in one physics pass
// and they run at most MaxLevelStatementsPerPass statements in it, counted in every console
// their statements reach, which together make at most MaxLevelStatementBytesPerPass of text:
// their own, their answers and what they copy; a statement nested deeper than
// tulk::MaxStatementDepth is refused as well. The level's variables hold at most
// MaxLevelVariableBytes, its pending timed scripts CScriptedEvents::MaxLevelTimedScriptBytes.
// Beyond that they are refused, logged once per level, and the level's timed scripts are
// stopped (CScriptedEvents). The files they read cost the level's read budget
// (ChargeScriptRead). What scripts make has bounds of its own, which the commands hold
// (ReportBeyondBound).

/// Level scripts inside level scripts, the outermost counted.
constexpr int MaxLevelScriptDepth = 8;
/// Level scripts in one physics pass (timed scripts, event scripts and those they run at once).
constexpr int MaxLevelScriptRunsPerPass = 1024;
/// Statements level scripts run in one physics pass, in every console they reach (each piece
/// of a line, each argument and right side that is not quoted text, each statement a `Game::`
/// call hands to the game's consoles): a few milliseconds of work, where the game's own levels
/// run a handful.
constexpr int MaxLevelStatementsPerPass = 4096;
/// The text those statements make in one physics pass, in bytes: each statement's own text,
/// counted whole (a nested one again inside the one around it, a `Game::` statement again in
/// each console it passes), each one's answer (a variable's whole text for its name, the join
/// of a ";" line's answers), each argument's value made from an answer and each text an
/// assignment stores: what scanning and copying them costs, a few milliseconds. The game's own
/// level scripts are a few hundred bytes.
constexpr size_t MaxLevelStatementBytesPerPass = 2 * 1024 * 1024;
/// What a level's script variables hold at most, from the level's start to its end, in bytes:
/// each variable its name twice (the console's key and its own), its text and
/// LevelVariableBookkeepingBytes. As much as the largest level file, so a level may keep its own
/// text once, where the game's levels keep a few short words.
constexpr size_t MaxLevelVariableBytes = 1024 * 1024;
/// What a variable costs besides its name and text: its entry and object.
constexpr size_t LevelVariableBookkeepingBytes = 128;
/// Bytes a level's scripts may read from files from the level's start to its end (recordings,
/// stroke files, tutorials), and a level's load (the sprite descriptions, brush files and files
/// named in them, see CLevelLoadScope): a few times the largest level file.
constexpr uint64_t MaxLevelScriptReadBytes = 4 * 1024 * 1024;
/// Elements and attributes together that a level's own file may make. A tree costs some 128
/// bytes an element, so a file of tiny elements takes 25 times its size; this keeps the
/// level's tree, held while the level is read, under some 7.5 MB. Our largest level has fewer
/// than 800, an author's level of 500 drawn boxes some 29,000.
constexpr size_t MaxLevelXmlItems = 50000;
/// The same for every other file read for a level (sprite descriptions, brushes, background
/// element files, stroke files, recordings, tutorials), which may be read while the level holds
/// all its pictures: a tree of some 1.5 MB. The largest of our data files makes 6,400 (an
/// island's drawing), our tutorials and recordings far fewer.
constexpr size_t MaxLevelReadXmlItems = 10000;
/// The most one file a level's scripts read may hold: as much as a level file.
constexpr uint64_t MaxLevelScriptFileBytes = 1024 * 1024;
/// What each file read costs at least, found or not, so that asking again and again for a
/// missing or small file meets the budget as well: at most 1024 reads a level.
constexpr uint64_t MinScriptReadChargeBytes = 4096;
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
/// A new level: the pass count and the read budget start again, its first overrun and
/// refusals are logged, and the level-script console forgets the last level's variables.
void ResetLevelScriptLimits();
/// The level's scripts ran too deep or too often, or asked for too much, since it began.
bool HasLevelScriptOverrun();
/// A level's script met a bound that stops the level's timed scripts: the first time in a level
/// `why` and the script are logged as one warning, later times nothing; HasLevelScriptOverrun
/// is true from then on. Answers the error text for the refused statement.
std::string ReportLevelScriptOverrun(const std::string& why, std::string_view script);
/// The bytes of text level scripts have made in this pass (MaxLevelStatementBytesPerPass).
size_t GetLevelScriptBytesThisPass();
/// The bytes the level's script variables hold (MaxLevelVariableBytes).
size_t GetLevelVariableBytes();

/// Whether a script may open the file it names (a recording, a stroke file): a level's name
/// must lie inside the program folder, relative and without "..", as a level's brush names
/// must; a refused name is logged, once a level (the command then opens nothing and answers
/// an empty text). The developer's own statements may name any file.
bool MayScriptOpen(const std::string& fileName);
/// Charges a file a level's script is about to read (`bytes` its size, none when there is
/// nothing to read) against the level's read budget, at least MinScriptReadChargeBytes: false
/// once the level's scripts have read MaxLevelScriptReadBytes, or for a file of more than
/// MaxLevelScriptFileBytes (the caller then reads nothing; logged once a level, see
/// ReportBeyondBound). Always true outside level scripts.
bool ChargeScriptRead(const std::string& command, std::optional<uint64_t> bytes);
/// The same, the file measured by `measure` only while the level's read budget holds anything:
/// once it is spent, a command refused again and again costs no look at the file system.
bool ChargeScriptRead(const std::string& command, const std::function<std::optional<uint64_t>()>& measure);
/// A script's command could not do its work (a missing file, a refused name): while a level
/// script runs, only the first line of each `kind` in a level is logged, marked so, as a
/// script that asks every step must not fill the log; otherwise every line is.
void LogScriptFailure(const std::string& kind, int logLevel, const std::string& line);
/// Counts an explosion a script sets off; false once the pass has had
/// MaxScriptExplosionsPerPass (the caller refuses it, see ReportBeyondBound).
bool CountScriptExplosion();
/// A script's command is refused, as it would make more than `bound` of `what` ("pushed
/// cursors"): the first refusal of each kind in a level is logged as one warning, later ones
/// are not. The command then answers an empty text, as the game logs every other answer: a
/// script that asks every step fills no log.
void ReportBeyondBound(const std::string& command, size_t bound, const std::string& what);

/// While it lives, the engine's readers put every file they read, at any depth (sprite
/// descriptions, brush files, the pictures, fonts and files named inside them), to the level's
/// account (tulk::IDataFileAccount): a name must lie inside the program folder, relative and
/// without "..", or it is refused, logged once a level (MayScriptOpen's rule). In a level's
/// load (CLevelLoadScope) each read also costs at least MinScriptReadChargeBytes of the load's
/// read budget. Every XML file read meanwhile makes at most MaxLevelReadXmlItems elements and
/// attributes (a larger one gives nothing). Puts back the account there was before.
/// CLevelLoadScope and CLevelScriptScope hold one.
class CLevelFileScope
{
public:
    CLevelFileScope();
    ~CLevelFileScope();
    CLevelFileScope(const CLevelFileScope&) = delete;
    CLevelFileScope& operator=(const CLevelFileScope&) = delete;

private:
    tulk::IDataFileAccount* myPrevious;
    tulk::CXmlItemBound myXmlItems;
};

/// Marks a level's load (the level reader opens one around its reading): the files read
/// meanwhile are the level's (CLevelFileScope), within a read budget of MaxLevelScriptReadBytes
/// that starts afresh with each load, past which nothing more is read (one line a load); a
/// description named inside another costs again at each use (CDescriptionFiles). Its refusals
/// are logged once a load.
class CLevelLoadScope
{
public:
    CLevelLoadScope();
    ~CLevelLoadScope();
    CLevelLoadScope(const CLevelLoadScope&) = delete;
    CLevelLoadScope& operator=(const CLevelLoadScope&) = delete;

private:
    CLevelFileScope myFiles;
};

/// Marks the code that runs while it lives as acting for a level (as RunLevelScript does); the
/// files read meanwhile are the level's (CLevelFileScope).
class CLevelScriptScope
{
public:
    CLevelScriptScope();
    ~CLevelScriptScope();
    CLevelScriptScope(const CLevelScriptScope&) = delete;
    CLevelScriptScope& operator=(const CLevelScriptScope&) = delete;

private:
    CLevelFileScope myFiles;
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
