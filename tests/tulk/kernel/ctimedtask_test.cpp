/*
 * Tests the timed-task walk, driven by a fake game clock. Each task's time counts from its Start,
 * and RunDueTimedTasks fires the tasks whose interval has passed. A CJournalTimedTask writes each
 * firing as name:time and its deletion as name:deleted into a shared vector, which each test
 * compares at the end. The tests check that a task fires at once, skips missed intervals instead
 * of catching up, stands still while paused, is deleted without firing once killed, and that the
 * walk survives tasks deleted or created inside a firing.
 */
#include "tests/tulk/kernel/fakegameclock.h"
#include "tulk/kernel/ctimedtask.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
using Calls = std::vector<std::string>;

/// Journals its firings and deletion; OnTimer runs an optional action.
class CJournalTimedTask : public CTimedTask
{
public:
    CJournalTimedTask(std::string name, Calls& journal, uint32_t interval)
        : myName(std::move(name)), myJournal(journal)
    {
        // Start is called here, so the task is due on the very next walk with its time at 0, which
        // gives the first entry T:0.
        SetInterval(interval);
        Start();
    }
    // The deletion entry lets the tests see whether, and in what order, the walk deleted a task.
    ~CJournalTimedTask() override { myJournal.push_back(myName + ":deleted"); }
    void OnTimer() override
    {
        // GetTime is the task's own elapsed time, not the clock reading: with the clock at 10000,
        // the first firing logs 0.
        myJournal.push_back(myName + ":" + std::to_string(GetTime()));
        // The action runs after the entry is written, so an action that kills or deletes this task
        // still leaves its firing in the journal.
        if (myAction)
            myAction();
    }

    // This is public so a test can make the task kill itself or delete other tasks from inside its
    // own firing.
    std::function<void()> myAction;

private:
    std::string myName;
    Calls& myJournal;
};

class TimedTaskTest : public ::testing::Test
{
protected:
    // The clock is installed before any task is made, so every task starts at clock 10000 and its
    // times read from 0.
    CFakeGameClock myClock{10'000};
    Calls myJournal;
};

TEST_F(TimedTaskTest, FiresAtOnceThenEveryIntervalWithoutCatchUp)
{
    CJournalTimedTask task("T", myJournal, 100);
    // The first walk fires at 0; at 99 nothing is due, and at 100 the task fires again.
    RunDueTimedTasks();
    myClock.Advance(99);
    RunDueTimedTasks();
    myClock.Advance(1);
    RunDueTimedTasks();
    // Five seconds without a walk (no focus): one firing, and the next is due 100 later.
    myClock.Advance(5000);
    RunDueTimedTasks();
    // The first walk after the gap fires once, at 5100. This second walk at the same clock finds
    // nothing due, so the next firing comes 100 later, at 5200.
    RunDueTimedTasks();
    myClock.Advance(100);
    RunDueTimedTasks();
    EXPECT_EQ(myJournal, (Calls{"T:0", "T:100", "T:5100", "T:5200"}));
}

TEST_F(TimedTaskTest, PausedTaskStandsStill)
{
    CJournalTimedTask task("T", myJournal, 100);
    RunDueTimedTasks();
    myClock.Advance(50);
    // The task pauses 50 into its interval. The 500 that pass while paused are not counted, so 50
    // more after Resume reach 100.
    task.Pause();
    myClock.Advance(500);
    RunDueTimedTasks();
    task.Resume();
    myClock.Advance(50);
    RunDueTimedTasks();
    EXPECT_EQ(myJournal, (Calls{"T:0", "T:100"}));
}

TEST_F(TimedTaskTest, KilledTasksAreDeletedByTheWalkWithoutFiring)
{
    auto* first = new CJournalTimedTask("A", myJournal, 10);
    auto* second = new CJournalTimedTask("B", myJournal, 10);
    auto* third = new CJournalTimedTask("C", myJournal, 10);
    // The walk deletes A and B without firing them. C fires at 0, kills itself inside OnTimer, and
    // is deleted in the same walk.
    first->Kill();
    second->Kill();
    third->myAction = [third] { third->Kill(); };
    RunDueTimedTasks();
    EXPECT_EQ(myJournal, (Calls{"A:deleted", "B:deleted", "C:0", "C:deleted"}));

    myJournal.clear();
    // All three tasks are gone, so this walk neither fires nor deletes anything.
    RunDueTimedTasks();
    EXPECT_TRUE(myJournal.empty());
}

TEST_F(TimedTaskTest, WalkSurvivesTasksDeletedAndCreatedDuringIt)
{
    auto* deleter = new CJournalTimedTask("A", myJournal, 10);
    auto* victim = new CJournalTimedTask("B", myJournal, 10);
    CJournalTimedTask* newcomer = nullptr;
    deleter->myAction = [&]
    {
        // B is deleted before the walk reaches it, so it never fires. N, made during this walk,
        // waits for the next one.
        delete victim;
        newcomer = new CJournalTimedTask("N", myJournal, 10);
        // Its owner may delete the task being fired, too.
        delete deleter;
    };
    RunDueTimedTasks();
    EXPECT_EQ(myJournal, (Calls{"A:0", "B:deleted", "A:deleted"}));

    myJournal.clear();
    RunDueTimedTasks();
    EXPECT_EQ(myJournal, (Calls{"N:0"}));
    // N is never killed, so the test deletes it itself.
    delete newcomer;
}
} // namespace
} // namespace tulk
