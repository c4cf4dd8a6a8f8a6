/*
 * Checks how outlines become Box2D fixture definitions. Closed outlines are triangulated, and the
 * triangles may be merged into larger convex polygons. The line method, open lines and outlines
 * that cannot be triangulated become chains of thin boxes, capped at 64 per body. Segment boxes
 * and rope pieces are checked for their sizes and for zero length, bad piece lengths and too many
 * pieces. The fixture copies the gameplay options when it is built and restores them in TearDown,
 * because one test switches on useOnlyLineMethod, and each CLogRecorder counts the log lines
 * written while it exists.
 */
#include "skribo_full/world/bodyshapes.h"

#include "skribo_full/options/coptions.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <cmath>

namespace
{
using tulk::CVector2;
using world_test::CircleOutline;
using world_test::CLogRecorder;

constexpr float Pi = 3.14159265f;

/// Twice the signed area of the polygon.
float TwiceArea(const b2PolygonShape& shape)
{
    // Shoelace sum over each edge, with the last vertex wrapping to the first. It is positive when
    // the vertices run counter-clockwise, which is how the tests check each shape's winding.
    float area = 0.0f;
    for (int i = 0; i < shape.m_count; ++i)
    {
        const b2Vec2& a = shape.m_vertices[i];
        const b2Vec2& b = shape.m_vertices[(i + 1) % shape.m_count];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

// Points evenly spaced along the x axis, so Line(3, 0.5) gives (0, 0), (0.5, 0) and (1, 0).
std::vector<CVector2> Line(int points, float step)
{
    std::vector<CVector2> line;
    for (int i = 0; i < points; ++i)
        line.emplace_back(step * float(i), 0.0f);
    return line;
}

class BodyShapesTest : public ::testing::Test
{
protected:
    // Copies the saved options back, so a test that changes them, such as useOnlyLineMethod,
    // leaves the next test the values it started with.
    void TearDown() override { GetGameOptions().GetGameplay() = mySaved; }

private:
    // Copied from the global options when the fixture is built, before the test body runs.
    COptionsGameplay mySaved = GetGameOptions().GetGameplay();
};

// Both windings must give two counter-clockwise triangles whose areas, 0.5 each, add up to the
// unit square. Friction and density are passed through, and restitution comes out as 0.15.
// Collinear points have zero area and do not count as counter-clockwise.
TEST_F(BodyShapesTest, ASquareBecomesTwoCounterClockwiseTrianglesWhicheverWayItIsDrawn)
{
    const std::vector<CVector2> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<CVector2> counter = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& outline : {clockwise, counter})
    {
        const std::vector<CShapeDefinition> shapes = CreatePolygonShapes(outline, 0.3f, 1.0f);
        ASSERT_EQ(shapes.size(), 2u);
        float area = 0.0f;
        for (const CShapeDefinition& s : shapes)
        {
            EXPECT_EQ(s.shape.m_count, 3);
            EXPECT_GT(TwiceArea(s.shape), 0.0f);
            EXPECT_FLOAT_EQ(s.friction, 0.3f);
            EXPECT_FLOAT_EQ(s.density, 1.0f);
            EXPECT_FLOAT_EQ(s.restitution, 0.15f);
            area += TwiceArea(s.shape) * 0.5f;
        }
        EXPECT_NEAR(area, 1.0f, 1e-5f) << "the triangles cover the square";
    }
    EXPECT_TRUE(IsCounterClockwise({0, 0}, {1, 0}, {0, 1}));
    EXPECT_FALSE(IsCounterClockwise({0, 0}, {0, 1}, {1, 0}));
    EXPECT_FALSE(IsCounterClockwise({0, 0}, {1, 1}, {2, 2})) << "no area is not counter-clockwise";
}

// The 40-point star alternates radius 2 with radii from 1.2 to 1.32, so it is concave. The star, a
// 63-point circle and a square must each merge into fewer polygons of at most 8 vertices, with a
// total area within 0.1 percent of the triangles' area.
TEST_F(BodyShapesTest, MergedTrianglesCoverTheSameOutlineInFewerConvexPolygons)
{
    std::vector<CVector2> star;
    for (int i = 0; i < 40; ++i)
    {
        const float angle = 2.0f * Pi * float(i) / 40.0f;
        const float radius = i % 2 == 0 ? 2.0f : 1.2f + 0.02f * float(i % 7);
        star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    for (const auto& outline :
         {star, CircleOutline(63, 3.0f), std::vector<CVector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}})
    {
        const std::vector<CShapeDefinition> triangles = CreatePolygonShapes(outline, 0.3f, 1.0f);
        const std::vector<CShapeDefinition> merged = CreateMergedPolygonShapes(outline, 0.3f, 1.0f);
        float triangleArea = 0.0f;
        for (const CShapeDefinition& s : triangles)
            triangleArea += TwiceArea(s.shape) * 0.5f;
        float mergedArea = 0.0f;
        for (const CShapeDefinition& s : merged)
        {
            EXPECT_LE(s.shape.m_count, 8);
            EXPECT_GT(TwiceArea(s.shape), 0.0f);
            mergedArea += TwiceArea(s.shape) * 0.5f;
        }
        EXPECT_NEAR(mergedArea, triangleArea, 1e-3f * triangleArea) << outline.size();
        EXPECT_LT(merged.size(), triangles.size()) << outline.size() << " points: fewer fixtures";
    }
    // Merging must bring the circle's 63 − 2 = 61 triangles down to at most 16 polygons.
    EXPECT_LE(CreateMergedPolygonShapes(CircleOutline(63, 3.0f), 0.3f, 1.0f).size(), 16u) << "61 triangles";
    // Two triangles sharing an edge become one quadrilateral; a concave join is refused.
    const std::vector<CVector2> points = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0.5f}};
    EXPECT_EQ(MergeIntoConvexPolygons(points, {{0, 1, 2}, {0, 2, 3}}).size(), 1u);
    EXPECT_EQ(MergeIntoConvexPolygons(points, {{0, 4, 2}, {0, 2, 3}}).size(), 1u) << "still convex";
    EXPECT_EQ(MergeIntoConvexPolygons(points, {{0, 1, 4}, {1, 2, 4}}).size(), 2u)
        << "the join would turn right at 4";
}

// With useOnlyLineMethod set, the 2 by 2 square gives one box per side, including the closing side
// from (0, 2) back to (0, 0). Each box is 2 long and 0.07 thick and is centred on its side's
// midpoint, in outline order.
TEST_F(BodyShapesTest, TheLineMethodGivesOneThinBoxPerSideOfTheClosedOutline)
{
    GetGameOptions().GetGameplay().useOnlyLineMethod = true;
    const std::vector<CShapeDefinition> shapes =
        CreatePolygonShapes({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 0.3f, 1.0f);
    ASSERT_EQ(shapes.size(), 4u);
    const b2Vec2 centres[] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        const b2PolygonShape& box = shapes[i].shape;
        ASSERT_EQ(box.m_count, 4);
        EXPECT_NEAR(b2Distance(box.m_vertices[0], box.m_vertices[1]), 2.0f, 1e-5f) << "as long as its side";
        EXPECT_NEAR(b2Distance(box.m_vertices[1], box.m_vertices[2]), 0.07f, 1e-5f) << "0.035 each side";
        EXPECT_NEAR(box.m_centroid.x, centres[i].x, 1e-5f);
        EXPECT_NEAR(box.m_centroid.y, centres[i].y, 1e-5f);
    }
}

// n points give n − 1 boxes on an open line and n boxes when closed, the extra one covering the
// side back to the start. Above 64 the chain is cut to 64 with one log line. The 64-point closed
// outline, which makes exactly 64 boxes, logs that line too.
TEST_F(BodyShapesTest, BoxChainsStopAtSixtyFourShapesWithOneLogLine)
{
    struct Case
    {
        int points;
        bool closed;
        size_t boxes;
        int logLines;
    } cases[] = {{1, false, 0, 0},   {2, false, 1, 0},   {2, true, 2, 0},  {64, false, 63, 0},
                 {65, false, 64, 1}, {66, false, 64, 1}, {64, true, 64, 1}};
    for (const Case& c : cases)
    {
        CLogRecorder log;
        const auto shapes = CreatePolygonLineShape(Line(c.points, 0.5f), 0.3f, 1.0f, c.closed);
        EXPECT_EQ(shapes.size(), c.boxes) << c.points << (c.closed ? " closed" : " open");
        EXPECT_EQ(log.Count("CreatePolygonLineShape() - too many polygons for one body"), c.logLines)
            << c.points;
    }
}

// The expected 61 triangles are 63 − 2, so outlines of 64 or 80 points are cut to their first 63
// and still triangulated, without the too-many-polygons log line.
TEST_F(BodyShapesTest, AnOutlineOfSixtyFourPointsKeepsItsClosingPointAndStaysSolid)
{
    for (int points : {63, 64, 80})
    {
        CLogRecorder log;
        const std::vector<CShapeDefinition> shapes =
            CreatePolygonShapes(CircleOutline(points, 3.0f), 0.3f, 1.0f);
        ASSERT_FALSE(shapes.empty()) << points;
        EXPECT_EQ(shapes.front().shape.m_count, 3) << points << " points are triangulated, not a box chain";
        EXPECT_EQ(shapes.size(), 61u) << "the first 63 points, closed";
        EXPECT_EQ(log.Count("too many polygons"), 0);
    }
}

// Four collinear points and a self-crossing outline cannot be triangulated, so each falls back to
// a closed chain of four-vertex boxes: four boxes for four points.
TEST_F(BodyShapesTest, AnOutlineThatCannotBeTriangulatedBecomesTheClosedBoxChain)
{
    const std::vector<std::vector<CVector2>> outlines = {
        {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, // no area at all
        {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, // crossing itself
    };
    for (const auto& outline : outlines)
    {
        const std::vector<CShapeDefinition> shapes = CreatePolygonShapes(outline, 0.3f, 1.0f);
        ASSERT_EQ(shapes.size(), outline.size()) << "one box per side, the closing side included";
        for (const CShapeDefinition& s : shapes)
            EXPECT_EQ(s.shape.m_count, 4);
    }
}

// From (1, 1) to (1, 3) the segment is 2 long, so the half length is 1 plus the 0.2 extension,
// 1.2. The half thickness is 0.1, the centre is (1, 2) and the angle is π/2 for a vertical
// segment. A zero-length segment gets angle 0 and half length 0, yet SegmentBoxShape must still
// give a shape with positive mass and a finite centre.
TEST_F(BodyShapesTest, SegmentBoxesCoverTheirSegmentAndNeverLoseTheirArea)
{
    const CSegmentBox box = MakeSegmentBox({1, 1}, {1, 3}, 0.1f, 0.2f);
    EXPECT_NEAR(box.halfExtents.x, 1.2f, 1e-6f);
    EXPECT_FLOAT_EQ(box.halfExtents.y, 0.1f);
    EXPECT_EQ(box.centre, CVector2(1, 2));
    EXPECT_NEAR(box.angle, Pi / 2, 1e-6f);
    const CSegmentBox point = MakeSegmentBox({1, 1}, {1, 1}, 0.035f, 0.0f);
    EXPECT_EQ(point.angle, 0.0f);
    EXPECT_EQ(point.halfExtents.x, 0.0f);
    b2MassData mass;
    SegmentBoxShape(point).ComputeMass(&mass, 1.0f);
    EXPECT_GT(mass.mass, 0.0f) << "a segment of no length still gives a box with a centre";
    EXPECT_TRUE(std::isfinite(mass.center.x));
}

// The second argument gives a piece length of 1 and a half thickness of 0.2, and the third how far
// each box reaches past its ends. A leftover shorter than a whole piece is kept only when long
// enough to show: 0.5 is kept, 0.005 is not.
TEST_F(BodyShapesTest, RopePiecesAreChordsOfOneLength)
{
    struct Case
    {
        std::vector<CVector2> points;
        size_t pieces;
    } cases[] = {
        {{{0, 0}, {3.5f, 0}}, 4},                             // the last 0.5 is a shorter piece
        {{{0, 0}, {3.005f, 0}}, 3},                           // a rest too small to show
        {{{0, 0}, {1, 0}}, 1},                                // exactly one piece length
        {{{0, 0}, {0.9f, 0}}, 0},                             // shorter than a piece
        {{{0, 0}}, 0},                                        //
        {{{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {1.0f, 0.5f}}, 2}, // 1.5 along the line, bent
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreateRopeSegmentShapes(c.points, {1.0f, 0.2f}, 0.2f).size(), c.pieces) << c.points.size();
    // Whole pieces start at 0, 1 and 2, with centres at i + 0.5. The last piece runs from 3 to
    // 3.5, so its centre is 3.25 and its half length 0.25 + 0.2 = 0.45.
    const std::vector<CRopePiece> pieces = CreateRopeSegmentShapes({{0, 0}, {3.5f, 0}}, {1.0f, 0.2f}, 0.2f);
    ASSERT_EQ(pieces.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pieces[i].start, CVector2(float(i), 0.0f));
        EXPECT_NEAR(pieces[i].box.centre.x, float(i) + 0.5f, 1e-6f);
        EXPECT_NEAR(pieces[i].box.halfExtents.x, 0.7f, 1e-6f) << "1.0 plus 0.2 past each end";
        EXPECT_FLOAT_EQ(pieces[i].box.halfExtents.y, 0.2f);
    }
    // The last piece ends at the last point, where the rope's pin is.
    EXPECT_EQ(pieces[3].start, CVector2(3.0f, 0.0f));
    EXPECT_NEAR(pieces[3].box.centre.x, 3.25f, 1e-6f);
    EXPECT_NEAR(pieces[3].box.halfExtents.x, 0.45f, 1e-6f);
}

// A piece length of 0, below 0 or NaN yields no pieces and exactly one "[ERROR] Rope" line. A
// 5000-long line with pieces of 1 would need 5000 pieces and is cut to 1000, also with one such
// line.
TEST_F(BodyShapesTest, APieceLengthOfZeroOrLessMakesNoRopeAndSaysSo)
{
    for (float length : {0.0f, -1.0f, std::nanf("")})
    {
        CLogRecorder log;
        EXPECT_TRUE(CreateRopeSegmentShapes({{0, 0}, {5, 0}}, {length, 0.2f}, 0.2f).empty());
        EXPECT_EQ(log.Count("[ERROR] Rope"), 1) << length;
    }
    CLogRecorder log;
    EXPECT_EQ(CreateRopeSegmentShapes({{0, 0}, {5000, 0}}, {1.0f, 0.2f}, 0.2f).size(), 1000u) << "capped";
    EXPECT_EQ(log.Count("[ERROR] Rope"), 1);
}
} // namespace
