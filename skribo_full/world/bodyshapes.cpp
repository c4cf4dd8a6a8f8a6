// Cutting outlines into shapes.
//
// A closed outline is triangulated rather than split into convex pieces: the triangulation
// library copes with any simple outline a finger draws, while a convex split needs a clean,
// non-intersecting outline and gains nothing once the pieces are at most 8 corners anyway.
// Every triangle is still checked before the library sees it (slivers the triangulation gives
// for nearly straight runs are skipped with a warning), since the library would otherwise
// replace a degenerate polygon by a unit box. An outline that cannot be triangulated, or whose
// triangles are all unusable, becomes the closed box chain, so a drawing never turns into a
// body without shapes.
#include "skribo_full/world/bodyshapes.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/physicsbody.h"
#include "tesk/tesk.h"
#include "tulk/util/clogger.h"

#include <algorithm>
#include <cmath>

using tulk::CVector2;

namespace
{
/// The shortest half length of a box: below it the library cannot find the box's centre.
constexpr float MinBoxHalfLength = b2_linearSlop;
/// The triangulation takes at most this many points, the closing one included.
constexpr int MaxTriangulationPoints = TESK_VectorContainer::Capacity;
/// Far more pieces than the longest line across the world bound needs at the usual length.
constexpr size_t MaxRopePieces = 1000;

CShapeDefinition MakeDefinition(const b2PolygonShape& shape, float friction, float density)
{
    CShapeDefinition definition;
    definition.shape = shape;
    definition.friction = friction;
    definition.density = density;
    definition.restitution = GetGameOptions().GetGameplay().physicsDefaultRestitution;
    return definition;
}
} // namespace

CSegmentBox MakeSegmentBox(const CVector2& p1, const CVector2& p2, float halfHeight, float extra)
{
    const CVector2 d = p2 - p1;
    const double length = std::sqrt(double(d.x) * d.x + double(d.y) * d.y);
    CSegmentBox box;
    box.halfExtents = CVector2(float(length) * 0.5f + extra, halfHeight);
    box.centre = p1 + d * 0.5f;
    box.angle = length > 0.0 ? float(std::atan2(d.y / length, d.x / length)) : 0.0f;
    return box;
}

b2PolygonShape SegmentBoxShape(const CSegmentBox& box)
{
    b2PolygonShape shape;
    shape.SetAsBox(std::max(box.halfExtents.x, MinBoxHalfLength),
                   std::max(box.halfExtents.y, MinBoxHalfLength), ToB2(box.centre), box.angle);
    return shape;
}

bool IsCounterClockwise(const CVector2& a, const CVector2& b, const CVector2& c)
{
    return 0.5f * (a.x * b.y - b.x * a.y + b.x * c.y - c.x * b.y + c.x * a.y - a.x * c.y) > 0.0f;
}

std::vector<CVector2> TranslatePoints(const CVector2& offset, const std::vector<CVector2>& points)
{
    std::vector<CVector2> result;
    result.reserve(points.size());
    for (const CVector2& p : points)
        result.push_back(p + offset);
    return result;
}

TESK_TriangleData TriangulatePoints(const std::vector<CVector2>& outline)
{
    const int count = std::min(static_cast<int>(outline.size()), MaxTriangulationPoints);
    TESK_VectorContainer container;
    container.count = count;
    for (int i = 0; i < count; ++i)
    {
        container.points[i].x = outline[i].x;
        container.points[i].y = outline[i].y;
    }
    return TESK_Triangulate(container);
}

std::vector<CShapeDefinition> CreatePolygonLineShape(const std::vector<CVector2>& outline, float friction,
                                                     float density, bool closed)
{
    std::vector<CShapeDefinition> shapes;
    if (outline.size() < 2)
        return shapes;
    const float halfHeight = GetGameOptions().GetGameplay().physicsLineBoxThickness;
    const size_t segments = closed ? outline.size() : outline.size() - 1;
    for (size_t i = 0; i < segments; ++i)
    {
        const CVector2& from = outline[i];
        const CVector2& to = outline[(i + 1) % outline.size()];
        shapes.push_back(
            MakeDefinition(SegmentBoxShape(MakeSegmentBox(from, to, halfHeight, 0.0f)), friction, density));
        if (shapes.size() == MaxBodyShapes)
        {
            tulk::LogLine(tulk::LogError, "CreatePolygonLineShape() - too many polygons for one body");
            break;
        }
    }
    return shapes;
}

std::vector<CShapeDefinition> CreatePolygonShapes(const std::vector<CVector2>& outline, float friction,
                                                  float density)
{
    if (GetGameOptions().GetGameplay().useOnlyLineMethod || outline.size() < 3)
        return CreatePolygonLineShape(outline, friction, density, true);
    // The closing point must fit into the triangulation's points, or the outline would come
    // back untriangulated and the solid drawing hollow.
    std::vector<CVector2> closedOutline(
        outline.begin(), outline.begin() + std::min<size_t>(outline.size(), MaxTriangulationPoints - 1));
    closedOutline.push_back(outline.front());
    const TESK_TriangleData triangles = TriangulatePoints(closedOutline);
    std::vector<CShapeDefinition> shapes;
    const int count = std::min(triangles.count, TESK_TriangleData::Capacity);
    const int size = static_cast<int>(closedOutline.size());
    for (int t = 0; t < count; ++t)
    {
        const TESK_TriangleHelper& triangle = triangles.triangles[t];
        const int i0 = triangle[0];
        const int i1 = triangle[1];
        const int i2 = triangle[2];
        // After an internal error the library also answers the corners of its working box,
        // whose indices lie past the outline.
        if (i0 < 0 || i0 >= size || i1 < 0 || i1 >= size || i2 < 0 || i2 >= size)
            continue;
        const CVector2& a = closedOutline[i0];
        const CVector2& b = closedOutline[i1];
        const CVector2& c = closedOutline[i2];
        const std::vector<CVector2> corners =
            IsCounterClockwise(a, b, c) ? std::vector<CVector2>{a, b, c} : std::vector<CVector2>{c, b, a};
        const std::optional<b2PolygonShape> shape = MakeConvexPolygon(corners, "drawn polygon");
        if (!shape)
            continue;
        shapes.push_back(MakeDefinition(*shape, friction, density));
        if (shapes.size() == MaxBodyShapes)
        {
            tulk::LogLine(tulk::LogError, "CreatePolygonShapes() - too many polygons for one body");
            break;
        }
    }
    if (shapes.empty())
        return CreatePolygonLineShape(outline, friction, density, true);
    return shapes;
}

std::vector<CRopePiece> CreateRopeSegmentShapes(const std::vector<CVector2>& points, const CVector2& extents,
                                                float overlap)
{
    std::vector<CRopePiece> pieces;
    const float length = extents.x;
    if (!(length > 0.0f))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] Rope: the piece length " + std::to_string(length) +
                                          " is not above 0; no rope is made.");
        return pieces;
    }
    if (points.size() < 2)
        return pieces;
    CVector2 start = points[0];
    CVector2 walker = points[0];
    float remaining = length;
    for (size_t i = 1; i < points.size();)
    {
        const float distance = (points[i] - walker).Length();
        if (remaining > 0.0f && distance < remaining)
        {
            remaining -= distance;
            walker = points[i];
            ++i;
            continue;
        }
        const CVector2 end = start + (points[i] - start).Normalized() * length;
        if (end == start || pieces.size() == MaxRopePieces)
        {
            // A piece too short for the coordinates' precision would never get anywhere.
            tulk::LogLine(tulk::LogError, "[ERROR] Rope: the line is cut after " +
                                              std::to_string(pieces.size()) + " pieces of length " +
                                              std::to_string(length) + ".");
            break;
        }
        pieces.push_back({MakeSegmentBox(start, end, extents.y, overlap), start});
        start = end;
        walker = end;
        remaining = length;
    }
    return pieces;
}
