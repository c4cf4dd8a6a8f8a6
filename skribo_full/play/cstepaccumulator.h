#pragma once

#include <cstdint>

/// Turns the game time that passed between frames into fixed world steps: one step per 17 ms,
/// at most four in one frame. Time beyond four steps is dropped (whole steps only; the part of
/// a step still pending stays), so after a stall the world does not race to catch up, and at
/// any frame rate the world runs at real speed.
class CStepAccumulator
{
public:
    static constexpr uint32_t StepMs = 17;
    static constexpr int MaxStepsPerFrame = 4;

    /// The next frame counts from this game time (ms).
    void Reset(uint32_t nowMs)
    {
        myLast = nowMs;
        myPending = 0;
    }
    /// The steps due at this game time (ms); a clock that went backwards counts as no time.
    int Advance(uint32_t nowMs);
    uint32_t GetPending() const { return myPending; }

private:
    uint32_t myLast = 0;
    uint32_t myPending = 0;
};
