/*
 * Checks the value types: CColor compares all four channels and packs red into the low byte with
 * alpha at bit 24, CVector2 normalizes and rotates, and CRect::Clip keeps only the overlap with
 * another rect.
 */
#include "tulk/util/ccolor.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tulk
{
namespace
{
TEST(Color, ComparesChannelsAndPacksRedLow)
{
    EXPECT_NE(CColor(1, 2, 3, 4), CColor(1, 2, 3, 5));
    EXPECT_EQ(CColor(1, 2, 3, 4), CColor(1, 2, 3, 4));
    EXPECT_EQ(CColor(255, 0, 0, 255).Packed() & CColor::RedMask, 0xffu);
    EXPECT_EQ(CColor::AlphaShift, 24);
    // 0x11, 0x22, 0x33, 0x44 as red, green, blue, alpha pack to 0x44332211.
    EXPECT_EQ(CColor(0x11, 0x22, 0x33, 0x44).Packed(), 0x44332211u);
}

TEST(Vector2, NormalizeAndRotate)
{
    EXPECT_EQ(CVector2(0, 0).Normalized(), CVector2(0, 0));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN component gives the zero vector, as a zero length does.
    EXPECT_EQ(CVector2(nan, 1).Normalized(), CVector2(0, 0));
    const CVector2 unit = CVector2(3, 4).Normalized();
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);

    CVector2 v(1, 0);
    // A quarter turn takes (1, 0) to (0, 1).
    v.Rotate(static_cast<float>(M_PI / 2));
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);

    CVector2 p(2, 1);
    // Half a turn about (1, 1) takes (2, 1), one unit right of the center, to one unit left: (0,
    // 1).
    p.RotateAbout(CVector2(1, 1), static_cast<float>(M_PI));
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f, 1e-6f);
    // Inequality is exact, with no tolerance.
    EXPECT_TRUE(CVector2(1, 2) != CVector2(1, 2.0001f));
}

TEST(Rect, Clip)
{
    struct Case
    {
        const char* name;
        CRect rect;
        CRect by;
        CRect expected;
    };
    // Rects that share only an edge, or nothing, clip to the all-zero rect.
    const Case cases[] = {
        {"overlapping corner", {0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {"touching edge only", {0, 0, 5, 10}, {5, 0, 10, 10}, {0, 0, 0, 0}},
        {"inside stays", {2, 2, 3, 3}, {0, 0, 10, 10}, {2, 2, 3, 3}},
        {"cut on the far sides", {8, 8, 10, 10}, {0, 0, 10, 10}, {8, 8, 2, 2}},
        {"far away", {100, 100, 1, 1}, {0, 0, 10, 10}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        CRect clipped = c.rect;
        clipped.Clip(c.by);
        EXPECT_EQ(clipped, c.expected) << c.name;
    }
}
} // namespace
} // namespace tulk
