#pragma once

#include "tulk/util/cvector2.h"

#include <string>
#include <vector>

class CUserPin;

/// One stylus stroke in screen pixels of the 800 x 480 surface, thinned as it grows into a
/// detailed and a coarse point list, with its extreme points and bounds. Owned by whoever
/// records it (the drawing tool keeps one for its whole life). The fields carry the names of
/// the stroke file's elements.
class CMousePath
{
public:
    CMousePath();

    /// Adds one stylus position; reads the thinning tolerances from the tuning record at every
    /// call.
    void AddPoint(const tulk::CVector2& point);
    std::vector<tulk::CVector2> GetPathPoints() const { return PathPoints; }
    /// Both lists emptied; extremes, bounds and the start pin back to their initial values.
    void Clear();
    /// True when both lists hold at least two points, every coordinate is finite and the
    /// bounds are not inverted: what a stroke read from a file must be before it is recognised
    /// or drawn.
    bool IsUsable() const;

    /// The detailed thinned stroke.
    std::vector<tulk::CVector2> PathPoints;
    /// The coarse thinned stroke: the outline of polygons and open strokes.
    std::vector<tulk::CVector2> SimplifiedPathPoints;
    /// The first point with the smallest x, the last with the largest x, the first with the
    /// smallest y and the last with the largest y.
    tulk::CVector2 PLeft;
    tulk::CVector2 PRight;
    tulk::CVector2 PTop;
    tulk::CVector2 PBottom;
    /// Smallest and largest coordinates seen, per axis.
    tulk::CVector2 RectMin;
    tulk::CVector2 RectMax;
    /// The user pin on which the stroke began, or null; not owned, not saved.
    CUserPin* StartPin = nullptr;
};

/// The text of a point list in a stroke file: "x,y;" for every point, six significant digits.
std::string FormatPathData(const std::vector<tulk::CVector2>& points);
/// Appends the points of such a text. Pieces between semicolons with fewer than two comma parts
/// are skipped. False, with nothing appended, when a coordinate is not a finite number.
bool ParsePathData(const std::string& text, std::vector<tulk::CVector2>& points);
