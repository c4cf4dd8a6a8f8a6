#pragma once

#include "tulk/console/cconsolecommand.h"
#include "tulk/console/cscriptvariable.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tulk
{
/// How deep statements may run inside each other, over every console together: each
/// argument, right side of an assignment, piece of a line, namespace call and script a command
/// runs at once goes one deeper than the statement it runs in, the outermost is 1. A deeper
/// statement is refused with one warning (CStatementGuard::ReportTooDeep) before its text is
/// looked at, so no script can take the stack or repeat its text's work without end; the
/// game's own scripts go a few deep.
constexpr int MaxStatementDepth = 32;

/// The depth of the statement running now; 0 when none runs.
int GetStatementDepth();
/// Whether a bound refused a statement of the outermost statement running now (or, when none
/// runs, of the last one). The statements around a refused one run no command and answer the
/// refusal, so a caller can tell the refusal from a command's own answer.
bool WasStatementRefused();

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
///
/// The outermost statement's text is copied once; the statements inside it (pieces,
/// arguments, right sides) are ranges of that copy, so nesting costs no copies of the text.
/// A caller that runs a statement from inside another must keep its text alive and unchanged
/// until it returns.
class CConsole
{
public:
    CConsole() = default;
    virtual ~CConsole() = default;
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    /// Runs one line (as RunStatementText); `echo` only matters to consoles that log
    /// (CEchoConsole).
    virtual std::string RunStatement(const std::string& statement, bool echo = false);
    /// Runs every line of a script file (a relative name is taken from the program folder).
    /// Answers an empty text, or why a file that cannot be read ran nothing.
    virtual std::string RunFile(const std::string& fileName);
    /// A statement whose name is no command: an assignment, or a variable's text, or itself.
    virtual std::string EvaluateNonCommand(std::string_view statement);

    /// Replaces any command of that name.
    virtual void RegisterCommand(const std::string& name, CConsoleCommand* command);
    virtual void UnregisterCommand(const std::string& name);
    virtual CConsoleCommand* FindCommand(const std::string& name) const;
    virtual void SetCaseSensitive(bool caseSensitive) { myCaseSensitive = caseSensitive; }
    virtual bool IsCaseSensitive() const { return myCaseSensitive; }
    virtual std::map<std::string, CConsoleCommand*> GetCommands() const { return myCommands; }

    /// The text before the first "(" (all of it when there is none), blanks trimmed.
    virtual std::string GetCommandName(std::string_view statement) const;
    /// True for blank lines and lines holding "::", ";" or "//" outside quotes.
    virtual bool IsCompound(std::string_view statement) const;
    virtual std::string RunCompound(std::string_view statement);
    /// A task console runs the statement itself; the program console hands it to the task.
    virtual std::string CallNamespace(std::string_view spaceName, std::string_view statement);

    /// The typed arguments between the first "(" and the last ")", or null when the
    /// statement has no argument list.
    std::unique_ptr<CScriptArgumentList> ParseArguments(std::string_view statement);

    /// Replaces (and deletes) any variable of that name.
    void AddVariable(const std::string& name, std::unique_ptr<CScriptVariable> variable);
    void RemoveVariable(const std::string& name);
    /// Deletes every variable.
    void ClearVariables() { myVariables.clear(); }
    CScriptVariable* FindVariable(const std::string& name) const;
    /// The variable's text, or an empty text when there is no such variable.
    std::string GetVariableText(const std::string& name) const;

protected:
    /// Runs one statement, the outermost or one inside another (a piece of a line, an
    /// argument, a right side): every statement of this console passes here. Overrides must
    /// end in this one: it keeps the depth and asks the statement guard.
    virtual std::string RunStatementText(std::string_view statement);
    /// An assignment is about to store `text` in the variable `name` (`variable` is null when
    /// the assignment makes it): false refuses the statement, which then answers `answer`. The
    /// base admits every assignment; a console that bounds what its variables hold says no.
    virtual bool AdmitAssignment(const std::string& name, const CScriptVariable* variable,
                                 std::string_view text, std::string& answer);

private:
    std::string Key(const std::string& name) const;
    /// RunStatement once the depth and the guard let the statement run.
    std::string Evaluate(std::string_view statement);
    /// The statement's answer once the guard admits its bytes, else the refusal.
    std::string Answer(std::string_view statement, std::string answer);
    std::string RunCommand(CConsoleCommand& command, std::string_view statement);
    std::unique_ptr<CScriptValue> EvaluateArgument(std::string_view piece);
    std::string Assign(std::string_view statement, size_t equalsAt);
    /// The statement made `bytes` of text beyond its own (an answer, an argument's value, the
    /// text an assignment stores): false when the statement guard refuses it, or a refusal
    /// already ends the outermost statement.
    bool AdmitCopy(std::string_view statement, size_t bytes);

    std::map<std::string, CConsoleCommand*> myCommands;
    std::map<std::string, std::unique_ptr<CScriptVariable>> myVariables;
    bool myCaseSensitive = false;
};
} // namespace tulk
