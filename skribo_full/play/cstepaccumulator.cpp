#include "skribo_full/play/cstepaccumulator.h"

int CStepAccumulator::Advance(uint32_t nowMs)
{
    // The difference wraps like the clock; a huge one means the clock went back.
    const uint32_t elapsed = nowMs - myLast;
    myLast = nowMs;
    if (elapsed < 0x80000000u)
        myPending += elapsed;
    uint32_t steps = myPending / StepMs;
    if (steps > static_cast<uint32_t>(MaxStepsPerFrame))
    {
        steps = MaxStepsPerFrame;
        myPending %= StepMs;
    }
    else
    {
        myPending -= steps * StepMs;
    }
    return static_cast<int>(steps);
}
