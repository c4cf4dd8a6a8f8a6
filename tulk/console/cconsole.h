#pragma once

#include "tulk/console/cconsolecommand.h"
#include "tulk/console/cscriptvariable.h"

#include <map>
#include <memory>
#include <string>

namespace tulk
{
/// The script interpreter: commands (not owned; their namespaces or tasks own them) and
/// variables (owned) by name, compared without regard to case unless the console is made
/// case-sensitive. Every task that answers statements owns one; the program console is a
/// CEchoConsole.
///
/// A line is a statement, a ";" list of statements, `Namespace::statement`, or any of these
/// followed by a "//" comment. A statement is `Command( a, b )`, `Command`, an assignment
/// `name = statement`, or a word that yields its variable's text or itself. Arguments are
/// split at top-level commas; each is run as a statement and typed as a number when it is
/// made of "0123456789.+-" only. A piece in double quotes is always literal text.
class CConsole
{
public:
    CConsole() = default;
    virtual ~CConsole() = default;
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    /// Runs one line; `echo` only matters to consoles that log (CEchoConsole).
    virtual std::string RunStatement(const std::string& statement, bool echo = false);
    /// Runs every line of a script file (a relative name is taken from the program folder);
    /// a missing file runs nothing. Answers an empty text.
    virtual std::string RunFile(const std::string& fileName);
    /// A statement whose name is no command: an assignment, or a variable's text, or itself.
    virtual std::string EvaluateNonCommand(const std::string& statement);

    /// Replaces any command of that name.
    virtual void RegisterCommand(const std::string& name, CConsoleCommand* command);
    virtual void UnregisterCommand(const std::string& name);
    virtual CConsoleCommand* FindCommand(const std::string& name) const;
    virtual void SetCaseSensitive(bool caseSensitive) { myCaseSensitive = caseSensitive; }
    virtual bool IsCaseSensitive() const { return myCaseSensitive; }
    virtual std::map<std::string, CConsoleCommand*> GetCommands() const { return myCommands; }

    /// The text before the first "(" (all of it when there is none), blanks trimmed.
    virtual std::string GetCommandName(const std::string& statement) const;
    /// True for blank lines and lines holding "::", ";" or "//" outside quotes.
    virtual bool IsCompound(const std::string& statement) const;
    virtual std::string RunCompound(const std::string& statement);
    /// A task console runs the statement itself; the program console hands it to the task.
    virtual std::string CallNamespace(const std::string& spaceName, const std::string& statement);

    /// The typed arguments between the first "(" and the last ")", or null when the
    /// statement has no argument list.
    std::unique_ptr<CScriptArgumentList> ParseArguments(const std::string& statement);

    /// Replaces (and deletes) any variable of that name.
    void AddVariable(const std::string& name, std::unique_ptr<CScriptVariable> variable);
    void RemoveVariable(const std::string& name);
    CScriptVariable* FindVariable(const std::string& name) const;
    /// The variable's text, or an empty text when there is no such variable.
    std::string GetVariableText(const std::string& name) const;

private:
    std::string Key(const std::string& name) const;
    std::string RunCommand(CConsoleCommand& command, const std::string& statement);
    std::unique_ptr<CScriptValue> EvaluateArgument(const std::string& piece);
    std::string Assign(const std::string& statement, size_t equalsAt);

    std::map<std::string, CConsoleCommand*> myCommands;
    std::map<std::string, std::unique_ptr<CScriptVariable>> myVariables;
    bool myCaseSensitive = false;
};
} // namespace tulk
