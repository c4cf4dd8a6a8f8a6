#pragma once

#include <cstdint>
#include <limits>

namespace tulk
{
/// The mean of the values added since the last reset (stroke classification).
class CRunningAverage
{
public:
    virtual ~CRunningAverage() = default;

    virtual void Reset();
    /// The average after adding the value; 0 when the count has wrapped to 0.
    virtual float Add(float value);

private:
    float mySum = 0.0f;
    uint32_t myCount = 0;
};

/// A running average that also tracks the smallest and largest value added.
class CRunningStatistics : public CRunningAverage
{
public:
    void Reset() override;
    float Add(float value) override;

    /// The largest finite float while nothing was added.
    float GetMinimum() const { return myMinimum; }
    /// The lowest finite float while nothing was added.
    float GetMaximum() const { return myMaximum; }

private:
    float myMinimum = std::numeric_limits<float>::max();
    float myMaximum = std::numeric_limits<float>::lowest();
};
} // namespace tulk
