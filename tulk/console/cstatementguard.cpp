/*
 * Provides the engine's default statement guard, which admits every statement and every copy, and
 * the global slot where a program installs its own guard. GetStatementGuard answers the installed
 * guard when one is set, and otherwise a function-local static default.
 */
#include "tulk/console/cstatementguard.h"

#include "tulk/console/cconsole.h"
#include "tulk/util/clogger.h"

namespace tulk
{
namespace
{
constexpr size_t LoggedStatementCharacters = 200;

CStatementGuard* ourInstalledGuard = nullptr;
} // namespace

bool CStatementGuard::Admit(std::string_view, std::string&)
{
    return true;
}

bool CStatementGuard::AdmitCopy(std::string_view, size_t, std::string&)
{
    return true;
}

void CStatementGuard::ReportTooDeep(std::string_view statement)
{
    LogLine(LogWarning, "[WARNING] script: statements nested more than " + std::to_string(MaxStatementDepth) +
                            " deep; refused: " + ClipStatementForLog(statement));
}

void SetStatementGuard(CStatementGuard* guard)
{
    ourInstalledGuard = guard;
}

CStatementGuard& GetStatementGuard()
{
    static CStatementGuard engineGuard;
    // A null slot falls back to the engine guard, so callers get a reference in either case.
    return ourInstalledGuard ? *ourInstalledGuard : engineGuard;
}

std::string ClipStatementForLog(std::string_view statement)
{
    if (statement.size() <= LoggedStatementCharacters)
        return std::string(statement);
    // Statements over the limit keep only their first 200 characters, followed by "...".
    return std::string(statement.substr(0, LoggedStatementCharacters)) + "...";
}
} // namespace tulk
