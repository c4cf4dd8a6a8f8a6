#pragma once

#include "tulk/util/csingleton.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tulk
{
/// One registered engine self-test: a function answering 0 for success.
struct CUnitTestRecord
{
    std::function<uint32_t()> test;
    std::string testName;
    /// The source file of the test, for the failure report.
    std::string fileName;
};

/// The engine's self-tests, run in registration order by the task "unittest". Nothing in the
/// program registers one today; the registry stays for code that will.
class CUnitTestRegistry : public CSingleton<CUnitTestRegistry>
{
public:
    /// An empty function is a programmer error: asserted, and dropped in release builds.
    void Add(std::function<uint32_t()> test, const std::string& testName, const std::string& fileName);
    const std::vector<CUnitTestRecord>& GetTests() const { return myTests; }

private:
    friend class CSingleton<CUnitTestRegistry>;
    CUnitTestRegistry() = default;

    std::vector<CUnitTestRecord> myTests;
};
} // namespace tulk
