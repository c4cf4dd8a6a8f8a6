#pragma once

#include "tulk/gfx/cbrush.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/csharedptr.h"

#include <string>

namespace tulk
{
class CGfxSurface;
class CSprite;
} // namespace tulk

/// The live brush of the drawing tool: while the stylus is down it paints the stroke into a
/// canvas over the whole screen, and when the stroke ends it cuts the painted part out as a
/// picture for the new body. Owned by the drawing tool (the level map keeps one too).
///
/// Idle -> BeginPaint -> painting -> PaintAt ... -> GetImage -> idle. The canvas reaches 50
/// pixels beyond the screen on every side, so a screen point p lies at canvas pixel
/// p + (50, 50). Only the canvas's clip rectangle is redrawn: it starts at 200 x 200 around
/// the press and grows by 50 pixels whenever the stroke reaches its edge.
class CDrawingBrush
{
public:
    /// Loads the default brush and makes the canvas in the screen layer.
    CDrawingBrush();
    ~CDrawingBrush();
    CDrawingBrush(const CDrawingBrush&) = delete;
    CDrawingBrush& operator=(const CDrawingBrush&) = delete;

    /// Starts a stroke at a screen point; nothing is painted yet. While painting, only the
    /// last point moves.
    void BeginPaint(const tulk::CPoint& point);
    /// Paints the line from the last point to this one; outside a stroke only the last point
    /// moves.
    void PaintAt(const tulk::CPoint& point);
    /// Ends the stroke: the painted box as a new sprite in the screen layer, and a clean
    /// canvas. Empty outside a stroke.
    tulk::CSharedPtr<tulk::CSprite> GetImage();
    /// Loads the brush from a description file when it names another one.
    void SetBrushFile(const std::string& fileName);
    const std::string& GetBrushFile() const { return myBrushFile; }
    /// The colour new drawings take (in the drawings' channel order).
    tulk::CColor GetColor() const { return myColor; }
    /// Sets the colour of new drawings and the brush's painting colour with it.
    void SetColor(const tulk::CColor& color);

    bool IsPainting() const { return myPainting; }
    tulk::CRect GetClipRect() const { return myClipRect; }
    tulk::CRect GetPaintedBox() const { return myPaintedBox; }
    tulk::CSprite* GetCanvas() const { return myCanvas.Get(); }

private:
    tulk::CBrush myBrush;
    std::string myBrushFile;
    tulk::CSharedPtr<tulk::CSprite> myCanvas;
    /// The canvas's image; owned by the canvas.
    tulk::CGfxSurface* myCanvasSurface = nullptr;
    tulk::CColor myColor = tulk::CColor(55, 68, 223, 0);
    tulk::CPoint myLastPoint;
    tulk::CRect myClipRect;
    /// Everything painted in the current stroke, screen pixels.
    tulk::CRect myPaintedBox;
    bool myPainting = false;
};
