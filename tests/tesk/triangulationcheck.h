#pragma once

#include "tesk/tesk.h"
#include "tests/tesk/polygonmaker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace tesktest
{
/// Calls the library with the outline and its closing point.
inline TESK_TriangleData TriangulateClosed(const Outline& outline)
{
    TESK_VectorContainer container;
    for (size_t i = 0; i <= outline.size(); ++i)
    {
        const Point& point = outline[i % outline.size()];
        container.points[container.count].x = point.x;
        container.points[container.count].y = point.y;
        ++container.count;
    }
    return TESK_Triangulate(container);
}

inline bool InsidePolygon(const Outline& outline, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
    {
        const Point &a = outline[i], &b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (double(b.y) - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// Empty when `result` is a triangulation of the simple polygon `outline` (its distinct points,
/// without the closing point) that uses no other point: n - 2 counter-clockwise triangles (y up),
/// every outline edge used once and every inner edge twice in opposite directions, every
/// centroid inside, areas summing to the polygon's within 1e-5. Otherwise the first fault found.
inline std::string CheckTriangulation(const Outline& outline, const TESK_TriangleData& result)
{
    const int n = static_cast<int>(outline.size());
    if (result.count != n - 2)
        return "count " + std::to_string(result.count) + " for " + std::to_string(n) + " points";
    std::map<std::pair<int, int>, int> edges;
    double areaSum = 0.0;
    for (int t = 0; t < result.count; ++t)
    {
        const TESK_TriangleHelper& triangle = result.triangles[t];
        for (int k = 0; k < 3; ++k)
            if (triangle[k] < 0 || triangle[k] >= n)
                return "index " + std::to_string(triangle[k]) + " out of range";
        const Point &a = outline[triangle[0]], &b = outline[triangle[1]], &c = outline[triangle[2]];
        const double doubled = Orient(a, b, c);
        if (doubled <= 0.0)
            return "triangle " + std::to_string(t) + " flat or clockwise";
        areaSum += 0.5 * doubled;
        if (!InsidePolygon(outline, (double(a.x) + b.x + c.x) / 3.0, (double(a.y) + b.y + c.y) / 3.0))
            return "triangle " + std::to_string(t) + " outside the outline";
        for (int k = 0; k < 3; ++k)
            ++edges[{triangle[k], triangle[(k + 1) % 3]}];
    }
    for (const auto& [edge, uses] : edges)
    {
        const int reverse = edges.count({edge.second, edge.first}) ? edges.at({edge.second, edge.first}) : 0;
        const bool outer = (edge.first + 1) % n == edge.second || (edge.second + 1) % n == edge.first;
        if (uses != 1 || reverse != (outer ? 0 : 1))
            return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second) + " used badly";
    }
    const double polygonArea = std::fabs(SignedArea(outline));
    if (std::fabs(areaSum - polygonArea) > 1e-5 * polygonArea)
        return "areas sum to " + std::to_string(areaSum) + ", polygon " + std::to_string(polygonArea);
    return "";
}
} // namespace tesktest
