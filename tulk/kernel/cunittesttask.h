#pragma once

#include "tulk/kernel/ctask.h"

namespace tulk
{
/// The task "unittest": runs every test of the unit test registry once when it starts and
/// writes the report to the log; then it waits in the kernel's paused list with nothing to
/// do. Starting another one runs the tests again.
class CUnitTestTask : public CTask
{
public:
    /// Runs the tests; answers false, so the kernel keeps the task paused.
    bool Init() override;
    void Update() override {}

    /// Writes the banner, one line per test (four more for a failure), and the verdict.
    /// Answers whether every test passed.
    static bool RunAllTests();
};

/// Registers the task type "unittest".
void RegisterUnitTestTask();
} // namespace tulk
