/*
 * Each effect kind maps a progress value to a change on a sprite: Shape passes the progress
 * through the borrowed curve, or uses it unchanged without one. Mix then blends the kind's from
 * and to values by that shaped value, and Apply writes the result to the sprite.
 */
#include "skribo_full/flow/cmenueffectkinds.h"

#include "skribo_full/play/ctweencurve.h"
#include "tulk/gfx/csprite.h"

namespace
{
// Strictly greater: a shaped value of exactly 0.9 does nothing.
constexpr float ShowThreshold = 0.9f;

// Linear blend: c = 0 gives from and c = 1 gives to, so Mix(10, 30, 0.25) = 7.5 + 7.5 = 15.
float Mix(float from, float to, float c)
{
    return from * (1.0f - c) + to * c;
}
} // namespace

float CCurvedEffectKind::Shape(float progress) const
{
    return myCurve ? myCurve->Evaluate(progress, true) : progress;
}

CMoveEffectKind::CMoveEffectKind(float fromX, float fromY, float toX, float toY, const CTweenCurve* curve,
                                 bool centreWithScale)
    : CCurvedEffectKind(curve), myFromX(fromX), myFromY(fromY), myToX(toX), myToY(toY),
      myCentreWithScale(centreWithScale)
{
}

void CMoveEffectKind::Apply(float progress, tulk::CSprite& sprite)
{
    const float c = Shape(progress);
    const float x = Mix(myFromX, myToX, c);
    const float y = Mix(myFromY, myToY, c);
    if (!myCentreWithScale)
    {
        // int() truncates toward zero, so 12.7 lands on 12.
        sprite.MoveToInt(int(x), int(y));
        return;
    }
    const tulk::CRect image = sprite.GetImageRect();
    // Half the scaled image size is subtracted so that (x, y) is the image's centre: w = 100 at
    // scale 2 puts the left edge at x - 100.
    sprite.MoveTo(int(x - float(image.w) * sprite.GetScaleX() * 0.5f),
                  int(y - float(image.h) * sprite.GetScaleY() * 0.5f));
}

CRotateEffectKind::CRotateEffectKind(float fromRadians, float toRadians, const CTweenCurve* curve)
    : CCurvedEffectKind(curve), myFrom(fromRadians), myTo(toRadians)
{
}

void CRotateEffectKind::Apply(float progress, tulk::CSprite& sprite)
{
    sprite.SetRotation(Mix(myFrom, myTo, Shape(progress)));
}

CFadeEffectKind::CFadeEffectKind(int fromAlpha, int toAlpha, const CTweenCurve* curve)
    : CCurvedEffectKind(curve), myFrom(fromAlpha), myTo(toAlpha)
{
}

void CFadeEffectKind::Apply(float progress, tulk::CSprite& sprite)
{
    const float c = Shape(progress);
    const int alpha = int(float(myFrom) * (1.0f - c) + float(myTo) * c);
    // A from of 0 and a to of 300 at c = 0.9 give 270, which is cut to 255; results below 1 become
    // 0.
    sprite.SetAlpha(static_cast<unsigned char>(alpha >= 255 ? 255 : (alpha < 1 ? 0 : alpha)));
}

CShowEffectKind::CShowEffectKind(bool visible, const CTweenCurve* curve)
    : CCurvedEffectKind(curve), myVisible(visible)
{
}

void CShowEffectKind::Apply(float progress, tulk::CSprite& sprite)
{
    if (Shape(progress) > ShowThreshold)
        sprite.SetVisible(myVisible);
}
