/*
 * Checks the shared random generator: its integer sequence from seed 1 follows the Park-Miller
 * minimal standard, every 32-bit seed gives changing draws strictly inside (0, 1), reseeding
 * repeats a mixed run of calls exactly, and RandomInt and RandomFloat stay within bounds given in
 * either order.
 */
#include "tulk/util/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tulk
{
namespace
{
// The generator's state, recovered from its unit value.
int64_t NextParkMiller()
{
    // Dividing the unit value by the generator's unit step and rounding gives back the integer it
    // came from.
    return std::llround(RandomUnit() / 4.656612875e-10);
}

TEST(Random, ParkMillerMatchesTheMinimalStandard)
{
    const int64_t fromOne[] = {16807,     282475249, 1622650073, 984943658,  1144108930,
                               470211272, 101027544, 1457850878, 1458777923, 2007237709};
    SeedRandom(1);
    for (const int64_t expected : fromOne)
        EXPECT_EQ(NextParkMiller(), expected);

    // The published check value: the 10000th number from seed 1.
    SeedRandom(1);
    // The loop stops at 9999 draws so the one NextParkMiller takes next is the 10000th.
    for (int i = 1; i < 10000; ++i)
        RandomUnit();
    EXPECT_EQ(NextParkMiller(), 1043618065);
}

TEST(Random, EverySeedKeepsTheGeneratorRunning)
{
    // Zero and values of 2147483647 and above are outside the generator's state range; each must
    // still give distinct draws strictly between 0 and 1.
    const uint32_t seeds[] = {0, 1, 2147483646, 2147483647, 2147483648u, UINT32_MAX};
    for (const uint32_t seed : seeds)
    {
        SeedRandom(seed);
        const double first = RandomUnit();
        const double second = RandomUnit();
        EXPECT_NE(first, second) << "seed " << seed;
        EXPECT_GT(first, 0.0) << "seed " << seed;
        EXPECT_LT(first, 1.0) << "seed " << seed;
    }
    // Seeds inside the generator's range are taken as they are.
    SeedRandom(2147483646);
    // 16807 * 2147483646 mod 2147483647 is 2147483647 - 16807 = 2147466840.
    EXPECT_EQ(NextParkMiller(), 2147466840);
}

TEST(Random, SameSeedSameSequence)
{
    std::vector<double> first;
    std::vector<int> firstInts;
    SeedRandom(42);
    for (int i = 0; i < 5; ++i)
    {
        first.push_back(RandomUnit());
        firstInts.push_back(RandomInt(0, 1000));
    }
    SeedRandom(42);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(RandomUnit(), first[i]);
        EXPECT_EQ(RandomInt(0, 1000), firstInts[i]);
    }
}

TEST(Random, IntStaysWithinItsBounds)
{
    struct Case
    {
        int a;
        int b;
    };
    // Bounds may come in either order, may be equal and may span the whole int range.
    const Case cases[] = {{0, 255}, {-3, 3}, {7, 7}, {5, -5}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}};
    SeedRandom(7);
    for (const Case& c : cases)
    {
        const int low = std::min(c.a, c.b);
        const int high = std::max(c.a, c.b);
        for (int i = 0; i < 200; ++i)
        {
            const int value = RandomInt(c.a, c.b);
            ASSERT_GE(value, low) << c.a << " .. " << c.b;
            ASSERT_LE(value, high) << c.a << " .. " << c.b;
        }
    }
}

TEST(Random, FloatGoesFromLowestTowardsHighest)
{
    SeedRandom(3);
    for (int i = 0; i < 200; ++i)
    {
        const float up = RandomFloat(2.0f, 4.0f);
        EXPECT_GE(up, 2.0f);
        EXPECT_LE(up, 4.0f);
        const float down = RandomFloat(1.0f, -1.0f);
        EXPECT_GE(down, -1.0f);
        EXPECT_LE(down, 1.0f);
    }
    EXPECT_EQ(RandomFloat(5.0f, 5.0f), 5.0f);
}
} // namespace
} // namespace tulk
