#include "skribo_full/world/levelscript.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"
#include "tulk/util/datafilename.h"
#include "tulk/util/stringutils.h"

#include <cctype>
#include <set>

namespace
{
int ourLevelScriptDepth = 0;
/// Level scripts, their statements and scripts' explosions since the last physics pass began.
int ourRunsThisPass = 0;
int ourStatementsThisPass = 0;
int ourExplosionsThisPass = 0;
/// The refusals this level has logged: the bounds, and the file names (keyed "file " + name).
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
/// "Reset()" and "LoadNextLevel()" (a level may start itself over or end itself). The commands
/// that record input write files, and everything else the "Game" task answers (screens,
/// pop-ups, options, progress, developer tools, the console variables) is the application's.
const std::set<std::string>& AllowedGameCommands()
{
    static const std::set<std::string> names = {
        "TUTORIALSTART",         "CAMERALOADANIMATION",   "MENUOPEN",
        "OPTIONSRELOAD",         "BACKGROUNDADDELEMENT",  "BACKGROUNDHIDEELEMENT",
        "BACKGROUNDSHOWELEMENT", "MOUSEPUSHCURSOR",       "MOUSEPOPCURSOR",
        "MOVIEBARSOPEN",         "MOVIEBARSCLOSE",        "PHYSICSSETPROPERTY",
        "PHYSICSSETCOLLISIONBETWEEN", "PHYSICSREMOVEALLJOINTS", "PHYSICSRENAMEOBJECT",
        "PHYSICSADDEXPLOSION",   "PHYSICSEXPLODEOBJECT",  "PHYSICSADDCONSTANTFORCE",
        "CLEAREVENT",            "DEBUGLOADSHAPE",        "DEBUGOPENRECORDING",
        "RECORDINGPLAY",         "NOT",                   "RESET",
        "LOADNEXTLEVEL"};
    return names;
}

/// The game's commands a level may not call: a bare word naming one runs it too.
const std::set<std::string>& RefusedGameCommands()
{
    static const std::set<std::string> names = {"RECORDINGSTART", "RECORDINGSTOP"};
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

/// The first word outside double quotes that a level may not use in a `Game::` statement: a
/// call (a word before "(") of anything but the allowed game commands, or a bare word naming
/// a refused game command (the game's console runs a command named without arguments too;
/// it knows no other commands, so other bare words are text). An "=" outside quotes
/// counts as a word: the game task's console binds variables to the options and debug flags.
/// Empty when the statement is the level's to run.
std::string FindRefusedGameWord(const std::string& statement)
{
    bool quoted = false;
    std::string word;
    for (size_t i = 0; i <= statement.size(); ++i)
    {
        const char c = i < statement.size() ? statement[i] : ' ';
        if (c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        if (IsWordCharacter(c))
        {
            word += c;
            continue;
        }
        if (c == '=')
            return "=";
        if (word.empty())
            continue;
        size_t next = i;
        while (next < statement.size() && (statement[next] == ' ' || statement[next] == '\t'))
            ++next;
        const bool called = next < statement.size() && statement[next] == '(';
        const std::string upper = tulk::ToUpper(word);
        if (called ? AllowedGameCommands().count(upper) == 0 : RefusedGameCommands().count(upper) != 0)
            return word;
        word.clear();
    }
    return std::string();
}

/// The command a `Game::` statement names must be one of the level's, whatever follows it.
std::string FindRefusedGameStatement(const std::string& statement)
{
    const std::string trimmed = tulk::Trim(statement);
    size_t end = 0;
    while (end < trimmed.size() && IsWordCharacter(trimmed[end]))
        ++end;
    const std::string name = trimmed.substr(0, end);
    if (name.empty() || AllowedGameCommands().count(tulk::ToUpper(name)) == 0)
        return name.empty() ? trimmed : name;
    return FindRefusedGameWord(trimmed);
}

std::string Refuse(const std::string& word, const std::string& statement)
{
    tulk::LogLine(tulk::LogWarning, "[WARNING] level script: '" + word +
                                        "' is not allowed in level scripts; refused: " + statement);
    return "Error - '" + word + "' is not allowed in level scripts.";
}

/// One line per level for scripts that run too deep or too often; the runs are refused.
std::string RefuseOverrun(const std::string& why, const std::string& script)
{
    if (!ourOverrunLogged)
        tulk::LogLine(tulk::LogWarning, "[WARNING] level script: " + why + "; refused: " + script +
                                            " (further refusals of this level are not logged)");
    ourOverrunLogged = true;
    return "Error - " + why + ".";
}

/// The console level scripts run on: it finds only the allowed commands of the program console
/// and passes `Game::` statements the level may make to the game; its variables are its own.
class CLevelScriptConsole : public tulk::CConsole
{
public:
    std::string RunStatement(const std::string& statement, bool) override
    {
        if (ourStatementsThisPass >= MaxLevelStatementsPerPass)
            return RefuseOverrun("more than " + std::to_string(MaxLevelStatementsPerPass) +
                                     " level script statements in one physics pass",
                                 statement);
        ++ourStatementsThisPass;
        if (!IsCompound(statement))
        {
            const std::string name = GetCommandName(statement);
            if (statement.find('(') != std::string::npos && IsRefusedProgramCommand(tulk::ToUpper(name)))
                return Refuse(name, statement);
        }
        return tulk::CConsole::RunStatement(statement);
    }

    tulk::CConsoleCommand* FindCommand(const std::string& name) const override
    {
        const std::string upper = tulk::ToUpper(name);
        if (AllowedProgramCommands().count(upper) == 0)
            return nullptr;
        return tulk::GetProgramConsole().FindCommand(upper);
    }

    std::string CallNamespace(const std::string& spaceName, const std::string& statement) override
    {
        const std::string space = tulk::Trim(spaceName);
        if (space != "Game")
        {
            tulk::LogLine(tulk::LogWarning, "[WARNING] level script: namespace '" + space +
                                                "' is not open to level scripts; refused: " + statement);
            return "Error - namespace '" + space + "' is not open to level scripts.";
        }
        const std::string refused = FindRefusedGameStatement(statement);
        if (!refused.empty())
            return Refuse(refused, statement);
        if (tulk::GetTaskFactory().FindTask(space))
        {
            tulk::GetTaskFactory().CallTask(space, statement);
            return std::string();
        }
        if (GameHandler())
            return GameHandler()(statement);
        return "Error - no game runs for: " + statement;
    }
};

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
    static CLevelScriptConsole console;
    if (ourLevelScriptDepth >= MaxLevelScriptDepth)
        return RefuseOverrun("level scripts run inside each other more than " +
                                 std::to_string(MaxLevelScriptDepth) + " deep",
                             script);
    if (ourRunsThisPass >= MaxLevelScriptRunsPerPass)
        return RefuseOverrun("more than " + std::to_string(MaxLevelScriptRunsPerPass) +
                                 " level scripts in one physics pass",
                             script);
    ++ourRunsThisPass;
    CLevelScriptScope level;
    return console.RunStatement(script, false);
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
    ourExplosionsThisPass = 0;
}

void ResetLevelScriptLimits()
{
    StartLevelScriptPass();
    ourOverrunLogged = false;
    ourRefusalsLogged.clear();
}

bool HasLevelScriptOverrun()
{
    return ourOverrunLogged;
}

bool MayScriptOpen(const std::string& fileName)
{
    if (!IsRunningLevelScript() || tulk::IsConfinedDataName(fileName))
        return true;
    // A collision script may ask every step: the usual line, once a level for each name.
    if (ourRefusalsLogged.insert("file " + fileName).second)
        tulk::CheckDataFileName(fileName, "level script");
    return false;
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
