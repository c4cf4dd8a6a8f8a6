#include "tulk/platform/cworkguard.h"

#include "tulk/platform/heapusage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr int64_t MiB = 1024 * 1024;
constexpr int64_t Millisecond = 1000000;

/// Small limits for one test, the game's own back afterwards.
class WorkGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tulk::CWorkLimits limits;
        limits.heapGrowthBytes = 8 * MiB;
        limits.loadNanoseconds = 50 * Millisecond;
        limits.frameNanoseconds = 20 * Millisecond;
        tulk::SetWorkLimits(limits);
        myLedger.Begin("level 'test.xml'");
    }
    void TearDown() override { tulk::SetWorkLimits(tulk::GetDefaultWorkLimits()); }

    /// Keeps the processor busy on this thread for at least the time, asking at each pass as
    /// places of work do; answers whether work was stopped before the time was up.
    static bool BusyFor(int64_t nanoseconds)
    {
        const int64_t start = tulk::GetThreadCpuNanoseconds();
        volatile uint64_t sum = 0;
        while (tulk::GetThreadCpuNanoseconds() - start < nanoseconds)
        {
            for (int i = 0; i < 10000; ++i)
                sum = sum + i;
            if (tulk::IsWorkStopped())
                return true;
        }
        return false;
    }

    /// Grows the heap a megabyte at a time, asking after each as places of work do, until work
    /// is stopped or `most` are held; answers how many were held then (all let go on return).
    static size_t MegabytesUntilStopped(size_t most)
    {
        std::vector<std::vector<char>> held;
        while (held.size() < most)
        {
            held.emplace_back(MiB, 1);
            if (tulk::IsWorkStopped())
                break;
        }
        return held.size();
    }

    tulk::CWorkLedger myLedger;
};

TEST_F(WorkGuardTest, TheHeapCountFollowsEveryAllocatorOfTheProgram)
{
    const int64_t before = tulk::GetHeapBytesInUse();
    void* c = std::malloc(3 * MiB);
    auto cpp = std::make_unique<char[]>(2 * MiB);
    EXPECT_GE(tulk::GetHeapBytesInUse() - before, 5 * MiB);
    c = std::realloc(c, 4 * MiB);
    EXPECT_GE(tulk::GetHeapBytesInUse() - before, 6 * MiB);
    std::free(c);
    cpp.reset();
    EXPECT_LT(tulk::GetHeapBytesInUse() - before, MiB);
}

TEST_F(WorkGuardTest, WorkOutsideEveryWindowIsNeverStopped)
{
    std::vector<char> held(16 * MiB, 1);
    EXPECT_FALSE(tulk::IsWorkStopped());
    EXPECT_FALSE(myLedger.IsStopped());
}

TEST_F(WorkGuardTest, GrowthPastTheCeilingStopsTheWorkAndWhatWasLetGoIsNotCounted)
{
    // Filling 100 MB costs the processor time of many page faults, which a busy machine makes
    // longer than this fixture's frame: only memory is measured here.
    tulk::CWorkLimits limits = tulk::GetWorkLimits();
    limits.frameNanoseconds = 60000 * Millisecond;
    tulk::SetWorkLimits(limits);
    myLedger.Begin("level 'test.xml'");
    tulk::CWorkWindow window(myLedger, tulk::CWorkWindow::Kind::Frame);
    // Made and let go again and again: the heap never holds more than one at a time.
    for (int i = 0; i < 20; ++i)
    {
        std::vector<char> transient(4 * MiB, 1);
        ASSERT_FALSE(tulk::IsWorkStopped());
    }
    // Stopped at the megabyte that passes 8, give or take the allocator's rounding.
    const size_t held = MegabytesUntilStopped(20);
    EXPECT_GE(held, 8u);
    EXPECT_LE(held, 9u);
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::Memory);
    EXPECT_EQ(myLedger.DescribeCause(), "more than 8 MB of memory");
    EXPECT_GT(myLedger.GetPeakGrowth(), 8 * MiB);
}

TEST_F(WorkGuardTest, ABlockAskedAboutIsRefusedWhenItWouldTakeTheHeapPastTheCeiling)
{
    tulk::CWorkWindow window(myLedger, tulk::CWorkWindow::Kind::Load);
    std::vector<char> held(5 * MiB, 1);
    EXPECT_FALSE(tulk::IsWorkStopped(2 * MiB)) << "fits beside what is held";
    EXPECT_FALSE(tulk::IsWorkStopped(int64_t(0)));
    EXPECT_TRUE(tulk::IsWorkStopped(4 * MiB));
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::Memory);
    EXPECT_EQ(myLedger.DescribeCause(), "more than 8 MB of memory");
    EXPECT_LT(myLedger.GetPeakGrowth(), 6 * MiB) << "the growth is what the heap held, not what was asked";
    EXPECT_TRUE(tulk::IsWorkStopped(int64_t(1))) << "stopped for good";
    // A size past any heap, as a file's header may claim one, is refused without overflowing.
    tulk::CWorkLedger other;
    other.Begin("level 'other.xml'");
    const tulk::CWorkWindow inner(other, tulk::CWorkWindow::Kind::Frame);
    EXPECT_TRUE(tulk::IsWorkStopped(INT64_MAX));
    EXPECT_EQ(other.GetCause(), tulk::CWorkLedger::Cause::Memory);
}

TEST_F(WorkGuardTest, AFreedPreviousOwnerLowersTheBaseline)
{
    // What the heap held before (the last level) goes while the new one loads: the growth counts
    // from the lowest point, so the new level's own 6 MB fit, and 8 MB pass at its ninth
    // megabyte, though the heap then holds only 3 MB more than when the ledger began.
    auto previous = std::make_unique<std::vector<char>>(6 * MiB, 1);
    myLedger.Begin("level 'next.xml'");
    tulk::CWorkWindow window(myLedger, tulk::CWorkWindow::Kind::Load);
    previous.reset();
    EXPECT_FALSE(tulk::IsWorkStopped());
    {
        std::vector<char> own(6 * MiB, 1);
        EXPECT_FALSE(tulk::IsWorkStopped());
        EXPECT_FALSE(myLedger.IsStopped());
    }
    const size_t held = MegabytesUntilStopped(14);
    EXPECT_GE(held, 8u);
    EXPECT_LE(held, 9u);
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::Memory);
}

TEST_F(WorkGuardTest, ALoadOrAFramePastItsProcessorTimeIsStopped)
{
    struct CCase
    {
        tulk::CWorkWindow::Kind kind;
        int64_t busy;
        bool stopped;
        tulk::CWorkLedger::Cause cause;
    };
    const CCase cases[] = {
        {tulk::CWorkWindow::Kind::Load, 30 * Millisecond, false, tulk::CWorkLedger::Cause::None},
        {tulk::CWorkWindow::Kind::Load, 200 * Millisecond, true, tulk::CWorkLedger::Cause::LoadTime},
        {tulk::CWorkWindow::Kind::Frame, 5 * Millisecond, false, tulk::CWorkLedger::Cause::None},
        {tulk::CWorkWindow::Kind::Frame, 200 * Millisecond, true, tulk::CWorkLedger::Cause::FrameTime},
    };
    for (const CCase& c : cases)
    {
        myLedger.Begin("level 'test.xml'");
        {
            tulk::CWorkWindow window(myLedger, c.kind);
            EXPECT_EQ(BusyFor(c.busy), c.stopped) << c.busy;
        }
        EXPECT_EQ(myLedger.GetCause(), c.cause) << c.busy;
    }
    EXPECT_GT(myLedger.GetSlowestFrame(), 20 * Millisecond);
}

TEST_F(WorkGuardTest, AWindowIsMeasuredWhenItClosesThoughNothingAsked)
{
    {
        tulk::CWorkWindow window(myLedger, tulk::CWorkWindow::Kind::Frame);
        const int64_t start = tulk::GetThreadCpuNanoseconds();
        volatile uint64_t sum = 0;
        while (tulk::GetThreadCpuNanoseconds() - start < 40 * Millisecond)
            sum = sum + 1;
    }
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::FrameTime);
    EXPECT_EQ(myLedger.DescribeCause(), "a frame of more than 0.02 s of processor time");
}

TEST_F(WorkGuardTest, WallTimeTheThreadSpentWaitingIsNotCountedWherePlacesOfWorkAsk)
{
    // A machine busy with other work, as sleeping shows it: the window lasts far past its deadline
    // in wall time and takes almost no processor time. Places of work ask once it has lasted more
    // than a sixteenth of its deadline (the processor clock is read then) and again past it.
    tulk::CWorkLimits limits = tulk::GetWorkLimits();
    limits.frameNanoseconds = 400 * Millisecond;
    tulk::SetWorkLimits(limits);
    myLedger.Begin("level 'test.xml'");
    const auto placesOfWork = []
    {
        for (int consult = 0; consult < 32; ++consult)
            ASSERT_FALSE(tulk::IsWorkStopped());
    };
    {
        tulk::CWorkWindow window(myLedger, tulk::CWorkWindow::Kind::Frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        placesOfWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        placesOfWork();
    }
    EXPECT_FALSE(myLedger.IsStopped());
    EXPECT_LT(myLedger.GetSlowestFrame(), 400 * Millisecond);
}

TEST_F(WorkGuardTest, APauseIsNoOnesTimeAndAWindowWithoutOneCountsItsWait)
{
    // A finished loading bar held on the screen for the player, inside a frame (a level that
    // resets itself): a wait past the frame's deadline (this fixture: 20 ms), asked about by no
    // place of work.
    {
        tulk::CWorkWindow frame(myLedger, tulk::CWorkWindow::Kind::Frame);
        const tulk::CWorkPause pause;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_FALSE(myLedger.IsStopped());
    // Past its mark too (a place of work asked once it lasted a sixteenth of its deadline).
    {
        tulk::CWorkWindow frame(myLedger, tulk::CWorkWindow::Kind::Frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(BusyFor(2 * Millisecond));
        {
            const tulk::CWorkPause pause;
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        EXPECT_FALSE(BusyFor(2 * Millisecond));
    }
    EXPECT_FALSE(myLedger.IsStopped());
    // Without the pause nothing tells the window the wait took no processor time.
    {
        tulk::CWorkWindow frame(myLedger, tulk::CWorkWindow::Kind::Frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::FrameTime);
}

TEST_F(WorkGuardTest, AStoppedOuterWindowStopsTheWorkInsideIt)
{
    tulk::CWorkWindow outer(myLedger, tulk::CWorkWindow::Kind::Frame);
    std::vector<char> held(9 * MiB, 1);
    tulk::CWorkLedger inner;
    inner.Begin("level 'inner.xml'");
    {
        tulk::CWorkWindow window(inner, tulk::CWorkWindow::Kind::Load);
        EXPECT_TRUE(tulk::IsWorkStopped());
        EXPECT_FALSE(inner.IsStopped());
    }
    EXPECT_TRUE(myLedger.IsStopped());
    held.clear();
    held.shrink_to_fit();
    // A ledger once stopped stays so until it begins again.
    EXPECT_TRUE(tulk::IsWorkStopped());
}

TEST_F(WorkGuardTest, ALoadInsideAFrameOfItsOwnLedgerIsHeldToTheLoadsTimeAlone)
{
    // A level's script resets the level: the new load takes longer than a frame may, and less
    // than a load may (this fixture: 20 ms a frame, 50 ms a load).
    {
        tulk::CWorkWindow frame(myLedger, tulk::CWorkWindow::Kind::Frame);
        EXPECT_FALSE(BusyFor(5 * Millisecond));
        myLedger.Begin("level 'test.xml'");
        {
            tulk::CWorkWindow load(myLedger, tulk::CWorkWindow::Kind::Load);
            EXPECT_FALSE(BusyFor(35 * Millisecond));
        }
        EXPECT_FALSE(BusyFor(5 * Millisecond));
    }
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::None);
    EXPECT_LT(myLedger.GetSlowestFrame(), 20 * Millisecond) << "the frame's time leaves the load out";

    // The frame's own work around the load still counts, and a load past its own time stops.
    {
        tulk::CWorkWindow frame(myLedger, tulk::CWorkWindow::Kind::Frame);
        EXPECT_FALSE(BusyFor(12 * Millisecond));
        {
            tulk::CWorkWindow load(myLedger, tulk::CWorkWindow::Kind::Load);
            EXPECT_FALSE(BusyFor(5 * Millisecond));
        }
        EXPECT_TRUE(BusyFor(40 * Millisecond));
    }
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::FrameTime);
    myLedger.Begin("level 'test.xml'");
    {
        tulk::CWorkWindow frame(myLedger, tulk::CWorkWindow::Kind::Frame);
        tulk::CWorkWindow load(myLedger, tulk::CWorkWindow::Kind::Load);
        EXPECT_TRUE(BusyFor(200 * Millisecond));
    }
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::LoadTime);

    // Another owner's load is work done in the frame: the frame counts it.
    myLedger.Begin("level 'test.xml'");
    {
        tulk::CWorkWindow frame(myLedger, tulk::CWorkWindow::Kind::Frame);
        tulk::CWorkLedger other;
        other.Begin("picture 'other.png'");
        tulk::CWorkWindow load(other, tulk::CWorkWindow::Kind::Load);
        EXPECT_TRUE(BusyFor(35 * Millisecond));
    }
    EXPECT_EQ(myLedger.GetCause(), tulk::CWorkLedger::Cause::FrameTime);
}

using WorkGuardDeathTest = WorkGuardTest;

TEST_F(WorkGuardDeathTest, TheProgramsEndStopsEveryWindowFromAnyThread)
{
    // In a child process: the request stays for the rest of the process.
    EXPECT_EXIT(
        {
            tulk::CWorkWindow window(myLedger, tulk::CWorkWindow::Kind::Load);
            const bool before = tulk::IsWorkStopped();
            std::thread([] { tulk::RequestWorkStop(); }).join();
            const bool after = tulk::IsWorkStopped();
            std::exit(!before && after && myLedger.GetCause() == tulk::CWorkLedger::Cause::End ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
