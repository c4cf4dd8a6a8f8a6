/*
 * Length, normalization and rotation for 2-D float vectors; RotateAbout moves the point relative
 * to the centre, rotates it there, and moves it back.
 */
#include "tulk/util/cvector2.h"

#include <cmath>

namespace tulk
{
float CVector2::Length() const
{
    return std::sqrt(x * x + y * y);
}

CVector2 CVector2::Normalized() const
{
    const float length = Length();
    // Written as a negated comparison so that a NaN length also falls into this branch.
    if (!(length > 0.0f))
        return CVector2();
    const float inverse = 1.0f / length;
    return {x * inverse, y * inverse};
}

void CVector2::Rotate(float angle)
{
    const float c = static_cast<float>(std::cos(static_cast<double>(angle)));
    const float s = static_cast<float>(std::sin(static_cast<double>(angle)));
    // The old x is kept because the new y must be computed from it after x has changed.
    const float oldX = x;
    x = c * x - s * y;
    y = c * y + s * oldX;
}

void CVector2::RotateAbout(const CVector2& centre, float angle)
{
    CVector2 offset = *this - centre;
    offset.Rotate(angle);
    *this = centre + offset;
}
} // namespace tulk
