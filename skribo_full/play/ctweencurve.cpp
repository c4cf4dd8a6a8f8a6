#include "skribo_full/play/ctweencurve.h"

#include <cmath>
#include <memory>

namespace
{
/// One unit in the last place below pi in single precision.
constexpr float NearlyPi = 3.1415925f;

std::unique_ptr<CEaseInOutCurve>& DefaultCurve()
{
    static std::unique_ptr<CEaseInOutCurve> curve;
    return curve;
}

float Clamp(float value, bool clamp)
{
    if (!clamp)
        return value;
    if (value >= 1.0f)
        return 1.0f;
    if (value <= 0.0f)
        return 0.0f;
    return value;
}
} // namespace

float CEaseInOutCurve::Evaluate(float t, bool clamp) const
{
    // The product in single precision, the rest in double: the ends then land on the tiny
    // values the animations were tuned with.
    const float angle = (t - 0.5f) * NearlyPi;
    return Clamp(float((std::sin(double(angle)) + 1.0) * 0.5), clamp);
}

float CDelayedCurve::Evaluate(float t, bool clamp) const
{
    if (t < myDelay)
        return 0.0f;
    // A delay of the whole time jumps straight to the end instead of dividing by zero.
    if (myDelay >= 1.0f)
        return 1.0f;
    return Clamp((t - myDelay) / (1.0f - myDelay), clamp);
}

CTweenCurve& GetDefaultTweenCurve()
{
    std::unique_ptr<CEaseInOutCurve>& curve = DefaultCurve();
    if (!curve)
        curve = std::make_unique<CEaseInOutCurve>();
    return *curve;
}

void DeleteDefaultTweenCurve()
{
    DefaultCurve().reset();
}
