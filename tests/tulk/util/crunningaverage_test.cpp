/*
 * Checks that Add returns the mean of all values added since construction or the last Reset, and
 * that CRunningStatistics, driven only through a CRunningAverage reference, also tracks its
 * minimum and maximum and puts them back to their float-limit starting values on Reset.
 */
#include "tulk/util/crunningaverage.h"

#include <gtest/gtest.h>

#include <limits>

namespace tulk
{
namespace
{
TEST(RunningAverage, AveragesSinceReset)
{
    CRunningAverage average;
    EXPECT_FLOAT_EQ(average.Add(2), 2);
    EXPECT_FLOAT_EQ(average.Add(4), 3);
    // (2 + 4 - 6) / 3 = 0.
    EXPECT_FLOAT_EQ(average.Add(-6), 0);
    average.Reset();
    EXPECT_FLOAT_EQ(average.Add(5), 5);
}

TEST(RunningStatistics, TracksExtremesThroughTheBase)
{
    CRunningStatistics statistics;
    EXPECT_EQ(statistics.GetMinimum(), std::numeric_limits<float>::max());
    EXPECT_EQ(statistics.GetMaximum(), std::numeric_limits<float>::lowest());

    // Calling through the base reference shows that Add and Reset reach the statistics' own
    // bookkeeping as well as the average.
    CRunningAverage& average = statistics;
    average.Add(3);
    average.Add(-1);
    // (3 - 1 + 7) / 3 = 3.
    EXPECT_FLOAT_EQ(average.Add(7), 3);
    EXPECT_FLOAT_EQ(statistics.GetMinimum(), -1);
    EXPECT_FLOAT_EQ(statistics.GetMaximum(), 7);

    average.Reset();
    EXPECT_EQ(statistics.GetMinimum(), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(average.Add(9), 9);
    EXPECT_FLOAT_EQ(statistics.GetMinimum(), 9);
    EXPECT_FLOAT_EQ(statistics.GetMaximum(), 9);
}
} // namespace
} // namespace tulk
