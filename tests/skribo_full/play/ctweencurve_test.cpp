/*
 * Checks Evaluate(t, clamp) on the two tween curves. The ease-in-out curve rises from about 0 to
 * 1, symmetric about 0.5. The delayed curve holds at 0 until its delay, then rises linearly so
 * that it reaches 1 at t = 1, and it only passes 1 when clamp is off.
 */
#include "skribo_full/play/ctweencurve.h"

#include <gtest/gtest.h>

namespace
{
TEST(TweenCurve, EaseInOutEndsJustInsideItsRangeAndClampsOnlyWhenAsked)
{
    const CEaseInOutCurve curve;
    // Just above 0 at the start: the constant is slightly below pi.
    const float start = curve.Evaluate(0.0f, false);
    EXPECT_GT(start, 0.0f);
    EXPECT_NEAR(start, 1.44e-15, 0.02e-15);
    EXPECT_EQ(curve.Evaluate(0.0f, true), start);
    EXPECT_EQ(curve.Evaluate(0.5f, true), 0.5f);
    EXPECT_EQ(curve.Evaluate(1.0f, false), 1.0f);
    // The quarter points are symmetric about the middle: 0.1464466 + 0.8535534 = 1.
    EXPECT_NEAR(curve.Evaluate(0.25f, true), 0.1464466f, 1e-7f);
    EXPECT_NEAR(curve.Evaluate(0.75f, true), 0.8535534f, 1e-7f);
    // The default curve is one shared object, and it passes through 0.5 at the midpoint.
    EXPECT_EQ(&GetDefaultTweenCurve(), &GetDefaultTweenCurve());
    EXPECT_EQ(GetDefaultTweenCurve().Evaluate(0.5f, true), 0.5f);
}

TEST(TweenCurve, DelayedCurveHoldsThenRisesLinearly)
{
    const struct
    {
        float delay;
        float t;
        bool clamp;
        float expected;
    } cases[] = {
        {0.9f, 0.5f, false, 0.0f},  {0.9f, 0.5f, true, 0.0f},   {0.9f, 0.95f, true, 0.5f},
        {0.9f, 1.2f, false, 3.0f},  {0.9f, 1.2f, true, 1.0f},   {0.0f, 0.25f, true, 0.25f},
        {0.5f, 0.5f, false, 0.0f},  {0.5f, 0.75f, false, 0.5f}, {1.0f, 1.0f, false, 1.0f},
        {1.0f, 0.99f, false, 0.0f},
    };
    // With delay 0.9, t = 0.95 gives (0.95 − 0.9) / (1 − 0.9) = 0.5 and t = 1.2 gives 3.0 unless
    // it is clamped to 1; a delay of 1.0 still gives 1 at t = 1 and 0 just before it.
    for (const auto& c : cases)
    {
        const CDelayedCurve curve(c.delay);
        EXPECT_FLOAT_EQ(curve.Evaluate(c.t, c.clamp), c.expected)
            << "delay " << c.delay << " t " << c.t << " clamp " << c.clamp;
    }
}
} // namespace
