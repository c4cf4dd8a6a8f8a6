#include "skribo_full/drawing/cdrawingbrush.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/csprite.h"
#include "tulk/xml/ctypedvalue.h"

namespace
{
/// The canvas covers the 800 x 480 screen and a margin of 50 pixels on every side, so a
/// stroke can run off any edge of the screen and still be cut out whole.
constexpr int CanvasMarginPixels = 50;
constexpr int CanvasWidth = 800 + 2 * CanvasMarginPixels;
constexpr int CanvasHeight = 480 + 2 * CanvasMarginPixels;
constexpr int CanvasRight = CanvasWidth - CanvasMarginPixels;
constexpr int CanvasBottom = CanvasHeight - CanvasMarginPixels;
constexpr int CanvasDepth = 100;
/// The clip rectangle at a press, and the step by which it grows.
constexpr int StartClipPixels = 200;
constexpr int ClipStepPixels = 50;
/// The canvas's clip rectangle while idle: next to nothing is redrawn.
constexpr tulk::CRect IdleClip(0, 0, 1, 1);

/// Widens [start, start + size) so that [low, high] fits in it, by the rules of the painted
/// box: each test looks at the span as it was.
void WidenSpan(int& start, int& size, int low, int high)
{
    const int oldStart = start;
    const int oldEnd = start + size;
    if (oldEnd <= high)
        size = high - start;
    if (low <= oldStart)
    {
        size += oldStart - low;
        start = low;
    }
}

/// Grows the clip span by one step on each side the point's reach touches.
void GrowClipSpan(int& start, int& size, int low, int high)
{
    const int oldStart = start;
    const int oldEnd = start + size;
    if (oldEnd <= high)
        size += ClipStepPixels;
    if (low <= oldStart)
    {
        start -= ClipStepPixels;
        size += ClipStepPixels;
    }
}
} // namespace

CDrawingBrush::CDrawingBrush() : myBrushFile(DefaultDrawingBrushFile)
{
    LoadBrushFile(myBrush, myBrushFile);
    myBrush.SetColor(BrushColorOf(myColor));
    myCanvasSurface = tulk::Gfx::NewBuffer(CanvasWidth, CanvasHeight, 0);
    myCanvas.Reset(new tulk::CSprite(myCanvasSurface));
    myCanvas->SetZ(CanvasDepth);
    myCanvas->SetParent(tulk::GetScreenLayer());
    myCanvas->MoveTo(-CanvasMarginPixels, -CanvasMarginPixels);
    // Strokes are painted into the scene: they move with the view like the bodies they become.
    myCanvas->SetFollowsView(true);
}

CDrawingBrush::~CDrawingBrush() = default;

void CDrawingBrush::SetColor(const tulk::CColor& color)
{
    myColor = color;
    myBrush.SetColor(BrushColorOf(color));
}

void CDrawingBrush::BeginPaint(const tulk::CPoint& point)
{
    myLastPoint = point;
    if (myPainting)
        return;
    const tulk::CVector2& reach = myBrush.GetReach();
    const int hx = int((reach.x + 1.0f) * 0.5f);
    const int hy = int((reach.y + 1.0f) * 0.5f);
    const int half = StartClipPixels / 2;
    myClipRect = tulk::CRect(point.x - half, point.y - half, StartClipPixels, StartClipPixels);
    if (myClipRect.x + StartClipPixels > CanvasRight)
        myClipRect.w = CanvasRight - myClipRect.x;
    if (myClipRect.y + StartClipPixels > CanvasBottom)
        myClipRect.h = CanvasBottom - myClipRect.y;
    myPaintedBox = tulk::CRect(point.x - hx, point.y - hy, 2 * hx, 2 * hy);
    myCanvas->SetClipRect(myClipRect);
    myPainting = true;
}

void CDrawingBrush::PaintAt(const tulk::CPoint& point)
{
    if (!myPainting)
    {
        myLastPoint = point;
        return;
    }
    const tulk::CVector2& reach = myBrush.GetReach();
    const int hx = int(reach.x + 0.5f);
    const int hy = int(reach.y + 0.5f);
    WidenSpan(myPaintedBox.x, myPaintedBox.w, point.x - hx, point.x + hx);
    WidenSpan(myPaintedBox.y, myPaintedBox.h, point.y - hy, point.y + hy);
    GrowClipSpan(myClipRect.x, myClipRect.w, point.x - hx, point.x + hx);
    GrowClipSpan(myClipRect.y, myClipRect.h, point.y - hy, point.y + hy);
    if (myCanvas->GetClipRect() != myClipRect)
        myCanvas->SetClipRect(myClipRect);
    myBrush.DrawLine(myLastPoint, point, myCanvas.Get());
    myLastPoint = point;
}

tulk::CSharedPtr<tulk::CSprite> CDrawingBrush::GetImage()
{
    if (!myPainting)
        return tulk::CSharedPtr<tulk::CSprite>();
    const tulk::CRect box = myPaintedBox;
    tulk::CGfxSurface* picture = tulk::Gfx::NewClearBuffer(box.w, box.h);
    // The painted pixels are copied as they are, their opacity included, not blended.
    picture->SetParameter(tulk::CGfxSurfaceSDL::ParamRawCopy, tulk::CTypedValue(true));
    myCanvasSurface->Blit(picture,
                          tulk::CRect(box.x + CanvasMarginPixels, box.y + CanvasMarginPixels, box.w, box.h),
                          tulk::CRect(0, 0, box.w, box.h));
    tulk::CSharedPtr<tulk::CSprite> sprite(new tulk::CSprite(picture));
    sprite->MoveTo(box.x, box.y);
    sprite->SetZ(DrawingSpriteDepth);
    sprite->SetFollowsView(true);
    sprite->SetParent(tulk::GetScreenLayer());
    myPainting = false;
    myCanvas->SetClipRect(IdleClip);
    myCanvasSurface->FillRect(tulk::CRect(0, 0, CanvasWidth, CanvasHeight));
    return sprite;
}

void CDrawingBrush::SetBrushFile(const std::string& fileName)
{
    if (fileName == myBrushFile)
        return;
    myBrushFile = fileName;
    LoadBrushFile(myBrush, myBrushFile);
}
