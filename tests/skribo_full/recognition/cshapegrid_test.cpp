#include "skribo_full/recognition/cshapegrid.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
using tulk::CPoint;
using tulk::CVector2;
using Mode = CShapeGrid::SpanMode;

int64_t FilledCells(const CShapeGrid& grid)
{
    int64_t count = 0;
    for (int y = 0; y < grid.GetHeight(); ++y)
    {
        for (int x = 0; x < grid.GetWidth(); ++x)
            count += grid.IsFilled(x, y) ? 1 : 0;
    }
    return count;
}

TEST(ShapeGrid, ReadsClampIntoTheGridAndWritesOutsideAreIgnored)
{
    CShapeGrid grid(10, 8);
    grid.SetFilled(0, 3);
    grid.SetFilled(9, 7);
    grid.SetFilled(-1, 3);
    grid.SetFilled(10, 0);
    EXPECT_TRUE(grid.IsFilled(-5, 3));
    EXPECT_TRUE(grid.IsFilled(50, 70));
    EXPECT_FALSE(grid.IsFilled(5, 3));
    EXPECT_EQ(FilledCells(grid), 2);
}

TEST(ShapeGrid, SpansFillAndCountHalfOpenRanges)
{
    CShapeGrid grid(10, 4);
    EXPECT_EQ(grid.Span(6, 2, 1, Mode::Fill), 4);
    EXPECT_EQ(FilledCells(grid), 4);
    EXPECT_TRUE(grid.IsFilled(2, 1));
    EXPECT_FALSE(grid.IsFilled(6, 1));
    EXPECT_EQ(grid.Span(0, 10, 1, Mode::Count), 4);
    // Ends and row clamp: columns 0 .. 8 of row 3 (clamped from 40).
    EXPECT_EQ(grid.Span(-3, 25, 40, Mode::Fill), 9);
    EXPECT_EQ(grid.Span(0, 9, 3, Mode::Count), 9);

    // Coinciding ends answer whether that one cell is filled, and fill sets nothing.
    EXPECT_EQ(grid.Span(4, 4, 1, Mode::Count), 1);
    EXPECT_EQ(grid.Span(4, 4, 1, Mode::Fill), 1);
    EXPECT_EQ(grid.Span(8, 8, 1, Mode::Fill), 0);
    EXPECT_FALSE(grid.IsFilled(8, 1));
}

TEST(ShapeGrid, PolygonFillNeedsThreeVertices)
{
    CShapeGrid grid(10, 10);
    EXPECT_EQ(grid.FillPolygonCells({{1, 1}, {8, 8}}, Mode::Fill), -1);
    EXPECT_EQ(grid.FillPolygonCells({}, Mode::Count), -1);
    EXPECT_EQ(FilledCells(grid), 0);
}

TEST(ShapeGrid, RectangleFillsColumnsUpToTheRightEdgeOnEveryRowBothEdgesIncluded)
{
    CShapeGrid grid(20, 20);
    const std::vector<CPoint> rectangle = {{3, 2}, {11, 2}, {11, 7}, {3, 7}};
    // 8 columns (3 .. 10) on 6 rows (2 .. 7).
    EXPECT_EQ(grid.FillPolygonCells(rectangle, Mode::Fill), 48);
    EXPECT_EQ(FilledCells(grid), 48);
    for (const CPoint inside : {CPoint(3, 2), CPoint(10, 2), CPoint(3, 7), CPoint(10, 7)})
        EXPECT_TRUE(grid.IsFilled(inside.x, inside.y));
    for (const CPoint outside : {CPoint(2, 4), CPoint(11, 4), CPoint(5, 1), CPoint(5, 8)})
        EXPECT_FALSE(grid.IsFilled(outside.x, outside.y));
    EXPECT_EQ(grid.FillPolygonCells(rectangle, Mode::Count), 48);
    // The same rectangle counted in the other winding.
    EXPECT_EQ(grid.FillPolygonCells({{3, 7}, {11, 7}, {11, 2}, {3, 2}}, Mode::Count), 48);
}

TEST(ShapeGrid, CountsOnlyFilledCellsUnderATriangle)
{
    CShapeGrid grid(40, 40);
    grid.FillPolygonCells({{0, 0}, {20, 0}, {20, 20}, {0, 20}}, Mode::Fill);
    // A triangle across the filled square's right edge counts only its left part.
    const int64_t whole = grid.FillPolygonCells({{10, 5}, {30, 5}, {10, 15}}, Mode::Count);
    CShapeGrid empty(40, 40);
    const int64_t area = empty.FillPolygonCells({{10, 5}, {30, 5}, {10, 15}}, Mode::Fill);
    EXPECT_GT(whole, 0);
    EXPECT_LT(whole, area);
}

TEST(ShapeGrid, FarAwayPolygonsNeitherOverflowNorWalkEveryScanline)
{
    CShapeGrid grid(201, 201);
    grid.FillPolygonCells({{0, 0}, {200, 0}, {200, 200}, {0, 200}}, Mode::Fill);
    // Corners far beyond the 16-bit range: the crossings need 64 bits, and only scanlines
    // near the grid are walked.
    const std::vector<CPoint> huge = {{-2000000000, -2000000000},
                                      {2000000000, -1900000000},
                                      {1900000000, 2000000000},
                                      {-2000000000, 1900000000}};
    const int64_t counted = grid.FillPolygonCells(huge, Mode::Count);
    EXPECT_GT(counted, 201 * 201);
    EXPECT_LE(counted, int64_t{201} * 201 * 3);
    const std::vector<CPoint> away = {{-900000, -900000}, {-800000, -900000}, {-800000, -800000}};
    EXPECT_EQ(grid.FillPolygonCells(away, Mode::Count), 0);
}

TEST(ShapeGrid, CircleCountMatchesTheFilledDisc)
{
    CShapeGrid grid(50, 50);
    EXPECT_EQ(grid.CountCellsInCircle(25, 25, 10), 0);
    grid.FillPolygonCells({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, Mode::Fill);
    EXPECT_EQ(grid.CountCellsInCircle(25, 25, -1), 0);
    EXPECT_EQ(grid.CountCellsInCircle(25, 25, 0), 1);
    // Roughly pi r^2: the spans leave out their right end cell.
    const int64_t disc = grid.CountCellsInCircle(25, 25, 10);
    EXPECT_GT(disc, 280);
    EXPECT_LT(disc, 330);
    // A centre near the int range does not overflow.
    EXPECT_GE(grid.CountCellsInCircle(INT_MAX, INT_MIN, 5), 0);
}

TEST(ShapeGrid, RayStopsAtTheFirstFilledCellOrReturnsItsEnd)
{
    CShapeGrid grid(20, 20);
    EXPECT_EQ(grid.FirstFilledCellOnRay({0, 10}, {19, 10}), CVector2(19, 10));
    grid.FillPolygonCells({{8, 8}, {12, 8}, {12, 12}, {8, 12}}, Mode::Fill);
    EXPECT_EQ(grid.FirstFilledCellOnRay({0, 10}, {19, 10}), CVector2(8, 10));
    // Starting outside the grid, the walk goes on until it enters it.
    EXPECT_EQ(grid.FirstFilledCellOnRay({-30, 10}, {10, 10}), CVector2(8, 10));
    // Diagonal steps are one cell on each axis, up to float rounding.
    const CVector2 diagonal = grid.FirstFilledCellOnRay({0.5f, 0.5f}, {10, 10});
    EXPECT_EQ(static_cast<int>(diagonal.x), 8);
    EXPECT_EQ(static_cast<int>(diagonal.y), 8);
    EXPECT_EQ(grid.FirstFilledCellOnRay({3, 3}, {3, 3}), CVector2(3, 3));
}
} // namespace
