/*
 * Keeps a running mean of added floats. The statistics subclass updates its minimum and maximum,
 * then defers to the base so both share one mean.
 */
#include "tulk/util/crunningaverage.h"

namespace tulk
{
void CRunningAverage::Reset()
{
    mySum = 0.0f;
    myCount = 0;
}

float CRunningAverage::Add(float value)
{
    mySum += value;
    ++myCount;
    return myCount == 0 ? 0.0f : mySum / static_cast<float>(myCount);
}

void CRunningStatistics::Reset()
{
    CRunningAverage::Reset();
    // The extremes start at opposite ends, so the first value added replaces both of them.
    myMinimum = std::numeric_limits<float>::max();
    myMaximum = std::numeric_limits<float>::lowest();
}

float CRunningStatistics::Add(float value)
{
    if (value < myMinimum)
        myMinimum = value;
    if (value > myMaximum)
        myMaximum = value;
    return CRunningAverage::Add(value);
}
} // namespace tulk
