/*
 * Runs CApplicationRunner against scripts written into a fresh temporary program folder. The
 * constructor reads and runs the start-up script, the kernel loop runs until a task empties it,
 * and destroying the runner shuts the engine down and deletes its singletons. SetUp registers the
 * engine start-up and the counting task again each time and resets the counters.
 */
#include "tulk/app/capplicationrunner.h"

#include "tulk/app/enginestartup.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/ckeyboard.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/kernel/cclocksource.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformclock.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/kernel/crecordtable.h"

#include "tests/support/logcapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace tulk
{
namespace
{
// A task whose third update asks the kernel to remove everything, which ends the run loop; its
// destructor count shows when shut-down deletes it.
class CCountingTask : public CTask
{
public:
    void Update() override
    {
        if (++ourUpdates == 3)
            GetKernel().RemoveEverything();
    }
    ~CCountingTask() override { ++ourDeleted; }

    // Shared by every instance and reset in SetUp, so each test starts from zero.
    static inline int ourUpdates = 0;
    static inline int ourDeleted = 0;
};

class ApplicationRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mySavedFolder = GetProgramFolder();
        // mkdtemp fills in the Xs in place, so the pattern must be a writable array, not a
        // literal.
        char pattern[] = "/tmp/runnerXXXXXX";
        myFolder = mkdtemp(pattern);
        SetProgramFolder(myFolder);
        // Registered anew in every test, since the runner's shut-down deletes the task factory
        // (checked below).
        RegisterEngineStartup();
        RegisterTaskType<CCountingTask>("counting");
        CCountingTask::ourUpdates = 0;
        CCountingTask::ourDeleted = 0;
    }
    void TearDown() override
    {
        SetProgramFolder(mySavedFolder);
        std::system(("rm -rf '" + myFolder + "'").c_str());
    }
    void WriteScript(const std::string& name, const std::string& text)
    {
        std::ofstream(myFolder + "/" + name) << text;
    }

    std::string myFolder;
    std::string mySavedFolder;
};

TEST_F(ApplicationRunnerTest, RunsTheDefaultScriptThenShutsEverythingDown)
{
    WriteScript("autoexec.txt", "StartTask( counting, Counter )\nstarted = yes\n");
    ASSERT_EQ(CRecordTable::Get().size(), CRecordTable::RecordCount);
    // The game clock runs from start-up on: interval tasks and timers depend on it.
    const uint32_t before = GetGameTime();
    tulk::Sleep(2);
    EXPECT_GT(GetGameTime(), before);
    EXPECT_EQ(CRecordTable::Get()[199].words[7], -1);
    {
        CApplicationRunner application({});
        EXPECT_EQ(application.GetScriptName(), "autoexec.txt");
        // The variable is already set before Run: the constructor has run the script.
        EXPECT_EQ(GetProgramConsole().GetVariableText("started"), "yes");
        EXPECT_EQ(application.GetKernel().Run(), 0);
        EXPECT_EQ(CCountingTask::ourUpdates, 3);
        // The task lives on after Run returns, until the runner itself is destroyed.
        EXPECT_EQ(CCountingTask::ourDeleted, 0);
    }
    // Shut-down deleted the tasks with the factory, and the services after them.
    EXPECT_EQ(CCountingTask::ourDeleted, 1);
    EXPECT_FALSE(CTaskFactory::SingletonExists());
    EXPECT_FALSE(CKernel::SingletonExists());
    EXPECT_FALSE(CConsoleHolder::SingletonExists());
    EXPECT_TRUE(CRecordTable::Get().empty());
}

TEST_F(ApplicationRunnerTest, TheFirstArgumentNamesTheScriptAndAMissingScriptRunsNothing)
{
    WriteScript("other.txt", "picked = other\n");
    {
        // The first argument picks other.txt; the second is expected to be ignored.
        CApplicationRunner application({"other.txt", "ignored.txt"});
        EXPECT_EQ(GetProgramConsole().GetVariableText("picked"), "other");
        EXPECT_FALSE(StartupFailed());
    }
    // The first runner's shut-down deleted the factory and the rest, so start-up is registered
    // again before the second runner.
    RegisterEngineStartup();
    test::CLogCapture log;
    {
        CApplicationRunner application({"missing.txt"});
        // Only the paused interval scheduler exists: the loop ends at once, as a failure.
        EXPECT_EQ(application.GetKernel().Run(), 0);
        EXPECT_TRUE(StartupFailed());
    }
    EXPECT_TRUE(log.Has("[ERROR] Start-up: the script file 'missing.txt' cannot be read"));
    // The failure flag outlives the runner, so it is cleared for the tests that follow.
    ClearStartupFailure();
}
TEST_F(ApplicationRunnerTest, StartUpScriptBindsEscapeToQuit)
{
    WriteScript("autoexec.txt", "StartTask( keyboard, Keyboard )\nStartTask( mouse, Mouse )\n"
                                "Keyboard::Bind( \"escape\", \"quit\" )\n");
    {
        CApplicationRunner application({});
        // Makes sure the registry exists, so the check after shut-down shows it was deleted rather
        // than never made.
        GetMouseListenerRegistry();
        // 27 is the escape key; the quit command bound to it is what ends the loop and lets Run
        // return.
        GetInputDispatcher().KeyDown(27, 27);
        EXPECT_EQ(application.GetKernel().Run(), 0);
    }
    EXPECT_FALSE(CKeyboard::SingletonExists());
    EXPECT_FALSE(CMouseListenerRegistry::SingletonExists());
}
} // namespace
} // namespace tulk
