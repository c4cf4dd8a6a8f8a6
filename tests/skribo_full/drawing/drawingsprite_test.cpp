/*
 * Checks how CreateDrawing turns a CSkriboDrawingData, or a CSkriboDrawingGroup of them, into a
 * sprite on the screen layer. The sprite's rectangle is the points' bounds plus a five-pixel
 * margin, and its colour has red and blue exchanged. Stamps come from UncompressedPoints, a group
 * paints its children moved by its offset without changing them, and missing or empty input gives
 * no sprite. The fixture's base sets up a windowless screen with the shipped brushes; PixelAt
 * reads pictures in screen coordinates and MakeGroup builds the groups. The last test compares
 * what painted and unpainted strokes charge to a CPictureAccount.
 */
#include "skribo_full/drawing/drawingsprite.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/gfx/csprite.h"

#include "tests/skribo_full/drawing/drawingtestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

using drawingtest::MakeDrawing;
using drawingtest::MakeSquareBrush;
using tulk::CColor;
using tulk::CPoint;
using tulk::CRect;
using tulk::CVector2;
using tulk::test::CLogCapture;

namespace
{
class DrawingSpriteTest : public drawingtest::CDrawingGraphicsTest
{
protected:
    /// The picture's pixel at a screen point.
    static CColor PixelAt(const tulk::CSprite& sprite, int x, int y)
    {
        // The screen point minus the sprite's position gives the picture's pixel: for a sprite at
        // (45, 55), screen point (50, 60) reads pixel (5, 5).
        return sprite.GetImage()->GetPixel(x - sprite.GetX(), y - sprite.GetY());
    }

    static std::unique_ptr<CSkriboDrawingGroup>
    MakeGroup(std::vector<std::unique_ptr<CSkriboDrawingData>> children, CPoint offset)
    {
        auto group = std::make_unique<CSkriboDrawingGroup>();
        group->children = std::move(children);
        group->MoveByOffset = offset;
        return group;
    }
};

TEST_F(DrawingSpriteTest, PictureSurroundsThePointsWithAFivePixelMargin)
{
    auto dot = MakeDrawing({{50.0f, 60.0f}}, MakeSquareBrush(2.0f));
    const tulk::CSharedPtr<tulk::CSprite> small = CreateDrawing(dot.get());
    ASSERT_TRUE(small.IsValid());
    // A margin of five on each side: x runs from 50 - 5 = 45 to 50 + 5 = 55, giving width 10, and
    // y likewise from 55.
    EXPECT_EQ(small->GetRect(), CRect(45, 55, 10, 10));
    EXPECT_EQ(CountPainted(*small), 0) << "one point paints nothing";
    EXPECT_EQ(small->GetZ(), DrawingSpriteDepth);
    EXPECT_EQ(small->GetParent(), tulk::GetScreenLayer());

    auto stroke = MakeDrawing({{100.0f, 50.0f}, {300.7f, 90.2f}});
    stroke->CenterPoint = CPoint(150, 60);
    const tulk::CSharedPtr<tulk::CSprite> wide = CreateDrawing(stroke.get());
    // Left is 100 - 5 = 95 and right is 300.7 + 5 = 305.7, kept as 305, so the width is 305 - 95 =
    // 210. Top is 45 and bottom is 90.2 + 5 = 95.2, kept as 95, so the height is 50.
    EXPECT_EQ(wide->GetRect(), CRect(95, 45, 210, 50));
    ASSERT_NE(wide->GetRotationData(), nullptr);
    // The rotation centre is CenterPoint taken relative to the sprite: 150 - 95 = 55 and 60 - 45 =
    // 15.
    EXPECT_EQ(wide->GetRotationData()->centreX, 55.0f);
    EXPECT_EQ(wide->GetRotationData()->centreY, 15.0f);
}

TEST_F(DrawingSpriteTest, PaintsOpaqueWithRedAndBlueExchanged)
{
    auto drawing = MakeDrawing({{20.0f, 20.0f}, {40.0f, 20.0f}}, MakeSquareBrush(2.0f));
    drawing->Color = CColor(10, 20, 30, 0);
    const tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(drawing.get());
    // A colour with alpha 0 still paints fully opaque; the check allows one step per channel
    // because stamps overlap along the stroke.
    EXPECT_TRUE(drawingtest::NearColor(PixelAt(*sprite, 30, 20), CColor(30, 20, 10, 255)));
    // The 3-pixel square covers y 19 to 21 only, so four pixels below the line stay clear.
    EXPECT_EQ(PixelAt(*sprite, 30, 24).a, 0);
    EXPECT_EQ(BrushColorOf(CColor(1, 2, 3, 4)), CColor(3, 2, 1, 4));
}

TEST_F(DrawingSpriteTest, StampsThatLieOnTheirNeighbourAreNotPainted)
{
    auto drawing = MakeDrawing({{20.0f, 20.0f}, {60.0f, 20.0f}}, MakeSquareBrush(2.0f));
    // These replace the two points as stamp positions; the repeated (30, 20) lies on its neighbour
    // and is not stamped again.
    drawing->UncompressedPoints = {{30.0f, 20.0f}, {30.0f, 20.0f}, {50.0f, 20.0f}};
    const tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(drawing.get());
    // Two stamps of a 3 x 3 square make 18 pixels: nothing fills the gap between them even with a
    // step of 2.
    EXPECT_EQ(CountPainted(*sprite), 2 * 9);
    EXPECT_GT(PixelAt(*sprite, 30, 20).a, 0);
    EXPECT_GT(PixelAt(*sprite, 50, 20).a, 0);
    EXPECT_EQ(PixelAt(*sprite, 40, 20).a, 0);
}

TEST_F(DrawingSpriteTest, GroupPaintsMovedCopiesAndTurnsAboutTheLastCentre)
{
    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    children.push_back(MakeDrawing({{20.0f, 20.0f}, {40.0f, 20.0f}}, MakeSquareBrush(2.0f)));
    children.push_back(MakeDrawing({{30.0f, 50.0f}}, MakeSquareBrush(2.0f)));
    children.back()->CenterPoint = CPoint(35, 45);
    children.push_back(std::make_unique<CSkriboDrawingData>());
    auto group = MakeGroup(std::move(children), CPoint(10, 0));
    const std::vector<CVector2> before = group->children[0]->Points;

    // Built twice, so an offset that piled up from one build to the next would show in the second
    // pass.
    for (int build = 0; build < 2; ++build)
    {
        const tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(group.get());
        ASSERT_TRUE(sprite.IsValid());
        // Points moved by (10, 0) span x 30 to 50 and y 20 to 50; with the margin this gives
        // origin (25, 15) and size 30 x 40. The empty third child adds nothing.
        EXPECT_EQ(sprite->GetRect(), CRect(25, 15, 30, 40)) << "build " << build;
        ASSERT_NE(sprite->GetRotationData(), nullptr);
        // The last child with a centre has (35, 45); moved to (45, 45) and taken relative to the
        // origin (25, 15), that gives (20, 30).
        EXPECT_EQ(sprite->GetRotationData()->centreX, 20.0f);
        EXPECT_EQ(sprite->GetRotationData()->centreY, 30.0f);
        // The stroke's point (35, 20), moved by 10, lands at (45, 20).
        EXPECT_GT(PixelAt(*sprite, 45, 20).a, 0) << "painted where the moved copy lies";
        EXPECT_EQ(PixelAt(*sprite, 26, 20).a, 0);
    }
    EXPECT_EQ(group->children[0]->Points, before) << "the children are never moved";
    EXPECT_EQ(group->children[1]->CenterPoint, CPoint(35, 45));
}

TEST_F(DrawingSpriteTest, GroupWithoutCentresKeepsTheSpritesOwnCentre)
{
    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    children.push_back(MakeDrawing({{20.0f, 20.0f}, {40.0f, 30.0f}}));
    const tulk::CSharedPtr<tulk::CSprite> sprite =
        CreateDrawing(MakeGroup(std::move(children), CPoint()).get());
    ASSERT_TRUE(sprite.IsValid());
    EXPECT_EQ(sprite->GetRotationData(), nullptr);
}

TEST_F(DrawingSpriteTest, NothingToPaintGivesNoSprite)
{
    CLogCapture log;
    // A null pointer is the only case here that logs, once, at error level.
    EXPECT_FALSE(CreateDrawing(nullptr).IsValid());
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "CreateDrawing - couldn't recognize the type of CSkriboDrawingData"}));
    EXPECT_EQ(log.levels[0], tulk::LogError);
    log.lines.clear();

    CSkriboDrawingData empty;
    // Empty data, a group with no children and a group holding only an empty child all give no
    // sprite, and none of them logs.
    EXPECT_FALSE(CreateDrawing(&empty).IsValid());
    CSkriboDrawingGroup noChildren;
    EXPECT_FALSE(CreateDrawing(&noChildren).IsValid());
    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    children.push_back(std::make_unique<CSkriboDrawingData>());
    EXPECT_FALSE(CreateDrawing(MakeGroup(std::move(children), CPoint(3, 3)).get()).IsValid());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(DrawingSpriteTest, AHugeDrawingGetsAPictureOfBoundedSize)
{
    auto drawing = MakeDrawing({{0.0f, 0.0f}, {90000.0f, 0.0f}});
    CLogCapture log;
    const tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(drawing.get());
    // The 90000-pixel width is cut to MaxStrokeSpritePixels plus the two margins, with one log
    // line; the height is the 10-pixel margin alone.
    EXPECT_EQ(sprite->GetRect(), CRect(-5, -5, MaxStrokeSpritePixels + 10, 10));
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DrawingSpriteTest, DrawingsPaintWithTheShippedBrush)
{
    CSkriboDrawingData drawing({{100.0f, 100.0f}, {200.0f, 150.0f}, {120.0f, 180.0f}}, CColor(0, 0, 200, 255),
                               CPoint(100, 100));
    const tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(&drawing);
    // Because BrushFile is left set here, unlike in MakeDrawing, the drawing reads its brush file
    // and gets six images.
    EXPECT_EQ(drawing.Brush.GetImages().size(), 6u) << "loaded from the drawing's brush file";
    EXPECT_GT(CountPainted(*sprite), 500);
    // Nothing of a stamp on the outermost points falls outside the margin: the border stays clear.
    const tulk::CPixelGrid grid = sprite->GetImage()->GetPixelGrid();
    for (int x = 0; x < grid.width; ++x)
        EXPECT_EQ(grid.colors[size_t(x)].a, 0) << x;
}
} // namespace

namespace
{
TEST_F(DrawingSpriteTest, UnpaintedStrokesChargeWhatPaintedOnesDoAndCountTheTurnedMasksPaintingMakes)
{
    // Turned at random at every stamp: painting makes turned copies of the brush's mask.
    const auto turningBrush = []
    {
        // A 9-pixel square stamped every pixel; the angle jitter is what makes painting build
        // turned masks.
        tulk::CBrush brush = MakeSquareBrush(1.0f, 9);
        brush.SetAngleJitter(0.02f);
        return brush;
    };
    const std::vector<CVector2> points = {{0.0f, 0.0f}, {3000.0f, 0.0f}, {3000.0f, 40.0f}, {0.0f, 40.0f}};
    // The limits are far above any use, so neither account refuses and the two runs compare in
    // full.
    const tulk::CPictureAccount::CLimits limits{INT64_MAX / 4, INT64_MAX / 4, INT64_MAX / 4};
    const auto read =
        [&](tulk::CPictureAccount& account, bool unpainted, std::map<std::string, int64_t>* reserves)
    {
        // Each drawing with a mask of its own, not yet turned.
        auto drawing = MakeDrawing(points, turningBrush());
        // The deleter does nothing, so the scope charges the caller's account without deleting it
        // when the scope is released.
        const tulk::CPictureScope scope(std::shared_ptr<tulk::CPictureAccount>(&account, [](auto*) {}));
        std::optional<CUnpaintedStrokesScope> skip;
        if (unpainted)
            skip.emplace();
        const tulk::CSharedPtr<tulk::CSprite> sprite = CreateDrawing(drawing.get());
        if (reserves)
            *reserves = skip->GetTurnReserves();
        return CountPainted(*sprite);
    };
    tulk::CPictureAccount painted("painted", limits);
    tulk::CPictureAccount measured("measured", limits);
    std::map<std::string, int64_t> reserves;
    EXPECT_GT(read(painted, false, nullptr), 0);
    EXPECT_EQ(read(measured, true, &reserves), 0) << "nothing is painted";
    // Unpainted strokes charge the same painted total as painting does, although they paint no
    // pixel.
    EXPECT_EQ(measured.GetTaken(tulk::CPictureAccount::Painted),
              painted.GetTaken(tulk::CPictureAccount::Painted));
    // The drawings are gone with what they held: the most each account held tells.
    const int64_t picture = measured.GetPeak(tulk::CPictureAccount::Held);
    // The painted run held the picture plus its turned masks, the unpainted run only the picture,
    // so the difference of their peaks is what the turned masks held.
    const int64_t turnedMasks = painted.GetPeak(tulk::CPictureAccount::Held) - picture;
    ASSERT_GT(turnedMasks, 0);
    int64_t reserved = 0;
    for (const auto& [mask, pixels] : reserves)
        reserved += pixels;
    EXPECT_GE(reserved, turnedMasks) << "what painting's turned masks could hold is counted";

    // A brush that never turns makes no turned mask.
    auto still = MakeDrawing(points, MakeSquareBrush(1.0f, 9));
    CUnpaintedStrokesScope unpainted;
    CreateDrawing(still.get());
    EXPECT_TRUE(unpainted.GetTurnReserves().empty());
}
} // namespace
