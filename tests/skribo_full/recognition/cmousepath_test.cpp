/*
 * Tests how CMousePath builds a stroke from raw pixel points and how path data is written to and
 * read from text. test::MakePath feeds points in drawing order. The path keeps a detailed list,
 * PathPoints, and a coarse list, SimplifiedPathPoints, both thinned as points arrive. It also
 * tracks extreme points and a bounding rectangle. Tolerances come from the global gameplay
 * options, and IsUsable decides whether the result can be recognised. FormatPathData writes "x,y;"
 * pairs, and ParsePathData appends them back to a vector and rejects values that are not finite
 * numbers.
 */
#include "skribo_full/recognition/cmousepath.h"

#include "skribo_full/options/coptions.h"
#include "tests/skribo_full/recognition/teststrokes.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using tulk::CVector2;

constexpr float Lowest = std::numeric_limits<float>::lowest();
constexpr float Highest = std::numeric_limits<float>::max();

// Each case gives the sizes both lists should reach after all points are added. The detailed list
// keeps small turns, while the coarse list keeps only larger corners, so the coarse count is never
// above the detailed count here.
TEST(MousePath, ThinsBothListsAsTheStrokeGrows)
{
    struct Case
    {
        const char* name;
        std::vector<CVector2> points;
        size_t detailed;
        size_t coarse;
    };
    const Case cases[] = {
        {"the first two points are kept however close", {{10, 10}, {10, 10}}, 2, 2},
        {"wobbling within sqrt(3) of the second point",
         {{10, 10}, {20, 10}, {21, 11}, {19, 9}, {20, 11.5f}},
         2,
         2},
        {"three collinear points 4 apart: the middle one is replaced", {{0, 0}, {4, 0}, {8, 0}}, 2, 2},
        // Squared distance exactly 3 is dropped; just above it is considered.
        {"a step of exactly the plot spacing is dropped", {{0, 0}, {10, 0}, {10, std::sqrt(3.0f)}}, 2, 2},
        {"a small turn is kept in the detailed list only", {{0, 0}, {10, 0}, {10, 2}}, 3, 2},
        {"a corner survives in the coarse list", {{0, 0}, {20, 0}, {20, 20}}, 3, 3},
    };
    for (const Case& c : cases)
    {
        // A fresh path per case keeps each case's thinning independent of the others.
        const CMousePath path = test::MakePath(c.points);
        EXPECT_EQ(path.PathPoints.size(), c.detailed) << c.name;
        EXPECT_EQ(path.SimplifiedPathPoints.size(), c.coarse) << c.name;
    }
}

TEST(MousePath, CoarseToleranceShrinksForLongSteps)
{
    // The last point lies 2.07 pixels (squared 4.3) off the line from the first to the third:
    // inside 4.5 for a short step, outside the 0.9 x 4.5 = 4.05 of a step longer than 28.5.
    const float off = std::sqrt(4.3f);
    // The first stroke steps about 10 pixels per point and the second about 100, so only the
    // second crosses the 28.5 step length that shrinks the tolerance.
    EXPECT_EQ(test::MakePath({{0, 0}, {10, off}, {20, 0}}).SimplifiedPathPoints.size(), 2u);
    EXPECT_EQ(test::MakePath({{0, 0}, {100, off}, {200, 0}}).SimplifiedPathPoints.size(), 3u);
}

TEST(MousePath, TolerancesAreReadAtEveryPoint)
{
    // The options object is global, so the spacing is raised only around the MakePath call.
    COptionsGameplay& options = GetGameOptions().GetGameplay();
    const float saved = options.highDetailPixelPlot;
    // With a spacing of 200, every later point lies within the plot distance of the second point,
    // so only the first two points survive.
    options.highDetailPixelPlot = 200.0f;
    const CMousePath path = test::MakePath({{0, 0}, {5, 0}, {10, 3}, {15, 0}});
    // Restoring before the checks keeps a failing expectation from leaving the global option
    // changed for later tests.
    options.highDetailPixelPlot = saved;
    EXPECT_EQ(path.PathPoints.size(), 2u);
}

// Ties resolve differently per side. Left x = 1 occurs at (1,9) and then (1,2), and the first is
// kept. Right x = 9 occurs at (9,1) and then (9,7), and the last is kept. Top y = 1 keeps the
// first, (9,1) before (4,1). Bottom y = 9 keeps the last, (3,9) after (1,9).
TEST(MousePath, ExtremePointsKeepFirstMinimaAndLastMaxima)
{
    const CMousePath path = test::MakePath({{5, 5}, {1, 9}, {9, 1}, {1, 2}, {9, 7}, {3, 9}, {4, 1}});
    EXPECT_EQ(path.PLeft, CVector2(1, 9));
    EXPECT_EQ(path.PRight, CVector2(9, 7));
    EXPECT_EQ(path.PTop, CVector2(9, 1));
    EXPECT_EQ(path.PBottom, CVector2(3, 9));
    EXPECT_EQ(path.RectMin, CVector2(1, 1));
    EXPECT_EQ(path.RectMax, CVector2(9, 9));
}

// Zero and negative coordinates check that the starting extremes are the float limits rather than
// 0. Otherwise the point (-3,-4) could never replace a right or bottom extreme starting at 0.
TEST(MousePath, ASinglePointIsEveryExtremeEvenAtOrBelowZero)
{
    for (const CVector2 p : {CVector2(12, 34), CVector2(0, 0), CVector2(-3, -4)})
    {
        const CMousePath path = test::MakePath({p});
        for (const CVector2& extreme :
             {path.PLeft, path.PRight, path.PTop, path.PBottom, path.RectMin, path.RectMax})
            EXPECT_EQ(extreme, p) << p.x << ", " << p.y;
    }
}

TEST(MousePath, ClearRestoresTheInitialValues)
{
    CMousePath path = test::MakePath({{1, 2}, {30, 40}});
    // Any non-null value works here; the test only checks that Clear resets it to nullptr.
    path.StartPin = reinterpret_cast<CUserPin*>(&path);
    path.Clear();
    EXPECT_TRUE(path.PathPoints.empty());
    EXPECT_TRUE(path.SimplifiedPathPoints.empty());
    // Each extreme starts at the opposite float limit, so the first point added replaces it.
    EXPECT_EQ(path.PLeft, CVector2(Highest, 0));
    EXPECT_EQ(path.PRight, CVector2(Lowest, 0));
    EXPECT_EQ(path.PTop, CVector2(0, Highest));
    EXPECT_EQ(path.PBottom, CVector2(0, Lowest));
    EXPECT_EQ(path.RectMin, CVector2(Highest, Highest));
    EXPECT_EQ(path.RectMax, CVector2(Lowest, Lowest));
    EXPECT_EQ(path.StartPin, nullptr);
}

TEST(PathData, WritesEveryPointWithATrailingSemicolon)
{
    // Numbers use six significant digits, so large values switch to exponent form. An empty list
    // writes nothing.
    EXPECT_EQ(FormatPathData({{12, 340}, {15, 338.5f}}), "12,340;15,338.5;");
    EXPECT_EQ(FormatPathData({}), "");
    EXPECT_EQ(FormatPathData({{1.0f / 3.0f, 123456789.0f}}), "0.333333,1.23457e+08;");
}

// Parsing appends, so the pre-filled (-1,-1) must stay at the front. Empty entries, and entries
// with one or three values, are skipped rather than rejected.
TEST(PathData, ReadsWhatItWroteAndToleratesLooseSeparators)
{
    struct Case
    {
        const char* text;
        std::vector<CVector2> points;
    };
    const Case cases[] = {
        {"12,340;15,338.5;", {{12, 340}, {15, 338.5f}}},
        {"12,340;15,338.5", {{12, 340}, {15, 338.5f}}},
        {"12,340;;15,338.5;", {{12, 340}, {15, 338.5f}}},
        {"12,340;7;15,338.5,99;", {{12, 340}, {15, 338.5f}}},
        {" 1, 2;", {{1, 2}}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        std::vector<CVector2> points = {{-1, -1}};
        EXPECT_TRUE(ParsePathData(c.text, points)) << c.text;
        std::vector<CVector2> expected = {{-1, -1}};
        expected.insert(expected.end(), c.points.begin(), c.points.end());
        EXPECT_EQ(points, expected) << c.text;
    }
    const std::vector<CVector2> written = {{0.5f, 479.25f}, {799, 0}, {123.456f, 7.25f}};
    std::vector<CVector2> read;
    // These values survive six-digit formatting exactly, so the round trip compares equal.
    ASSERT_TRUE(ParsePathData(FormatPathData(written), read));
    EXPECT_EQ(read, written);
}

TEST(PathData, RejectsValuesThatAreNotFiniteNumbers)
{
    for (const char* text : {"1,2;nan,3;", "1,2;inf,3;", "1,2;3,1e999;", "1,2;x,3;", "1,2;3,-;"})
    {
        std::vector<CVector2> points;
        // On failure nothing is appended, not even the valid first pair "1,2".
        EXPECT_FALSE(ParsePathData(text, points)) << text;
        EXPECT_TRUE(points.empty()) << text;
    }
}

// A path is usable only when both lists hold at least two points, every stored value is finite and
// RectMin is not above RectMax. Each copy below breaks exactly one of these.
TEST(MousePath, OnlyAPathWithTwoPointsInBothListsAndFiniteValuesIsUsable)
{
    const CMousePath drawn = test::MakePath({{0, 0}, {50, 0}, {50, 50}});
    EXPECT_TRUE(drawn.IsUsable());
    EXPECT_FALSE(test::MakePath({{3, 4}}).IsUsable());
    EXPECT_FALSE(CMousePath().IsUsable());

    CMousePath noCoarse = drawn;
    noCoarse.SimplifiedPathPoints.resize(1);
    EXPECT_FALSE(noCoarse.IsUsable());
    CMousePath infinite = drawn;
    infinite.PathPoints[1].y = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(infinite.IsUsable());
    CMousePath notANumber = drawn;
    notANumber.PTop.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(notANumber.IsUsable());
    CMousePath inverted = drawn;
    std::swap(inverted.RectMin, inverted.RectMax);
    EXPECT_FALSE(inverted.IsUsable());
}
} // namespace
