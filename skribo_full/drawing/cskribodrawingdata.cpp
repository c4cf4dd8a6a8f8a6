#include "skribo_full/drawing/cskribodrawingdata.h"

// Erasing. A drawing is painted by stamping brush images along its polyline, so the eraser
// works on the stamps, not on the polyline: the first erase computes the stamp positions
// (UncompressedPoints) with the drawing's own brush, and from then on the picture is painted
// from that list. A stamp that is hit is not removed but laid onto its neighbour; the painter
// skips a stamp that lies on the one before it, so the hole shows while the list keeps its
// length and the order of the stroke. Removing stamps instead would shift the indices that a
// stored level's list refers to and would let the painter draw a line across the gap. When
// every stamp has been hit (or lies on the first one) the whole drawing goes.

#include "tulk/util/clogger.h"
#include "tulk/util/datafilename.h"

#include <cmath>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
// Start values of the bounds and of the minimum corners; x and y of the corners start apart.
constexpr float BoundsStart = 1000000.0f;
constexpr float DrawingCornerStartX = 100000000.0f;
constexpr float DrawingCornerStartY = 10000000.0f;
constexpr float GroupCornerStartX = 1000000.0f;
constexpr float GroupCornerStartY = 100000.0f;
// A first point beyond these x values is logged; beyond the outer ones it is left out.
constexpr float SuspectLowX = -1024.0f;
constexpr float SuspectHighX = 2048.0f;
constexpr float SafeLowX = -10000.0f;
constexpr float SafeHighX = 11024.0f;

CPoint TruncatedPoint(const CVector2& v)
{
    return CPoint(int(v.x), int(v.y));
}

void MovePoints(std::vector<CVector2>& points, const CVector2& d)
{
    for (CVector2& p : points)
        p = p + d;
}

void ScalePoints(std::vector<CVector2>& points, const CVector2& factors, const CVector2& pivot)
{
    for (CVector2& p : points)
        p = CVector2((p.x - pivot.x) * factors.x + pivot.x, (p.y - pivot.y) * factors.y + pivot.y);
}

void RotatePoints(std::vector<CVector2>& points, float angle, const CVector2& pivot)
{
    for (CVector2& p : points)
        p.RotateAbout(pivot, angle);
}

float SquaredDistance(const CVector2& a, const CVector2& b)
{
    const CVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
} // namespace

CSkriboDrawingData::CSkriboDrawingData(const std::vector<CVector2>& points, const tulk::CColor& color,
                                       const CPoint& centre)
    : Points(points), Color(color), CenterPoint(centre)
{
    UpdateBounds();
}

CSkriboDrawingData::CSkriboDrawingData(const CSkriboDrawingData& other)
    : Points(other.Points), UncompressedPoints(other.UncompressedPoints), is_erasable(other.is_erasable),
      Color(other.Color), CenterPoint(other.CenterPoint), Brush(other.Brush), BrushFile(other.BrushFile),
      BoundsMin(other.BoundsMin), BoundsMax(other.BoundsMax)
{
}

CSkriboDrawingData::~CSkriboDrawingData() = default;

void CSkriboDrawingData::MoveBy(const CVector2& d)
{
    MovePoints(Points, d);
    MovePoints(UncompressedPoints, d);
    CenterPoint.x += int(d.x);
    CenterPoint.y += int(d.y);
    BoundsMin = BoundsMin + d;
    BoundsMax = BoundsMax + d;
}

void CSkriboDrawingData::UpdateBounds()
{
    BoundsMin = CVector2(BoundsStart, BoundsStart);
    BoundsMax = CVector2(-BoundsStart, -BoundsStart);
    for (const CVector2& p : Points)
    {
        BoundsMin = CVector2(std::fmin(BoundsMin.x, p.x), std::fmin(BoundsMin.y, p.y));
        BoundsMax = CVector2(std::fmax(BoundsMax.x, p.x), std::fmax(BoundsMax.y, p.y));
    }
}

CVector2 CSkriboDrawingData::GetMinCorner() const
{
    CVector2 corner(DrawingCornerStartX, DrawingCornerStartY);
    for (const CVector2& p : Points)
        corner = CVector2(std::fmin(corner.x, p.x), std::fmin(corner.y, p.y));
    return corner;
}

void CSkriboDrawingData::Scale(const CVector2& factors, const CVector2& pivot)
{
    ScalePoints(Points, factors, pivot);
    ScalePoints(UncompressedPoints, factors, pivot);
    const CPoint c = TruncatedPoint(pivot);
    CenterPoint.x = c.x + int(float(CenterPoint.x - c.x) * factors.x + 0.5f);
    CenterPoint.y = c.y + int(float(CenterPoint.y - c.y) * factors.y + 0.5f);
}

void CSkriboDrawingData::Rotate(float angle, const CVector2& pivot)
{
    RotatePoints(Points, angle, pivot);
    RotatePoints(UncompressedPoints, angle, pivot);
    CVector2 centre(float(CenterPoint.x), float(CenterPoint.y));
    centre.RotateAbout(pivot, angle);
    CenterPoint = TruncatedPoint(centre + CVector2(0.5f, 0.5f));
}

void CSkriboDrawingData::LoadBrushIfNeeded()
{
    if (Brush.GetImages().empty() && !BrushFile.empty() && tulk::IsConfinedDataName(BrushFile))
        tulk::LoadBrushXmlFile(Brush, BrushFile);
}

void CSkriboDrawingData::EraseAt(const CVector2& point, float radius)
{
    if (!is_erasable)
        return;
    CVector2 q = point;
    if (Transform)
    {
        q = q + Transform->offset;
        if (Transform->angle != 0.0f)
            q.RotateAbout(Transform->pivot, Transform->angle);
    }
    const CVector2 reach(radius, radius);
    if (!tulk::PointInBox(q, BoundsMin - reach, BoundsMax + reach))
        return;
    if (UncompressedPoints.empty() && Points.size() >= 2)
    {
        LoadBrushIfNeeded();
        for (size_t i = 0; i + 1 < Points.size(); ++i)
            Brush.GetStampPositions(TruncatedPoint(Points[i]), TruncatedPoint(Points[i + 1]),
                                    UncompressedPoints);
    }
    if (UncompressedPoints.empty())
        return;
    const CVector2 first = UncompressedPoints.front();
    int kept = 0;
    std::vector<CVector2>& stamps = UncompressedPoints;
    for (size_t i = 0; i < stamps.size(); ++i)
    {
        if (SquaredDistance(stamps[i], q) < radius * radius)
        {
            if (stamps.size() < 2)
            {
                // The last stamp goes with the drawing; nothing is left to walk.
                kept = 0;
                break;
            }
            stamps[i] = i == 0 ? stamps[1] : stamps[i - 1];
        }
        else if (stamps[i] != first)
        {
            ++kept;
        }
    }
    if (kept == 0)
    {
        Points.clear();
        UncompressedPoints.clear();
    }
}

CSkriboDrawingGroup::CSkriboDrawingGroup(const CSkriboDrawingGroup& other)
    : CSkriboDrawingData(other), MoveByOffset(other.MoveByOffset)
{
    for (const std::unique_ptr<CSkriboDrawingData>& child : other.children)
        if (std::unique_ptr<CSkriboDrawingData> clone = CloneDrawingData(child.get()))
            children.push_back(std::move(clone));
}

CSkriboDrawingGroup::~CSkriboDrawingGroup() = default;

void CSkriboDrawingGroup::MoveBy(const CVector2& d)
{
    for (const std::unique_ptr<CSkriboDrawingData>& child : children)
        child->MoveBy(d);
}

void CSkriboDrawingGroup::UpdateBounds()
{
    BoundsMin = CVector2(BoundsStart, BoundsStart);
    BoundsMax = CVector2(-BoundsStart, -BoundsStart);
    for (const std::unique_ptr<CSkriboDrawingData>& child : children)
    {
        child->UpdateBounds();
        BoundsMin =
            CVector2(std::fmin(BoundsMin.x, child->BoundsMin.x), std::fmin(BoundsMin.y, child->BoundsMin.y));
        BoundsMax =
            CVector2(std::fmax(BoundsMax.x, child->BoundsMax.x), std::fmax(BoundsMax.y, child->BoundsMax.y));
    }
}

CVector2 CSkriboDrawingGroup::GetMinCorner() const
{
    CVector2 corner(GroupCornerStartX, GroupCornerStartY);
    for (const std::unique_ptr<CSkriboDrawingData>& child : children)
    {
        const CVector2 c = child->GetMinCorner();
        corner = CVector2(std::fmin(corner.x, c.x), std::fmin(corner.y, c.y));
    }
    return corner;
}

void CSkriboDrawingGroup::Scale(const CVector2& factors, const CVector2& pivot)
{
    for (const std::unique_ptr<CSkriboDrawingData>& child : children)
        child->Scale(factors, pivot);
}

void CSkriboDrawingGroup::Rotate(float angle, const CVector2& pivot)
{
    for (const std::unique_ptr<CSkriboDrawingData>& child : children)
        child->Rotate(angle, pivot);
}

void CSkriboDrawingGroup::EraseAt(const CVector2& point, float radius)
{
    for (const std::unique_ptr<CSkriboDrawingData>& child : children)
        child->EraseAt(point, radius);
}

std::unique_ptr<CSkriboDrawingData> CloneDrawingData(const CSkriboDrawingData* drawing)
{
    if (!drawing)
        return nullptr;
    switch (drawing->GetKind())
    {
    case DrawingKindGroup:
        return std::make_unique<CSkriboDrawingGroup>(static_cast<const CSkriboDrawingGroup&>(*drawing));
    case DrawingKindStroke:
        return std::make_unique<CSkriboDrawingData>(*drawing);
    default:
        return nullptr;
    }
}

std::unique_ptr<CSkriboDrawingData> MakePointDrawing(const CPoint& point)
{
    auto drawing = std::make_unique<CSkriboDrawingData>();
    drawing->Points.push_back(CVector2(float(point.x), float(point.y)));
    drawing->Color = tulk::CColor(0, 0, 0, 0);
    return drawing;
}

void AddDrawingToGroup(CSkriboDrawingGroup& group, std::unique_ptr<CSkriboDrawingData> drawing)
{
    if (!drawing)
        return;
    if (drawing->GetKind() == DrawingKindGroup)
    {
        for (const std::unique_ptr<CSkriboDrawingData>& child :
             static_cast<CSkriboDrawingGroup&>(*drawing).children)
            AddDrawingToGroup(group, CloneDrawingData(child.get()));
        return;
    }
    if (drawing->Points.empty())
        return;
    const float x = drawing->Points.front().x;
    if (!(x >= SuspectLowX && x <= SuspectHighX))
    {
        tulk::LogLine(tulk::LogError, "Level structure corrupted contains #ind elements");
        // Written so that a coordinate that is not a number is left out too.
        if (!(x >= SafeLowX && x <= SafeHighX))
        {
            tulk::LogLine(tulk::LogError, "Skipping this drawing for safty");
            return;
        }
    }
    group.children.push_back(std::move(drawing));
}
