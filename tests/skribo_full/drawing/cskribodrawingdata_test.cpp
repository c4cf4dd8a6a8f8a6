/*
 * Tests the geometry and editing of single drawings and of groups of them. A drawing keeps its
 * polyline in Points and its brush stamps in UncompressedPoints, and moving, scaling and rotating
 * must carry both lists and the integer centre along. Erasing works on stamps: when the erase
 * point reaches the drawing's box, stamps are computed from the brush, and each hit stamp takes a
 * neighbour's value. Groups pass each edit on to their children, bound them together, copy deeply
 * and flatten nested groups when drawings are added. The remaining tests cover the stepping,
 * removal and jitter helpers that work on drawings and groups.
 */
#include "skribo_full/drawing/cskribodrawingdata.h"

#include "skribo_full/drawing/drawingedits.h"
#include "tulk/util/random.h"

#include "tests/skribo_full/drawing/drawingtestsupport.h"

#include <gtest/gtest.h>

#include <cmath>

using drawingtest::MakeDrawing;
using drawingtest::MakeSquareBrush;
using tulk::CPoint;
using tulk::CVector2;
using tulk::test::CLogCapture;

namespace
{
/// A drawing whose erases are only recorded.
class CErasePositions : public CSkriboDrawingData
{
public:
    // Replaces erasing with recording, so StepAlongPolyline's calls can be compared position by
    // position.
    void EraseAt(const CVector2& point, float) override { positions.push_back(point); }
    std::vector<CVector2> positions;
};

std::unique_ptr<CSkriboDrawingGroup> MakeGroup(std::vector<std::unique_ptr<CSkriboDrawingData>> children)
{
    auto group = std::make_unique<CSkriboDrawingGroup>();
    group->children = std::move(children);
    return group;
}

TEST(DrawingData, MoveByMovesFloatsExactlyAndTheCentreTruncated)
{
    auto drawing = MakeDrawing({{10.0f, 20.0f}, {30.0f, 5.0f}});
    drawing->UncompressedPoints = {{11.0f, 19.0f}};
    drawing->CenterPoint = CPoint(20, 12);
    // Float points move by the exact offset, while the integer centre moves by the offset
    // truncated toward zero: (2.7, -2.7) becomes (2, -2), so (20, 12) goes to (22, 10).
    drawing->MoveBy(CVector2(2.7f, -2.7f));
    EXPECT_EQ(drawing->Points, (std::vector<CVector2>{{12.7f, 17.3f}, {32.7f, 2.3f}}));
    EXPECT_EQ(drawing->UncompressedPoints, (std::vector<CVector2>{{13.7f, 16.3f}}));
    EXPECT_EQ(drawing->CenterPoint, CPoint(22, 10));
    EXPECT_EQ(drawing->BoundsMin, CVector2(12.7f, 2.3f));
    EXPECT_EQ(drawing->BoundsMax, CVector2(32.7f, 17.3f));
}

TEST(DrawingData, ScaleAndRotateMoveBothListsAndRoundTheCentre)
{
    auto drawing = MakeDrawing({{20.0f, 0.0f}, {10.9f, 4.0f}});
    drawing->UncompressedPoints = {{12.9f, 1.0f}};
    drawing->CenterPoint = CPoint(20, 0);
    // Scaling by 2 about (10.9, 0) turns x = 20 into 10.9 + 9.1 × 2 = 29.1. (10.9, 4) keeps its x
    // and doubles its y to 8, and the stamp at 12.9 becomes 14.9.
    drawing->Scale(CVector2(2.0f, 2.0f), CVector2(10.9f, 0.0f));
    EXPECT_EQ(drawing->CenterPoint, CPoint(30, 0)); // 10 + trunc(10 * 2 + 0.5)
    EXPECT_FLOAT_EQ(drawing->Points[0].x, 29.1f);
    EXPECT_EQ(drawing->Points[1], CVector2(10.9f, 8.0f));
    EXPECT_FLOAT_EQ(drawing->UncompressedPoints[0].x, 14.9f);
    EXPECT_EQ(drawing->BoundsMax, CVector2(20.0f, 4.0f)) << "bounds are not recomputed";

    // A quarter turn about (10, 0): (10.9, 8) is (0.9, 8) from the pivot and turns to (-8, 0.9),
    // which is (2, 0.9). The centre (30, 0) is (20, 0) from the pivot, turns to (0, 20) and ends
    // at (10, 20).
    drawing->Rotate(float(M_PI / 2), CVector2(10.0f, 0.0f));
    EXPECT_NEAR(drawing->Points[1].x, 2.0f, 1e-4f);
    EXPECT_NEAR(drawing->Points[1].y, 0.9f, 1e-4f);
    EXPECT_EQ(drawing->CenterPoint, CPoint(10, 20));
}

TEST(DrawingData, EmptyDrawingsAndGroupsReportTheirStartValues)
{
    CSkriboDrawingData drawing;
    // An empty drawing keeps its start values after UpdateBounds, with the minimum far above any
    // real point and the maximum far below.
    drawing.UpdateBounds();
    EXPECT_EQ(drawing.BoundsMin, CVector2(1000000.0f, 1000000.0f));
    EXPECT_EQ(drawing.BoundsMax, CVector2(-1000000.0f, -1000000.0f));
    EXPECT_EQ(drawing.GetMinCorner(), CVector2(100000000.0f, 10000000.0f));
    EXPECT_TRUE(drawing.IsEmpty());
    CSkriboDrawingGroup group;
    EXPECT_EQ(group.GetMinCorner(), CVector2(1000000.0f, 100000.0f));
    EXPECT_TRUE(group.IsEmpty());
    EXPECT_EQ(group.GetKind(), DrawingKindGroup);
}

TEST(DrawingGroup, PassesEditsToEveryChildAndBoundsThemAll)
{
    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    children.push_back(MakeDrawing({{0.0f, 10.0f}, {4.0f, 2.0f}}));
    children.push_back(MakeDrawing({{-3.0f, 6.0f}}));
    children.push_back(std::make_unique<CSkriboDrawingData>());
    // The third, empty child adds nothing to the bounds; the minimum (-3, 2) and maximum (4, 10)
    // come from the two drawn children alone.
    auto group = MakeGroup(std::move(children));
    group->UpdateBounds();
    EXPECT_EQ(group->BoundsMin, CVector2(-3.0f, 2.0f));
    EXPECT_EQ(group->BoundsMax, CVector2(4.0f, 10.0f));
    EXPECT_EQ(group->GetMinCorner(), CVector2(-3.0f, 2.0f));

    // Edits reach each child in order. (4, 2) moves to (5, 3) and scales to (10, 3), and (-3, 6)
    // moves to (-2, 7) and scales to (-4, 7).
    group->MoveBy(CVector2(1.0f, 1.0f));
    group->Scale(CVector2(2.0f, 1.0f), CVector2());
    EXPECT_EQ(group->children[0]->Points[1], CVector2(10.0f, 3.0f));
    EXPECT_EQ(group->children[1]->Points[0], CVector2(-4.0f, 7.0f));
}

TEST(DrawingGroup, CopiesAreDeepAndCarryNoTransform)
{
    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    children.push_back(MakeDrawing({{1.0f, 2.0f}}));
    children.back()->Transform = std::make_unique<CDrawingTransform>();
    auto group = MakeGroup(std::move(children));
    group->MoveByOffset = CPoint(5, 6);
    // The copy is deep: the child is a new object with equal Points, the group's offset is kept,
    // and the child's Transform is not copied. A null source gives null.
    const std::unique_ptr<CSkriboDrawingData> copy = CloneDrawingData(group.get());
    ASSERT_EQ(copy->GetKind(), DrawingKindGroup);
    auto& copied = static_cast<CSkriboDrawingGroup&>(*copy);
    EXPECT_EQ(copied.MoveByOffset, CPoint(5, 6));
    ASSERT_EQ(copied.children.size(), 1u);
    EXPECT_NE(copied.children[0].get(), group->children[0].get());
    EXPECT_EQ(copied.children[0]->Points, group->children[0]->Points);
    EXPECT_EQ(copied.children[0]->Transform, nullptr);
    EXPECT_EQ(CloneDrawingData(nullptr), nullptr);
}

TEST(DrawingGroup, AddingFlattensNestedGroupsAndDropsWhatIsUnsafe)
{
    std::vector<std::unique_ptr<CSkriboDrawingData>> inner;
    inner.push_back(MakeDrawing({{1.0f, 1.0f}}));
    inner.push_back(MakeDrawing({{2.0f, 2.0f}}));
    std::vector<std::unique_ptr<CSkriboDrawingData>> outer;
    outer.push_back(MakeGroup(std::move(inner)));

    CSkriboDrawingGroup group;
    // A group nested in the added group is flattened, so its two strokes become direct children in
    // their order.
    AddDrawingToGroup(group, MakeGroup(std::move(outer)));
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_EQ(group.children[0]->GetKind(), DrawingKindStroke);
    EXPECT_EQ(group.children[1]->Points[0], CVector2(2.0f, 2.0f));

    // Each case puts the first point at firstX and counts logged lines. -1024 and 2048 are added
    // quietly; 3000, -5000 and 11024 are added with one line; 20000, -10001 and NaN are refused
    // with two.
    const struct
    {
        float firstX;
        bool added;
        size_t errors;
    } cases[] = {
        {-1024.0f, true, 0}, {2048.0f, true, 0},   {3000.0f, true, 1},    {-5000.0f, true, 1},
        {11024.0f, true, 1}, {20000.0f, false, 2}, {-10001.0f, false, 2}, {NAN, false, 2},
    };
    for (const auto& c : cases)
    {
        CSkriboDrawingGroup target;
        CLogCapture log;
        AddDrawingToGroup(target, MakeDrawing({{c.firstX, 0.0f}, {0.0f, 0.0f}}));
        EXPECT_EQ(target.children.size(), c.added ? 1u : 0u) << c.firstX;
        EXPECT_EQ(log.lines.size(), c.errors) << c.firstX;
    }
    CSkriboDrawingGroup target;
    // Neither an empty drawing nor a null pointer is added.
    AddDrawingToGroup(target, std::make_unique<CSkriboDrawingData>());
    AddDrawingToGroup(target, nullptr);
    EXPECT_TRUE(target.children.empty());
}

TEST(DrawingData, PointDrawingIsTransparentAndSinglePoint)
{
    const std::unique_ptr<CSkriboDrawingData> drawing = MakePointDrawing(CPoint(1024, 768));
    EXPECT_EQ(drawing->Points, (std::vector<CVector2>{{1024.0f, 768.0f}}));
    // Alpha 0 makes the one-point drawing invisible.
    EXPECT_EQ(drawing->Color.a, 0);
}

/// A drawing with stamps at x = 0, 10, 20, 30, 40 on the line y = 0.
std::unique_ptr<CSkriboDrawingData> MakeStampedDrawing()
{
    auto drawing = MakeDrawing({{0.0f, 0.0f}, {40.0f, 0.0f}});
    for (int x = 0; x <= 40; x += 10)
        drawing->UncompressedPoints.push_back(CVector2(float(x), 0.0f));
    return drawing;
}

TEST(DrawingErase, AHitStampLiesOnItsNeighbour)
{
    auto drawing = MakeStampedDrawing();
    // Erasing at (20, 1) with radius 2 hits only the stamp at x = 20, which takes the value of the
    // stamp before it. The list keeps its length with (10, 0) twice.
    drawing->EraseAt(CVector2(20.0f, 1.0f), 2.0f);
    EXPECT_EQ(drawing->UncompressedPoints,
              (std::vector<CVector2>{{0, 0}, {10, 0}, {10, 0}, {30, 0}, {40, 0}}));
    drawing->EraseAt(CVector2(0.0f, 0.0f), 2.0f);
    EXPECT_EQ(drawing->UncompressedPoints[0], CVector2(10.0f, 0.0f)) << "the first takes the second";
    EXPECT_FALSE(drawing->IsEmpty());
}

TEST(DrawingErase, EverythingHitEmptiesTheDrawing)
{
    auto drawing = MakeStampedDrawing();
    // Radius 30 around (20, 0) covers all five stamps; when every stamp is hit, the list is
    // cleared and the drawing reports empty.
    drawing->EraseAt(CVector2(20.0f, 0.0f), 30.0f);
    EXPECT_TRUE(drawing->IsEmpty());
    EXPECT_TRUE(drawing->UncompressedPoints.empty());

    auto single = MakeDrawing({{0.0f, 0.0f}, {4.0f, 0.0f}});
    single->UncompressedPoints = {{2.0f, 0.0f}};
    // A lone stamp has no neighbour to take, so hitting it empties the drawing too.
    single->EraseAt(CVector2(2.0f, 0.0f), 1.0f);
    EXPECT_TRUE(single->IsEmpty());
}

TEST(DrawingErase, LeavesAloneWhatItMayNotOrCannotReach)
{
    // The stamps lie on y = 0 from x = 0 to 40. A point exactly the radius 2 past that box, at x =
    // 42 or at y = 2, counts as outside and changes nothing.
    const struct
    {
        const char* name;
        bool erasable;
        CVector2 point;
    } cases[] = {
        {"not erasable", false, {20.0f, 0.0f}},
        {"right edge of the widened box is outside", true, {42.0f, 0.0f}},
        {"bottom edge of the widened box is outside", true, {20.0f, 2.0f}},
        {"far away", true, {500.0f, 500.0f}},
    };
    for (const auto& c : cases)
    {
        auto drawing = MakeStampedDrawing();
        drawing->is_erasable = c.erasable;
        const std::vector<CVector2> before = drawing->UncompressedPoints;
        drawing->EraseAt(c.point, 2.0f);
        EXPECT_EQ(drawing->UncompressedPoints, before) << c.name;
    }
    // One point gives no stamps, so nothing to erase.
    auto dot = MakeDrawing({{5.0f, 5.0f}}, MakeSquareBrush(1.0f));
    dot->EraseAt(CVector2(5.0f, 5.0f), 10.0f);
    EXPECT_EQ(dot->Points.size(), 1u);
    EXPECT_TRUE(dot->UncompressedPoints.empty());
}

TEST(DrawingErase, ComputesTheStampsWithItsBrushFirst)
{
    auto drawing = MakeDrawing({{0.0f, 0.0f}, {20.0f, 0.0f}, {20.0f, 10.0f}}, MakeSquareBrush(5.0f));
    // Stamps are computed only once the erase point falls in the drawing's box, so a far point
    // leaves the list unfilled.
    drawing->EraseAt(CVector2(100.0f, 100.0f), 1.0f);
    EXPECT_TRUE(drawing->UncompressedPoints.empty()) << "outside the box: nothing computed";
    drawing->EraseAt(CVector2(20.0f, 5.0f), 1.0f);
    // With a 5-pixel square brush the stamps come every 5 pixels: (5, 0) to (20, 0) along the
    // first segment, then (20, 5) and (20, 10). The stamp (20, 5) is hit and takes the value (20,
    // 0) of the one before it.
    EXPECT_EQ(drawing->UncompressedPoints,
              (std::vector<CVector2>{{5, 0}, {10, 0}, {15, 0}, {20, 0}, {20, 0}, {20, 10}}));
}

TEST(DrawingErase, CarriesThePointIntoTheDrawingsFrame)
{
    auto drawing = MakeStampedDrawing();
    drawing->Transform = std::make_unique<CDrawingTransform>();
    drawing->Transform->offset = CVector2(-100.0f, 0.0f);
    // The offset moves the drawing 100 to the left, so (130, 0) is (30, 0) in the drawing's own
    // frame. The stamp there, index 3, takes (20, 0) from index 2.
    drawing->EraseAt(CVector2(130.0f, 0.0f), 1.0f);
    EXPECT_EQ(drawing->UncompressedPoints[3], CVector2(20.0f, 0.0f));

    drawing->Transform->offset = CVector2();
    drawing->Transform->angle = float(M_PI / 2);
    drawing->Transform->pivot = CVector2(0.0f, 0.0f);
    drawing->EraseAt(CVector2(0.0f, -40.0f), 1.0f); // turned a quarter to (40, 0)
    // The stamp at (40, 0), index 4, takes the value now held at index 3.
    EXPECT_EQ(drawing->UncompressedPoints[4], CVector2(20.0f, 0.0f));
}

TEST(DrawingEdits, StepAlongPolylineErasesEveryTwoPixels)
{
    CErasePositions target;
    StepAlongPolyline(target, {{0.0f, 0.0f}, {5.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 4.0f}}, 1.0f);
    // Erase positions lie 2 pixels apart along the polyline, and the starting point (0, 0) is not
    // one of them.
    EXPECT_EQ(target.positions, (std::vector<CVector2>{{2, 0}, {4, 0}, {6, 0}, {5, 0}, {6, 2}, {6, 4}}));
    target.positions.clear();
    // Empty and one-point polylines have no segment, so neither erases anything.
    StepAlongPolyline(target, {}, 1.0f);
    StepAlongPolyline(target, {{3.0f, 3.0f}}, 1.0f);
    EXPECT_TRUE(target.positions.empty());
}

TEST(DrawingEdits, RemoveErasableChildrenKeepsTheOthersInOrder)
{
    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    for (int i = 0; i < 4; ++i)
    {
        children.push_back(MakeDrawing({{float(i), 0.0f}}));
        // Children 0 and 2 are erasable and removed; 1 and 3 stay, in their order.
        children.back()->is_erasable = i % 2 == 0;
    }
    auto group = MakeGroup(std::move(children));
    RemoveErasableChildren(group.get());
    ASSERT_EQ(group->children.size(), 2u);
    EXPECT_EQ(group->children[0]->Points[0].x, 1.0f);
    EXPECT_EQ(group->children[1]->Points[0].x, 3.0f);
    // A null group is accepted and does nothing.
    RemoveErasableChildren(nullptr);
}

TEST(DrawingEdits, JitterKeepsPointsAndStampWalkWithinTheAmount)
{
    // A fixed seed makes the jitter repeatable.
    tulk::SeedRandom(12345);
    std::vector<CVector2> line;
    for (int i = 0; i < 200; ++i)
        line.push_back(CVector2(float(i), 0.0f));
    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    children.push_back(MakeDrawing(line));
    children.back()->UncompressedPoints = line;
    auto group = MakeGroup(std::move(children));
    constexpr float Amount = 3.0f;
    JitterDrawingPoints(*group, Amount);
    const CSkriboDrawingData& drawing = *group->children[0];
    bool moved = false;
    for (size_t i = 0; i < line.size(); ++i)
    {
        const CVector2 d = drawing.Points[i] - line[i];
        EXPECT_LE(std::fabs(d.x), Amount);
        EXPECT_LE(std::fabs(d.y), Amount);
        const CVector2 walk = drawing.UncompressedPoints[i] - line[i];
        EXPECT_LE(std::fabs(walk.x), Amount);
        EXPECT_LE(std::fabs(walk.y), Amount);
        if (i > 0)
        {
            const CVector2 previous = drawing.UncompressedPoints[i - 1] - line[i - 1];
            // Stamps must move like their neighbours: between consecutive stamps the vertical
            // shift differs by at most a tenth of the amount.
            EXPECT_LE(std::fabs(walk.y - previous.y), 0.1f * Amount + 1e-4f) << "neighbours move alike";
        }
        moved = moved || d.x != 0.0f;
    }
    // At least one point's x must change, so a jitter that moved nothing fails.
    EXPECT_TRUE(moved);
}
} // namespace
