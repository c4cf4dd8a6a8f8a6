/*
 * Builds and measures shape records in world units. Boxes come from screen rectangles through the
 * mapping, and corner and outline positions come from turning each local offset by the record's
 * angle, then moving it to the centre. The polygon helpers treat the list as closed.
 * PolygonCentroid takes the area as an argument instead of computing it, so callers pass the value
 * from PolygonArea.
 */
#include "skribo_full/recognition/cshaperecord.h"

#include "skribo_full/recognition/cscreenmapping.h"
#include "skribo_full/recognition/pixelmath.h"

#include <algorithm>
#include <cmath>

using tulk::CVector2;

namespace
{
// Rotates a copy, so the record's stored offsets stay unturned.
CVector2 Turned(CVector2 v, float angle)
{
    v.Rotate(angle);
    return v;
}
} // namespace

void CShapeRecord::GrowBounds(const CVector2& point)
{
    // Bounds start inverted at ±10000, so the first point sets both min and max.
    boundsMin = CVector2(std::min(boundsMin.x, point.x), std::min(boundsMin.y, point.y));
    boundsMax = CVector2(std::max(boundsMax.x, point.x), std::max(boundsMax.y, point.y));
}

CShapeRecord MakeBoxRecord(const CScreenMapping& mapping, const CVector2& centrePixels, float angle,
                           float widthPixels, float heightPixels)
{
    // Truncates toward zero before mapping: 12.7 becomes 12.
    const tulk::CPoint centre(TruncToInt(centrePixels.x), TruncToInt(centrePixels.y));
    const CVector2& scale = mapping.GetScale();
    CShapeRecord box;
    box.type = ShapeType::Box;
    box.weight = 1.0f;
    box.angle = angle;
    box.centre = mapping.ScreenToWorld(centre);
    // Whole pixels divided per axis by the mapping's scale: a width of 50.9 px with scale.x 10
    // gives 50 / 10 = 5.
    box.size = CVector2(static_cast<float>(TruncToInt(widthPixels)) / scale.x,
                        static_cast<float>(TruncToInt(heightPixels)) / scale.y);
    const CVector2 half = box.size * 0.5f;
    box.boundsMin = box.centre - half;
    box.boundsMax = box.centre + half;
    return box;
}

std::array<CVector2, 4> GetBoxCorners(const CShapeRecord& box)
{
    const float w = box.size.x / 2.0f;
    const float h = box.size.y / 2.0f;
    // Listed in order round the box, so consecutive corners share a side.
    const std::array<CVector2, 4> local = {CVector2(-w, -h), CVector2(w, -h), CVector2(w, h),
                                           CVector2(-w, h)};
    std::array<CVector2, 4> corners;
    for (size_t i = 0; i < local.size(); ++i)
        corners[i] = box.centre + Turned(local[i], box.angle);
    return corners;
}

std::vector<CVector2> GetRecordOutline(const CShapeRecord& record)
{
    std::vector<CVector2> outline;
    outline.reserve(record.points.size());
    for (const CVector2& offset : record.points)
        outline.push_back(record.centre + Turned(offset, record.angle));
    return outline;
}

double SignedAreaSum(const std::vector<CVector2>& points)
{
    double sum = 0.0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const CVector2& a = points[i];
        // The modulo joins the last point to the first. For the unit square
        // (0,0),(1,0),(1,1),(0,1) the sum is 2, so the area is 1.
        const CVector2& b = points[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum;
}

double PolygonArea(const std::vector<CVector2>& points)
{
    return std::fabs(SignedAreaSum(points) / 2.0);
}

CVector2 PolygonCentroid(const std::vector<CVector2>& points, double area)
{
    // Avoids dividing by zero when the points are collinear or fewer than three.
    if (area == 0.0)
        return {};
    double x = 0.0;
    double y = 0.0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
    {
        const CVector2& a = points[i];
        const CVector2& b = points[(i + 1) % n];
        const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        x += (static_cast<double>(a.x) + b.x) * cross;
        y += (static_cast<double>(a.y) + b.y) * cross;
    }
    return {static_cast<float>(x / (6.0 * area)), static_cast<float>(y / (6.0 * area))};
}
