#include "skribo_full/world/levelscript.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/console/cstatementguard.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/clogger.h"
#include "tulk/util/datafilename.h"
#include "tulk/util/stringutils.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

namespace
{
int ourLevelScriptDepth = 0;
/// Level scripts, their statements and scripts' explosions since the last physics pass began.
int ourRunsThisPass = 0;
int ourStatementsThisPass = 0;
/// Statements' own text, their answers and copies (MaxLevelStatementBytesPerPass).
size_t ourTextBytesThisPass = 0;
int ourExplosionsThisPass = 0;
/// Bytes the level's scripts have read from files since the level began.
uint64_t ourBytesReadThisLevel = 0;
/// Level loads running (a script may load the next level), the bytes read for the outermost
/// one so far and the refusals it has logged: a load reads within a budget of its own, so that
/// a level read only to be checked (the editor's) leaves the level in play as it was.
int ourLevelLoadDepth = 0;
uint64_t ourBytesReadThisLoad = 0;
std::set<std::string> ourLoadRefusalsLogged;
/// The refusals and failures this level has logged, by kind: the bounds, the refused words
/// and namespaces, the file names (keyed "file " + name) and the failures of commands.
std::set<std::string> ourRefusalsLogged;
/// The level has been told once that its scripts ran too deep or too often.
bool ourOverrunLogged = false;
b2Body* ourScriptOwnerBody = nullptr;
std::function<std::string(const std::string&)>& GameHandler()
{
    static std::function<std::string(const std::string&)> handler;
    return handler;
}

/// Program-console commands a level may call (upper case, as the console keys them).
const std::set<std::string>& AllowedProgramCommands()
{
    static const std::set<std::string> names = {"NOT", "SETTIMEOUT", "SETTIMEAT", "CLEARTIMED"};
    return names;
}

/// What a level may call in the game's namespace: the game's script commands that act on the
/// running level or only read a file inside the program folder, `Not`, and the running game's
/// "Reset()" and "LoadNextLevel()" (a level may start itself over or end itself).
/// "RecordingStop" only drops the running recorder or player (a recording in progress is not
/// saved), as "RecordingPlay" replaces it. "RecordingStart" records input into files, and
/// everything else the "Game" task answers (screens, pop-ups, options, progress, developer
/// tools, the console variables) is the application's.
const std::set<std::string>& AllowedGameCommands()
{
    static const std::set<std::string> names = {"TUTORIALSTART",
                                                "CAMERALOADANIMATION",
                                                "MENUOPEN",
                                                "OPTIONSRELOAD",
                                                "BACKGROUNDADDELEMENT",
                                                "BACKGROUNDHIDEELEMENT",
                                                "BACKGROUNDSHOWELEMENT",
                                                "MOUSEPUSHCURSOR",
                                                "MOUSEPOPCURSOR",
                                                "MOVIEBARSOPEN",
                                                "MOVIEBARSCLOSE",
                                                "PHYSICSSETPROPERTY",
                                                "PHYSICSSETCOLLISIONBETWEEN",
                                                "PHYSICSREMOVEALLJOINTS",
                                                "PHYSICSRENAMEOBJECT",
                                                "PHYSICSADDEXPLOSION",
                                                "PHYSICSEXPLODEOBJECT",
                                                "PHYSICSADDCONSTANTFORCE",
                                                "CLEAREVENT",
                                                "DEBUGLOADSHAPE",
                                                "DEBUGOPENRECORDING",
                                                "RECORDINGPLAY",
                                                "RECORDINGSTOP",
                                                "NOT",
                                                "RESET",
                                                "LOADNEXTLEVEL"};
    return names;
}

/// The game's commands a level may not call: a bare word naming one runs it too.
const std::set<std::string>& RefusedGameCommands()
{
    static const std::set<std::string> names = {"RECORDINGSTART"};
    return names;
}

/// A program-console command a level may not call.
bool IsRefusedProgramCommand(const std::string& upperName)
{
    if (AllowedProgramCommands().count(upperName) != 0)
        return false;
    return tulk::GetProgramConsole().FindCommand(upperName) != nullptr;
}

bool IsWordCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

/// Blanks and tabs at the front, blanks, tabs and carriage returns at the end go (as
/// tulk::Trim does, without copying the text).
std::string_view TrimmedStatement(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::string_view();
    const size_t last = text.find_last_not_of(" \t\r");
    return last < first ? std::string_view() : text.substr(first, last - first + 1);
}

/// The first word outside double quotes that a level may not use in a `Game::` statement: a
/// call (a word before "(") of anything but the allowed game commands, or a bare word naming
/// a refused game command (the game's console runs a command named without arguments too;
/// it knows no other commands, so other bare words are text). An "=" outside quotes
/// counts as a word: the game task's console binds variables to the options and debug flags.
/// Empty when the statement is the level's to run.
std::string FindRefusedGameWord(std::string_view statement)
{
    bool quoted = false;
    size_t wordStart = 0;
    size_t wordLength = 0;
    for (size_t i = 0; i <= statement.size(); ++i)
    {
        const char c = i < statement.size() ? statement[i] : ' ';
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (IsWordCharacter(c))
        {
            if (wordLength == 0)
                wordStart = i;
            ++wordLength;
            continue;
        }
        if (c == '=')
            return "=";
        if (wordLength == 0)
            continue;
        size_t next = i;
        while (next < statement.size() && (statement[next] == ' ' || statement[next] == '\t'))
            ++next;
        const bool called = next < statement.size() && statement[next] == '(';
        const std::string word(statement.substr(wordStart, wordLength));
        const std::string upper = tulk::ToUpper(word);
        if (called ? AllowedGameCommands().count(upper) == 0 : RefusedGameCommands().count(upper) != 0)
            return word;
        wordLength = 0;
    }
    return std::string();
}

/// The command a `Game::` statement names must be one of the level's, whatever follows it.
std::string FindRefusedGameStatement(std::string_view statement)
{
    const std::string_view trimmed = TrimmedStatement(statement);
    size_t end = 0;
    while (end < trimmed.size() && IsWordCharacter(trimmed[end]))
        ++end;
    const std::string name(trimmed.substr(0, end));
    if (name.empty() || AllowedGameCommands().count(tulk::ToUpper(name)) == 0)
        return name.empty() ? tulk::ClipStatementForLog(trimmed) : name;
    return FindRefusedGameWord(trimmed);
}

/// Logs the line the first time `kind` comes up in this level; true when it was logged.
bool LogOncePerLevel(const std::string& kind, int logLevel, const std::string& line)
{
    if (!ourRefusalsLogged.insert(kind).second)
        return false;
    tulk::LogLine(logLevel, line + " (further lines of this kind in this level are not logged)");
    return true;
}

std::string Refuse(const std::string& word, std::string_view statement)
{
    LogOncePerLevel("refused " + tulk::ToUpper(word), tulk::LogWarning,
                    "[WARNING] level script: '" + word + "' is not allowed in level scripts; refused: " +
                        tulk::ClipStatementForLog(statement));
    return "Error - '" + word + "' is not allowed in level scripts.";
}

/// Counts the statements level scripts run in every console and refuses them past the pass's
/// bounds; a level's statement nested too deep is an overrun of the level.
class CLevelStatementGuard : public tulk::CStatementGuard
{
public:
    ~CLevelStatementGuard() override { tulk::SetStatementGuard(nullptr); }

    bool Admit(std::string_view statement, std::string& answer) override
    {
        if (!IsRunningLevelScript())
            return true;
        // Past the backstop the level is ended: its scripts run nothing more, without a line of
        // their own.
        if (tulk::IsWorkStopped())
        {
            answer = "Error - the level's work was stopped.";
            return false;
        }
        if (ourStatementsThisPass >= MaxLevelStatementsPerPass)
        {
            answer = ReportLevelScriptOverrun("more than " + std::to_string(MaxLevelStatementsPerPass) +
                                                  " level script statements in one physics pass",
                                              statement);
            return false;
        }
        if (!ChargeText(statement, statement.size(), answer))
            return false;
        ++ourStatementsThisPass;
        return true;
    }

    bool AdmitCopy(std::string_view statement, size_t bytes, std::string& answer) override
    {
        return !IsRunningLevelScript() || ChargeText(statement, bytes, answer);
    }

    void ReportTooDeep(std::string_view statement) override
    {
        if (!IsRunningLevelScript())
        {
            tulk::CStatementGuard::ReportTooDeep(statement);
            return;
        }
        ReportLevelScriptOverrun(
            "statements nested more than " + std::to_string(tulk::MaxStatementDepth) + " deep", statement);
    }

private:
    static bool ChargeText(std::string_view statement, size_t bytes, std::string& answer)
    {
        if (bytes > MaxLevelStatementBytesPerPass - ourTextBytesThisPass)
        {
            answer = ReportLevelScriptOverrun(
                "more than " + std::to_string(MaxLevelStatementBytesPerPass) +
                    " bytes of level script text (statements, their answers and copies) "
                    "in one physics pass",
                statement);
            return false;
        }
        ourTextBytesThisPass += bytes;
        return true;
    }
};

/// The console level scripts run on: it finds only the allowed commands of the program console
/// and passes `Game::` statements the level may make to the game; its variables are its own.
class CLevelScriptConsole : public tulk::CConsole
{
public:
    /// A new level: its variables go, and with them what they held.
    void ForgetVariables()
    {
        ClearVariables();
        myVariableBytes = 0;
    }
    size_t GetVariableBytes() const { return myVariableBytes; }

    tulk::CConsoleCommand* FindCommand(const std::string& name) const override
    {
        const std::string upper = tulk::ToUpper(name);
        if (AllowedProgramCommands().count(upper) == 0)
            return nullptr;
        return tulk::GetProgramConsole().FindCommand(upper);
    }

    std::string CallNamespace(std::string_view spaceName, std::string_view statement) override
    {
        const std::string space(TrimmedStatement(spaceName));
        if (space != "Game")
        {
            LogOncePerLevel(
                "namespace " + space, tulk::LogWarning,
                "[WARNING] level script: namespace '" + space +
                    "' is not open to level scripts; refused: " + tulk::ClipStatementForLog(statement));
            return "Error - namespace '" + space + "' is not open to level scripts.";
        }
        const std::string refused = FindRefusedGameStatement(statement);
        if (!refused.empty())
            return Refuse(refused, statement);
        // The game's statement is a text of its own: the one copy a namespace call makes.
        const std::string text(statement);
        if (tulk::GetTaskFactory().FindTask(space))
        {
            tulk::GetTaskFactory().CallTask(space, text);
            return std::string();
        }
        if (GameHandler())
            return GameHandler()(text);
        return "Error - no game runs for: " + tulk::ClipStatementForLog(text);
    }

protected:
    std::string RunStatementText(std::string_view statement) override
    {
        if (!IsCompound(statement) && statement.find('(') != std::string_view::npos)
        {
            const std::string name = GetCommandName(statement);
            if (IsRefusedProgramCommand(tulk::ToUpper(name)))
                return Refuse(name, statement);
        }
        return tulk::CConsole::RunStatementText(statement);
    }

    bool AdmitAssignment(const std::string& name, const tulk::CScriptVariable* variable,
                         std::string_view text, std::string& answer) override
    {
        const size_t before = variable ? VariableBytes(name.size(), variable->GetTextSize()) : 0;
        const size_t after = VariableBytes(name.size(), text.size());
        if (after > before && after - before > MaxLevelVariableBytes - myVariableBytes)
        {
            answer = ReportLevelScriptOverrun("more than " + std::to_string(MaxLevelVariableBytes) +
                                                  " bytes held in the level's script variables",
                                              tulk::ClipStatementForLog(name) + " = ...");
            return false;
        }
        myVariableBytes = myVariableBytes - before + after;
        return true;
    }

private:
    static size_t VariableBytes(size_t nameBytes, size_t textBytes)
    {
        return 2 * nameBytes + textBytes + LevelVariableBookkeepingBytes;
    }

    size_t myVariableBytes = 0;
};

/// What the level's read budget bounds, as its refusal names it (once a level).
constexpr const char* LevelReadBound = "bytes read from files by the level's scripts";

/// A name may be opened for a level when it lies inside the program folder; a refusal is logged
/// once (for each name in `logged`), as a level may ask every step.
bool MayLevelOpen(std::set<std::string>& logged, const std::string& fileName, const std::string& reader)
{
    if (tulk::IsConfinedDataName(fileName))
        return true;
    if (logged.insert("file " + fileName).second)
        tulk::CheckDataFileName(fileName, reader);
    return false;
}

/// Charges a read (`bytes` its size, none when nothing is there) to the bytes `spent` so far,
/// at least MinScriptReadChargeBytes; false once MaxLevelScriptReadBytes are spent.
bool ChargeLevelRead(uint64_t& spent, std::optional<uint64_t> bytes)
{
    const uint64_t charge = std::max(bytes.value_or(0), MinScriptReadChargeBytes);
    if (charge > MaxLevelScriptReadBytes - std::min(spent, MaxLevelScriptReadBytes))
    {
        // What is refused is not read: the budget stays spent, later reads are refused too.
        spent = MaxLevelScriptReadBytes;
        return false;
    }
    spent += charge;
    return true;
}

/// The files the engine's readers read for a level (CLevelFileScope): confined as its scripts'
/// files are, and in a load (CLevelLoadScope) charged to the load's budget. While its scripts
/// run, the files they name are charged by their commands (ChargeScriptRead); what the engine
/// reads then is not, for the game builds its own screens for some commands (the in-game menu,
/// the movie bars, the next level), which must not lose their pictures to a level that spent
/// its budget.
class CLevelFileAccount final : public tulk::IDataFileAccount
{
public:
    bool MayOpen(const std::string& name, const std::string& reader) override
    {
        return MayLevelOpen(ourLevelLoadDepth > 0 ? ourLoadRefusalsLogged : ourRefusalsLogged, name, reader);
    }
    bool ChargeRead(const std::string& reader, std::optional<uint64_t> bytes) override
    {
        // Past the backstop nothing more is read for the level.
        if (tulk::IsWorkStopped())
            return false;
        if (ourLevelLoadDepth == 0 || ChargeLevelRead(ourBytesReadThisLoad, bytes))
            return true;
        if (ourLoadRefusalsLogged.insert(LevelReadBound).second)
            tulk::LogLine(tulk::LogWarning, "[WARNING] level: " + reader + " not read: more than " +
                                                std::to_string(MaxLevelScriptReadBytes) +
                                                " bytes read from files for the level as it loads (further "
                                                "refusals of this load are not logged)");
        return false;
    }
};

/// The level-script console, with the guard that counts level statements in every console.
CLevelScriptConsole& LevelScriptConsole()
{
    static CLevelScriptConsole console;
    static CLevelStatementGuard guard;
    static const bool installed = (tulk::SetStatementGuard(&guard), true);
    (void)installed;
    return console;
}
} // namespace

CLevelScriptScope::CLevelScriptScope()
{
    ++ourLevelScriptDepth;
}

CLevelScriptScope::~CLevelScriptScope()
{
    --ourLevelScriptDepth;
}

std::string RunLevelScript(const std::string& script)
{
    CLevelScriptConsole& console = LevelScriptConsole();
    if (ourLevelScriptDepth >= MaxLevelScriptDepth)
        return ReportLevelScriptOverrun("level scripts run inside each other more than " +
                                            std::to_string(MaxLevelScriptDepth) + " deep",
                                        script);
    if (ourRunsThisPass >= MaxLevelScriptRunsPerPass)
        return ReportLevelScriptOverrun("more than " + std::to_string(MaxLevelScriptRunsPerPass) +
                                            " level scripts in one physics pass",
                                        script);
    ++ourRunsThisPass;
    CLevelScriptScope level;
    // The caller's text may go while the script runs (an event's script cleared by a script
    // that the drawing it makes sets off): the script runs on its own copy.
    const std::string text = script;
    return console.RunStatement(text, false);
}

std::string RunScriptWithRights(const std::string& script, bool levelScript)
{
    if (levelScript)
        return RunLevelScript(script);
    return tulk::GetProgramConsole().RunStatement(script);
}

bool IsRunningLevelScript()
{
    return ourLevelScriptDepth > 0;
}

void StartLevelScriptPass()
{
    ourRunsThisPass = 0;
    ourStatementsThisPass = 0;
    ourTextBytesThisPass = 0;
    ourExplosionsThisPass = 0;
}

void ResetLevelScriptLimits()
{
    StartLevelScriptPass();
    ourBytesReadThisLevel = 0;
    ourOverrunLogged = false;
    ourRefusalsLogged.clear();
    // Nothing holds a variable across a statement it runs, so this may come from inside a
    // level's script (a level that resets itself).
    LevelScriptConsole().ForgetVariables();
}

bool HasLevelScriptOverrun()
{
    return ourOverrunLogged;
}

std::string ReportLevelScriptOverrun(const std::string& why, std::string_view script)
{
    if (!ourOverrunLogged)
        tulk::LogLine(tulk::LogWarning, "[WARNING] level script: " + why +
                                            "; refused: " + tulk::ClipStatementForLog(script) +
                                            " (further refusals of this level are not logged)");
    ourOverrunLogged = true;
    return "Error - " + why + ".";
}

size_t GetLevelScriptBytesThisPass()
{
    return ourTextBytesThisPass;
}

size_t GetLevelVariableBytes()
{
    return LevelScriptConsole().GetVariableBytes();
}

bool MayScriptOpen(const std::string& fileName)
{
    return !IsRunningLevelScript() || MayLevelOpen(ourRefusalsLogged, fileName, "level script");
}

bool ChargeScriptRead(const std::string& command, std::optional<uint64_t> bytes)
{
    if (!IsRunningLevelScript())
        return true;
    if (tulk::IsWorkStopped())
        return false;
    if (bytes && *bytes > MaxLevelScriptFileBytes)
    {
        ReportBeyondBound(command, MaxLevelScriptFileBytes, "bytes in one file a level's script reads");
        return false;
    }
    if (ChargeLevelRead(ourBytesReadThisLevel, bytes))
        return true;
    ReportBeyondBound(command, MaxLevelScriptReadBytes, LevelReadBound);
    return false;
}

bool ChargeScriptRead(const std::string& command, const std::function<std::optional<uint64_t>()>& measure)
{
    if (!IsRunningLevelScript())
        return true;
    if (tulk::IsWorkStopped())
        return false;
    if (ourBytesReadThisLevel >= MaxLevelScriptReadBytes)
    {
        ReportBeyondBound(command, MaxLevelScriptReadBytes, LevelReadBound);
        return false;
    }
    return ChargeScriptRead(command, measure());
}

CLevelFileScope::CLevelFileScope()
    : myPrevious(tulk::GetDataFileAccount()),
      myXmlItems(MaxLevelReadXmlItems,
                 [](const std::string& line)
                 {
                     // Once a load while the level loads, once a level while it plays, as its
                     // other refusals: a script may read such a file at every pass.
                     if ((ourLevelLoadDepth > 0 ? ourLoadRefusalsLogged : ourRefusalsLogged)
                             .insert("xml items")
                             .second)
                         tulk::LogLine(tulk::LogWarning, line + " (further files past this bound are not logged)");
                 })
{
    static CLevelFileAccount account;
    tulk::SetDataFileAccount(&account);
}

CLevelFileScope::~CLevelFileScope()
{
    tulk::SetDataFileAccount(myPrevious);
}

CLevelLoadScope::CLevelLoadScope()
{
    if (ourLevelLoadDepth++ == 0)
    {
        ourBytesReadThisLoad = 0;
        ourLoadRefusalsLogged.clear();
    }
}

CLevelLoadScope::~CLevelLoadScope()
{
    --ourLevelLoadDepth;
}

void LogScriptFailure(const std::string& kind, int logLevel, const std::string& line)
{
    if (IsRunningLevelScript())
        LogOncePerLevel(kind, logLevel, line);
    else
        tulk::LogLine(logLevel, line);
}

bool CountScriptExplosion()
{
    if (ourExplosionsThisPass >= MaxScriptExplosionsPerPass)
        return false;
    ++ourExplosionsThisPass;
    return true;
}

void ReportBeyondBound(const std::string& command, size_t bound, const std::string& what)
{
    if (ourRefusalsLogged.insert(what).second)
        tulk::LogLine(tulk::LogWarning, "[WARNING] script: " + command + " refused: more than " +
                                            std::to_string(bound) + " " + what +
                                            " (further refusals of this level are not logged)");
}

void SetLevelScriptGameHandler(std::function<std::string(const std::string&)> handler)
{
    GameHandler() = std::move(handler);
}

b2Body* GetScriptOwnerBody()
{
    return ourScriptOwnerBody;
}

CScriptOwnerScope::CScriptOwnerScope(b2Body* body) : myPrevious(ourScriptOwnerBody)
{
    ourScriptOwnerBody = body;
}

CScriptOwnerScope::~CScriptOwnerScope()
{
    ourScriptOwnerBody = myPrevious;
}
