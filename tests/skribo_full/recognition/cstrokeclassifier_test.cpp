/*
 * Checks the stroke classifier on polygon strokes, which are fed point by point into a mouse path,
 * and checks how a point list is cut at its first self-crossing. Each case pairs a shape with the
 * kind and score the classifier must return. The cut test pins both the crossing point that opens
 * the kept loop and the untouched list when nothing crosses.
 */
#include "skribo_full/recognition/cstrokeclassifier.h"

#include "tests/skribo_full/recognition/teststrokes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using tulk::CVector2;

// A closed polygon walked from a list of turning angles (radians) with equal sides; the turns
// must add up to a full turn and repeat symmetrically so that the walk closes.
std::vector<CVector2> TurningPolygon(const std::vector<float>& turns, float side)
{
    // Each turn first records the current corner, then steps one side along the current heading,
    // and only then turns. So the first side runs along the x axis from (350, 50), and WalkPolygon
    // closes the outline back to that corner.
    std::vector<CVector2> corners;
    CVector2 at(350, 50);
    double heading = 0.0;
    for (const float turn : turns)
    {
        corners.push_back(at);
        at = at + CVector2(static_cast<float>(side * std::cos(heading)),
                           static_cast<float>(side * std::sin(heading)));
        heading += turn;
    }
    return test::WalkPolygon(corners);
}

std::vector<CVector2> RegularPolygon(int sides, float radius)
{
    std::vector<CVector2> corners;
    for (int i = 0; i < sides; ++i)
    {
        // Corners sit on a circle about (400, 240) starting at angle 0, so the square stands on a
        // corner rather than on a side.
        const double angle = 2.0 * M_PI * i / sides;
        corners.push_back({static_cast<float>(400 + radius * std::cos(angle)),
                           static_cast<float>(240 + radius * std::sin(angle))});
    }
    return test::WalkPolygon(corners);
}

std::vector<float> ThreeKinks()
{
    // Three turns of 0.55 a third of the way round from each other, the rest shared by 30 small
    // turns; small enough that thinning, which may merge neighbouring turns, keeps the counts.
    const float small = static_cast<float>((2.0 * M_PI - 3 * 0.55) / 30.0);
    std::vector<float> turns;
    for (int kink = 0; kink < 3; ++kink)
    {
        turns.push_back(0.55f);
        turns.insert(turns.end(), 10, small);
    }
    return turns;
}

TEST(StrokeClassifier, ScoresClosedZigzagsByTheirTurns)
{
    struct Case
    {
        const char* name;
        std::vector<CVector2> stroke;
        StrokeKind kind;
        float score;
    };
    // The open U, the two-point stroke and the scribble share one score but differ in kind. The
    // scribble ends 4 pixels from its start, so it is Mess rather than Open. The overshooting
    // square adds seven points, every 2 pixels up to 15, and must still score like a plain square.
    const Case cases[] = {
        {"square: four corners", RegularPolygon(4, 100), StrokeKind::BoxLike, 0.75f},
        {"pentagon: five corners", RegularPolygon(5, 100), StrokeKind::BoxLike, 0.85f * 0.75f},
        {"hexagon: six corners", RegularPolygon(6, 100), StrokeKind::BoxLike, 0.5f * 0.75f},
        {"heptagon: turns too sharp for a circle, too soft for corners", RegularPolygon(7, 100),
         StrokeKind::CircleLike, 0.0f},
        {"octagon: eight medium turns", RegularPolygon(8, 100), StrokeKind::CircleLike, 1.0f / 8 + 0.25f},
        {"twenty sides: round", RegularPolygon(20, 100), StrokeKind::CircleLike, 1.0f},
        {"round with three kinks", TurningPolygon(ThreeKinks(), 25), StrokeKind::CircleLike,
         1.0f / 3 + 0.25f},
        {"square overshooting its start",
         test::WalkPolygon(test::RectangleCorners({200, 200}, 120, 120), 2, 15), StrokeKind::BoxLike, 0.75f},
        {"scribble", test::Scribble(20), StrokeKind::Mess, 2.1f},
        {"open U: ends far apart", {{100, 100}, {100, 250}, {250, 250}, {250, 100}}, StrokeKind::Open, 2.1f},
        {"two points", {{100, 100}, {120, 100}}, StrokeKind::Open, 2.1f},
    };
    // EXPECT_FLOAT_EQ accepts a few units in the last place, so scores written as products and
    // sums need not match the classifier's arithmetic bit for bit.
    for (const Case& c : cases)
    {
        const CStrokeClass result = ClassifyStroke(test::MakePath(c.stroke));
        EXPECT_EQ(result.kind, c.kind) << c.name;
        EXPECT_FLOAT_EQ(result.score, c.score) << c.name;
    }
}

TEST(StrokeClassifier, FarApartEndsMakeAnOpenStrokeWhateverTheShape)
{
    // A square missing most of its last side: ends 101 pixels apart.
    std::vector<CVector2> almostSquare = test::WalkPolygon(test::RectangleCorners({300, 300}, 200, 200));
    // Points are dropped from the end until the gap to the first point exceeds 100, so the stroke
    // is still a box outline except for most of its last side.
    while ((almostSquare.back() - almostSquare.front()).Length() <= 100.0f)
        almostSquare.pop_back();
    const CStrokeClass result = ClassifyStroke(test::MakePath(almostSquare));
    EXPECT_EQ(result.kind, StrokeKind::Open);
    EXPECT_FLOAT_EQ(result.score, 2.1f);
}

TEST(StrokeClassifier, CutKeepsTheWidestLoopUpToTheCrossingSegment)
{
    const std::vector<CVector2> loopWithTail = {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, -20}, {50, -40}};
    // The fourth segment, from (50, 50) down to (50, -20), crosses the first at (50, 0). The kept
    // loop starts at that point and ends before the crossing segment, dropping the start (0, 0)
    // and the tail.
    const CStrokeLoop loop = CutAtFirstSelfCrossing(loopWithTail);
    EXPECT_TRUE(loop.crossed);
    const std::vector<CVector2> expected = {{50, 0}, {100, 0}, {100, 50}, {50, 50}};
    EXPECT_EQ(loop.points, expected);

    const std::vector<CVector2> spiral = {{0, 0}, {100, 0}, {100, 100}, {10, 100}, {10, 20}, {80, 20}};
    // The last segment runs along y = 20 from x 10 to 80 and meets neither y = 0 nor x = 100, so
    // nothing crosses and the list comes back unchanged.
    const CStrokeLoop whole = CutAtFirstSelfCrossing(spiral);
    EXPECT_FALSE(whole.crossed);
    EXPECT_EQ(whole.points, spiral);
}
} // namespace
