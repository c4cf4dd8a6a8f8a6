#include "skribo_full/drawing/drawingsprite.h"

#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tulk/gfx/cbrush.h"
#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/clogger.h"

#include <algorithm>
#include <cmath>
#include <optional>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
constexpr int MarginPixels = DrawingMarginPixels;
/// Start values of a box that points widen.
constexpr float BoxStart = 10000.0f;
/// A stamp closer than this share of the brush step to the one before it is not painted:
/// erasing lays the stamps it hits onto their neighbours.
constexpr float StampSkipShare = 0.33f;

struct CBox
{
    CVector2 min = CVector2(BoxStart, BoxStart);
    CVector2 max = CVector2(-BoxStart, -BoxStart);

    void Widen(const CVector2& p)
    {
        min = CVector2(std::min(min.x, p.x), std::min(min.y, p.y));
        max = CVector2(std::max(max.x, p.x), std::max(max.y, p.y));
    }
};

CPoint Truncated(const CVector2& v)
{
    return CPoint(int(v.x), int(v.y));
}

/// A side of the picture: the box's extent truncated, cut to the limit.
int PictureSide(float extent)
{
    return int(std::clamp(extent, 0.0f, float(MaxStrokeSpritePixels)));
}

void WarnIfCut(float extent, const char* axis)
{
    if (extent > float(MaxStrokeSpritePixels))
        tulk::LogLine(tulk::LogWarning, std::string("[WARNING] drawing: the picture's ") + axis + " of " +
                                            std::to_string(int64_t(extent)) + " pixels is cut to " +
                                            std::to_string(MaxStrokeSpritePixels));
}

tulk::CSharedPtr<tulk::CSprite> CreateStrokeDrawing(CSkriboDrawingData& drawing)
{
    if (drawing.Points.empty())
        return tulk::CSharedPtr<tulk::CSprite>();
    drawing.LoadBrushIfNeeded();
    std::unique_ptr<tulk::CSprite> sprite = CreateStrokeSprite(drawing.Points, drawing.Brush, drawing.Color);
    PaintStroke(drawing.Points, drawing.UncompressedPoints, drawing.Brush, *sprite);
    sprite->SetCenterPoint(drawing.CenterPoint.x - sprite->GetX(), drawing.CenterPoint.y - sprite->GetY());
    return tulk::CSharedPtr<tulk::CSprite>(sprite.release());
}

/// The group's children are painted from copies of their points moved by the group's offset,
/// so building the picture again, or saving the group after showing it, finds them unmoved.
tulk::CSharedPtr<tulk::CSprite> CreateGroupDrawing(CSkriboDrawingGroup& group)
{
    const CVector2 offset(float(group.MoveByOffset.x), float(group.MoveByOffset.y));
    std::vector<std::vector<CVector2>> movedPoints(group.children.size());
    CBox box;
    bool anyPoint = false;
    std::optional<CPoint> pivot;
    for (size_t i = 0; i < group.children.size(); ++i)
    {
        const CSkriboDrawingData& child = *group.children[i];
        if (child.Points.empty())
            continue;
        anyPoint = true;
        for (const CVector2& p : child.Points)
        {
            movedPoints[i].push_back(p + offset);
            box.Widen(movedPoints[i].back());
        }
        const CPoint centre(child.CenterPoint.x + group.MoveByOffset.x,
                            child.CenterPoint.y + group.MoveByOffset.y);
        if (centre != CPoint(0, 0))
            pivot = centre;
    }
    if (!anyPoint)
        return tulk::CSharedPtr<tulk::CSprite>();
    std::unique_ptr<tulk::CSprite> sprite =
        CreateStrokeSprite({box.min, box.max}, group.Brush, tulk::CColor(0, 0, 0, 255));
    for (size_t i = 0; i < group.children.size(); ++i)
    {
        CSkriboDrawingData& child = *group.children[i];
        child.LoadBrushIfNeeded();
        child.Brush.SetColor(BrushColorOf(child.Color));
        PaintStroke(movedPoints[i], child.UncompressedPoints, child.Brush, *sprite);
    }
    if (pivot)
        sprite->SetCenterPoint(pivot->x - sprite->GetX(), pivot->y - sprite->GetY());
    return tulk::CSharedPtr<tulk::CSprite>(sprite.release());
}

float SquaredDistance(const CVector2& a, const CVector2& b)
{
    const CVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

CUnpaintedStrokesScope* theUnpaintedScope = nullptr;

/// The most pixels a turned copy of a mask of that size holds: a square whose side is about
/// its diagonal (RotateImage), rounded up with a pixel to spare.
int64_t TurnedMaskPixels(int width, int height)
{
    const double diagonal = std::sqrt(double(width) * width + double(height) * height);
    const int64_t side = int64_t(std::ceil(diagonal)) + 1;
    return side * side;
}
} // namespace

CUnpaintedStrokesScope::CUnpaintedStrokesScope() : myPrevious(theUnpaintedScope)
{
    theUnpaintedScope = this;
}

CUnpaintedStrokesScope::~CUnpaintedStrokesScope()
{
    theUnpaintedScope = myPrevious;
}

CUnpaintedStrokesScope* CUnpaintedStrokesScope::GetCurrent()
{
    return theUnpaintedScope;
}

void CUnpaintedStrokesScope::NoteSkippedBrush(const tulk::CBrush& brush)
{
    // Only angle jitter turns a brush's masks as it stamps (CBrush::StampAt).
    if (brush.GetAngleJitter() == 0.0f)
        return;
    for (const tulk::CSharedPtr<tulk::CBrushImage>& image : brush.GetImages())
    {
        const tulk::CImageBuffer* mask = image.IsValid() ? image->GetSourceMask() : nullptr;
        if (!mask || mask->GetCount() == 0)
            continue;
        // Images of one file share one mask and its turned copies (LoadBrushMask).
        const std::string key = mask->GetName() + '\n' + std::to_string(mask->GetWidth()) + 'x' +
                                std::to_string(mask->GetHeight());
        myTurnReserves[key] =
            tulk::CBrushImage::TurnSteps * TurnedMaskPixels(mask->GetWidth(), mask->GetHeight());
    }
}

tulk::CSharedPtr<tulk::CSprite> CreateDrawing(CSkriboDrawingData* drawing)
{
    if (drawing && drawing->GetKind() == DrawingKindStroke)
        return CreateStrokeDrawing(*drawing);
    if (drawing && drawing->GetKind() == DrawingKindGroup)
        return CreateGroupDrawing(static_cast<CSkriboDrawingGroup&>(*drawing));
    tulk::LogLine(tulk::LogError, "CreateDrawing - couldn't recognize the type of CSkriboDrawingData");
    return tulk::CSharedPtr<tulk::CSprite>();
}

std::unique_ptr<tulk::CSprite> CreateStrokeSprite(const std::vector<CVector2>& points, tulk::CBrush& brush,
                                                  const tulk::CColor& color)
{
    CBox box;
    for (const CVector2& p : points)
        box.Widen(p);
    const CVector2 extent = box.max - box.min;
    const int width = PictureSide(extent.x);
    const int height = PictureSide(extent.y);
    // Past the level's picture budget the buffer is not made: the picture is the null image. A
    // buffer of opacity 0 starts clear: a level's pictures may hold 32 MB, each written once less.
    tulk::CGfxSurface* surface = tulk::Gfx::NewBuffer(width + 2 * MarginPixels, height + 2 * MarginPixels, 0);
    if (!surface->IsNull())
    {
        WarnIfCut(extent.x, "width");
        WarnIfCut(extent.y, "height");
    }
    brush.SetColor(BrushColorOf(color));
    auto sprite = std::make_unique<tulk::CSprite>(surface);
    sprite->MoveTo(int(box.min.x) - MarginPixels, int(box.min.y) - MarginPixels);
    sprite->SetZ(DrawingSpriteDepth);
    // Drawings belong to the scene (bodies, backgrounds, the map): they follow the view.
    sprite->SetFollowsView(true);
    sprite->SetParent(tulk::GetScreenLayer());
    return sprite;
}

void PaintStroke(const std::vector<CVector2>& points, const std::vector<CVector2>& stamps,
                 tulk::CBrush& brush, tulk::CSprite& sprite)
{
    // A picture the budget refused is not painted on, nor one it refused to show (left hidden
    // as it joined its layer): a script asking again and again to show it paints nothing.
    const bool refusedShowing = !sprite.GetParent() && sprite.GetHiddenParent();
    if (!sprite.GetImage() || sprite.GetImage()->IsNull() || refusedShowing)
        return;
    if (stamps.empty())
    {
        // The whole line is charged before any of it is painted: the brush stamps it every step.
        double length = 0.0;
        for (size_t i = 0; i + 1 < points.size(); ++i)
            length += std::sqrt(double(SquaredDistance(points[i], points[i + 1])));
        const double step = std::max(double(tulk::CBrush::MinStepPixels), double(brush.GetStep()));
        if (!CDrawingBudget::ChargeStamps(length / step + double(points.size()), brush))
            return;
        if (CUnpaintedStrokesScope* unpainted = CUnpaintedStrokesScope::GetCurrent())
        {
            unpainted->NoteSkippedBrush(brush);
            return;
        }
        for (size_t i = 0; i + 1 < points.size(); ++i)
            brush.DrawLine(Truncated(points[i]), Truncated(points[i + 1]), &sprite);
        return;
    }
    if (!CDrawingBudget::ChargeStamps(double(stamps.size()), brush))
        return;
    if (CUnpaintedStrokesScope* unpainted = CUnpaintedStrokesScope::GetCurrent())
    {
        unpainted->NoteSkippedBrush(brush);
        return;
    }
    const float skip = StampSkipShare * brush.GetStep();
    const float skipSquared = skip * skip * sprite.GetScaleX();
    CVector2 previous;
    for (const CVector2& stamp : stamps)
    {
        if (SquaredDistance(stamp, previous) > skipSquared)
            brush.StampAt(Truncated(stamp), &sprite);
        previous = stamp;
    }
}

bool LoadBrushFile(tulk::CBrush& brush, const std::string& fileName)
{
    return tulk::LoadBrushXmlFile(brush, fileName);
}

tulk::CColor BrushColorOf(const tulk::CColor& color)
{
    return tulk::CColor(color.b, color.g, color.r, color.a == 0 ? 255 : color.a);
}
