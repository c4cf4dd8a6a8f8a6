#include "skribo_full/map/cmappen.h"

#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingedits.h"
#include "tulk/gfx/csprite.h"

#include <algorithm>
#include <cmath>

using tulk::CVector2;

namespace
{
/// Points nearer than this to the last one add nothing to an erase stroke (squared pixels).
constexpr float MinEraseStepSquared = 4.0f;

/// Whether the segment's box meets the sprite's rectangle grown by the radius on every side.
bool NearSprite(const tulk::CSprite& sprite, const CVector2& a, const CVector2& b, float radius)
{
    const tulk::CRect rect = sprite.GetRect();
    const float left = static_cast<float>(rect.x) - radius;
    const float top = static_cast<float>(rect.y) - radius;
    const float right = static_cast<float>(rect.x) + static_cast<float>(rect.w) * sprite.GetScaleX() + radius;
    const float bottom =
        static_cast<float>(rect.y) + static_cast<float>(rect.h) * sprite.GetScaleY() + radius;
    return std::max(a.x, b.x) >= left && std::min(a.x, b.x) <= right && std::max(a.y, b.y) >= top &&
           std::min(a.y, b.y) <= bottom;
}

tulk::CPoint Whole(const CVector2& p)
{
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}
} // namespace

CMapEraser::CMapEraser()
{
    tulk::LoadBrushXmlFile(myBrush, BrushFile);
}

void CMapEraser::EraseTo(const CVector2& point)
{
    const CVector2 previous = myPath.empty() ? point + CVector2(1.0f, 1.0f) : myPath.back();
    if (!myPath.empty())
    {
        const CVector2 d = point - previous;
        if (d.x * d.x + d.y * d.y <= MinEraseStepSquared)
            return;
    }
    for (const tulk::CSharedPtr<tulk::CSprite>& target : myTargets)
    {
        tulk::CSprite* sprite = target.Get();
        if (sprite == nullptr || !NearSprite(*sprite, previous, point, Radius))
            continue;
        CVector2 a = previous;
        CVector2 b = point;
        const float angle = sprite->GetRotationRadians();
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

void CMapEraser::ApplyToDrawings()
{
    if (myDrawing != nullptr && !myDrawing->IsEmpty() && !myPath.empty())
    {
        const CVector2 pivot = myDrawing->GetMinCorner();
        const bool scaled = std::fabs(myScale - 1.0f) >= 0.00001f;
        std::vector<CVector2> path = myPath;
        if (scaled)
        {
            myDrawing->Scale(CVector2(myScale, myScale), pivot);
            for (CVector2& p : path)
                p = (p - pivot) * myScale + pivot;
        }
        StepAlongPolyline(*myDrawing, path, Radius);
        if (scaled)
            myDrawing->Scale(CVector2(1.0f / myScale, 1.0f / myScale), pivot);
        myDrawing->UpdateBounds();
    }
    myPath.clear();
    myDrawing = nullptr;
    // The pictures are the view's; holding them on would keep them on the screen.
    myTargets.clear();
}

CMapPen::CMapPen() : myBrush(std::make_unique<CDrawingBrush>()) {}

CMapPen::~CMapPen() = default;

tulk::CSharedPtr<tulk::CSprite> CMapPen::EndStroke()
{
    if (!myEnabled || !myPainting)
        return {};
    myPainting = false;
    myPath.Clear();
    return myBrush->GetImage();
}

void CMapPen::BeginErase(const CVector2& point)
{
    if (!myEnabled || myErasing)
        return;
    myErasing = true;
    myEraser.myPath.clear();
    myEraser.EraseTo(point);
    myEraser.EraseTo(point);
}
