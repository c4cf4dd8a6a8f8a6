#pragma once

/// Shapes the progress of an animation: maps a time fraction t (0 at the start, 1 at the end)
/// to a progress. Curves hold only their parameters; the effects and camera animations that
/// use one borrow it, and it must outlive them.
class CTweenCurve
{
public:
    virtual ~CTweenCurve() = default;
    /// With `clamp` set, a value not below 1 becomes 1 and one not above 0 becomes 0.
    virtual float Evaluate(float t, bool clamp) const = 0;
};

/// Slow at both ends, fastest in the middle: (sin((t - 0.5) x pi) + 1) / 2. The constant is the
/// single-precision number just below pi, so the ends are not exactly 0 and 1 before clamping
/// (about 1.44e-15 at t = 0).
class CEaseInOutCurve : public CTweenCurve
{
public:
    float Evaluate(float t, bool clamp) const override;
};

/// Holds at 0 for the first `delay` of the time (a fraction), then rises linearly to 1.
class CDelayedCurve : public CTweenCurve
{
public:
    explicit CDelayedCurve(float delay) : myDelay(delay) {}
    /// 0 before the delay, clamped or not.
    float Evaluate(float t, bool clamp) const override;

private:
    float myDelay;
};

/// The ease-in-out curve every effect of the game uses unless told otherwise; made on first
/// use, deleted at shut-down.
CTweenCurve& GetDefaultTweenCurve();
void DeleteDefaultTweenCurve();
