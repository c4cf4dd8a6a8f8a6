/*
 * Checks the shutdown singleton: steps run in the fixed ShutdownStep order whatever the order of
 * registration, a second registration for one step replaces the first, and each step runs once. A
 * step registered during a run waits for the next run. Each test deletes the singleton so the next
 * starts empty.
 */
#include "tulk/app/cshutdownsequence.h"

#include <gtest/gtest.h>

#include <string>

namespace tulk
{
namespace
{
TEST(ShutdownSequence, RunsEachStepOnceInStepOrder)
{
    std::string order;
    CShutdownSequence& sequence = CShutdownSequence::GetSingleton();
    sequence.Register(ShutdownStep::Kernel, [&] { order += "k"; });
    sequence.Register(ShutdownStep::Tasks, [&] { order += "t"; });
    sequence.Register(ShutdownStep::Logger, [&] { order += "x"; });
    sequence.Register(ShutdownStep::Logger, [&] { order += "l"; }); // replaces the first
    sequence.Register(ShutdownStep::ConsoleHolder, [&] { order += "c"; });
    sequence.Run();
    // Registered as k, t, l, c but run as tasks, console holder, kernel, logger.
    EXPECT_EQ(order, "tckl");
    // A second run adds nothing: steps run once and are then gone.
    sequence.Run();
    EXPECT_EQ(order, "tckl");
    CShutdownSequence::DeleteSingleton();
}

TEST(ShutdownSequence, AStepMayRegisterAnotherWhileTheSequenceRuns)
{
    int runs = 0;
    CShutdownSequence& sequence = CShutdownSequence::GetSingleton();
    sequence.Register(ShutdownStep::Tasks,
                      [&]
                      {
                          ++runs;
                          CShutdownSequence::GetSingleton().Register(ShutdownStep::Kernel, [&] { ++runs; });
                      });
    sequence.Run();
    EXPECT_EQ(runs, 1);
    sequence.Run(); // the late registration waits for the next run
    EXPECT_EQ(runs, 2);
    CShutdownSequence::DeleteSingleton();
}
} // namespace
} // namespace tulk
