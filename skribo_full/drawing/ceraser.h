#pragma once

#include "tulk/gfx/cbrush.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <string>
#include <vector>

class CSkriboDrawingData;
namespace tulk
{
class CSprite;
}

/// Rubs out a stroke: while the stylus moves, the eraser brush lowers the alpha of the target
/// pictures along the path; when the stroke ends, the target drawings lose their points along
/// the same path. Targets and drawings are set for one stroke; the eraser never owns a
/// drawing (they belong to the background, the bodies' bridges or the map). Path points are
/// screen pixels.
class CEraser
{
public:
    static constexpr const char* BrushFile = "data/gfx/eraser_brush.xml";
    static constexpr float DefaultRadius = 5.0f;
    /// Points nearer than this to the last one add nothing (pixels).
    static constexpr float MinStep = 2.0f;

    /// Loads the eraser brush.
    CEraser();

    /// Replaces the pictures rubbed out by EraseTo.
    void SetTargets(const std::vector<tulk::CSharedPtr<tulk::CSprite>>& targets) { myTargets = targets; }
    const std::vector<tulk::CSharedPtr<tulk::CSprite>>& GetTargets() const { return myTargets; }
    void ClearTargets() { myTargets.clear(); }
    /// One drawing (a stroke or a group) whose points ApplyToDrawings removes; none clears.
    void SetTargetDrawing(CSkriboDrawingData* drawing);
    /// Several drawings taken as one: they share one pivot, the top-left corner of them all.
    void SetTargetDrawings(std::vector<CSkriboDrawingData*> drawings) { myDrawings = std::move(drawings); }
    const std::vector<CSkriboDrawingData*>& GetTargetDrawings() const { return myDrawings; }
    /// The factor between the path's pixels and the drawings' space (1: the same).
    void SetScale(float scale) { myScale = scale; }
    float GetScale() const { return myScale; }
    float GetRadius() const { return myRadius; }
    const std::vector<tulk::CVector2>& GetPath() const { return myPath; }
    /// Forgets the path without erasing anything more: the next point starts a new stroke.
    void ClearPath() { myPath.clear(); }

    /// Erases from the last path point to this one on every target picture the segment comes
    /// near, then records the point; a point within 2 pixels of the last is skipped.
    void EraseTo(const tulk::CVector2& point);
    /// Removes the target drawings' points along the path (erasable drawings only), then
    /// forgets the path and the drawings. Nothing without a drawing, points or path.
    void ApplyToDrawings();

private:
    std::vector<tulk::CSharedPtr<tulk::CSprite>> myTargets;
    std::vector<tulk::CVector2> myPath;
    /// Not owned.
    std::vector<CSkriboDrawingData*> myDrawings;
    float myRadius = DefaultRadius;
    tulk::CBrush myBrush;
    float myScale = 1.0f;
};
