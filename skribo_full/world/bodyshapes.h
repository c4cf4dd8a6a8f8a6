#pragma once

#include "tulk/util/cvector2.h"

#include <box2d/b2_polygon_shape.h>

#include <vector>

struct TESK_TriangleData;

// Cutting a drawn outline into the convex shapes the rigid-body library accepts: a closed
// outline into triangles through the triangulation library, an open stroke (and any outline
// that cannot be triangulated) into a chain of thin boxes, one per segment. Points are body
// offsets in world units, not rotated. Neither routine touches a world.

/// One fixture to make: its shape and material (category 1, mask 0xFFFF, group 0).
struct CShapeDefinition
{
    b2PolygonShape shape;
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;
};

/// A box over a segment: centre, angle (radians) and half extents, world units.
struct CSegmentBox
{
    tulk::CVector2 centre;
    float angle = 0.0f;
    tulk::CVector2 halfExtents;
};

/// A body holds at most this many shapes.
constexpr int MaxBodyShapes = 64;

/// The box covering p1-p2: half length |p2 - p1| / 2 + extra, half height as given, centred
/// between the points and turned along them (angle 0 for a segment of no length).
CSegmentBox MakeSegmentBox(const tulk::CVector2& p1, const tulk::CVector2& p2, float halfHeight, float extra);
/// The box as a polygon shape. A box too short for the library to find its centre (a
/// segment of no length) is widened to the smallest length the library handles.
b2PolygonShape SegmentBoxShape(const CSegmentBox& box);

/// True when the triangle has positive signed area (the winding the library needs).
bool IsCounterClockwise(const tulk::CVector2& a, const tulk::CVector2& b, const tulk::CVector2& c);
/// The points, each moved by the offset.
std::vector<tulk::CVector2> TranslatePoints(const tulk::CVector2& offset,
                                            const std::vector<tulk::CVector2>& points);

/// The triangles of the first 64 points of a closed outline (the last point repeating the
/// first), as the triangulation library gives them.
TESK_TriangleData TriangulatePoints(const std::vector<tulk::CVector2>& outline);

/// A chain of boxes along the outline (with `closed`, also from the last point back to the
/// first), 0.035 (physicsLineBoxThickness) thick on each side and restitution
/// physicsDefaultRestitution. At most 64: the 64th ends the chain with an error line.
std::vector<CShapeDefinition> CreatePolygonLineShape(const std::vector<tulk::CVector2>& outline,
                                                     float friction, float density, bool closed);

/// The triangles of a closed outline (not repeating its first point), counter-clockwise, at
/// most 64 (the 64th ends the list with an error line). An outline of more than 63 points is
/// cut to 63 so that its closing point still fits the triangulation's 64. With
/// useOnlyLineMethod, or when no usable triangle comes back, the closed box chain instead.
std::vector<CShapeDefinition> CreatePolygonShapes(const std::vector<tulk::CVector2>& outline, float friction,
                                                  float density);
/// The same triangles merged into convex polygons of at most 8 corners: the same outline in
/// far fewer fixtures, which keeps a pile of drawings within the world's contact limit.
std::vector<CShapeDefinition> CreateMergedPolygonShapes(const std::vector<tulk::CVector2>& outline,
                                                        float friction, float density);
/// Joins neighbouring polygons (corner indices into `points`, counter-clockwise, neighbours
/// sharing an edge in opposite directions) while the result stays convex and within 8 corners.
std::vector<std::vector<int>> MergeIntoConvexPolygons(const std::vector<tulk::CVector2>& points,
                                                      std::vector<std::vector<int>> polygons);

/// One piece of a rope: its box (a chord of the line, reaching past both ends by the overlap)
/// and where the piece starts on the line.
struct CRopePiece
{
    CSegmentBox box;
    tulk::CVector2 start;
};

/// The pieces along a drawn line: chords of length extents.x (half thickness extents.y), each
/// from the end of the last towards the first drawn point at least that far along the line,
/// boxes reaching `overlap` past both ends; the rest shorter than a piece makes a shorter last
/// piece ending at the last point, so the rope reaches it. A line shorter than one piece makes
/// none. A piece length of 0 or less makes none and logs an error.
std::vector<CRopePiece> CreateRopeSegmentShapes(const std::vector<tulk::CVector2>& points,
                                                const tulk::CVector2& extents, float overlap);
