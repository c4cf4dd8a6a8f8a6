/*
 * Ends a painted stroke and starts an erase. Both do nothing while the pen is off. EndStroke also
 * does nothing when no stroke is under way, and BeginErase when an erase already runs.
 */
#include "skribo_full/map/cmappen.h"

#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tulk/gfx/csprite.h"

using tulk::CVector2;

CMapPen::CMapPen() : myBrush(std::make_unique<CDrawingBrush>()) {}

CMapPen::~CMapPen() = default;

tulk::CSharedPtr<tulk::CSprite> CMapPen::EndStroke()
{
    if (!myEnabled || !myPainting)
        return {};
    myPainting = false;
    // The path is emptied so the next stroke starts without the last one's points.
    myPath.Clear();
    return myBrush->GetImage();
}

void CMapPen::BeginErase(const CVector2& point)
{
    if (!myEnabled || myErasing)
        return;
    myErasing = true;
    myEraser.ClearPath();
    myEraser.EraseTo(point);
    myEraser.EraseTo(point);
}
