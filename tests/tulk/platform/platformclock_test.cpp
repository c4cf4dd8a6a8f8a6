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
