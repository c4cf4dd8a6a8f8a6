#pragma once

#include "skribo_full/recognition/cmousepath.h"
#include "tulk/gfx/cbrush.h"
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

/// Rubs out a stroke of the map: while the stylus moves it lowers the alpha of the target
/// pictures along the path with the eraser brush, and when the stroke ends it removes the
/// points of the target drawing along the same path, so the change can be written back.
class CMapEraser
{
public:
    static constexpr const char* BrushFile = "data/gfx/eraser_brush.xml";
    static constexpr float Radius = 5.0f;

    /// Loads the eraser brush.
    CMapEraser();

    void SetTargets(const std::vector<tulk::CSharedPtr<tulk::CSprite>>& targets) { myTargets = targets; }
    /// Erases from the last point to this one on every target it crosses; points within 2
    /// pixels of the last are skipped.
    void EraseTo(const tulk::CVector2& point);
    /// Removes the drawing's points along the path (in the drawing's own scale), then forgets
    /// the path, the drawing and the target pictures.
    void ApplyToDrawings();

    std::vector<tulk::CSharedPtr<tulk::CSprite>> myTargets;
    std::vector<tulk::CVector2> myPath;
    /// Not owned; null when none.
    CSkriboDrawingData* myDrawing = nullptr;
    /// The factor between the path's pixels and the drawing's space.
    float myScale = 1.0f;

private:
    tulk::CBrush myBrush;
};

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
    CMapEraser myEraser;
    /// Off while a menu lies over the map: strokes then paint and erase nothing.
    bool myEnabled = true;
};
