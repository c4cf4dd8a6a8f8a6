#pragma once

#include "skribo_full/flow/cmenueffect.h"

class CTweenCurve;

/// Base of the kinds below: turns the progress into the shaped value c through the curve
/// (clamped), or takes it as it is without one. The curve is borrowed.
class CCurvedEffectKind : public CMenuEffectKind
{
public:
    explicit CCurvedEffectKind(const CTweenCurve* curve) : myCurve(curve) {}

protected:
    float Shape(float progress) const;

private:
    const CTweenCurve* myCurve;
};

/// Moves the sprite between two points in screen pixels: its centre, or, with the flag set,
/// the centre of its scaled image (for sprites drawn scaled).
class CMoveEffectKind : public CCurvedEffectKind
{
public:
    CMoveEffectKind(float fromX, float fromY, float toX, float toY, const CTweenCurve* curve,
                    bool centreWithScale = false);
    void Apply(float progress, tulk::CSprite& sprite) override;

private:
    float myFromX;
    float myFromY;
    float myToX;
    float myToY;
    bool myCentreWithScale;
};

/// Turns the sprite between two angles in radians.
class CRotateEffectKind : public CCurvedEffectKind
{
public:
    CRotateEffectKind(float fromRadians, float toRadians, const CTweenCurve* curve);
    void Apply(float progress, tulk::CSprite& sprite) override;

private:
    float myFrom;
    float myTo;
};

/// Fades the sprite between two alphas (0..255; values outside are cut to that range).
class CFadeEffectKind : public CCurvedEffectKind
{
public:
    CFadeEffectKind(int fromAlpha, int toAlpha, const CTweenCurve* curve);
    void Apply(float progress, tulk::CSprite& sprite) override;

private:
    int myFrom;
    int myTo;
};

/// Shows or hides the sprite once the shaped progress passes 0.9, again at every step after.
class CShowEffectKind : public CCurvedEffectKind
{
public:
    CShowEffectKind(bool visible, const CTweenCurve* curve);
    void Apply(float progress, tulk::CSprite& sprite) override;

private:
    bool myVisible;
};
