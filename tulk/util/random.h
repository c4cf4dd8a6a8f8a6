#pragma once

#include <cstdint>

namespace tulk
{
// Two generators: the runtime library's (RandomInt, the string scramblers) and the
// Park-Miller minimal standard generator (RandomUnit, RandomFloat), whose sequence is the
// same on every platform. Start-up seeds both from the tick counter; until something seeds
// them, the first draw does.

/// Seeds both generators. Every seed is usable: seeds 1 .. 2147483646 start the Park-Miller
/// generator as they are, others are reduced modulo 2147483647 with 0 taken as 1, since a
/// state of 0 or 2147483647 would make that generator constant.
void SeedRandom(uint32_t seed);

/// Park-Miller, in (0, 1); never 0.
double RandomUnit();
/// The runtime library's generator, in lowest .. highest; the bounds may come in either order.
int RandomInt(int lowest, int highest);
/// From lowest towards highest, by RandomUnit.
float RandomFloat(float lowest, float highest);
} // namespace tulk
