#pragma once

#include "tulk/platform/cworkguard.h"

#include <optional>

namespace test
{
/// While it lives, the work done on this thread is a load for an owner whose heap may grow by
/// `ceilingBytes` from now (the game's times stay): for tests of what a place of work makes
/// near the ceiling. Begin starts the account afresh (a stopped ledger stays stopped). The
/// game's own limits come back when it goes.
class CWorkCeiling
{
public:
    explicit CWorkCeiling(int64_t ceilingBytes)
    {
        tulk::CWorkLimits limits = tulk::GetDefaultWorkLimits();
        limits.heapGrowthBytes = ceilingBytes;
        tulk::SetWorkLimits(limits);
        Begin();
    }
    ~CWorkCeiling()
    {
        myWindow.reset();
        tulk::SetWorkLimits(tulk::GetDefaultWorkLimits());
    }
    CWorkCeiling(const CWorkCeiling&) = delete;
    CWorkCeiling& operator=(const CWorkCeiling&) = delete;

    void Begin()
    {
        myWindow.reset();
        myLedger.Begin("level 'test.xml'");
        myWindow.emplace(myLedger, tulk::CWorkWindow::Kind::Load);
    }
    const tulk::CWorkLedger& GetLedger() const { return myLedger; }

private:
    tulk::CWorkLedger myLedger;
    std::optional<tulk::CWorkWindow> myWindow;
};
} // namespace test
