/*
 * Tests CDrawingBrush, which paints strokes onto a canvas on the screen layer and cuts them out as
 * a sprite. BeginPaint sets a clip rectangle around the press and a painted box sized by the brush
 * reach, and PaintAt widens both as the stroke moves. GetImage ends the stroke: it returns the
 * painted box as a sprite and leaves the canvas clear for the next one.
 */
#include "skribo_full/drawing/cdrawingbrush.h"

#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/csprite.h"

#include "tests/skribo_full/drawing/drawingtestsupport.h"

#include <gtest/gtest.h>

using tulk::CColor;
using tulk::CPoint;
using tulk::CRect;

namespace
{
class DrawingBrushTest : public drawingtest::CDrawingGraphicsTest
{
protected:
    /// The reach of the shipped stroke brush that the live brush loads.
    static tulk::CVector2 BrushReach() { return tulk::LoadBrush("data/gfx/skribo_brush.xml")->GetReach(); }
};

TEST_F(DrawingBrushTest, CanvasCoversTheWholeScreenAndItsMargin)
{
    CDrawingBrush brush;
    // The canvas runs from -50 to 850 across and from -50 to 530 down, a 50-pixel margin on every
    // side of the area from (0, 0) to (800, 480).
    EXPECT_EQ(brush.GetCanvas()->GetRect(), CRect(-50, -50, 900, 580));
    EXPECT_EQ(brush.GetCanvas()->GetZ(), 100);
    EXPECT_EQ(brush.GetCanvas()->GetParent(), tulk::GetScreenLayer());
    EXPECT_EQ(brush.GetBrushFile(), "data/gfx/skribo_brush.xml");
    EXPECT_EQ(brush.GetColor(), CColor(55, 68, 223, 0));
    EXPECT_FALSE(brush.GetImage().IsValid()) << "no stroke, no picture";
}

TEST_F(DrawingBrushTest, PressStartsAClipRectangleCutAtTheCanvas)
{
    // Half the reach, rounded up for odd reaches: a reach of 9 gives (9 + 1) × 0.5 = 5, and a
    // reach of 8 gives 4.5, truncated to 4.
    const int hx = int((BrushReach().x + 1.0f) * 0.5f);
    // Each expected clip is 200 by 200 centred on the press and trimmed at the canvas. The press
    // (800, 400) would reach x = 900, so the width stops at 850 - 700 = 150. The press (300, 450)
    // would reach y = 550, so the height stops at 530 - 350 = 180.
    const struct
    {
        CPoint press;
        CRect clip;
    } cases[] = {
        {{700, 400}, {600, 300, 200, 200}},
        {{800, 400}, {700, 300, 150, 200}},
        {{300, 450}, {200, 350, 200, 180}},
        {{100, 100}, {0, 0, 200, 200}},
    };
    for (const auto& c : cases)
    {
        CDrawingBrush brush;
        brush.BeginPaint(c.press);
        EXPECT_EQ(brush.GetClipRect(), c.clip) << c.press.x << "," << c.press.y;
        EXPECT_EQ(brush.GetCanvas()->GetClipRect(), c.clip);
        // The painted box starts as a square of side 2 × hx centred on the press.
        EXPECT_EQ(brush.GetPaintedBox(), CRect(c.press.x - hx, c.press.y - hx, 2 * hx, 2 * hx));
        brush.BeginPaint(CPoint(10, 10));
        EXPECT_EQ(brush.GetClipRect(), c.clip) << "a second press changes only the last point";
    }
}

TEST_F(DrawingBrushTest, StrokeWidensThePaintedBoxAndTheClipInSteps)
{
    const int reach = int(BrushReach().x + 0.5f);
    const int half = int((BrushReach().x + 1.0f) * 0.5f);
    CDrawingBrush brush;
    brush.BeginPaint(CPoint(400, 240));
    brush.PaintAt(CPoint(490, 240));
    // Moving right to 490 widens only the right side of the clip; the left edge stays at 300, 100
    // left of the press.
    EXPECT_EQ(brush.GetClipRect(), CRect(300, 140, 250, 200));
    EXPECT_EQ(brush.GetCanvas()->GetClipRect(), brush.GetClipRect());
    // The box starts half a reach left of the press, ends a full reach right of 490, and reaches
    // one reach above and below the line.
    EXPECT_EQ(brush.GetPaintedBox(), CRect(400 - half, 240 - reach, 90 + half + reach, 2 * reach));
    brush.PaintAt(CPoint(280, 240));
    // Moving left to 280 pushes the left edge out to 250 and keeps the right edge at 550.
    EXPECT_EQ(brush.GetClipRect(), CRect(250, 140, 300, 200));
    EXPECT_EQ(brush.GetPaintedBox().x, 280 - reach);
}

TEST_F(DrawingBrushTest, EndOfStrokeCutsThePictureOutAndCleansTheCanvas)
{
    CDrawingBrush brush;
    brush.BeginPaint(CPoint(100, 100));
    brush.PaintAt(CPoint(150, 100));
    brush.PaintAt(CPoint(150, 140));
    // Taken before GetImage, which resets the brush.
    const CRect box = brush.GetPaintedBox();
    EXPECT_GT(CountPainted(*brush.GetCanvas()), 0);

    const tulk::CSharedPtr<tulk::CSprite> picture = brush.GetImage();
    ASSERT_TRUE(picture.IsValid());
    EXPECT_EQ(picture->GetRect(), box);
    // Z 110 puts the cut-out picture above the canvas, which sits at 100.
    EXPECT_EQ(picture->GetZ(), 110);
    EXPECT_GT(CountPainted(*picture), 300);
    // Sampled halfway along the first segment and turned into the picture's own coordinates by
    // subtracting the box corner.
    const CColor line = picture->GetImage()->GetPixel(125 - box.x, 100 - box.y);
    EXPECT_GT(line.a, 0);
    EXPECT_TRUE(drawingtest::NearColor(CColor(line.r, line.g, line.b), CColor(223, 68, 55)))
        << "the default colour, red and blue exchanged";

    // The cut-out ends the stroke: painting stops, the canvas clip shrinks to a 1 by 1 rectangle
    // and the canvas is cleared, so a second GetImage has nothing to return.
    EXPECT_FALSE(brush.IsPainting());
    EXPECT_EQ(brush.GetCanvas()->GetClipRect(), CRect(0, 0, 1, 1));
    EXPECT_EQ(CountPainted(*brush.GetCanvas()), 0);
    EXPECT_FALSE(brush.GetImage().IsValid());
}

TEST_F(DrawingBrushTest, StrokeRunningOffTheRightEdgeIsCutOutWhole)
{
    CDrawingBrush brush;
    brush.SetColor(CColor(0, 0, 255, 255));
    brush.BeginPaint(CPoint(700, 200));
    brush.PaintAt(CPoint(790, 200));
    brush.PaintAt(CPoint(820, 200));
    const tulk::CSharedPtr<tulk::CSprite> picture = brush.GetImage();
    // x = 800 lies inside the stroke from 790 to 820, so its pixel shows whether the stroke was
    // cut at the screen's right edge.
    const CColor atEdge = picture->GetImage()->GetPixel(800 - picture->GetX(), 200 - picture->GetY());
    EXPECT_GT(atEdge.a, 0) << "the canvas reaches past the screen's right edge";
    // The pure blue set above comes back in the red channel, as in the red–blue exchange of the
    // previous test.
    EXPECT_GE(atEdge.r, 254);
}
} // namespace
