/*
 * Tests whether an eraser stroke touches a sprite: the sprite's rect, replaced by the box of its
 * turned corners when it has a rotation, is scaled in size and widened by the eraser radius on
 * every side, then tested against the segment.
 */
#include "skribo_full/world/spritehittest.h"

#include "skribo_full/recognition/pixelmath.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/geometry.h"

#include <algorithm>
#include <array>

using tulk::CRect;
using tulk::CVector2;

namespace
{
constexpr float RadiansPerDegree = 0.017453292f;
} // namespace

CRect RotatedRectCorners(const CRect& rect, float angle)
{
    const float x = float(rect.x);
    const float y = float(rect.y);
    const float w = float(rect.w);
    const float h = float(rect.h);
    const CVector2 centre(x + w / 2.0f, y + h / 2.0f);
    // For a rectangle (0, 0, 10, 20) turned a quarter turn about its centre (5, 10), the box comes
    // out near (-5, 5) with width 20 and height 10.
    std::array<CVector2, 4> corners = {CVector2(x, y), CVector2(x + w, y), CVector2(x + w, y + h),
                                       CVector2(x, y + h)};
    for (CVector2& corner : corners)
        corner.RotateAbout(centre, angle);
    CVector2 low = corners[0];
    CVector2 high = corners[0];
    for (const CVector2& corner : corners)
    {
        low = CVector2(std::min(low.x, corner.x), std::min(low.y, corner.y));
        high = CVector2(std::max(high.x, corner.x), std::max(high.y, corner.y));
    }
    return CRect(TruncToInt(low.x), TruncToInt(low.y), TruncToInt(high.x - low.x),
                 TruncToInt(high.y - low.y));
}

bool IsPointInSprite(float eraserRadius, const CVector2& a, const CVector2& b, const tulk::CSprite& sprite)
{
    CRect rect = sprite.GetRect();
    float rotation = 0.0f;
    // Rotation data in radians wins; otherwise the angle in degrees is taken as 360 minus it, so
    // 90 becomes about 4.712 radians.
    if (const tulk::CRotationData* data = sprite.GetRotationData())
        rotation = data->radians;
    else if (sprite.GetAngle() != 0.0f)
        rotation = (360.0f - sprite.GetAngle()) * RadiansPerDegree;
    if (rotation != 0.0f)
        rect = RotatedRectCorners(rect, rotation);
    // Scaling keeps x and y, so the box grows from its min corner rather than from its centre.
    rect.w = TruncToInt(float(rect.w) * sprite.GetScaleX());
    rect.h = TruncToInt(float(rect.h) * sprite.GetScaleY());
    const CVector2 low(float(rect.x) - eraserRadius, float(rect.y) - eraserRadius);
    const CVector2 high(float(rect.x + rect.w) + eraserRadius, float(rect.y + rect.h) + eraserRadius);
    return tulk::SegmentIntersectsRect(a, b, low, high);
}
