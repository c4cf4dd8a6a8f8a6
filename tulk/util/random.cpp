#include "tulk/util/random.h"

#include "tulk/platform/platformclock.h"

#include <cstdlib>
#include <utility>

namespace tulk
{
namespace
{
constexpr int32_t Modulus = 2147483647;
constexpr int32_t Multiplier = 16807;
// Schrage's decomposition of the modulus, so that no product leaves 32 bits.
constexpr int32_t Quotient = 127773; // Modulus / Multiplier
constexpr int32_t Remainder = 2836;  // Modulus % Multiplier
constexpr double UnitScale = 4.656612875e-10;

struct CRandomState
{
    bool mySeeded = false;
    int32_t myParkMiller = 1;
};

CRandomState& GetState()
{
    static CRandomState state;
    return state;
}

void EnsureSeeded()
{
    if (!GetState().mySeeded)
        SeedRandom(GetTickCount());
}
} // namespace

void SeedRandom(uint32_t seed)
{
    std::srand(seed);
    CRandomState& state = GetState();
    // 0 is a fixed point of the generator and the modulus is congruent to it.
    const uint32_t reduced = seed % static_cast<uint32_t>(Modulus);
    state.myParkMiller = reduced == 0 ? 1 : static_cast<int32_t>(reduced);
    state.mySeeded = true;
}

double RandomUnit()
{
    EnsureSeeded();
    int32_t& value = GetState().myParkMiller;
    value = Multiplier * (value % Quotient) - Remainder * (value / Quotient);
    if (value <= 0)
        value += Modulus;
    return value * UnitScale;
}

int RandomInt(int lowest, int highest)
{
    EnsureSeeded();
    if (highest < lowest)
        std::swap(lowest, highest);
    // In 64 bits: the span of the whole int range does not fit in an int.
    const int64_t span = int64_t{highest} - lowest + 1;
    return static_cast<int>(lowest + std::rand() % span);
}

float RandomFloat(float lowest, float highest)
{
    return lowest + (highest - lowest) * static_cast<float>(RandomUnit());
}
} // namespace tulk
