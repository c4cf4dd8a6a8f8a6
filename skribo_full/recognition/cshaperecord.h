#pragma once

#include "tulk/util/cvector2.h"

#include <array>
#include <vector>

class CScreenMapping;

/// What a stroke was recognised as. The drawing tool alone makes ropes.
enum class ShapeType : int
{
    Box = 0,
    Circle = 1,
    Polygon = 2,
    Stroke = 3,
    Rope = 4,
};

/// A recognised stroke in world units, from which the physics facade builds a body. Copied by
/// value.
struct CShapeRecord
{
    /// Widens the bounds over a world point.
    void GrowBounds(const tulk::CVector2& point);

    ShapeType type = ShapeType::Box;
    tulk::CVector2 centre;
    /// Radians; boxes only.
    float angle = 0.0f;
    /// Box width and height, circle diameter in both; 0 for polygons and strokes.
    tulk::CVector2 size;
    /// The candidate's score while candidates are compared.
    float score = 0.0f;
    /// 1.0 for box and circle candidates, 0.91 for outlines and the empty record.
    float weight = 0.91f;
    /// The outline as world offsets from the centre, not rotated.
    std::vector<tulk::CVector2> points;
    tulk::CVector2 boundsMax{-10000.0f, -10000.0f};
    tulk::CVector2 boundsMin{10000.0f, 10000.0f};
};

/// A box candidate from a screen rectangle (pixels): centre and size are truncated to whole
/// pixels first, then taken into world units; the bounds ignore the angle.
CShapeRecord MakeBoxRecord(const CScreenMapping& mapping, const tulk::CVector2& centrePixels, float angle,
                           float widthPixels, float heightPixels);

/// The four corners of a box in world units, starting at (-w/2, -h/2), turned by its angle.
std::array<tulk::CVector2, 4> GetBoxCorners(const CShapeRecord& box);

/// The outline points in world positions: turned by the record's angle, moved to its centre.
std::vector<tulk::CVector2> GetRecordOutline(const CShapeRecord& record);

// Polygon helpers over a list whose last point joins the first.

/// Sum of x_i y_(i+1) - x_(i+1) y_i: positive orientation when above 0.
double SignedAreaSum(const std::vector<tulk::CVector2>& points);
double PolygonArea(const std::vector<tulk::CVector2>& points);
/// The centroid given the polygon's area; (0, 0) when the area is 0.
tulk::CVector2 PolygonCentroid(const std::vector<tulk::CVector2>& points, double area);
