#include "skribo_full/world/levelscript.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

#include <cctype>
#include <set>

namespace
{
int ourLevelScriptDepth = 0;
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

/// Game commands that read or write files, record input or switch screens: the developer's.
const std::set<std::string>& RefusedGameCommands()
{
    static const std::set<std::string> names = {"RECORDINGSTART", "RECORDINGPLAY", "DEBUGOPENRECORDING",
                                                "DEBUGLOADSHAPE", "STARTSUBTASK"};
    return names;
}

bool IsRefusedName(const std::string& upperName)
{
    if (RefusedGameCommands().count(upperName) != 0)
        return true;
    if (AllowedProgramCommands().count(upperName) != 0)
        return false;
    return tulk::GetProgramConsole().FindCommand(upperName) != nullptr;
}

/// The first word outside double quotes that names a refused command, or an empty text.
std::string FindRefusedWord(const std::string& statement)
{
    bool quoted = false;
    std::string word;
    for (size_t i = 0; i <= statement.size(); ++i)
    {
        const char c = i < statement.size() ? statement[i] : ' ';
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
        {
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            continue;
        }
        if (!word.empty() && IsRefusedName(word))
            return word;
        word.clear();
    }
    return std::string();
}

std::string Refuse(const std::string& word, const std::string& statement)
{
    tulk::LogLine(tulk::LogWarning,
                  "level script: command '" + word + "' is not allowed in level scripts: " + statement);
    return "Error - '" + word + "' is not allowed in level scripts.";
}

/// The console level scripts run on: it finds only the allowed commands of the program console
/// and passes `Game::` statements on; its variables are its own.
class CLevelScriptConsole : public tulk::CConsole
{
public:
    std::string RunStatement(const std::string& statement, bool) override
    {
        if (!IsCompound(statement))
        {
            const std::string name = tulk::ToUpper(GetCommandName(statement));
            if (statement.find('(') != std::string::npos && IsRefusedName(name))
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
            tulk::LogLine(tulk::LogWarning, "level script: namespace '" + space +
                                                "' is not open to level scripts: " + statement);
            return "Error - namespace '" + space + "' is not open to level scripts.";
        }
        const std::string refused = FindRefusedWord(statement);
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
