#pragma once

#include "tulk/util/cvector2.h"
#include "tulk/xml/cxmlnode.h"

#include <string>
#include <vector>

namespace tulk
{
class CXmlSerializer;
}

class CUserPin;

/// The tolerances that thin a stroke as it grows, squared pixel distances: a new point closer
/// than the plot distance to the last one is dropped, and the last point is replaced when it
/// lies within the change distance of the line to the new one. The detailed list uses the
/// first pair, the coarse list the second.
struct CPathTolerances
{
    float detailedPlot = 0.0f;
    float detailedChange = 0.0f;
    float coarsePlot = 0.0f;
    float coarseChange = 0.0f;
};

/// One stylus stroke in screen pixels of the 800 x 480 surface, thinned as it grows into a
/// detailed and a coarse point list, with its extreme points and bounds. Owned by whoever
/// records it (the drawing tool keeps one for its whole life). The fields carry the names of
/// the stroke file's elements.
class CMousePath
{
public:
    CMousePath();

    /// Adds one stylus position, thinned by the tolerances its owner reads at every call (the
    /// gameplay options', so a change applies at once).
    void AddPoint(const tulk::CVector2& point, const CPathTolerances& tolerances);
    std::vector<tulk::CVector2> GetPathPoints() const { return PathPoints; }
    /// Both lists emptied; extremes, bounds and the start pin back to their initial values.
    void Clear();
    /// True when both lists hold at least two points, every coordinate is finite, the bounds
    /// are not inverted and hold every point of both lists: what a stroke read from a file
    /// must be before it is recognised or drawn.
    bool IsUsable() const;

    /// Reads or writes the bounds, the extreme points and both lists, in that order; reading
    /// appends to the lists and leaves a field whose element is missing as it was.
    void Serialize(tulk::CXmlSerializer& serializer);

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

/// Reads a stroke file into a new or cleared path; a relative name is taken from the program
/// folder and the root's name is not checked. A missing file logs a warning and leaves the path
/// as it was; a stroke that is not usable logs a warning and leaves the path cleared. Both
/// answer false.
bool LoadMousePathFromFile(CMousePath& path, const std::string& fileName);
/// Reads a stroke element into the path, with the same checks; a null element does nothing and
/// answers false. `source` names the stroke in the warning.
bool ReadMousePath(const tulk::CXmlNode* element, CMousePath& path, const std::string& source = "element");
/// A new element of that name holding the stroke; the caller owns it.
tulk::CXmlNodePtr WriteMousePath(CMousePath& path, const std::string& elementName);
/// Writes the stroke as a file whose root has that name (every caller uses "MousePath"); a
/// relative name is taken from the program folder.
bool SaveMousePathToFile(CMousePath& path, const std::string& fileName, const std::string& elementName);

/// The text of a point list in a stroke file: "x,y;" for every point, six significant digits.
std::string FormatPathData(const std::vector<tulk::CVector2>& points);
/// Appends the points of such a text. Pieces between semicolons with fewer than two comma parts
/// are skipped. False, with nothing appended, when a coordinate is not a finite number.
bool ParsePathData(const std::string& text, std::vector<tulk::CVector2>& points);
