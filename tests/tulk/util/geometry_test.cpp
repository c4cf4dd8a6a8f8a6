/*
 * Table-driven tests of the 2D helpers: point in polygon, segment crossing, segment against an
 * axis-aligned box, closest point on a segment and integer point in rectangle, each row's name
 * streamed into its failure message. The cases pin down boundary rules: a polygon is not closed
 * for the caller, ends on a box edge count, a miss leaves the output point as it was, and a
 * rectangle holds its edges at x and y but not those at x + width and y + height.
 */
#include "tulk/util/geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace tulk
{
namespace
{
TEST(Geometry, PointInPolygonNeedsTheClosingPoint)
{
    const std::vector<CVector2> closed = {{0, 0}, {10, 0}, {0, 10}, {0, 0}};
    const std::vector<CVector2> open = {{0, 0}, {10, 0}, {0, 10}};
    const std::vector<CVector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    struct Case
    {
        const char* name;
        const std::vector<CVector2>& polygon;
        CVector2 point;
        bool inside;
    };
    // At y = 5 the open outline has only the hypotenuse, crossed at x = 5, to the right of (-5,
    // 5), an odd count, so the point reads as inside; the closing edge at x = 0 makes the closed
    // triangle's count two.
    const Case cases[] = {
        {"inside the triangle", closed, {2, 2}, true},
        {"outside the triangle", closed, {20, 20}, false},
        {"beyond the hypotenuse", closed, {6, 6}, false},
        {"left of the triangle", closed, {-5, 5}, false},
        {"left of the open outline, missing its closing edge", open, {-5, 5}, true},
        {"inside the square", square, {5, 5}, true},
        {"left of the square", square, {-1, 5}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInPolygon(c.point, c.polygon), c.inside) << c.name;
    EXPECT_FALSE(IsPointInPolygon({0, 0}, {}));
    // An empty list or a lone point has no edge and contains nothing.
    EXPECT_FALSE(IsPointInPolygon({1, 1}, {{1, 1}}));
}

TEST(Geometry, SegmentIntersection)
{
    struct Case
    {
        const char* name;
        CVector2 p0, p1, p2, p3;
        bool meets;
        CVector2 at;
    };
    // Parallel segments and collinear overlapping ones both count as no intersection; touching at
    // an end counts.
    const Case cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {"touching at an end", {0, 0}, {10, 0}, {10, -5}, {10, 5}, true, {10, 0}},
        {"short of each other", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false, {}},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false, {}},
        {"collinear and overlapping", {0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {}},
    };
    for (const Case& c : cases)
    {
        // The sentinel shows whether the output point is written: with no intersection it must
        // stay as it was.
        CVector2 at(-99, -99);
        EXPECT_EQ(SegmentIntersection(c.p0, c.p1, c.p2, c.p3, at), c.meets) << c.name;
        if (c.meets)
        {
            EXPECT_NEAR(at.x, c.at.x, 1e-5f) << c.name;
            EXPECT_NEAR(at.y, c.at.y, 1e-5f) << c.name;
        }
        else
            EXPECT_EQ(at, CVector2(-99, -99)) << c.name << ": written without an intersection";
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CVector2 at;
    // A NaN coordinate gives no intersection.
    EXPECT_FALSE(SegmentIntersection({nan, 0}, {10, 10}, {0, 10}, {10, 0}, at));
}

TEST(Geometry, SegmentIntersectsRect)
{
    const CVector2 boxMin(0, 0);
    const CVector2 boxMax(10, 10);
    struct Case
    {
        const char* name;
        CVector2 a, b;
        bool meets;
    };
    // Both an end on the min corner and one on the max side count as meeting the box.
    const Case cases[] = {
        {"an end inside", {5, 5}, {50, 50}, true},
        {"end on the min corner", {0, 0}, {-5, -5}, true},
        {"crossing without an end inside", {-5, 5}, {15, 5}, true},
        {"crossing top to bottom", {5, -5}, {5, 15}, true},
        {"end on the max side, meeting the edge", {10, 5}, {20, 5}, true},
        {"passing by", {-5, -5}, {-5, 15}, false},
        {"far away", {20, 20}, {30, 30}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentIntersectsRect(c.a, c.b, boxMin, boxMax), c.meets) << c.name;
}

TEST(Geometry, ClosestPointAndDistance)
{
    struct Case
    {
        const char* name;
        CVector2 a, b, p;
        CVector2 closest;
    };
    const Case cases[] = {
        {"projects inside", {0, 0}, {10, 0}, {4, 3}, {4, 0}},
        {"before the start", {0, 0}, {10, 0}, {-4, 3}, {0, 0}},
        {"past the end", {0, 0}, {10, 0}, {14, -3}, {10, 0}},
        {"degenerate segment", {2, 2}, {2, 2}, {5, 6}, {2, 2}},
    };
    for (const Case& c : cases)
    {
        const CVector2 closest = ClosestPointOnSegment(c.a, c.b, c.p);
        EXPECT_NEAR(closest.x, c.closest.x, 1e-5f) << c.name;
        EXPECT_NEAR(closest.y, c.closest.y, 1e-5f) << c.name;
        // The squared distance is compared with the squared offset to the expected point: (4, 3)
        // against (4, 0) gives 9.
        const CVector2 offset = c.p - c.closest;
        EXPECT_NEAR(SquaredDistancePointToSegment(c.a, c.b, c.p), offset.x * offset.x + offset.y * offset.y,
                    1e-4f)
            << c.name;
    }
}

TEST(Geometry, PointInRectIncludesOnlyTheNearEdges)
{
    // At 10, 20 and 5 by 5, columns 10 to 14 and rows 20 to 24 are inside; column 15 and row 25
    // are not.
    const CRect rect(10, 20, 5, 5);
    struct Case
    {
        CPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{14, 24}, true}, {{15, 22}, false}, {{12, 25}, false}, {{9, 22}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPointInRect(c.point, rect), c.inside) << c.point.x << ", " << c.point.y;
    EXPECT_FALSE(IsPointInRect({0, 0}, CRect(0, 0, 0, 0)));
    // INT_MAX - 5 + 100 does not fit in an int, yet a point within the rectangle still counts as
    // inside.
    EXPECT_TRUE(IsPointInRect({INT_MAX - 1, 0}, CRect(INT_MAX - 5, 0, 100, 1))) << "right edge past INT_MAX";
}
} // namespace
} // namespace tulk
