#pragma once

#include "tulk/platform/cworkguard.h"

namespace test
{
/// While it lives, a load or a frame of a level may take half the processor time the game
/// allows, as on a machine twice as slow; the memory ceiling stays the game's. For tests of
/// what a level within every named bound may do: such a level must never meet the backstop,
/// on the machines we build on or on one twice as slow. The limits there were come back when it
/// goes.
class CSlowMachineWorkTime
{
public:
    CSlowMachineWorkTime() : myPrevious(tulk::GetWorkLimits())
    {
        tulk::CWorkLimits limits = tulk::GetDefaultWorkLimits();
        limits.loadNanoseconds /= 2;
        limits.frameNanoseconds /= 2;
        tulk::SetWorkLimits(limits);
    }
    ~CSlowMachineWorkTime() { tulk::SetWorkLimits(myPrevious); }
    CSlowMachineWorkTime(const CSlowMachineWorkTime&) = delete;
    CSlowMachineWorkTime& operator=(const CSlowMachineWorkTime&) = delete;

private:
    tulk::CWorkLimits myPrevious;
};
} // namespace test
