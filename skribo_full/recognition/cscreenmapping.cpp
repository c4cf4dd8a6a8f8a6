/*
 * Converts between world units and screen pixels using the fixed scale and offset.
 */
#include "skribo_full/recognition/cscreenmapping.h"

#include "skribo_full/recognition/pixelmath.h"

#include <cmath>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
// trunc(a) + trunc(b) without int overflow for a world point far away.
int AddTruncated(float a, float b)
{
    return TruncToInt(std::trunc(static_cast<double>(a)) + std::trunc(static_cast<double>(b)));
}
} // namespace

CPoint CScreenMapping::WorldToScreen(const CVector2& world) const
{
    // Example: world x 1 gives trunc(32.5) + trunc(399.872) = 32 + 399 = 431.
    return {AddTruncated(world.x * myScale.x + 0.5f, myOffset.x),
            AddTruncated(world.y * myScale.y + 0.5f, myOffset.y)};
}

CVector2 CScreenMapping::ScreenToWorld(const CPoint& screen) const
{
    return ScreenToWorld(CVector2(static_cast<float>(screen.x), static_cast<float>(screen.y)));
}

CVector2 CScreenMapping::ScreenToWorld(const CVector2& screen) const
{
    // Mapping back: (431 - 399.872) / 32 = 0.97275, not 1.
    return {(screen.x - myOffset.x) / myScale.x, (screen.y - myOffset.y) / myScale.y};
}
