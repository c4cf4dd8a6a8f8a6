/*
 * Tests CUnitTestTask, which runs every test in the CUnitTestRegistry in the order added and
 * writes a report through the logger. A CLogRecorder listens to the logger and keeps each line
 * with its level, so a test can compare the whole report. TearDown deletes the singletons each
 * test touched, so the next test starts empty. Each start of the task through the task factory
 * runs the tests once, and the task does not stay on the kernel's run list.
 */
#include "tulk/kernel/cunittesttask.h"

#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/kernel/cunittestregistry.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tulk
{
namespace
{
using Lines = std::vector<std::pair<std::string, int>>;

class CLogRecorder : public ILogListener
{
public:
    // Keeps each line with its level, in the order the logger sends them.
    void OnLogLine(const std::string& line, int level) override { lines.emplace_back(line, level); }
    Lines lines;
};

// A line of 66 dashes, a space and a newline, which frames the results in the report.
const std::string Separator = std::string(66, '-') + " \n";

class UnitTestTaskTest : public ::testing::Test
{
protected:
    void SetUp() override { GetLogger().AddListener(&myLog); }
    void TearDown() override
    {
        // Deleting the singletons, with the logger last, gives the next test an empty registry and
        // a fresh logger.
        CTaskFactory::DeleteSingleton();
        CKernel::DeleteSingleton();
        CInputDispatcher::DeleteSingleton();
        CUnitTestRegistry::DeleteSingleton();
        CLogger::DeleteSingleton();
    }

    CLogRecorder myLog;
};

TEST_F(UnitTestTaskTest, AnEmptyRegistryReportsSuccess)
{
    EXPECT_TRUE(CUnitTestTask::RunAllTests());
    // The lines at levels -2 and -1 enclose the results. With no tests, one follows straight after
    // the other and the report ends in success.
    EXPECT_EQ(myLog.lines, (Lines{{"Tulk tester...\n", 1},
                                  {Separator, 1},
                                  {"\n", -2},
                                  {"\n", -1},
                                  {Separator, 1},
                                  {"All tests OK\n", 1},
                                  {"\n", 1}}));
}

TEST_F(UnitTestTaskTest, AFailedTestIsReportedAtTheErrorLevel)
{
    CUnitTestRegistry& registry = CUnitTestRegistry::GetSingleton();
    std::vector<std::string> order;
    // A test passes on 0. Second's nonzero result fails the run, yet Third still runs afterwards.
    registry.Add([&] { return order.push_back("first"), 0u; }, "First", "first.cpp");
    registry.Add([&] { return order.push_back("second"), 3u; }, "Second", "second.cpp");
    registry.Add([&] { return order.push_back("third"), 0u; }, "Third", "third.cpp");
    EXPECT_FALSE(CUnitTestTask::RunAllTests());
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    // A failure is logged at level 3, together with the file the test was registered with.
    EXPECT_EQ(myLog.lines, (Lines{{"Tulk tester...\n", 1},
                                  {Separator, 1},
                                  {"\n", -2},
                                  {"First [OK]\n", 1},
                                  {"Second FAILED!\n", 3},
                                  {" in the file second.cpp.\n", 3},
                                  {"\n", 1},
                                  {" on the following test assert: \n", 3},
                                  {"\n", 3},
                                  {"Third [OK]\n", 1},
                                  {"\n", -1},
                                  {Separator, 1},
                                  {"Some of the tests failed miserably\n", 3},
                                  {"\n", 1}}));
}

TEST_F(UnitTestTaskTest, EachStartRunsTheTestsOnceAndTheTaskStaysPaused)
{
    int runs = 0;
    CUnitTestRegistry::GetSingleton().Add([&] { return ++runs, 0u; }, "Counting", "counting.cpp");
    RegisterUnitTestTask();
    // Starting the task runs the registry once, before any kernel pass.
    ASSERT_TRUE(GetTaskFactory().StartTask("unittest", "Tester", 100, nullptr));
    EXPECT_EQ(runs, 1);
    GetKernel().RunPass();
    GetKernel().RunPass();
    // Kernel passes do not run the tests again.
    EXPECT_EQ(runs, 1);
    const std::list<CTask*>& running = GetKernel().GetRunList();
    // The started task is not on the run list, so kernel passes never update it.
    EXPECT_EQ(std::find(running.begin(), running.end(), GetTaskFactory().FindTask("Tester")), running.end());
    ASSERT_TRUE(GetTaskFactory().StartTask("unittest", "Tester2", 100, nullptr));
    // Starting a second task of the same kind runs the tests again.
    EXPECT_EQ(runs, 2);
}
} // namespace
} // namespace tulk
