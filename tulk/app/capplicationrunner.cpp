/*
 * Builds the application from the start-up arguments: it runs the chosen script in the program
 * console and, on destruction, runs the shut-down sequence. A start-up failure sets one flag that
 * main can read for its exit status.
 */
#include "tulk/app/capplicationrunner.h"

#include "tulk/app/cshutdownsequence.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/util/clogger.h"

namespace tulk
{
namespace
{
// Only ReportStartupFailure sets this flag and only ClearStartupFailure resets it.
bool ourStartupFailed = false;
}

CApplicationRunner::CApplicationRunner(const std::vector<std::string>& arguments)
    : myKernel(&tulk::GetKernel()), myScriptName(arguments.empty() ? DefaultScript : arguments.front())
{
    CConsole& console = GetProgramConsole();
    // Without its script the program would start nothing and end at once, as if all were well.
    if (myScriptName.empty())
        return;
    if (const std::string error = console.RunFile(myScriptName); !error.empty())
        ReportStartupFailure("Start-up: " + error);
}

CApplicationRunner::~CApplicationRunner()
{
    // Runs every registered deleter in step order, then deletes the sequence itself, which is not
    // one of its own steps.
    CShutdownSequence::GetSingleton().Run();
    CShutdownSequence::DeleteSingleton();
}

void ReportStartupFailure(const std::string& reason)
{
    ourStartupFailed = true;
    LogLine(LogError, "[ERROR] " + reason);
    GetKernel().RemoveEverything();
}

bool StartupFailed()
{
    return ourStartupFailed;
}

void ClearStartupFailure()
{
    ourStartupFailed = false;
}
} // namespace tulk
