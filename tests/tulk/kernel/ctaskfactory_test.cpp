/*
 * Tests the task factory, which makes tasks by registered type name, starts them in the kernel
 * under a chosen task name, and then pauses, resumes, stops, calls or deletes them by that name.
 * Failures are reported to the log, where a recorder listens for them. SetUp registers two types,
 * "made" and "mute", and TearDown deletes the factory, kernel, dispatcher and logger singletons.
 */
#include "tests/tulk/kernel/journaltask.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <utility>

namespace tulk
{
namespace
{
// The journal is shared at file level because the factory builds CMadeTask with no arguments.
// SetUp clears it before each test.
TaskCalls theJournal;

/// What the factory makes: a journal task that also notes its deletion.
class CMadeTask : public CJournalTask
{
public:
    CMadeTask() : CJournalTask("AnonymousTask", theJournal) {}
    ~CMadeTask() override { theJournal.push_back(GetName() + ":deleted"); }
};

/// A task that answers no statements.
class CMuteTask : public CTask
{
public:
    void Update() override {}
};

class CLogRecorder : public ILogListener
{
public:
    void OnLogLine(const std::string& line, int level) override { myLines.emplace_back(line, level); }
    std::vector<std::pair<std::string, int>> myLines;
};

using Lines = std::vector<std::pair<std::string, int>>;

class TaskFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theJournal.clear();
        RegisterTaskType<CMadeTask>("made");
        RegisterTaskType<CMuteTask>("mute");
        GetLogger().AddListener(&myLog);
    }
    void TearDown() override
    {
        CTaskFactory::DeleteSingleton();
        CKernel::DeleteSingleton();
        CInputDispatcher::DeleteSingleton();
        CLogger::DeleteSingleton();
    }

    CLogRecorder myLog;
};

TEST_F(TaskFactoryTest, StartsTasksByExactTypeNameUnderTheirOwnName)
{
    // Type names must match exactly, so "Made" does not find "made". Errors reach the listener at
    // LogNormal level with an "[ERROR]" prefix.
    EXPECT_FALSE(GetTaskFactory().StartTask("Made", "Game", 50, nullptr));
    EXPECT_EQ(myLog.myLines,
              (Lines{{"[ERROR] Trying to start a task Made that doesn't exist.\n", LogNormal}}));
    EXPECT_EQ(GetTaskFactory().CreateTask("nosuchtype"), nullptr);

    CScriptArgumentList arguments;
    AddStringArgument(arguments, "level1");
    // A started task takes the name "Game", not the type's default name, takes priority 50,
    // receives the arguments at init and joins the run list.
    EXPECT_TRUE(GetTaskFactory().StartTask("made", "Game", 50, &arguments));
    CTask* game = GetTaskFactory().FindTask("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetPriority(), 50);
    EXPECT_EQ(GetKernel().GetRunList(), (std::list<CTask*>{game}));
    EXPECT_EQ(theJournal, (TaskCalls{"Game:init level1"}));
    // Task names are looked up case-sensitively.
    EXPECT_EQ(GetTaskFactory().FindTask("game"), nullptr);

    // The first registration of a type name stays.
    EXPECT_FALSE(RegisterTaskType<CMuteTask>("made"));
    // The unique_ptr deletes the made task right away. The check shows that "made" still builds a
    // CMadeTask after the refused registration.
    EXPECT_NE(dynamic_cast<CMadeTask*>(std::unique_ptr<CTask>(GetTaskFactory().CreateTask("made")).get()),
              nullptr);
}

TEST_F(TaskFactoryTest, TaskNameAlreadyInUseIsRefused)
{
    EXPECT_TRUE(GetTaskFactory().StartTask("made", "Game", 50, nullptr));
    CTask* first = GetTaskFactory().FindTask("Game");
    theJournal.clear();
    // A clash with an existing name is refused before the new task is made or initialised, so the
    // journal stays empty.
    EXPECT_FALSE(GetTaskFactory().StartTask("mute", "Game", 10, nullptr));
    EXPECT_EQ(
        myLog.myLines,
        (Lines{{"[ERROR] Trying to start a task mute as Game, but a task of that name already exists.\n",
                LogNormal}}));
    EXPECT_EQ(GetTaskFactory().FindTask("Game"), first);
    EXPECT_EQ(GetKernel().GetRunList().size(), 1u);
    EXPECT_TRUE(theJournal.empty());
}

TEST_F(TaskFactoryTest, PauseResumeStopAndStatementsByName)
{
    GetTaskFactory().StartTask("made", "Game", 50, nullptr);
    GetTaskFactory().StartTask("mute", "Quiet", 50, nullptr);
    theJournal.clear();

    GetTaskFactory().PauseTask("Game");
    GetTaskFactory().ResumeTask("Game");
    GetTaskFactory().StopTask("Game");
    // The second stop adds no exit line.
    GetTaskFactory().StopTask("Game");
    EXPECT_TRUE(GetTaskFactory().CallTask("Game", "Play( 1 )"));
    // A task that answers no statements makes CallTask return false.
    EXPECT_FALSE(GetTaskFactory().CallTask("Quiet", "Play( 1 )"));
    EXPECT_EQ(theJournal, (TaskCalls{"Game:pause", "Game:resume", "Game:exit", "Game:statement Play( 1 )"}));
    // Nothing is delivered yet, because the two stop notices from above have no line end; the log
    // passes on a line only once it is complete.
    EXPECT_TRUE(myLog.myLines.empty());

    GetTaskFactory().PauseTask("Nope");
    GetTaskFactory().ResumeTask("Nope");
    GetTaskFactory().StopTask("Nope");
    EXPECT_FALSE(GetTaskFactory().CallTask("Nope", "Play()"));
    // The stop notice has no line end: it begins whichever line the log delivers next.
    EXPECT_EQ(myLog.myLines,
              (Lines{{"CTaskFactory::StopTask() calledCTaskFactory::StopTask() called[ERROR] Trying "
                      "to pause a task Nope that doesn't exist.\n",
                      LogNormal},
                     {"[ERROR] Trying to resume a task Nope that doesn't exist.\n", LogNormal},
                     {"CTaskFactory::StopTask() called[ERROR] Trying to stop a task Nope that "
                      "doesn't exist.\n",
                      LogNormal},
                     {"[ERROR] Sorry the namespace or task Nope doesn't exist.\n", LogNormal}}));
}

TEST_F(TaskFactoryTest, DeletingTheFactoryDeletesTasksInNameOrderAndLeavesTheKernelClean)
{
    for (const char* name : {"gfx", "Game", "Audio"})
        GetTaskFactory().StartTask("made", name, 10, nullptr);
    GetTaskFactory().PauseTask("Game");
    theJournal.clear();

    CTaskFactory::DeleteSingleton();
    // Tasks are deleted in name order, with uppercase names before lowercase: "Audio", "Game",
    // "gfx". The paused task is deleted as well.
    EXPECT_EQ(theJournal, (TaskCalls{"Audio:deleted", "Game:deleted", "gfx:deleted"}));
    EXPECT_TRUE(GetKernel().GetRunList().empty());
    // With the factory gone, the kernel still accepts a null resume and a pass with no tasks.
    GetKernel().ResumeTask(nullptr);
    GetKernel().RunPass();
}
} // namespace
} // namespace tulk
