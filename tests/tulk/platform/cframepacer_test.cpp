/*
 * Tests CFramePacer, which tells how long to wait before the next frame is due. Before any frame
 * is marked it answers zero. After a mark it answers the rest of the interval, and zero once the
 * interval has passed.
 */
#include "tulk/platform/cframepacer.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
using std::chrono::milliseconds;

TEST(FramePacer, WaitsOutTheRestOfTheIntervalOnly)
{
    CFramePacer pacer(milliseconds(16));
    const CFramePacer::Clock::time_point start{};
    EXPECT_EQ(pacer.GetTimeToWait(start), CFramePacer::Clock::duration::zero())
        << "the first frame is due at once";
    pacer.MarkFrame(start);
    EXPECT_EQ(pacer.GetTimeToWait(start + milliseconds(4)), milliseconds(12));
    EXPECT_EQ(pacer.GetTimeToWait(start + milliseconds(16)), CFramePacer::Clock::duration::zero());
    EXPECT_EQ(pacer.GetTimeToWait(start + milliseconds(40)), CFramePacer::Clock::duration::zero())
        << "a late frame is not made up for";
}
} // namespace
} // namespace tulk
