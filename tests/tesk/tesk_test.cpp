/*
 * These tests exercise the C-style entry point TESK_Triangulate through its fixed-size records. A
 * table of outlines, each given the way the game passes it, lists the triangle count, the doubled
 * area and the input positions that triangles may name; one parameterised test checks every row.
 * The remaining tests check that out-of-range counts are refused, that no debug files appear
 * unless the environment variable asks for them, and that a failed run does not affect the next
 * call.
 */
#include "tesk/tesk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{
struct Xy
{
    float x;
    float y;
};

// Copies the points in order and leaves the rest of the record at zero. It never checks the
// record's size, so every table here stays at 64 points or fewer, the most the record tests fill.
TESK_VectorContainer Container(const std::vector<Xy>& points)
{
    TESK_VectorContainer container;
    for (const Xy& point : points)
    {
        container.points[container.count].x = point.x;
        container.points[container.count].y = point.y;
        ++container.count;
    }
    return container;
}

// Corner i lies on the unit circle at angle 2πi/corners, so the points run counter-clockwise.
// closed repeats the first point at the end; with 63 corners that makes 64 entries, a full record.
std::vector<Xy> RegularPolygon(int corners, bool closed)
{
    std::vector<Xy> points;
    for (int i = 0; i < corners; ++i)
        points.push_back(
            {float(std::cos(2.0 * M_PI * i / corners)), float(std::sin(2.0 * M_PI * i / corners))});
    if (closed)
        points.push_back(points.front());
    return points;
}

// The records start at zero, and copy assignment copies every slot as it stands: a count of 70 is
// kept even though it is past 64, so no check happens when a record is copied.
TEST(TeskRecords, ConstructorsAndCopies)
{
    const TESK_Vector2 origin;
    EXPECT_EQ(origin.x, 0.0f);
    EXPECT_EQ(origin.y, 0.0f);

    TESK_VectorContainer container;
    EXPECT_EQ(container.count, 0);
    for (const TESK_Vector2& point : container.points)
        EXPECT_TRUE(point.x == 0.0f && point.y == 0.0f);
    container.points[63].y = 7.5f;
    container.count = 64;
    TESK_VectorContainer copy;
    EXPECT_EQ(&(copy = container), &copy);
    EXPECT_EQ(copy.points[63].y, 7.5f);
    EXPECT_EQ(copy.count, 64);

    TESK_TriangleData data;
    data.triangles[0][2] = 5;
    data.triangles[63][0] = 9;
    data.count = 70;
    TESK_TriangleData dataCopy;
    dataCopy = data;
    const TESK_TriangleData& constant = dataCopy;
    EXPECT_EQ(constant.triangles[0][2], 5);
    EXPECT_EQ(constant.triangles[63][0], 9);
    EXPECT_EQ(constant.count, 70);
}

// One outline, as the game passes it, and what must come back.
struct OutlineCase
{
    // Also serves as the gtest test name, so it may hold only letters, digits and underscores.
    const char* name;
    std::vector<Xy> points;
    // The number of triangles expected; 0 stands for a refused outline.
    int count;
    /// Twice the area the triangles must cover.
    double doubledArea;
    /// The only input positions a triangle may name.
    std::set<int> allowed;
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo(const OutlineCase& c, std::ostream* stream)
{
    *stream << c.name;
}

class TeskTriangulateTest : public ::testing::TestWithParam<OutlineCase>
{
};

// Every corner must be an allowed input position, every triangle must have positive doubled area
// (counter-clockwise even for clockwise input), and the doubled areas must add up to the expected
// total. When the count is 0 the loop does nothing and the sum stays 0.
TEST_P(TeskTriangulateTest, GivesTheExpectedTriangles)
{
    const OutlineCase& c = GetParam();
    const TESK_VectorContainer container = Container(c.points);
    const TESK_TriangleData result = TESK_Triangulate(container);
    ASSERT_EQ(result.count, c.count);
    double doubledArea = 0.0;
    for (int t = 0; t < result.count; ++t)
    {
        const TESK_TriangleHelper& triangle = result.triangles[t];
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(c.allowed.count(triangle[k]), 1u) << "triangle " << t << " names " << triangle[k];
        // Triangle corners are positions in the input as given, closing point and repeats
        // included, so the container itself serves as the lookup.
        const TESK_Vector2 &a = container.points[triangle[0]], &b = container.points[triangle[1]],
                           &p = container.points[triangle[2]];
        const double doubled =
            (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x);
        EXPECT_GT(doubled, 0.0) << "triangle " << t << " is not counter-clockwise";
        doubledArea += doubled;
    }
    // The tolerance is relative once the area is above 1: for the 63-gon the doubled area is
    // 63·sin(2π/63) ≈ 6.27, so the slack is about 6.3e-5.
    EXPECT_NEAR(doubledArea, c.doubledArea, 1e-5 * std::max(1.0, c.doubledArea));
}

// Range(4) holds 0 to 3, so for a closed square the closing point at position 4 may never be
// named.
std::set<int> Range(int end)
{
    std::set<int> positions;
    for (int i = 0; i < end; ++i)
        positions.insert(i);
    return positions;
}

// An outline counts only if its last point repeats its first: 5e-13 away still closes it, 2e-12
// away does not. Each repeated point is left out of allowed, such as position 2 in
// ConsecutiveEqualPoints and position 6, the second (1,1), in SquaresTouchingAtACorner. A closed
// n-gon gives n - 2 triangles: 63 points give 61.
const OutlineCase outlineCases[] = {
    {"SquareWithClosingPoint", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 2, 2.0, Range(4)},
    {"SquareClockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, 2, 2.0, Range(4)},
    {"SquareWithoutClosingPoint", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0, 0.0, {}},
    {"ClosingPointWithinTolerance", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5e-13f, 0}}, 2, 2.0, Range(4)},
    {"ClosingPoint2e12Away", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2e-12f, 0}}, 0, 0.0, {}},
    {"ConcaveL", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}, 4, 6.0, Range(6)},
    {"ConsecutiveEqualPoints", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 2, 2.0, {0, 1, 3, 4}},
    {"PointRepeatedInTheLoop", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}, {0, 0}}, 2, 4.0, Range(5)},
    {"SquaresTouchingAtACorner",
     {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}},
     4,
     4.0,
     {0, 1, 2, 3, 4, 5, 7}},
    {"TrianglesTouchingOnTheBase",
     {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}, {0, 0}},
     2,
     16.0,
     {0, 1, 2, 3, 5}},
    {"CrossingItself", {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}, 0, 0.0, {}},
    {"CollinearAcross", {{0, 0}, {1, 0}, {2, 0}, {0, 0}}, 0, 0.0, {}},
    {"CollinearDiagonal", {{0, 0}, {1, 1}, {2, 2}, {0, 0}}, 0, 0.0, {}},
    {"Empty", {}, 0, 0.0, {}},
    {"OnePoint", {{3, 4}}, 0, 0.0, {}},
    {"TwoPointsClosed", {{0, 0}, {1, 0}, {0, 0}}, 0, 0.0, {}},
    {"RegularPolygonOf63PointsClosed", RegularPolygon(63, true), 61, 63.0 * std::sin(2.0 * M_PI / 63.0),
     Range(63)},
    {"RegularPolygonOf64PointsNotClosed", RegularPolygon(64, false), 0, 0.0, {}},
};

INSTANTIATE_TEST_SUITE_P(Outlines, TeskTriangulateTest, ::testing::ValuesIn(outlineCases),
                         [](const ::testing::TestParamInfo<OutlineCase>& info) { return info.param.name; });

// 65 is one past the 64 points the record holds; each of these counts must give no triangles.
TEST(TeskTriangulate, RefusesCountsOutsideTheRecord)
{
    for (const int count : {-1, 65, 1000})
    {
        TESK_VectorContainer container = Container({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
        container.count = count;
        EXPECT_EQ(TESK_Triangulate(container).count, 0) << count;
    }
}

TEST(TeskTriangulate, WritesNoDebugFilesUnlessAskedTo)
{
    // This assertion fails if the test shares a process with code that sets TESK_DEBUG_FILES, such
    // as the static setenv in the debug-file tests.
    ASSERT_EQ(std::getenv("TESK_DEBUG_FILES"), nullptr);
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tesk_no_debug_files";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    // One run that succeeds and one that fails (collinear points), so that neither path may leave
    // a file behind.
    TESK_Triangulate(Container({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}));
    TESK_Triangulate(Container({{0, 0}, {1, 0}, {2, 0}, {0, 0}}));
    // The folder is restored before the check, so is_empty looks at the test folder from outside
    // it.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    std::filesystem::remove_all(folder);
}

TEST(TeskTriangulate, AFailedRunDoesNotCarryOver)
{
    // A self-crossing outline fails; the square that follows must still give its 2 triangles.
    EXPECT_EQ(TESK_Triangulate(Container({{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}})).count, 0);
    EXPECT_EQ(TESK_Triangulate(Container({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})).count, 2);
}
} // namespace
