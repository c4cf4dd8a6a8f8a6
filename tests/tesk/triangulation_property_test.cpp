// Random simple polygons of every size the game can pass, at the scales it uses (world units,
// screen pixels) and beyond, each checked for a complete triangulation of its inside.

#include "tests/tesk/polygonmaker.h"
#include "tests/tesk/triangulationcheck.h"

#include <gtest/gtest.h>

#include <iostream>
#include <random>
#include <string>

namespace
{
constexpr int PolygonCount = 10000;

TEST(TeskTriangulateProperty, RandomSimplePolygonsAreCoveredExactly)
{
    std::mt19937 random(20240611);
    const double scales[] = {0.01, 1.0, 30.0, 800.0, 1e5};
    int tried = 0, failed = 0;
    while (tried < PolygonCount)
    {
        // 3 to 63 distinct points: with the closing point, up to the container's 64.
        const int n = 3 + static_cast<int>(random() % 61);
        const double scale = scales[random() % 5];
        const bool star = tried % 2 == 0;
        const tesktest::Outline outline =
            star ? tesktest::MakeStar(random, n, scale) : tesktest::MakeWalk(random, n, scale);
        if (!tesktest::IsSimple(outline))
            continue;
        ++tried;
        const TESK_TriangleData result = tesktest::TriangulateClosed(outline);
        if (result.count == 0)
        {
            ++failed;
            continue;
        }
        const std::string fault = tesktest::CheckTriangulation(outline, result);
        ASSERT_EQ(fault, "") << (star ? "star" : "walk") << " of " << n << " points at scale " << scale;
    }
    std::cout << "[ zero results ] " << failed << " of " << tried << " polygons\n";
    RecordProperty("ZeroResults", failed);
    // Count 0 is a clean failure (the game then builds the body from the outline); allow at
    // most one in a thousand.
    EXPECT_LE(failed * 1000, tried);
}

TEST(TeskTriangulateProperty, CombsAndHandDrawnCirclesAreCoveredExactly)
{
    std::mt19937 random(7);
    for (int n = 8; n <= 63; ++n)
    {
        EXPECT_EQ(tesktest::CheckTriangulation(tesktest::MakeComb(n, 5.0),
                                               tesktest::TriangulateClosed(tesktest::MakeComb(n, 5.0))),
                  "")
            << "comb of " << n;
        const tesktest::Outline circle = tesktest::MakeNoisyCircle(random, n, 100.0);
        if (tesktest::IsSimple(circle))
        {
            EXPECT_EQ(tesktest::CheckTriangulation(circle, tesktest::TriangulateClosed(circle)), "")
                << "circle of " << n;
        }
    }
}
} // namespace
