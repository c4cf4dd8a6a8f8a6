#pragma once

#include "tulk/platform/cworkguard.h"

namespace test
{
/// While it lives, a load or a frame of a level may take twenty times the processor time the
/// game allows; the memory ceiling stays the game's. For tests of what other bounds do with
/// work made heavy on purpose (pictures up to their budget, strokes up to their painting): a
/// machine busy with other work makes that work slower, and the backstop's time must not end
/// such a level before the bound the test looks at. The game's own limits come back when it
/// goes.
class CRoomyWorkTime
{
public:
    CRoomyWorkTime()
    {
        tulk::CWorkLimits limits = tulk::GetDefaultWorkLimits();
        limits.loadNanoseconds *= 20;
        limits.frameNanoseconds *= 20;
        tulk::SetWorkLimits(limits);
    }
    ~CRoomyWorkTime() { tulk::SetWorkLimits(tulk::GetDefaultWorkLimits()); }
    CRoomyWorkTime(const CRoomyWorkTime&) = delete;
    CRoomyWorkTime& operator=(const CRoomyWorkTime&) = delete;
};
} // namespace test
