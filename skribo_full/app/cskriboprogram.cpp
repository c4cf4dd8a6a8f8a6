#include "skribo_full/app/cskriboprogram.h"

#include "skribo_full/app/gamestartup.h"
#include "skribo_full/app/programfolders.h"
#include "skribo_full/options/coptions.h"
#include "tulk/app/capplicationrunner.h"
#include "tulk/app/enginestartup.h"
#include "tulk/app/terminationwatch.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/instancelock.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"

#include <memory>

namespace
{
constexpr const char* LockFileName = "SkriboTinker.lock";

void RunStatements(std::istream& statements)
{
    tulk::CConsole& console = tulk::GetProgramConsole();
    std::string line;
    while (!tulk::IsWorkStopRequested() && std::getline(statements, line))
        console.RunStatement(line, true);
}
} // namespace

int RunSkriboProgram(const CSkriboProgramSettings& settings)
{
    // From here to the last save, SIGTERM and SIGINT end the program within a second, in order
    // when the main loop can still end it.
    const std::unique_ptr<tulk::CTerminationWatchdog> watchdog = tulk::StartTerminationWatch();
    tulk::RegisterEngineStartup();
    RegisterGameStartup(settings.writesUnchangedPlayerFiles);

    // A copy already running from this folder holds the lock: this one leaves it alone.
    tulk::CInstanceLock instanceLock;
    if (!instanceLock.Acquire(tulk::ResolveProgramPath(LockFileName)))
    {
        tulk::LogLine(tulk::LogWarning,
                      std::string(tulk::CApplicationRunner::WindowTitle) + " is already running.");
        return 0;
    }
    // A fresh copy of the program folder gets the folders the game writes into; saves that a
    // kill cut short left their temporary files there.
    CreateProgramWorkFolders();
    RemoveSaveLeftovers();
    // The handset asked the user to close other applications here; a desktop has nothing to
    // ask, so the program simply goes on.

    // The one read of the options file: each read of a damaged one keeps a copy of it.
    LoadGameOptions(GetGameOptions());
    {
        std::vector<std::string> arguments = settings.arguments;
        if (settings.statements)
            arguments.assign(1, std::string()); // no start-up script
        tulk::CApplicationRunner application(arguments);
        if (settings.statements)
            RunStatements(*settings.statements);
        application.GetKernel().Run();
        if (settings.writesUnchangedPlayerFiles)
            SaveGameOptions(GetGameOptions());
        else
            SaveChangedGameOptions(GetGameOptions());
        tulk::CResourceArchive::DeleteSingleton();
    }
    return tulk::StartupFailed() ? 1 : 0;
}
