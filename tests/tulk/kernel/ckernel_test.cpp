/*
 * Tests the kernel's task scheduling against a fake game clock. Journal tasks note each init,
 * update, pause, resume and exit, and can run an action during their update. The tests cover run
 * order by priority, the lifecycle calls, changes made to tasks during a pass, interval tasks,
 * which are served through a single "TimedTasks" entry, focus loss, and the end of the run loop.
 * Each test adds tasks through Add, which clears the journal so that only later calls are checked.
 * TearDown deletes the kernel, dispatcher and logger singletons.
 */
#include "tests/tulk/kernel/fakegameclock.h"
#include "tests/tulk/kernel/journaltask.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace tulk
{
namespace
{
/// Counts its firings; fires on every walk.
class CCountingTimedTask : public CTimedTask
{
public:
    CCountingTimedTask()
    {
        // An interval of 0 makes the task due on every walk of the timed tasks, so myFirings
        // counts how many walks happened.
        SetInterval(0);
        Start();
    }
    void OnTimer() override { ++myFirings; }
    int myFirings = 0;
};

class CLogRecorder : public ILogListener
{
public:
    void OnLogLine(const std::string& line, int level) override { myLines.emplace_back(line, level); }
    std::vector<std::pair<std::string, int>> myLines;
};

class KernelTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CKernel::DeleteSingleton();
        CInputDispatcher::DeleteSingleton();
        CLogger::DeleteSingleton();
    }

    std::vector<std::string> RunListNames() const
    {
        std::vector<std::string> names;
        for (const CTask* task : GetKernel().GetRunList())
            names.push_back(task->GetName());
        return names;
    }

    void Add(std::initializer_list<CTask*> tasks)
    {
        for (CTask* task : tasks)
            GetKernel().AddTask(task);
        // Tasks are initialised as they are added, so clearing the journal here drops their init
        // lines.
        myJournal.clear();
    }

    CFakeGameClock myClock{1000};
    TaskCalls myJournal;
};

TEST_F(KernelTest, RunsByAscendingPriorityWithNewTasksBeforeOlderEquals)
{
    // A and B share priority 10, and B is added later, so B runs before A; E likewise runs before
    // C at 100.
    CJournalTask a("A", myJournal, 10), b("B", myJournal, 10), c("C", myJournal, 100);
    CJournalTask d("D", myJournal, 5), e("E", myJournal, 100);
    Add({&a, &b, &c, &d, &e});
    GetKernel().RunPass();
    EXPECT_EQ(myJournal, (TaskCalls{"D:update", "B:update", "A:update", "E:update", "C:update"}));
}

TEST_F(KernelTest, TaskWhoseInitFailsWaitsUntilResumed)
{
    CJournalTask late("L", myJournal, 50), other("O", myJournal, 10);
    late.myInitResult = false;
    GetKernel().AddTask(&late);
    GetKernel().AddTask(&other);
    GetKernel().RunPass();
    // L was never updated, because its init failed; after the resume it runs in the next pass,
    // behind O (50 > 10).
    GetKernel().ResumeTask(&late);
    GetKernel().RunPass();
    EXPECT_EQ(myJournal, (TaskCalls{"L:init", "O:init", "O:update", "L:resume", "O:update", "L:update"}));
}

TEST_F(KernelTest, InitGetsTheArgumentsUnlessTheTaskHasAnInterval)
{
    CScriptArgumentList arguments;
    AddStringArgument(arguments, "level1");
    CJournalTask plain("P", myJournal), interval("I", myJournal);
    interval.SetInterval(100);
    GetKernel().AddTask(&plain, &arguments);
    GetKernel().AddTask(&interval, &arguments);
    // The interval task's init line has no argument, although both tasks were given the same list.
    EXPECT_EQ(myJournal, (TaskCalls{"P:init level1", "I:init"}));
}

TEST_F(KernelTest, TasksChangedByAnotherTaskDuringAPass)
{
    CJournalTask a("A", myJournal, 1), b("B", myJournal, 2), c("C", myJournal, 3), d("D", myJournal, 4);
    auto e = std::make_unique<CJournalTask>("E", myJournal, 5);
    CJournalTask f("F", myJournal, 6);
    Add({&a, &b, &c, &d, e.get(), &f});
    a.myOnUpdate = [&]
    {
        GetKernel().PauseTask(&b);
        GetKernel().StopTask(&c);
        e.reset();
        a.myOnUpdate = nullptr;
    };
    GetKernel().RunPass();
    // E is deleted before its turn and is skipped, and the paused B leaves the run list at once.
    EXPECT_EQ(myJournal, (TaskCalls{"A:update", "B:pause", "C:exit", "D:update", "F:update"}));
    // The stopped task leaves the run list at the start of the next pass.
    EXPECT_EQ(RunListNames(), (std::vector<std::string>{"A", "C", "D", "F"}));
    myJournal.clear();
    GetKernel().RunPass();
    EXPECT_EQ(myJournal, (TaskCalls{"A:update", "D:update", "F:update"}));
}

TEST_F(KernelTest, TasksAddedOrMovedDuringAPassRunAtMostOnce)
{
    CJournalTask a("A", myJournal, 5), b("B", myJournal, 7);
    CJournalTask ahead("H", myJournal, 1), behind("T", myJournal, 9);
    Add({&a, &b});
    a.myOnUpdate = [&]
    {
        GetKernel().AddTask(&ahead);
        GetKernel().AddTask(&behind);
        // Moving itself behind B must not earn it a second update in this pass.
        a.SetPriority(8);
        GetKernel().PauseTask(&a);
        GetKernel().ResumeTask(&a);
        a.myOnUpdate = nullptr;
    };
    GetKernel().RunPass();
    EXPECT_EQ(myJournal,
              (TaskCalls{"A:update", "H:init", "T:init", "A:pause", "A:resume", "B:update", "T:update"}));
    myJournal.clear();
    GetKernel().RunPass();
    EXPECT_EQ(myJournal, (TaskCalls{"H:update", "B:update", "A:update", "T:update"}));
}

TEST_F(KernelTest, RemoveEverythingEndsTheLoopAfterTheCurrentPass)
{
    CLogRecorder log;
    GetLogger().AddListener(&log);
    CJournalTask a("A", myJournal, 1), b("B", myJournal, 2), paused("P", myJournal, 3);
    // P never starts, so it gets no exit line when everything is removed.
    paused.myInitResult = false;
    Add({&a, &b, &paused});
    auto* timed = new CCountingTimedTask;
    int passes = 0;
    a.myOnUpdate = [&]
    {
        // On the second pass, A asks to remove everything; B is still updated in that pass, and
        // then both exit.
        if (++passes == 2)
            GetKernel().RemoveEverything();
    };
    GetKernel().SetIdleFunction([this] { myClock.Advance(1); });

    EXPECT_EQ(GetKernel().Run(), 0);
    EXPECT_EQ(myJournal, (TaskCalls{"A:update", "B:update", "A:update", "B:update", "A:exit", "B:exit"}));
    // Across the two passes the timed task fires exactly once.
    EXPECT_EQ(timed->myFirings, 1);
    EXPECT_EQ(log.myLines, (std::vector<std::pair<std::string, int>>{{"RemoveEveryThing!!\n", LogNormal}}));
    timed->Kill();
    RunDueTimedTasks();
}

using KernelDeathTest = KernelTest;

TEST_F(KernelDeathTest, OnceTheProgramIsAskedToEndNoTaskIsUpdatedAgain)
{
    // The signal comes while A works: B, which would build what comes next, is not updated,
    // and the loop ends with the pass.
    const auto run = [this]
    {
        CJournalTask a("A", myJournal, 1);
        CJournalTask b("B", myJournal, 2);
        Add({&a, &b});
        a.myOnUpdate = [] { RequestWorkStop(); };
        GetKernel().SetIdleFunction([this] { myClock.Advance(1); });
        const TaskCalls expected = {"A:update", "A:exit", "B:exit"};
        return GetKernel().Run() == 0 && myJournal == expected;
    };
    // In a child process: the request stays for the rest of the process.
    EXPECT_EXIT(std::exit(run() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST_F(KernelTest, TasksThatAllStoppedThemselvesStillSeeTheTimedTasksOnce)
{
    CJournalTask a("A", myJournal, 1);
    Add({&a});
    a.myOnUpdate = [&] { GetKernel().StopTask(&a); };
    auto* timed = new CCountingTimedTask;
    GetKernel().SetIdleFunction([] {});
    EXPECT_EQ(GetKernel().Run(), 0);
    // The loop ends once no task is left running, and the timed task has still fired once.
    EXPECT_EQ(myJournal, (TaskCalls{"A:update", "A:exit"}));
    EXPECT_EQ(timed->myFirings, 1);
    delete timed;
}

TEST_F(KernelTest, FocusLossPausesOnlyTasksThatAskAndGainResumesThem)
{
    CJournalTask plain("N", myJournal), first("P1", myJournal), second("P2", myJournal);
    first.myPausesOnFocusLoss = true;
    second.myPausesOnFocusLoss = true;
    Add({&plain, &first, &second});
    auto* timed = new CCountingTimedTask;

    GetInputDispatcher().Activate(false);
    // Only tasks that ask to pause do so, in the reverse of their run order (P2 ran before P1).
    EXPECT_EQ(myJournal, (TaskCalls{"P2:pause", "P1:pause"}));
    GetKernel().RunPass();
    // While focus is lost, a pass does not fire the timed task.
    EXPECT_EQ(timed->myFirings, 0);
    myJournal.clear();
    GetInputDispatcher().Activate(true);
    EXPECT_EQ(myJournal, (TaskCalls{"P2:resume", "P1:resume"}));
    // Each re-inserted task goes before the other: equal priorities come back reversed.
    EXPECT_EQ(RunListNames(), (std::vector<std::string>{"P1", "P2", "N"}));
    GetKernel().RunPass();
    EXPECT_EQ(timed->myFirings, 1);
    delete timed;
}

TEST_F(KernelTest, FocusGainResumesAnEarlierLossEvenWithPausingSwitchedOff)
{
    CJournalTask task("P", myJournal);
    task.myPausesOnFocusLoss = true;
    Add({&task});
    GetInputDispatcher().Activate(false);
    GetKernel().SetPauseOnFocusLoss(false);
    // The gain still resumes the pause made while pausing was on, and the second loss, with
    // pausing off, pauses nothing.
    GetInputDispatcher().Activate(true);
    GetInputDispatcher().Activate(false);
    EXPECT_EQ(myJournal, (TaskCalls{"P:pause", "P:resume"}));
    EXPECT_EQ(RunListNames(), (std::vector<std::string>{"P"}));
}

TEST_F(KernelTest, StoppedTaskIsNeverResumed)
{
    CJournalTask paused("A", myJournal), focusPaused("F", myJournal);
    focusPaused.myPausesOnFocusLoss = true;
    Add({&paused, &focusPaused});
    GetKernel().PauseTask(&paused);
    GetInputDispatcher().Activate(false);
    GetKernel().StopTask(&paused);
    GetKernel().StopTask(&focusPaused);
    GetKernel().ResumeTask(&paused);
    GetInputDispatcher().Activate(true);
    GetKernel().RunPass();
    // Once a task is stopped, neither ResumeTask nor a focus gain brings it back, whether it was
    // paused by hand or by focus loss.
    EXPECT_EQ(myJournal, (TaskCalls{"A:pause", "F:pause", "A:exit", "F:exit"}));
    EXPECT_TRUE(GetKernel().GetRunList().empty());
}

TEST_F(KernelTest, IntervalTaskCatchesUpInWholeIntervals)
{
    CJournalTask task("I", myJournal);
    task.SetInterval(100);
    Add({&task});
    EXPECT_EQ(RunListNames(), (std::vector<std::string>{"TimedTasks"}));
    // Due times are 1100, 1200 and so on from the start at 1000. One update is owed for each due
    // time the clock has strictly passed: 1100 gives none, 1101 gives one, 1450 gives three (1200,
    // 1300 and 1400), 1500 gives none and 1501 gives one.
    const std::pair<uint32_t, int> passes[] = {{1100, 0}, {1101, 1}, {1150, 0},
                                               {1450, 3}, {1500, 0}, {1501, 1}};
    for (const auto& [time, updates] : passes)
    {
        myClock.Set(time);
        myJournal.clear();
        GetKernel().RunPass();
        EXPECT_EQ(myJournal.size(), static_cast<size_t>(updates)) << "at " << time;
    }
}

TEST_F(KernelTest, IntervalTaskPausedAndResumedStaysScheduledOnce)
{
    CJournalTask task("I", myJournal);
    task.SetInterval(100);
    Add({&task});
    for (int round = 0; round < 3; ++round)
    {
        GetKernel().PauseTask(&task);
        GetKernel().PauseTask(&task);
        GetKernel().ResumeTask(&task);
    }
    myClock.Set(1101);
    myJournal.clear();
    GetKernel().RunPass();
    // Repeated pauses and resumes still leave a single schedule entry, so there is one update at
    // 1101.
    EXPECT_EQ(myJournal, (TaskCalls{"I:update"}));
}

TEST_F(KernelTest, IntervalTaskThatStopsItselfGetsNoCatchUpUpdates)
{
    CJournalTask task("I", myJournal);
    task.SetInterval(100);
    task.myOnUpdate = [&] { GetKernel().StopTask(&task); };
    Add({&task});
    myClock.Set(1500);
    GetKernel().RunPass();
    GetKernel().ResumeTask(&task);
    myClock.Set(2000);
    GetKernel().RunPass();
    // At 1500, four updates are owed, but the task stops after the first one; the later resume
    // does not bring it back.
    EXPECT_EQ(myJournal, (TaskCalls{"I:update", "I:exit"}));
}

TEST_F(KernelTest, EndOfTheLoopStopsTheIntervalTasks)
{
    CJournalTask task("I", myJournal), quitter("Q", myJournal);
    task.SetInterval(100);
    quitter.myOnUpdate = [] { GetKernel().RemoveEverything(); };
    Add({&task, &quitter});
    GetKernel().SetIdleFunction([] {});
    EXPECT_EQ(GetKernel().Run(), 0);
    // The clock never moves here, so the interval task is not updated, yet it still gets its exit
    // when the loop ends.
    EXPECT_EQ(myJournal, (TaskCalls{"Q:update", "Q:exit", "I:exit"}));
}

TEST_F(KernelTest, DeletedTasksLeaveTheListsAndBuildNoKernel)
{
    auto running = std::make_unique<CJournalTask>("R", myJournal);
    auto paused = std::make_unique<CJournalTask>("P", myJournal);
    auto interval = std::make_unique<CJournalTask>("I", myJournal);
    interval->SetInterval(10);
    Add({running.get(), paused.get(), interval.get()});
    GetKernel().PauseTask(paused.get());
    running.reset();
    paused.reset();
    interval.reset();
    myClock.Set(5000);
    GetKernel().RunPass();
    GetKernel().OnFocusGained();
    // Deleted tasks, paused and interval tasks included, are neither updated nor resumed.
    EXPECT_EQ(myJournal, (TaskCalls{"P:pause"}));

    auto survivor = std::make_unique<CJournalTask>("S", myJournal);
    GetKernel().AddTask(survivor.get());
    CKernel::DeleteSingleton();
    // Destroying a task after the kernel is deleted must not create a new kernel.
    survivor.reset();
    EXPECT_FALSE(CKernel::SingletonExists());
}
} // namespace
} // namespace tulk
