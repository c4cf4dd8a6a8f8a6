/*
 * Tests that RecognizeDrawnShape turns drawn strokes into Box, Circle, Polygon or Stroke records.
 * Strokes are generated in pixels by the test helpers, thinned by test::MakePath, then recognised.
 * The results are compared in world space through the global camera, assuming 32 pixels per world
 * unit. Later tests call CShapeRecognizer directly: Analyse, then CollectCandidates on a
 * CShapeGrid, then ApplyHint and PickBest. This checks how candidate order, weights and scores
 * decide the winner. Log output is captured to confirm which fallback path was taken.
 */
#include "skribo_full/recognition/cshaperecognizer.h"

#include "skribo_full/world/ccamera.h"
#include "skribo_full/recognition/cshapegrid.h"
#include "tests/skribo_full/recognition/teststrokes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using tulk::CVector2;

// World distances are multiplied by this to express tolerances in pixels.
constexpr float PixelsPerUnit = 32.0f;

CVector2 WorldOfPixel(const CVector2& pixel)
{
    return GetCamera().ScreenToWorld(pixel);
}

// Every expected corner has a corner of the box within the tolerance (pixels).
void ExpectBoxCorners(const CShapeRecord& box, const std::vector<CVector2>& expectedPixels, float tolerance,
                      const char* name)
{
    // Matching each expected corner to its nearest box corner makes the check independent of
    // corner order and of the direction the box was drawn.
    const std::array<CVector2, 4> corners = GetBoxCorners(box);
    for (const CVector2& expected : expectedPixels)
    {
        const CVector2 world = WorldOfPixel(expected);
        // Starts far above any reachable distance, so the first corner always replaces it.
        float nearest = 1e9f;
        for (const CVector2& corner : corners)
            nearest = std::min(nearest, (corner - world).Length());
        EXPECT_LT(nearest * PixelsPerUnit, tolerance)
            << name << ": corner " << expected.x << ", " << expected.y;
    }
}

// An expected box: the pixel stroke to draw and the pixel corners the box should have.
struct BoxCase
{
    const char* name;
    std::vector<CVector2> stroke;
    std::vector<CVector2> corners;
};

// An expected circle: the pixel stroke plus the pixel centre and diameter it should yield.
struct CircleCase
{
    const char* name;
    std::vector<CVector2> stroke;
    CVector2 centre;
    float diameter;
};

TEST(ShapeRecognizer, RecognisesBoxesDrawnByCode)
{
    const BoxCase cases[] = {
        {"clean square", test::WalkPolygon(test::RectangleCorners({150, 150}, 100, 100)),
         test::RectangleCorners({150, 150}, 100, 100)},
        {"noisy square",
         test::AddJitter(test::WalkPolygon(test::RectangleCorners({150, 150}, 100, 100)), 1.5f, 7),
         test::RectangleCorners({150, 150}, 100, 100)},
        {"square drawn backwards overshooting its start",
         []
         {
             std::vector<CVector2> s = test::WalkPolygon(test::RectangleCorners({300, 200}, 120, 120), 2, 12);
             // Reversing flips the winding, so the recogniser must accept both drawing directions.
             std::reverse(s.begin(), s.end());
             return s;
         }(),
         test::RectangleCorners({300, 200}, 120, 120)},
        {"wide rectangle",
         test::AddJitter(test::WalkPolygon(test::RectangleCorners({400, 240}, 200, 80)), 1.0f, 3),
         test::RectangleCorners({400, 240}, 200, 80)},
        {"small square", test::WalkPolygon(test::RectangleCorners({600, 300}, 30, 30)),
         test::RectangleCorners({600, 300}, 30, 30)},
        {"box turned 30 degrees", test::WalkPolygon(test::RectangleCorners({400, 240}, 150, 80, 0.5236f)),
         test::RectangleCorners({400, 240}, 150, 80, 0.5236f)},
        {"noisy box turned 30 degrees",
         test::AddJitter(test::WalkPolygon(test::RectangleCorners({400, 240}, 150, 80, 0.5236f)), 1.5f, 11),
         test::RectangleCorners({400, 240}, 150, 80, 0.5236f)},
        {"square turned 45 degrees", test::WalkPolygon(test::RectangleCorners({400, 240}, 100, 100, 0.7854f)),
         test::RectangleCorners({400, 240}, 100, 100, 0.7854f)},
        {"box turned -10 degrees", test::WalkPolygon(test::RectangleCorners({300, 240}, 160, 100, -0.1745f)),
         test::RectangleCorners({300, 240}, 160, 100, -0.1745f)},
    };
    for (const BoxCase& c : cases)
    {
        const CShapeRecord record = RecognizeDrawnShape(test::MakePath(c.stroke));
        ASSERT_EQ(record.type, ShapeType::Box) << c.name;
        // Every case must land within 5 pixels of each true corner, including the turned boxes, so
        // the fitted angle must be close too.
        ExpectBoxCorners(record, c.corners, 5.0f, c.name);
        // A recognised box still keeps its point list.
        EXPECT_FALSE(record.points.empty()) << c.name;
    }
}

TEST(ShapeRecognizer, RecognisesCirclesWithWholePixelDiameters)
{
    const CircleCase cases[] = {
        {"clean circle", test::WalkCircle({300, 250}, 60), {300, 250}, 120},
        {"noisy circle", test::AddJitter(test::WalkCircle({300, 250}, 60), 1.5f, 5), {300, 250}, 120},
        {"large circle overshooting", test::WalkCircle({400, 240}, 100, 120, 8), {400, 240}, 200},
        {"small circle", test::WalkCircle({200, 200}, 25, 60), {200, 200}, 50},
    };
    for (const CircleCase& c : cases)
    {
        const CShapeRecord record = RecognizeDrawnShape(test::MakePath(c.stroke));
        ASSERT_EQ(record.type, ShapeType::Circle) << c.name;
        const CVector2 centre = WorldOfPixel(c.centre);
        EXPECT_LT((record.centre - centre).Length() * PixelsPerUnit, 3.0f) << c.name;
        // Circles are stored with equal width and height, and a zero angle.
        EXPECT_EQ(record.size.x, record.size.y) << c.name;
        const float diameterPixels = record.size.x * PixelsPerUnit;
        // The diameter is rounded to a whole pixel. With a fitted radius near 60, the diameter
        // reads as exactly 120 pixels rather than, say, 119.7.
        EXPECT_EQ(diameterPixels, std::floor(diameterPixels)) << c.name;
        // Allows 6 percent, so 120 may come out between 112.8 and 127.2 pixels.
        EXPECT_NEAR(diameterPixels, c.diameter, c.diameter * 0.06f) << c.name;
        EXPECT_EQ(record.angle, 0.0f) << c.name;
    }
}

TEST(ShapeRecognizer, OtherClosedShapesBecomeTheirDrawnPolygon)
{
    const std::vector<std::vector<CVector2>> strokes = {
        test::WalkPolygon({{300, 100}, {400, 280}, {200, 280}}),
        test::WalkPolygon({{100, 100}, {160, 100}, {160, 200}, {250, 200}, {250, 260}, {100, 260}}),
        test::AddJitter(
            test::WalkPolygon({{100, 100}, {160, 100}, {160, 200}, {250, 200}, {250, 260}, {100, 260}}), 1.0f,
            9),
    };
    for (const std::vector<CVector2>& stroke : strokes)
    {
        const CMousePath path = test::MakePath(stroke);
        const CShapeRecord record = RecognizeDrawnShape(path);
        // A triangle and an L shape fit neither box nor circle, so they fall back to the polygon.
        ASSERT_EQ(record.type, ShapeType::Polygon);
        // Polygons carry no size; their shape is only in points, one per coarse stroke point.
        EXPECT_EQ(record.size, CVector2());
        EXPECT_FLOAT_EQ(record.weight, 0.91f);
        ASSERT_EQ(record.points.size(), path.SimplifiedPathPoints.size());
        // The outline lies where the stroke was drawn.
        const std::vector<CVector2> outline = GetRecordOutline(record);
        for (const CVector2& p : outline)
        {
            const tulk::CPoint pixel = GetCamera().WorldToScreen(p);
            // Only x is checked: each outline point, mapped back to pixels, stays within one pixel
            // of the stroke's horizontal bounds.
            EXPECT_GE(pixel.x + 1.0f, path.RectMin.x);
            EXPECT_LE(pixel.x - 1.0f, path.RectMax.x);
        }
    }
}

TEST(ShapeRecognizer, SquareWithACutCornerFallsBackToThePolygon)
{
    // Run both clean and with noise, so the fallback does not depend on jitter.
    for (const float noise : {0.0f, 1.0f})
    {
        test::CLogCapture log;
        const CShapeRecord record = RecognizeDrawnShape(test::MakePath(test::AddJitter(
            test::WalkPolygon({{100, 100}, {170, 100}, {200, 130}, {200, 200}, {100, 200}}), noise, 4)));
        EXPECT_EQ(record.type, ShapeType::Polygon) << noise;
        // The message logged on this fallback is what tells it apart from an ordinary polygon fit.
        EXPECT_TRUE(log.Has("Trogdor strikes again!")) << noise;
    }
}

TEST(ShapeRecognizer, OpenAndDegenerateStrokesBecomeStrokeRecords)
{
    struct Case
    {
        const char* name;
        std::vector<CVector2> stroke;
    };
    // These cover no closure, zero area and an area too small to raster; each must come back as a
    // Stroke.
    const Case cases[] = {
        {"two points", {{100, 100}, {140, 120}}},
        {"straight line (zero area)", {{100, 100}, {130, 110}, {160, 120}, {190, 130}}},
        {"ends far apart", test::WalkPolyline({{100, 100}, {300, 100}, {300, 300}, {100, 300}, {100, 201}})},
        {"open U", {{100, 100}, {100, 250}, {250, 250}, {250, 100}}},
        // Positive area, but less than a pixel wide: nothing to raster.
        {"under a pixel", {{10, 10}, {10.5f, 10}, {10.2f, 10.4f}, {10.1f, 10.1f}}},
    };
    for (const Case& c : cases)
    {
        const CMousePath path = test::MakePath(c.stroke);
        const CShapeRecord record = RecognizeDrawnShape(path);
        EXPECT_EQ(record.type, ShapeType::Stroke) << c.name;
        EXPECT_EQ(record.points.size(), path.SimplifiedPathPoints.size()) << c.name;
        // Centre plus offset is where each point was drawn (possibly in reverse order), even
        // when no centroid was found.
        for (const CVector2& offset : record.points)
        {
            float nearest = 1e9f;
            for (const CVector2& drawn : path.SimplifiedPathPoints)
                nearest = std::min(nearest, (record.centre + offset - WorldOfPixel(drawn)).Length());
            // The tolerance is in world units, so offsets must reproduce each drawn point almost
            // exactly.
            EXPECT_LT(nearest, 1e-3f) << c.name;
        }
    }
}

TEST(ShapeRecognizer, ScribbleIsAMess)
{
    test::CLogCapture log;
    const CShapeRecord record = RecognizeDrawnShape(test::MakePath(test::Scribble(20)));
    EXPECT_EQ(record.type, ShapeType::Stroke);
    ASSERT_TRUE(log.Has("Found a Mess"));
    // The first logged entry is expected at success level, so a mess is not reported as an error.
    EXPECT_EQ(log.myLevels.front(), tulk::LogSuccess);
}

TEST(ShapeRecognizer, StrokesFromFarOutsideTheScreenAreRecognisedSafely)
{
    // A 4,000,000-pixel square far exceeds the screen, yet must still be seen as a box with a size
    // within 1 percent.
    const CShapeRecord huge = RecognizeDrawnShape(
        test::MakePath(test::WalkPolygon(test::RectangleCorners({0, 0}, 4e6f, 4e6f), 2e4f)));
    EXPECT_EQ(huge.type, ShapeType::Box);
    EXPECT_NEAR(huge.size.x * PixelsPerUnit, 4e6f, 4e6f * 0.01f);

    CMousePath broken = test::MakePath({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    // The extremes are made inconsistent with the points and pushed near the float limit.
    // Recognition must still finish with a polygon or a stroke rather than a box or a circle.
    broken.PTop = CVector2(-3e9f, 5e9f);
    broken.RectMax = CVector2(3e38f, 3e38f);
    const CShapeRecord record = RecognizeDrawnShape(broken);
    EXPECT_TRUE(record.type == ShapeType::Polygon || record.type == ShapeType::Stroke);
}

TEST(ShapeRecognizer, RandomStrokesAlwaysGiveAFiniteRecord)
{
    for (uint32_t seed = 1; seed <= 300; ++seed)
    {
        test::CJitter random(1.0f, seed);
        // Seeds cycle through three scales (huge, screen-sized and a few pixels), so each scale
        // gets 100 strokes.
        const float reach = (seed % 3 == 0) ? 1e6f : (seed % 3 == 1) ? 400.0f : 3.0f;
        const int count = 3 + static_cast<int>((random.Next() + 1.0f) * 40.0f);
        std::vector<CVector2> stroke;
        for (int i = 0; i < count; ++i)
            stroke.push_back({reach * (1.0f + random.Next()), reach * (1.0f + random.Next())});
        const CShapeRecord record = RecognizeDrawnShape(test::MakePath(stroke));
        const int type = static_cast<int>(record.type);
        // The record type must be one of the four shape values, and every reported number must be
        // finite.
        EXPECT_TRUE(type >= 0 && type <= 3) << seed;
        EXPECT_TRUE(std::isfinite(record.centre.x) && std::isfinite(record.centre.y)) << seed;
        EXPECT_TRUE(std::isfinite(record.size.x) && std::isfinite(record.angle)) << seed;
    }
}

TEST(ShapeRecognizer, HintsTiltCandidateWeights)
{
    const CMousePath path = test::MakePath(test::WalkCircle({300, 250}, 60));
    CShapeWorkingCopy work(path);
    CShapeRecognizer recognizer(GetCamera());
    ASSERT_EQ(recognizer.Analyse(work).type, ShapeType::Circle);
    const CShapeGrid grid(201, 201);
    // The 200/120 factor is passed straight to CollectCandidates alongside an empty 201 by 201
    // grid.
    const std::vector<CShapeRecord> candidates = recognizer.CollectCandidates(work, grid, 200.0f / 120.0f);
    // Seven bounding boxes (no thin diagonal), four turned boxes, the polygon, the circle.
    ASSERT_EQ(candidates.size(), 13u);
    // Candidate order is fixed: indices 0 to 10 are box variants, then the polygon, then the
    // circle. The loops below rely on this.
    EXPECT_EQ(candidates[11].type, ShapeType::Polygon);
    EXPECT_EQ(candidates[12].type, ShapeType::Circle);

    struct Case
    {
        CStrokeClass hint;
        float box;
        float polygon;
        float circle;
    };
    // A strong box hint scales boxes to 1.25. A circle hint lowers boxes to 0.9 and raises the
    // circle to 4/3. A box hint of 0.45 changes nothing. In every case the polygon keeps 0.91.
    const Case cases[] = {
        {{StrokeKind::BoxLike, 0.75f}, 1.25f, 0.91f, 1.0f},
        {{StrokeKind::CircleLike, 1.0f}, 0.9f, 0.91f, 1.3333334f},
        {{StrokeKind::BoxLike, 0.45f}, 1.0f, 0.91f, 1.0f},
    };
    for (const Case& c : cases)
    {
        // Each case weights its own copy, so the hints do not compound.
        std::vector<CShapeRecord> weighted = candidates;
        CShapeRecognizer::ApplyHint(weighted, c.hint);
        for (size_t i = 0; i < 11; ++i)
            EXPECT_FLOAT_EQ(weighted[i].weight, c.box) << i;
        EXPECT_FLOAT_EQ(weighted[11].weight, c.polygon);
        EXPECT_FLOAT_EQ(weighted[12].weight, c.circle);
    }
}

TEST(ShapeRecognizer, EqualScoresGoToTheEarlierCandidate)
{
    std::vector<CShapeRecord> candidates(3);
    candidates[0].type = ShapeType::Box;
    candidates[1].type = ShapeType::Polygon;
    candidates[2].type = ShapeType::Circle;
    candidates[1].score = 0.8f;
    candidates[2].score = 0.8f;
    // With equal scores of 0.8, the polygon at index 1 wins over the circle at index 2.
    EXPECT_EQ(CShapeRecognizer::PickBest(candidates).type, ShapeType::Polygon);
    candidates[1].score = 0.0f;
    candidates[2].score = 0.0f;
    // When all scores are zero, a record is still returned. It has the Box type of the first
    // candidate, zero size and weight 0.91.
    const CShapeRecord empty = CShapeRecognizer::PickBest(candidates);
    EXPECT_EQ(empty.type, ShapeType::Box);
    EXPECT_EQ(empty.size, CVector2());
    EXPECT_FLOAT_EQ(empty.weight, 0.91f);
}
} // namespace
