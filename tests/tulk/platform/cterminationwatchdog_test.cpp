#include "tulk/platform/cterminationwatchdog.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
// Each case runs in a child process of its own (a death test): the watchdog may end it.

/// Far beyond any grace time: a child still running then has not been ended by its watchdog,
/// and leaves with a status no case expects.
constexpr auto StallBound = std::chrono::seconds(60);
constexpr int StillRunningStatus = 99;

/// A main thread that never comes back to its loop, for at most the bound.
[[noreturn]] void Stall()
{
    const auto until = std::chrono::steady_clock::now() + StallBound;
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::_Exit(StillRunningStatus);
}

TEST(TerminationWatchdogDeathTest, AStalledProgramEndsAtOnceAfterTheGraceTime)
{
    for (const int signalNumber : {SIGTERM, SIGINT})
    {
        EXPECT_EXIT(
            {
                tulk::CTerminationWatchdog watchdog([](int) { return true; }); // nobody acts on it
                kill(getpid(), signalNumber);
                Stall();
            },
            ::testing::ExitedWithCode(128 + signalNumber), "the orderly end did not finish in time")
            << signalNumber;
    }
}

TEST(TerminationWatchdogDeathTest, ARequestNothingTakesEndsTheProgramWithoutWaiting)
{
    // A grace time longer than the stall: only ending at once comes before the bound.
    EXPECT_EXIT(
        {
            tulk::CTerminationWatchdog watchdog([](int) { return false; }, std::chrono::hours(1));
            kill(getpid(), SIGTERM);
            Stall();
        },
        ::testing::ExitedWithCode(128 + SIGTERM), "");
}

TEST(TerminationWatchdogDeathTest, AnOrderlyEndThatFinishesKeepsItsOwnStatus)
{
    EXPECT_EXIT(
        {
            static std::atomic<int> requested{0};
            {
                tulk::CTerminationWatchdog watchdog(
                    [](int signalNumber)
                    {
                        requested = signalNumber;
                        return true;
                    },
                    std::chrono::hours(1));
                kill(getpid(), SIGTERM);
                // The main loop sees the request at its next pass and ends.
                const auto until = std::chrono::steady_clock::now() + StallBound;
                while (requested == 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            std::_Exit(requested == SIGTERM ? 0 : StillRunningStatus);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TerminationWatchdog, TheSignalsAreBlockedOnlyWhileItLives)
{
    const auto blocked = []
    {
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        return sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGINT) == 1;
    };
    ASSERT_FALSE(blocked());
    {
        tulk::CTerminationWatchdog watchdog([](int) { return true; });
        EXPECT_TRUE(blocked());
    }
    EXPECT_FALSE(blocked()) << "the process takes the two signals as before";
}
} // namespace
