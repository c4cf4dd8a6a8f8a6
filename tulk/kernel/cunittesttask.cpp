#include "tulk/kernel/cunittesttask.h"

#include "tulk/kernel/ctaskfactory.h"
#include "tulk/kernel/cunittestregistry.h"
#include "tulk/util/clogger.h"

#include <string>

namespace tulk
{
namespace
{
constexpr size_t SeparatorDashes = 66;
// The log sink of the console window frames the lines of a report with these two levels.
constexpr int ReportBeginLevel = -2;
constexpr int ReportEndLevel = -1;

void WriteSeparator()
{
    GetLogger() << std::string(SeparatorDashes, '-') + " " << Write;
}

/// Four lines at the error level; the file line ends twice, so an ordinary empty line
/// follows it.
void ReportFailure(const CUnitTestRecord& record)
{
    CLogger& logger = GetLogger();
    logger.SetLevel(LogError);
    logger << record.testName << " FAILED!" << Write;
    logger.SetLevel(LogError);
    logger << " in the file " << record.fileName << ".\n" << Write;
    logger.SetLevel(LogError);
    logger << " on the following test assert: "
           << "" << Write;
    logger.SetLevel(LogError);
    logger << Write;
}
} // namespace

bool CUnitTestTask::Init()
{
    RunAllTests();
    return false;
}

bool CUnitTestTask::RunAllTests()
{
    CLogger& logger = GetLogger();
    logger << "Tulk tester..." << Write;
    WriteSeparator();
    LogLine(ReportBeginLevel, "");
    bool allPassed = true;
    for (const CUnitTestRecord& record : CUnitTestRegistry::GetSingleton().GetTests())
    {
        if (record.test() == 0)
        {
            logger << record.testName << " [OK]" << Write;
            continue;
        }
        allPassed = false;
        ReportFailure(record);
    }
    LogLine(ReportEndLevel, "");
    WriteSeparator();
    if (allPassed)
        logger << "All tests OK" << Write;
    else
        LogLine(LogError, "Some of the tests failed miserably");
    logger << Write;
    return allPassed;
}

void RegisterUnitTestTask()
{
    RegisterTaskType<CUnitTestTask>("unittest");
}
} // namespace tulk
