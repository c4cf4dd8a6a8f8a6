#pragma once

#include <string>
#include <string_view>

namespace tulk
{
/// Watches the statements every console runs, nested ones included, and may refuse them. The
/// engine's own guard refuses nothing and logs a statement refused for running too deep; the
/// program may install one of its own (SetStatementGuard) to count and bound what some scripts
/// run. A refusal ends the outermost statement: the statements around the refused one run no
/// command (CConsole, WasStatementRefused).
class CStatementGuard
{
public:
    virtual ~CStatementGuard() = default;
    /// Before a statement runs, once its depth has passed: false refuses it, and `answer` is
    /// then what it and the statements around it answer.
    virtual bool Admit(std::string_view statement, std::string& answer);
    /// The statement made `bytes` of text beyond its own: its answer (a word answers its
    /// variable's whole text, a ";" line the join of its pieces' answers), an argument's value
    /// made from an answer, the text an assignment stores. False refuses it, as Admit does.
    virtual bool AdmitCopy(std::string_view statement, size_t bytes, std::string& answer);
    /// A statement was refused for running deeper than MaxStatementDepth: one warning line.
    virtual void ReportTooDeep(std::string_view statement);
};

/// Installs the guard every console asks; not owned, it must stay alive until it is replaced.
/// Null puts back the engine's own.
void SetStatementGuard(CStatementGuard* guard);
CStatementGuard& GetStatementGuard();

/// A statement's text fit for a log line: whole up to 200 characters, else its first 200 and
/// "...", so a script of a megabyte does not become a line of a megabyte.
std::string ClipStatementForLog(std::string_view statement);
} // namespace tulk
