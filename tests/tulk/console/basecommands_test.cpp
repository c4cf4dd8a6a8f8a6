/*
 * Tests the base console commands by running statements as text through the program console. Each
 * test checks the answer string, the log lines caught by a listener, or the state of the kernel
 * and task factory. SetUp registers a probe task type and adds the collector to the logger.
 * TearDown deletes every singleton the tests touch, the logger last, so the next test starts from
 * fresh objects and no logger keeps a pointer to this fixture's collector. The probe task copies
 * its Init arguments into a static vector, so a test can read what the most recently started task
 * received.
 */
#include "tulk/console/basecommands.h"

#include "tulk/console/ccommandregistry.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace tulk
{
namespace
{
// Task type started as "probe". Init stores each argument's text in ourInitArguments, replacing
// what the previous start left, and always reports success.
class CProbeTask : public CTask
{
public:
    bool Init(const CScriptArgumentList* arguments) override
    {
        // Cleared first so the vector holds only the latest start's arguments; a null list leaves
        // it empty.
        ourInitArguments.clear();
        if (arguments)
        {
            for (size_t i = 0; i < arguments->size(); ++i)
                ourInitArguments.push_back(GetArgumentString(*arguments, i));
        }
        return true;
    }
    void Update() override {}

    // Shared by every instance and every test, and reset only by the next Init, so a check must
    // follow the StartTask whose arguments it means.
    static inline std::vector<std::string> ourInitArguments;
};

// Keeps each log line exactly as delivered, trailing newline included, and ignores the level
// argument.
class CLogCollector : public ILogListener
{
public:
    void OnLogLine(const std::string& line, int) override { myLines.push_back(line); }
    std::vector<std::string> myLines;
};

class BaseCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTaskType<CProbeTask>("probe");
        GetLogger().AddListener(&myLog);
    }
    void TearDown() override
    {
        CTaskFactory::DeleteSingleton();
        CConsoleHolder::DeleteSingleton();
        CCommandRegistry::DeleteSingleton();
        CTaskLibraries::DeleteSingleton();
        CKernel::DeleteSingleton();
        CInputDispatcher::DeleteSingleton();
        CLogger::DeleteSingleton();
    }

    std::string Run(const std::string& statement) { return GetProgramConsole().RunStatement(statement); }
    // Matches whole lines only, so callers must include the trailing "\n" the logger adds.
    bool LogHas(const std::string& line) const
    {
        return std::find(myLog.myLines.begin(), myLog.myLines.end(), line) != myLog.myLines.end();
    }

    CLogCollector myLog;
};

// Each command named bare, with empty parentheses, or with a number where text is needed answers
// its usage error; case does not matter, as "load" and "stoptask" show.
TEST_F(BaseCommandsTest, UsageTexts)
{
    struct Case
    {
        const char* statement;
        const char* answer;
    };
    const Case cases[] = {
        {"load", "Error: Load() You need to give a filename as a parameter."},
        {"Load( 5 )", "Error: Load() You need to give a filename as a parameter."},
        {"TaskLoad()", "Error: TaskLoad() You need to give a task library name as a parameter."},
        {"StartTask( 5 )",
         "Error: StartTask( tasktype, taskname, priority ) requires atleast one parameter."},
        {"PauseTask", "Error: PauseTask( taskname ) requires atleast one parameter."},
        {"ResumeTask()", "Error: ResumeTask( taskname ) requires atleast one parameter."},
        {"stoptask", "Error: StopTask( taskname ) requires atleast one parameter."},
        {"Not()", "Error: Not( value ) requires at least one parameter."},
        {"Not", "Error: Not( value ) requires at least one parameter."},
        {"SetFocusLose", "Error: SetFocusLose( boolean ) requires atleast one parameter."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.statement), c.answer) << c.statement;
}

// Not answers "1" for zero or the word false and "0" for any other number or true; only the
// lower-case words are understood. SetFocusLose answers nothing and sets the kernel's
// pause-on-focus-loss flag.
TEST_F(BaseCommandsTest, NotAndFocusLose)
{
    EXPECT_EQ(Run("Not( 0 )"), "1");
    EXPECT_EQ(Run("Not( 2.5 )"), "0");
    EXPECT_EQ(Run("Not( true )"), "0");
    EXPECT_EQ(Run("Not( false )"), "1");
    EXPECT_EQ(Run("Not( TRUE )"), "Error - Couldn't figure out the whole thing");
    EXPECT_EQ(Run("x = Not( 0 )"), "1");

    EXPECT_EQ(Run("SetFocusLose( 0 )"), "");
    EXPECT_FALSE(GetKernel().GetPauseOnFocusLoss());
    Run("SetFocusLose( 1 )");
    EXPECT_TRUE(GetKernel().GetPauseOnFocusLoss());
}

// With only a type, the task is named after it and gets priority 100. The second argument is the
// name, a number third is the priority, and the rest go to Init.
TEST_F(BaseCommandsTest, StartTaskNamesPrioritiesAndInitArguments)
{
    EXPECT_EQ(Run("StartTask( probe )"), "probe started");
    ASSERT_NE(GetTaskFactory().FindTask("probe"), nullptr);
    EXPECT_EQ(GetTaskFactory().FindTask("probe")->GetPriority(), 100);

    EXPECT_EQ(Run("StartTask( probe, Game, 50, level1 )"), "probe started");
    EXPECT_EQ(GetTaskFactory().FindTask("Game")->GetPriority(), 50);
    EXPECT_EQ(CProbeTask::ourInitArguments, (std::vector<std::string>{"level1"}));

    // A number in the name position is not taken as a name, so the name falls back to "probe",
    // which is already running.
    EXPECT_EQ(Run("StartTask( probe, 10 )"), "failed to start probe"); // name "probe" is taken
    // Quoted "7" is text, not a number: the priority stays 100 and "7" is passed to Init instead.
    EXPECT_EQ(Run("StartTask( probe, Other, \"7\" )"), "probe started");
    EXPECT_EQ(GetTaskFactory().FindTask("Other")->GetPriority(), 100);
    EXPECT_EQ(CProbeTask::ourInitArguments, (std::vector<std::string>{"7"}));

    EXPECT_EQ(Run("StartTask( nosuchtype )"), "failed to start nosuchtype");
    EXPECT_TRUE(LogHas("[ERROR] Trying to start a task nosuchtype that doesn't exist.\n"));
}

TEST_F(BaseCommandsTest, QuitStopsAtTheEndOfThePassAndSaysGoodbye)
{
    Run("StartTask( probe )");
    // Quit answers at once and logs the removal. The following kernel Run returns 0 instead of
    // looping on the probe task.
    EXPECT_EQ(Run("Quit( 1 )"), "bye bye");
    EXPECT_TRUE(LogHas("RemoveEveryThing!!\n"));
    EXPECT_EQ(GetKernel().Run(), 0); // ends: the stop-all empties the run list
}

TEST_F(BaseCommandsTest, NamespaceCallsReachTasksOnly)
{
    EXPECT_EQ(Run("Nobody::Foo()"), "No namespace named space\n");
    EXPECT_TRUE(LogHas("[ERROR] Sorry the namespace or task Nobody doesn't exist.\n"));
}

TEST_F(BaseCommandsTest, LoadRunsAScriptAndTaskLoadNamesKnownLibrariesOnly)
{
    const std::string saved = GetProgramFolder();
    // The program folder is pointed at the temp folder so Load's relative name finds the file; it
    // is restored after the check so later tests see the usual folder.
    SetProgramFolder(GetSystemTempPath());
    std::ofstream(GetSystemTempPath() + "basecommands_test.txt") << "loaded = yes\n";
    EXPECT_EQ(Run("Load( basecommands_test.txt )"), "");
    EXPECT_EQ(GetProgramConsole().GetVariableText("loaded"), "yes");
    std::remove((GetSystemTempPath() + "basecommands_test.txt").c_str());
    SetProgramFolder(saved);

    int loads = 0;
    // The loader counts its calls. A second TaskLoad of the same name must not call it again, and
    // library names match case-sensitively, so "SDL" fails.
    CTaskLibraries::GetSingleton().Add("sdl", [&] { ++loads; });
    EXPECT_EQ(Run("TaskLoad( sdl )"), "");
    Run("TaskLoad( sdl )");
    EXPECT_EQ(loads, 1);
    Run("TaskLoad( SDL )");
    EXPECT_TRUE(LogHas("TaskLoad failed - Couldn't load task: SDL\n"));
}

TEST_F(BaseCommandsTest, RegisteringTwiceAddsNothing)
{
    // Creating the program console registers the base commands, which gives the count to compare
    // against.
    GetProgramConsole();
    const size_t count = GetCommandRegistry().FindNamespace("basic")->GetCommandCount();
    EXPECT_EQ(count, 9u);
    RegisterBaseCommands();
    EXPECT_EQ(GetCommandRegistry().FindNamespace("basic")->GetCommandCount(), count);
}

TEST_F(BaseCommandsTest, EchoLogsStatementAndAnswer)
{
    // With echo on, the statement is logged, and its answer is logged only when it is not empty:
    // "x = " answers "", so no line follows it.
    GetProgramConsole().RunStatement("Not( 0 )", true);
    GetProgramConsole().RunStatement("x = ", true);
    EXPECT_EQ(myLog.myLines, (std::vector<std::string>{"Not( 0 )\n", "1\n", "x = \n"}));
}
} // namespace
} // namespace tulk
