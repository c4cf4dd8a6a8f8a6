#pragma once

#include "skribo_full/drawing/ceraser.h"
#include "skribo_full/recognition/cmousepath.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <memory>
#include <vector>

namespace tulk
{
class CSprite;
}
class CDrawingBrush;
class CSkriboDrawingData;

/// The drawing pen of the island map: the brush that paints a stroke while the stylus is
/// down (the stroke goes when the stylus lifts) and the eraser. Held by the level map.
class CMapPen
{
public:
    CMapPen();
    ~CMapPen();
    CMapPen(const CMapPen&) = delete;
    CMapPen& operator=(const CMapPen&) = delete;

    /// The painted stroke's picture; empty when no stroke was painted.
    tulk::CSharedPtr<tulk::CSprite> EndStroke();
    /// Starts an erasing stroke with a dot at the point.
    void BeginErase(const tulk::CVector2& point);

    CMousePath myPath;
    std::unique_ptr<CDrawingBrush> myBrush;
    bool myPainting = false;
    bool myErasing = false;
    CEraser myEraser;
    /// Off while a menu lies over the map: strokes then paint and erase nothing.
    bool myEnabled = true;
};
