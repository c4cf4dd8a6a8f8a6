#pragma once

#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

#include <vector>

namespace tulk
{
// Two-dimensional tests shared by stroke recognition, erasing and the map's hit tests.

/// Winding-number test over the edges between consecutive points. There is no edge from the
/// last point back to the first: a closed outline lists its first point again at the end.
bool IsPointInPolygon(const CVector2& point, const std::vector<CVector2>& polygon);

/// Proper intersection of p0-p1 and p2-p3, ends included; parallel and collinear segments
/// never intersect. `intersection` is written only when the result is true.
bool SegmentIntersection(const CVector2& p0, const CVector2& p1, const CVector2& p2, const CVector2& p3,
                         CVector2& intersection);

/// True when an end lies in the box (min inclusive, max exclusive) or the segment meets one
/// of the box's edges.
bool SegmentIntersectsRect(const CVector2& a, const CVector2& b, const CVector2& boxMin,
                           const CVector2& boxMax);

/// The point of segment a-b nearest to p; a when the segment is degenerate.
CVector2 ClosestPointOnSegment(const CVector2& a, const CVector2& b, const CVector2& p);
float SquaredDistancePointToSegment(const CVector2& a, const CVector2& b, const CVector2& p);

/// Left and top edges inside, right and bottom edges outside.
bool IsPointInRect(const CPoint& point, const CRect& rect);
} // namespace tulk
