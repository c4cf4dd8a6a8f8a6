/*
 * Geometric tests in float (the polygon, segment and box tests) and one exact integer test for
 * rectangles. IsPointInPolygon sums signed edge crossings to get a winding number.
 * SegmentIntersection solves both segments in parametric form, and SegmentIntersectsRect reuses it
 * on the box's four edges after checking the ends. ClosestPointOnSegment projects onto the
 * segment's unit direction and clamps to its ends, which SquaredDistancePointToSegment builds on.
 */
#include "tulk/util/geometry.h"

#include <cstdint>
#include <iterator>

namespace tulk
{
namespace
{
// Written so that a NaN counts as outside.
bool InUnitInterval(float value)
{
    return value >= 0.0f && value <= 1.0f;
}

float Dot(const CVector2& a, const CVector2& b)
{
    return a.x * b.x + a.y * b.y;
}
} // namespace

bool IsPointInPolygon(const CVector2& point, const std::vector<CVector2>& polygon)
{
    int winding = 0;
    for (size_t i = 0; i + 1 < polygon.size(); ++i)
    {
        const CVector2& from = polygon[i];
        const CVector2& to = polygon[i + 1];
        // The cross product of the edge and the point's offset: positive when the point lies left
        // of the edge. From (0,0) to (0,2) with point (-1,1) gives 2.
        const float side = (point.y - from.y) * (to.x - from.x) - (point.x - from.x) * (to.y - from.y);
        // The half-open y test counts a vertex shared by two edges once: an upward edge left of
        // the point adds one, a downward edge right of it takes one away.
        if (from.y <= point.y && to.y > point.y && side > 0.0f)
            ++winding;
        else if (from.y > point.y && to.y <= point.y && side < 0.0f)
            --winding;
    }
    return winding != 0;
}

bool SegmentIntersection(const CVector2& p0, const CVector2& p1, const CVector2& p2, const CVector2& p3,
                         CVector2& intersection)
{
    // Zero when the segments are parallel or collinear.
    const float d = (p3.y - p2.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p3.x - p2.x);
    if (d == 0.0f)
        return false;
    const float inverse = 1.0f / d;
    // ua is the crossing's place along p0-p1, ub its place along p2-p3. For (0,0)-(2,0) against
    // (1,-1)-(1,1): d is 4, ua and ub are both 0.5, and the crossing is (1,0).
    const float ua = ((p0.y - p2.y) * (p3.x - p2.x) - (p3.y - p2.y) * (p0.x - p2.x)) * inverse;
    const float ub = ((p0.y - p2.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p0.x - p2.x)) * inverse;
    if (!InUnitInterval(ua) || !InUnitInterval(ub))
        return false;
    intersection = p0 + (p1 - p0) * ua;
    return true;
}

bool SegmentIntersectsRect(const CVector2& a, const CVector2& b, const CVector2& boxMin,
                           const CVector2& boxMax)
{
    if (PointInBox(a, boxMin, boxMax) || PointInBox(b, boxMin, boxMax))
        return true;
    // Repeating boxMin closes the outline, so the loop walks four edges.
    const CVector2 corners[] = {boxMin, {boxMin.x, boxMax.y}, boxMax, {boxMax.x, boxMin.y}, boxMin};
    CVector2 unused;
    for (size_t i = 0; i + 1 < std::size(corners); ++i)
    {
        if (SegmentIntersection(a, b, corners[i], corners[i + 1], unused))
            return true;
    }
    return false;
}

CVector2 ClosestPointOnSegment(const CVector2& a, const CVector2& b, const CVector2& p)
{
    CVector2 direction = b - a;
    const float length = direction.Length();
    // A zero length leaves the direction at zero, so t is 0 and the result is a.
    if (length != 0.0f)
        direction = direction * (1.0f / length);
    // With a unit direction, t is the distance from a along the segment; the returns below clamp
    // it to 0 .. length.
    const float t = Dot(p - a, direction);
    if (t < 0.0f)
        return a;
    if (t > length)
        return b;
    return a + direction * t;
}

float SquaredDistancePointToSegment(const CVector2& a, const CVector2& b, const CVector2& p)
{
    const CVector2 offset = p - ClosestPointOnSegment(a, b, p);
    // The squared length of the offset, with no square root taken.
    return Dot(offset, offset);
}

bool IsPointInRect(const CPoint& point, const CRect& rect)
{
    // In 64 bits, so that a rectangle reaching past the int range does not wrap.
    const int64_t right = int64_t{rect.x} + rect.w;
    const int64_t bottom = int64_t{rect.y} + rect.h;
    return point.x >= rect.x && point.x < right && point.y >= rect.y && point.y < bottom;
}
} // namespace tulk
