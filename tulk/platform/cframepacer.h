#pragma once

#include <chrono>

namespace tulk
{
/// Paces presentation like a display's refresh: a frame is shown no earlier than one
/// interval after the previous one, the rest of the interval slept away. The main loop then
/// does not burn a core, and nothing runs faster than the screen shows it.
class CFramePacer
{
public:
    using Clock = std::chrono::steady_clock;

    explicit CFramePacer(Clock::duration interval) : myInterval(interval) {}

    /// Sleeps until one interval has passed since the previous frame, and at least `atLeast`,
    /// then marks this frame.
    void WaitForFrame(Clock::duration atLeast = Clock::duration::zero());
    /// What is left of the interval at `now`; zero when the next frame is due.
    Clock::duration GetTimeToWait(Clock::time_point now) const;
    void MarkFrame(Clock::time_point now);

private:
    Clock::duration myInterval;
    Clock::time_point myLastFrame;
    bool myHasFrame = false;
};
} // namespace tulk
