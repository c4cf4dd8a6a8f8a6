#include "tulk/platform/platformclock.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
TEST(PlatformClock, CountsFromProgramStartAndNeverRunsBackwards)
{
    const uint32_t first = GetTickCount();
    // Counted from the first use in this process, not from boot: far from wrapping.
    EXPECT_LT(first, 60u * 60u * 1000u);
    Sleep(2);
    const uint32_t second = GetTickCount();
    EXPECT_GE(second, first + 2);
}
} // namespace
} // namespace tulk

namespace tulk
{
namespace
{
TEST(PlatformClock, TheLocalTimeIsACalendarMoment)
{
    const CLocalTime now = GetLocalTime();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
    EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
    // 60 in a leap second.
    EXPECT_TRUE(now.second >= 0 && now.second <= 60);
}
} // namespace
} // namespace tulk
