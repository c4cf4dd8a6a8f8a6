/*
 * Tests the game clock and CTimer, which is built on it. A CFakeGameClock installs a source that
 * the tests move by hand, and GetGameTime reads that source. Each CTimer measures game time from
 * its creation, changed by pauses, offsets, set times and restarts. Further tests cover marks,
 * copies and arithmetic, writing a timer to XML and reading it back, and the global timer, which
 * stops while the input dispatcher is inactive.
 */
#include "tests/tulk/kernel/fakegameclock.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <functional>

namespace tulk
{
namespace
{
TEST(GameClock, ReadsZeroWithoutASourceAndFollowsTheInstalledOne)
{
    EXPECT_EQ(GetGameTime(), 0u);
    // The timer is made while no source is installed, so it starts at clock 0.
    CTimer timer;
    {
        CFakeGameClock clock(500);
        EXPECT_EQ(GetGameTime(), 500u);
        clock.Advance(20);
        EXPECT_EQ(GetGameTime(), 520u);
    }
    // Destroying the fake clock removes its source, and the clock falls back to 0.
    EXPECT_EQ(GetGameTime(), 0u);
    // The timer started at clock 0 and the clock is back at 0, so the timer reads 0.
    EXPECT_EQ(timer.GetTime(), 0u);
}

TEST(GameClock, RestoringTheTickSourceNeverRunsBackwards)
{
    // A replacing source far ahead of the tick count, as a recording from a long run is.
    constexpr uint32_t Ahead = 3'000'000'000u;
    // The shared holder given to SetGameClockSource owns this source; the raw pointer is kept only
    // to name the source later.
    auto* replacing = new CFakeClockSource;
    replacing->myTime = Ahead;
    SetGameClockSource(CSharedPtr<CClockSource>(replacing));
    CClockSource stranger;
    // Restoring a source that is not the installed one leaves the clock on the replacing source.
    RestoreGameClockSource(&stranger);
    EXPECT_EQ(GetGameTime(), Ahead);

    // Restoring the installed source must not bring the clock below 3,000,000,000, and later reads
    // must not fall below earlier ones.
    RestoreGameClockSource(replacing);
    const uint32_t first = GetGameTime();
    EXPECT_GE(first, Ahead);
    EXPECT_GE(GetGameTime(), first);
    // The source is cleared so that later tests start without one.
    SetGameClockSource(CSharedPtr<CClockSource>());
}

class TimerTest : public ::testing::Test
{
protected:
    // Every timer in this fixture is made at clock 1000, so its time is the clock reading minus
    // 1000.
    CFakeGameClock myClock{1000};
};

TEST_F(TimerTest, StatesAndOffsets)
{
    struct Case
    {
        const char* name;
        std::function<void(CTimer&, CFakeGameClock&)> steps;
        uint32_t expected;
        bool paused;
    };
    const Case cases[] = {
        {"runs with the game clock", [](CTimer&, CFakeGameClock& c) { c.Advance(250); }, 250, false},
        {"second pause keeps the first frozen value",
         [](CTimer& t, CFakeGameClock& c)
         {
             c.Advance(100);
             t.Pause();
             c.Advance(50);
             // A second Pause keeps the value frozen at 100 instead of freezing again at 150.
             t.Pause();
             c.Advance(50);
         },
         100, true},
        {"resume goes on without the paused stretch",
         [](CTimer& t, CFakeGameClock& c)
         {
             c.Advance(100);
             t.Pause();
             c.Advance(400);
             t.Resume();
             // The second Resume changes nothing. The 100 before the pause plus the 10 after give
             // 110, and the 400 spent paused are dropped.
             t.Resume();
             c.Advance(10);
         },
         110, false},
        {"offset larger than a paused time reads 0",
         [](CTimer& t, CFakeGameClock& c)
         {
             c.Advance(30);
             t.Pause();
             // With 30 elapsed, an offset of 50 would make the time -20, which reads as 0.
             t.AddOffset(50);
         },
         0, true},
        {"and after resuming stays 0 until the clock passes the start",
         [](CTimer& t, CFakeGameClock& c)
         {
             c.Advance(30);
             t.Pause();
             t.AddOffset(50);
             t.Resume();
             // 30 - 50 + 19 = -1, so the timer still reads 0.
             c.Advance(19);
         },
         0, false},
        {"then grows from there",
         [](CTimer& t, CFakeGameClock& c)
         {
             c.Advance(30);
             t.Pause();
             t.AddOffset(50);
             t.Resume();
             // 30 - 50 + 25 = 5.
             c.Advance(25);
         },
         5, false},
        {"running offset puts the start ahead of the clock",
         [](CTimer& t, CFakeGameClock& c)
         {
             // The offset moves the start 40 later, so 30 of clock give -10, which reads as 0.
             t.AddOffset(40);
             c.Advance(30);
         },
         0, false},
        {"set time on a paused timer",
         [](CTimer& t, CFakeGameClock& c)
         {
             t.Pause();
             // SetTime sets the frozen value, and the 100 that follow do not change it.
             t.SetTime(700);
             c.Advance(100);
         },
         700, true},
        {"set time longer than the clock has run", [](CTimer& t, CFakeGameClock&) { t.SetTime(5000); }, 5000,
         false},
        {"restart of a paused timer stays paused at 0",
         [](CTimer& t, CFakeGameClock& c)
         {
             c.Advance(100);
             t.Pause();
             // Restart sets the time to 0 but keeps the timer paused, so the clock's next 100 do
             // not count.
             t.Restart();
             c.Advance(100);
         },
         0, true},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a fresh timer at clock 1000, so no case sees another's state.
        myClock.Set(1000);
        CTimer timer;
        c.steps(timer, myClock);
        EXPECT_EQ(timer.GetTime(), c.expected) << c.name;
        EXPECT_EQ(timer.IsPaused(), c.paused) << c.name;
    }
}

TEST_F(TimerTest, SecondsMarksCopiesAndSums)
{
    CTimer timer;
    myClock.Advance(1500);
    // GetSeconds is the milliseconds divided by 1000, so 1500 gives 1.5.
    EXPECT_FLOAT_EQ(timer.GetSeconds(), 1.5f);
    // SetMark returns the time it marks (1500), and the since-mark reads count from that point.
    EXPECT_EQ(timer.SetMark(), 1500u);
    myClock.Advance(250);
    EXPECT_EQ(timer.GetTimeSinceMark(), 250u);
    EXPECT_FLOAT_EQ(timer.GetSecondsSinceMark(), 0.25f);

    CTimer later;
    // The copy takes both the time and the mark, so it reads 1750, and 250 since the mark.
    later = timer;
    EXPECT_EQ(later.GetTime(), 1750u);
    EXPECT_EQ(later.GetTimeSinceMark(), 250u);
    // Adding 750 gives a timer 750 behind, 1750 - 750 = 1000. Adding a timer subtracts its 1750,
    // giving 0.
    EXPECT_EQ((timer + 750u).GetTime(), 1000u);
    EXPECT_EQ((timer + later).GetTime(), 0u);
    // += changes only the timer on the left: 1750 - 1000 = 750, while timer still reads 1750.
    later += 1000u;
    EXPECT_EQ(later.GetTime(), 750u);
    EXPECT_EQ(timer.GetTime(), 1750u);
}

TEST_F(TimerTest, SerializedTimerReadsBackInTheSameState)
{
    for (const bool paused : {true, false})
    {
        CTimer timer;
        myClock.Advance(700);
        if (paused)
            timer.Pause();
        // A running timer writes only its time; a paused one also writes a second child whose text
        // is 1.
        const CXmlNodePtr node = XmlWriteNode(timer, "Timer");
        ASSERT_EQ(node->GetChildCount(), paused ? 2u : 1u);
        EXPECT_EQ(node->GetChildAt(0)->GetName(), "time");
        EXPECT_EQ(node->GetChildAt(0)->GetText(), "700");
        if (paused)
        {
            EXPECT_EQ(node->GetChildAt(1)->GetText(), "1");
        }

        myClock.Advance(5000);
        CTimer loaded;
        // Read back 5000 later, the timer still reads 700, because the file holds the elapsed time
        // and not the clock reading. A loaded running timer then goes on with the clock.
        XmlReadNode(node.get(), loaded);
        EXPECT_EQ(loaded.IsPaused(), paused);
        EXPECT_EQ(loaded.GetTime(), 700u);
        myClock.Advance(10);
        EXPECT_EQ(loaded.GetTime(), paused ? 700u : 710u);
    }
}

TEST_F(TimerTest, ReadingKeepsWhatTheFileDoesNotSay)
{
    const struct
    {
        const char* xml;
        uint32_t expected;
        bool paused;
    } cases[] = {
        {"<Timer/>", 40, false},
        {"<Timer><time>abc</time></Timer>", 40, false},
        {"<Timer><pause>1</pause></Timer>", 40, true},
        {"<Timer><time>9000</time><pause>0</pause></Timer>", 9000, false},
        {"<Timer><pause>yes</pause><time>25</time></Timer>", 25, false},
    };
    for (const auto& c : cases)
    {
        myClock.Set(1000);
        CTimer timer;
        myClock.Advance(40);
        const CXmlNodePtr node = ReadXmlString(c.xml);
        ASSERT_NE(node, nullptr) << c.xml;
        // Each case reads into a timer already at 40. A missing or unreadable value leaves the
        // time and state as they were, and a pause of yes leaves the timer running.
        XmlReadNode(node.get(), timer);
        EXPECT_EQ(timer.GetTime(), c.expected) << c.xml;
        EXPECT_EQ(timer.IsPaused(), c.paused) << c.xml;
    }
}

TEST_F(TimerTest, GlobalTimerStopsWhileTheProgramIsInactive)
{
    // The global timer is shared by every test in the process, so it is restarted first.
    GetGlobalTimer().Restart();
    myClock.Advance(100);
    // Deactivating the dispatcher stops the global timer, so the 5000 that follow are not counted.
    GetInputDispatcher().Activate(false);
    myClock.Advance(5000);
    // The copy is made while the global timer is stopped and stays at 100 afterwards. The global
    // timer, once active again, gains only the 20.
    CTimer copy(GetGlobalTimer());
    EXPECT_EQ(copy.GetTime(), 100u);
    GetInputDispatcher().Activate(true);
    myClock.Advance(20);
    EXPECT_EQ(GetGlobalTimer().GetTime(), 120u);
    EXPECT_EQ(copy.GetTime(), 100u);

    // Both singletons are deleted so that later tests get fresh ones.
    CInputDispatcher::DeleteSingleton();
    CGlobalTimer::DeleteSingleton();
    EXPECT_FALSE(CInputDispatcher::SingletonExists());
}
} // namespace
} // namespace tulk
