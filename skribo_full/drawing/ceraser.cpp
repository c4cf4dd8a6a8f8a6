/*
 * Erases in two stages. EraseTo paints the eraser brush along each new path segment onto every
 * target sprite whose grown box the segment meets. ApplyToDrawings then replays the recorded path
 * on the target drawings. ApplyToDrawings ends the stroke by clearing the path and the drawings,
 * while the sprite targets stay set.
 */
#include "skribo_full/drawing/ceraser.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingedits.h"
#include "tulk/gfx/csprite.h"

#include <algorithm>
#include <cmath>

using tulk::CVector2;

namespace
{
/// Below this a scale counts as 1.
constexpr float ScaleEpsilon = 0.00001f;

// An axis-aligned box in screen pixels, where left and top hold the smaller coordinates.
struct CBox
{
    float left;
    float top;
    float right;
    float bottom;
};

/// The box around the sprite's rectangle turned by its rotation about the rectangle's centre
/// and scaled by its scale factors, grown by the radius on every side.
CBox GrownSpriteBox(const tulk::CSprite& sprite, float radius)
{
    const tulk::CRect rect = sprite.GetRect();
    const float w = static_cast<float>(rect.w) * std::fabs(sprite.GetScaleX());
    const float h = static_cast<float>(rect.h) * std::fabs(sprite.GetScaleY());
    const float angle = sprite.GetRotationRadians();
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    // Gives the extents of the turned rectangle: a w x h box turned by an angle spans w*|cos| +
    // h*|sin| across. For example, 100 x 50 turned 90 degrees spans 50 x 100.
    const float halfW = (w * c + h * s) * 0.5f;
    const float halfH = (w * s + h * c) * 0.5f;
    const float cx = static_cast<float>(rect.x) + static_cast<float>(rect.w) * 0.5f;
    const float cy = static_cast<float>(rect.y) + static_cast<float>(rect.h) * 0.5f;
    return {cx - halfW - radius, cy - halfH - radius, cx + halfW + radius, cy + halfH + radius};
}

/// Liang-Barsky: whether the segment from a to b meets the box.
bool SegmentMeetsBox(const CVector2& a, const CVector2& b, const CBox& box)
{
    float t0 = 0.0f;
    float t1 = 1.0f;
    const float d[2] = {b.x - a.x, b.y - a.y};
    const float lo[2] = {box.left - a.x, box.top - a.y};
    const float hi[2] = {box.right - a.x, box.bottom - a.y};
    for (int axis = 0; axis < 2; ++axis)
    {
        // A segment parallel to this axis meets the box only if its coordinate already lies
        // between the box's two sides.
        if (d[axis] == 0.0f)
        {
            if (lo[axis] > 0.0f || hi[axis] < 0.0f)
                return false;
            continue;
        }
        float tLo = lo[axis] / d[axis];
        float tHi = hi[axis] / d[axis];
        if (tLo > tHi)
            std::swap(tLo, tHi);
        // t0 and t1 narrow to the fraction of the segment, from a to b, that lies inside both
        // slabs. An empty range means the segment misses the box.
        t0 = std::max(t0, tLo);
        t1 = std::min(t1, tHi);
        if (t0 > t1)
            return false;
    }
    return true;
}

tulk::CPoint Whole(const CVector2& p)
{
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}
} // namespace

CEraser::CEraser()
{
    tulk::LoadBrushXmlFile(myBrush, BrushFile);
}

void CEraser::SetTargetDrawing(CSkriboDrawingData* drawing)
{
    myDrawings.clear();
    if (drawing != nullptr)
        myDrawings.push_back(drawing);
}

void CEraser::EraseTo(const CVector2& point)
{
    // With no path yet, the previous point is set one pixel off, so the first call still draws a
    // short segment and skips the step check.
    const CVector2 previous = myPath.empty() ? point + CVector2(1.0f, 1.0f) : myPath.back();
    if (!myPath.empty())
    {
        const CVector2 d = point - previous;
        // The distance is compared squared. A move of (1,1) gives 2 <= 4 and is dropped; a move of
        // (2,1) gives 5 and is kept.
        if (d.x * d.x + d.y * d.y <= MinStep * MinStep)
            return;
    }
    for (const tulk::CSharedPtr<tulk::CSprite>& target : myTargets)
    {
        tulk::CSprite* sprite = target.Get();
        if (sprite == nullptr || !SegmentMeetsBox(previous, point, GrownSpriteBox(*sprite, myRadius)))
            continue;
        CVector2 a = previous;
        CVector2 b = point;
        const float angle = sprite->GetRotationRadians();
        // The sprite is painted in its own unrotated pixels, so the segment is turned back by the
        // sprite's angle about its rectangle's centre.
        if (angle != 0.0f)
        {
            const tulk::CRect rect = sprite->GetRect();
            const CVector2 centre(static_cast<float>(rect.x) + static_cast<float>(rect.w) * 0.5f,
                                  static_cast<float>(rect.y) + static_cast<float>(rect.h) * 0.5f);
            a.RotateAbout(centre, -angle);
            b.RotateAbout(centre, -angle);
        }
        myBrush.DrawLine(Whole(a), Whole(b), sprite);
    }
    myPath.push_back(point);
}

void CEraser::ApplyToDrawings()
{
    // Null and empty drawings are dropped first, so they neither affect the shared pivot nor get
    // erased.
    std::vector<CSkriboDrawingData*> drawings;
    for (CSkriboDrawingData* drawing : myDrawings)
        if (drawing != nullptr && !drawing->IsEmpty())
            drawings.push_back(drawing);
    if (!drawings.empty() && !myPath.empty())
    {
        CVector2 pivot = drawings.front()->GetMinCorner();
        for (const CSkriboDrawingData* drawing : drawings)
        {
            const CVector2 corner = drawing->GetMinCorner();
            pivot = CVector2(std::min(pivot.x, corner.x), std::min(pivot.y, corner.y));
        }
        // When scaled, the path and each drawing are both scaled by myScale about the shared pivot
        // and erased there; then the drawing is scaled back. For example, with scale 2 and pivot
        // (10,10), path point (15,10) becomes (20,10).
        const bool scaled = std::fabs(myScale - 1.0f) >= ScaleEpsilon;
        std::vector<CVector2> path = myPath;
        if (scaled)
            for (CVector2& p : path)
                p = (p - pivot) * myScale + pivot;
        for (CSkriboDrawingData* drawing : drawings)
        {
            if (scaled)
                drawing->Scale(CVector2(myScale, myScale), pivot);
            // A walk needs a segment: a lone point (a tap) erases where it lies.
            if (path.size() == 1)
                drawing->EraseAt(path.front(), myRadius);
            else
                StepAlongPolyline(*drawing, path, myRadius);
            if (scaled)
                drawing->Scale(CVector2(1.0f / myScale, 1.0f / myScale), pivot);
            // Bounds are recomputed after the scale round trip, because EraseAt may have emptied
            // the points.
            drawing->UpdateBounds();
        }
    }
    myPath.clear();
    myDrawings.clear();
}
