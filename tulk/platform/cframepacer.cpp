/*
 * Remembers when the last frame was marked. WaitForFrame sleeps for the larger of what remains of
 * the interval and the given minimum, then marks the new frame at the wake time.
 */
#include "tulk/platform/cframepacer.h"

#include <algorithm>

#include <thread>

namespace tulk
{
void CFramePacer::WaitForFrame(Clock::duration atLeast)
{
    const Clock::duration wait = std::max(GetTimeToWait(Clock::now()), atLeast);
    if (wait > Clock::duration::zero())
        std::this_thread::sleep_for(wait);
    MarkFrame(Clock::now());
}

CFramePacer::Clock::duration CFramePacer::GetTimeToWait(Clock::time_point now) const
{
    // The first frame never waits on the interval.
    if (!myHasFrame)
        return Clock::duration::zero();
    const Clock::time_point due = myLastFrame + myInterval;
    return now < due ? due - now : Clock::duration::zero();
}

void CFramePacer::MarkFrame(Clock::time_point now)
{
    myLastFrame = now;
    myHasFrame = true;
}
} // namespace tulk
