#include "skribo_full/app/cskriboprogram.h"

#include "skribo_full/options/coptions.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/cworkguard.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace
{
/// Far beyond the program's second of grace; a program still running then was not ended.
constexpr auto StallBound = std::chrono::seconds(60);
constexpr int StillRunningStatus = 99;

/// What a task does after it sent the signal: goes back to the main loop; stalls (for at most
/// the bound), as a long load or a runaway script would not come back; or does a level's load,
/// which goes on until its work is stopped (for at most the bound).
enum class AfterSignal
{
    Returns,
    Stalls,
    Loads,
};

/// Sends SIGTERM to its own process at its first update, then does what the template says.
template <AfterSignal Then> class CTerminatingTask : public tulk::CTask
{
public:
    void Update() override
    {
        if (mySent)
            return;
        mySent = true;
        kill(getpid(), SIGTERM);
        if (Then == AfterSignal::Returns)
            return;
        tulk::CWorkLedger work;
        work.Begin("level 'endless.xml'");
        const tulk::CWorkWindow load(work, tulk::CWorkWindow::Kind::Load);
        const auto until = std::chrono::steady_clock::now() + StallBound;
        while (std::chrono::steady_clock::now() < until)
        {
            if (Then == AfterSignal::Loads && tulk::IsWorkStopped())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::_Exit(StillRunningStatus);
    }

private:
    bool mySent = false;
};

/// The whole program, run in a child process on the statements, from a program folder of its
/// own; the child leaves with the program's status.
[[noreturn]] void RunProgram(const std::string& statements)
{
    tulk::RegisterTaskType<CTerminatingTask<AfterSignal::Stalls>>("stall");
    tulk::RegisterTaskType<CTerminatingTask<AfterSignal::Returns>>("terminate");
    tulk::RegisterTaskType<CTerminatingTask<AfterSignal::Loads>>("load");
    std::istringstream lines(statements);
    CSkriboProgramSettings settings;
    settings.statements = &lines;
    std::_Exit(RunSkriboProgram(settings));
}

TEST(SkriboProgramDeathTest, SigtermEndsAStalledMainLoop)
{
    tulk::CTemporaryFolder program(true);
    EXPECT_EXIT(RunProgram("StartTask( \"stall\", \"Stall\" )"), ::testing::ExitedWithCode(128 + SIGTERM),
                "SIGTERM: the orderly end did not finish in time");
    EXPECT_FALSE(std::filesystem::exists(program.Path(COptions::FileName))) << "no save came after the stall";
}

TEST(SkriboProgramDeathTest, SigtermStopsALevelsLoadAndEndsInOrder)
{
    tulk::CTemporaryFolder program(true);
    // No event task: the request itself stops the load and ends the main loop.
    EXPECT_EXIT(RunProgram("StartTask( \"load\", \"Load\" )"), ::testing::ExitedWithCode(0), "");
    EXPECT_NE(tulk::CTemporaryFolder::Read(program.Path(COptions::FileName)).find("</GameOptions>"),
              std::string::npos);
}

TEST(SkriboProgramDeathTest, AStartUpScriptThatCannotBeReadIsAFailedStart)
{
    tulk::CTemporaryFolder program(true);
    EXPECT_EXIT(
        {
            CSkriboProgramSettings settings;
            settings.arguments = {"missing.txt"};
            std::_Exit(RunSkriboProgram(settings));
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(SkriboProgramDeathTest, SigtermEndsARunningMainLoopInOrder)
{
    tulk::CTemporaryFolder program(true);
    // The event task turns the request into a stop of every task, as a close of the window.
    EXPECT_EXIT(RunProgram("TaskLoad( \"sdl\" )\n"
                           "StartTask( \"event\", \"Event\", 10 )\n"
                           "StartTask( \"terminate\", \"Terminate\" )"),
                ::testing::ExitedWithCode(0), "");
    EXPECT_NE(tulk::CTemporaryFolder::Read(program.Path(COptions::FileName)).find("</GameOptions>"),
              std::string::npos)
        << "the options are saved at the end";
}
} // namespace
