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
/// A rest of the line below this share of a piece makes no last piece: the overlap of the
/// pieces hides so small a gap.
constexpr float RopeRestShare = 0.01f;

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

namespace
{
/// The outline cut to what the triangulation takes, its first point repeated at the end.
std::vector<CVector2> ClosedForTriangulation(const std::vector<CVector2>& outline)
{
    // The closing point must fit into the triangulation's points, or the outline would come
    // back untriangulated and the solid drawing hollow.
    std::vector<CVector2> closed(
        outline.begin(), outline.begin() + std::min<size_t>(outline.size(), MaxTriangulationPoints - 1));
    closed.push_back(outline.front());
    return closed;
}

/// The triangles whose three indices lie in the outline, counter-clockwise, at most 64.
std::vector<std::vector<int>> TriangleCorners(const std::vector<CVector2>& closed)
{
    const TESK_TriangleData triangles = TriangulatePoints(closed);
    std::vector<std::vector<int>> corners;
    const int count = std::min(triangles.count, TESK_TriangleData::Capacity);
    const int size = static_cast<int>(closed.size());
    for (int t = 0; t < count && corners.size() < MaxBodyShapes; ++t)
    {
        const TESK_TriangleHelper& triangle = triangles.triangles[t];
        const int i0 = triangle[0];
        const int i1 = triangle[1];
        const int i2 = triangle[2];
        // After an internal error the library also answers the corners of its working box,
        // whose indices lie past the outline.
        if (i0 < 0 || i0 >= size || i1 < 0 || i1 >= size || i2 < 0 || i2 >= size)
            continue;
        if (IsCounterClockwise(closed[i0], closed[i1], closed[i2]))
            corners.push_back({i0, i1, i2});
        else
            corners.push_back({i2, i1, i0});
    }
    if (corners.size() == MaxBodyShapes)
        tulk::LogLine(tulk::LogError, "CreatePolygonShapes() - too many polygons for one body");
    return corners;
}

/// The polygon shapes of the corner lists; unusable ones are skipped with a warning. When none
/// is left, the outline's closed box chain.
std::vector<CShapeDefinition> PolygonsOrChain(const std::vector<CVector2>& outline,
                                              const std::vector<CVector2>& closed,
                                              const std::vector<std::vector<int>>& polygons, float friction,
                                              float density)
{
    std::vector<CShapeDefinition> shapes;
    for (const std::vector<int>& polygon : polygons)
    {
        std::vector<CVector2> points;
        for (int index : polygon)
            points.push_back(closed[index]);
        if (const std::optional<b2PolygonShape> shape = MakeConvexPolygon(points, "drawn polygon"))
            shapes.push_back(MakeDefinition(*shape, friction, density));
    }
    if (shapes.empty())
        return CreatePolygonLineShape(outline, friction, density, true);
    return shapes;
}

/// True when the corners (counter-clockwise) turn left or go straight at every corner.
bool IsConvex(const std::vector<CVector2>& points, const std::vector<int>& corners)
{
    const size_t n = corners.size();
    std::vector<int> sorted = corners;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        const CVector2& a = points[corners[i]];
        const CVector2& b = points[corners[(i + 1) % n]];
        const CVector2& c = points[corners[(i + 2) % n]];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < 0.0f)
            return false;
    }
    return true;
}

/// P and Q joined across their shared edge (a to b in P, b to a in Q), or empty when they
/// share none.
std::vector<int> JoinAcrossEdge(const std::vector<int>& p, const std::vector<int>& q)
{
    for (size_t i = 0; i < p.size(); ++i)
    {
        const int a = p[i];
        const int b = p[(i + 1) % p.size()];
        for (size_t j = 0; j < q.size(); ++j)
        {
            if (q[j] != b || q[(j + 1) % q.size()] != a)
                continue;
            // P from b round to a, then Q's corners strictly between a and b.
            std::vector<int> joined;
            for (size_t k = 0; k < p.size(); ++k)
                joined.push_back(p[(i + 1 + k) % p.size()]);
            for (size_t k = 2; k < q.size(); ++k)
                joined.push_back(q[(j + k) % q.size()]);
            return joined;
        }
    }
    return {};
}
} // namespace

std::vector<std::vector<int>> MergeIntoConvexPolygons(const std::vector<CVector2>& points,
                                                      std::vector<std::vector<int>> polygons)
{
    bool merged = true;
    while (merged)
    {
        merged = false;
        for (size_t i = 0; i < polygons.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < polygons.size() && !merged; ++j)
            {
                if (polygons[i].size() + polygons[j].size() - 2 > size_t(b2_maxPolygonVertices))
                    continue;
                std::vector<int> joined = JoinAcrossEdge(polygons[i], polygons[j]);
                if (joined.empty() || !IsConvex(points, joined))
                    continue;
                polygons[i] = std::move(joined);
                polygons.erase(polygons.begin() + std::ptrdiff_t(j));
                merged = true;
            }
        }
    }
    return polygons;
}

std::vector<CShapeDefinition> CreatePolygonShapes(const std::vector<CVector2>& outline, float friction,
                                                  float density)
{
    if (GetGameOptions().GetGameplay().useOnlyLineMethod || outline.size() < 3)
        return CreatePolygonLineShape(outline, friction, density, true);
    const std::vector<CVector2> closed = ClosedForTriangulation(outline);
    return PolygonsOrChain(outline, closed, TriangleCorners(closed), friction, density);
}

std::vector<CShapeDefinition> CreateMergedPolygonShapes(const std::vector<CVector2>& outline, float friction,
                                                        float density)
{
    if (GetGameOptions().GetGameplay().useOnlyLineMethod || outline.size() < 3)
        return CreatePolygonLineShape(outline, friction, density, true);
    const std::vector<CVector2> closed = ClosedForTriangulation(outline);
    return PolygonsOrChain(outline, closed, MergeIntoConvexPolygons(closed, TriangleCorners(closed)),
                           friction, density);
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
    bool cut = false;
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
            cut = true;
            break;
        }
        pieces.push_back({MakeSegmentBox(start, end, extents.y, overlap), start});
        start = end;
        walker = end;
        remaining = length;
    }
    // The rest shorter than a piece becomes a shorter last piece: without it the rope would
    // stop short of its last point, and of the pin there.
    if (!cut && !pieces.empty() && (points.back() - start).Length() > RopeRestShare * length)
        pieces.push_back({MakeSegmentBox(start, points.back(), extents.y, overlap), start});
    return pieces;
}
