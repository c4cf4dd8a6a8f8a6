#pragma once

#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

namespace tulk
{
class CSprite;
}

/// The integer box around the rectangle (pixels) turned by the angle (radians,
/// counter-clockwise) about its centre: truncated min corner and truncated size.
tulk::CRect RotatedRectCorners(const tulk::CRect& rect, float angle);

/// True when the eraser's stroke segment a-b (screen pixels) touches the sprite's box, turned
/// as the sprite is turned, scaled as it is scaled, and widened by the eraser's radius.
bool IsPointInSprite(float eraserRadius, const tulk::CVector2& a, const tulk::CVector2& b,
                     const tulk::CSprite& sprite);
