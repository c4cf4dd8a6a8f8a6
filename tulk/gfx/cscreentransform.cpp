/*
 * Finds where a pixel's centre goes by mapping the unit square around it through the transform and
 * taking the middle of the result. The identity transform returns its input unchanged.
 */
#include "tulk/gfx/cscreentransform.h"

namespace tulk
{
CPoint CScreenTransform::MapPixelCentre(CPoint point) const
{
    const CTransformedRect mapped =
        TransformRect(float(point.x) - 0.5f, float(point.y) - 0.5f, 1.0f, 1.0f, 0.0f);
    // With the identity transform, pixel (3, 4) gives a square at 2.5, 3.5, and int(1 + 2.5) = 3
    // and int(1 + 3.5) = 4.
    return CPoint(int((mapped.w + 1.0f) * 0.5f + mapped.x), int((mapped.h + 1.0f) * 0.5f + mapped.y));
}

CTransformedRect CIdentityTransform::TransformRect(float x, float y, float w, float h, float angle) const
{
    return CTransformedRect{x, y, w, h, angle, 1};
}
} // namespace tulk
