#include "skribo_full/app/cskriboprogram.h"

#include "skribo_full/options/coptions.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/kernel/ctaskfactory.h"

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

/// Sends SIGTERM to its own process at its first update; a stalling one then never returns
/// to the main loop (for at most the bound), as a long load or a runaway script would not.
template <bool Stalls> class CTerminatingTask : public tulk::CTask
{
public:
    void Update() override
    {
        if (mySent)
            return;
        mySent = true;
        kill(getpid(), SIGTERM);
        if (!Stalls)
            return;
        const auto until = std::chrono::steady_clock::now() + StallBound;
        while (std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::_Exit(StillRunningStatus);
    }

private:
    bool mySent = false;
};

/// The whole program, run in a child process on the statements, from a program folder of its
/// own; the child leaves with the program's status.
[[noreturn]] void RunProgram(const std::string& statements)
{
    tulk::RegisterTaskType<CTerminatingTask<true>>("stall");
    tulk::RegisterTaskType<CTerminatingTask<false>>("terminate");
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
