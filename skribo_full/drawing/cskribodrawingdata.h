#pragma once

#include "tulk/gfx/cbrush.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/cvector2.h"

#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CXmlSerializer;
}

/// The brush every drawing is painted with unless it names another.
inline const char* const DefaultDrawingBrushFile = "data/gfx/skribo_brush.xml";

/// The largest coordinate, in pixels, a drawing read from a file may hold on either axis: far
/// beyond any screen or level, yet small enough that every conversion to int and every sum of
/// two coordinates stays in range.
constexpr float MaxDrawingCoordinate = 100000.0f;

/// What GetKind answers.
constexpr int DrawingKindStroke = 1;
constexpr int DrawingKindGroup = 2;

/// How a screen point is carried back into a drawing's own frame while its body has moved and
/// turned: first shifted by the offset, then turned by the angle (radians) about the pivot.
/// Written by the graphics bridge; read only by EraseAt.
struct CDrawingTransform
{
    float angle = 0.0f;
    tulk::CVector2 pivot;
    tulk::CVector2 offset;
};

/// One hand-drawn stroke held as data: the polyline in screen pixels of the 800 x 480
/// surface, its colour, its brush, whether the eraser may touch it and the pixel its picture
/// turns about. Made by the drawing tool, by reading a level or by a clone; groups own theirs.
///
/// The public fields carry the names of the file's elements. Bounds follow Points only when
/// UpdateBounds runs: MoveBy moves them, Scale and Rotate leave them behind.
///
/// Color keeps its channels in the order the files and the editor's palette store them: the
/// picture is painted with red and blue exchanged (see BrushColorOf).
class CSkriboDrawingData
{
public:
    CSkriboDrawingData() = default;
    /// Erasable, default brush; the bounds are computed.
    CSkriboDrawingData(const std::vector<tulk::CVector2>& points, const tulk::CColor& color,
                       const tulk::CPoint& centre);
    /// Copies everything but the transform record; the brush copy shares its images.
    CSkriboDrawingData(const CSkriboDrawingData& other);
    CSkriboDrawingData& operator=(const CSkriboDrawingData&) = delete;
    virtual ~CSkriboDrawingData();

    virtual int GetKind() const { return DrawingKindStroke; }
    virtual bool IsEmpty() const { return Points.empty(); }
    /// The drawing element; see drawingdataformat.cpp. Reading a point that is not a finite
    /// number within MaxDrawingCoordinate logs and leaves the drawing empty.
    virtual void Serialize(tulk::CXmlSerializer& serializer);
    /// Moves both point lists and the bounds by d; the centre by d truncated toward zero.
    virtual void MoveBy(const tulk::CVector2& d);
    /// Bounds around Points (not the stamps); an empty drawing gets min 1000000, max -1000000.
    virtual void UpdateBounds();
    /// The smallest x and y of Points; (100000000, 10000000) when there are none.
    virtual tulk::CVector2 GetMinCorner() const;
    /// Both point lists scaled per axis about the pivot; the centre rounded to whole pixels.
    virtual void Scale(const tulk::CVector2& factors, const tulk::CVector2& pivot);
    /// Both point lists turned by radians about the pivot; the centre rounded to whole pixels.
    virtual void Rotate(float angle, const tulk::CVector2& pivot);
    /// Rubs out the stamps within the radius of a screen point (see the design note in the
    /// source); computes the stamp list first when there is none.
    virtual void EraseAt(const tulk::CVector2& point, float radius);

    /// The reading half of Serialize: false (logged, drawing left empty) when a value is out
    /// of range. Groups use it to leave such a drawing out.
    bool ReadDrawing(tulk::CXmlSerializer& serializer);
    /// Loads Brush from BrushFile when it has no images yet and a file inside the program
    /// folder is named (reading drops any other name).
    void LoadBrushIfNeeded();

    /// The stroke's polyline, in drawing order.
    std::vector<tulk::CVector2> Points;
    /// Where brush images are stamped along the polyline; empty until erasing computes it or a
    /// file supplies it. A stamp that erasing hit lies on its neighbour and is not painted.
    std::vector<tulk::CVector2> UncompressedPoints;
    bool is_erasable = true;
    tulk::CColor Color = tulk::CColor(0, 0, 0, 255);
    /// The pixel the drawing's sprite turns about.
    tulk::CPoint CenterPoint;
    /// Its images come from BrushFile when first needed.
    tulk::CBrush Brush;
    std::string BrushFile = DefaultDrawingBrushFile;
    tulk::CVector2 BoundsMin;
    tulk::CVector2 BoundsMax;
    /// Owned; none unless the graphics bridge set one. Dropped by reading and by copies.
    std::unique_ptr<CDrawingTransform> Transform;
};

/// A drawing made of several strokes: a body's picture, a background's, a level's thumbnail.
/// Owns its children. Its own point list, colour and transform are unused; its brush serves
/// only to make its sprite.
class CSkriboDrawingGroup : public CSkriboDrawingData
{
public:
    CSkriboDrawingGroup() = default;
    /// Clones every child.
    CSkriboDrawingGroup(const CSkriboDrawingGroup& other);
    ~CSkriboDrawingGroup() override;

    int GetKind() const override { return DrawingKindGroup; }
    bool IsEmpty() const override { return children.empty(); }
    void Serialize(tulk::CXmlSerializer& serializer) override;
    void MoveBy(const tulk::CVector2& d) override;
    /// Each child's, then the box around all of them.
    void UpdateBounds() override;
    /// The smallest of the children's; (1000000, 100000) for no children.
    tulk::CVector2 GetMinCorner() const override;
    void Scale(const tulk::CVector2& factors, const tulk::CVector2& pivot) override;
    void Rotate(float angle, const tulk::CVector2& pivot) override;
    void EraseAt(const tulk::CVector2& point, float radius) override;

    std::vector<std::unique_ptr<CSkriboDrawingData>> children;
    /// The element MoveBy: the offset by which the children are painted in the group's sprite.
    tulk::CPoint MoveByOffset;
};

/// A copy of a drawing or group; none for none or an unknown kind.
std::unique_ptr<CSkriboDrawingData> CloneDrawingData(const CSkriboDrawingData* drawing);
/// A fully transparent one-point drawing; two of them make a group's picture span an area.
std::unique_ptr<CSkriboDrawingData> MakePointDrawing(const tulk::CPoint& point);
/// Takes the drawing and flattens it into the group: a group's children are cloned in one by
/// one, an empty drawing is dropped, and a drawing whose first point lies far outside any
/// level is logged and, beyond the safety limit (or not a number), dropped.
void AddDrawingToGroup(CSkriboDrawingGroup& group, std::unique_ptr<CSkriboDrawingData> drawing);
