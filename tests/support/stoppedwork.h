#pragma once

#include "tulk/platform/cworkguard.h"

#include <optional>
#include <vector>

namespace test
{
/// While it lives, the work done on this thread is for an owner the backstop has stopped (its
/// memory ceiling set to nothing, then passed): for tests of what a place of work makes then.
/// The game's own limits come back when it goes.
class CStoppedWork
{
public:
    CStoppedWork()
    {
        tulk::CWorkLimits limits = tulk::GetDefaultWorkLimits();
        limits.heapGrowthBytes = 0;
        tulk::SetWorkLimits(limits);
        myLedger.Begin("level 'test.xml'");
        myWindow.emplace(myLedger, tulk::CWorkWindow::Kind::Load);
        myGrown.assign(1 << 20, 1);
        tulk::IsWorkStopped();
    }
    ~CStoppedWork()
    {
        myWindow.reset();
        tulk::SetWorkLimits(tulk::GetDefaultWorkLimits());
    }
    CStoppedWork(const CStoppedWork&) = delete;
    CStoppedWork& operator=(const CStoppedWork&) = delete;

private:
    tulk::CWorkLedger myLedger;
    std::optional<tulk::CWorkWindow> myWindow;
    std::vector<char> myGrown;
};
} // namespace test
