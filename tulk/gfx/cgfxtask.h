#pragma once

#include "tulk/kernel/ctask.h"
#include "tulk/kernel/ctimer.h"

namespace tulk
{
/// The platform-free part of the graphics task: once per pass it advances the tweens and
/// animated sprites by its own timer and draws the screen layer.
class CGfxTask : public CTask
{
public:
    /// The timer starts as a paused copy of the global timer.
    CGfxTask();

    bool Init() override;
    void Update() override;
    /// Pauses the timer and deletes the screen layer.
    void Exit() override;

    /// Milliseconds since Init, without paused time: the tweens' time.
    uint32_t GetTime() const { return myTimer.GetTime(); }

protected:
    CTimer& GetTimer() { return myTimer; }

private:
    CTimer myTimer;
};
} // namespace tulk
