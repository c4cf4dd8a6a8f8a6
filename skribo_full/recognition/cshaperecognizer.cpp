// Stroke recognition.
//
// Chosen: score candidates by area on a raster. A stroke is rasterised once into a grid of at
// most 201 x 201 cells (200 on its long side, whatever its size in pixels), and every candidate
// - a handful of boxes from the bounding box and the extreme points, the drawn polygon itself
// and one circle fitted by rays from the centroid - is counted against it. The score rewards
// covering the drawn area (m / D) and penalises covering empty space (1 - m / K), so a
// candidate that is too small and one that is too large both lose. The fixed cell budget keeps
// the cost independent of the stroke's size, and integer spans keep it cheap.
//
// Rejected: fitting shapes to the points by least squares (sensitive to where the stylus
// lingered: dense point clusters pull the fit, while area does not care how a side was drawn),
// and deciding by corner counting alone (the turning-angle classifier is kept only as a hint
// that tilts candidate weights, because hand-drawn corners are often rounded or doubled).
//
// Degenerate strokes never fail: under three points, zero area, an extent below one pixel or
// an empty raster end in the stroke record, and a box whose corners were never visited by the
// stylus falls back to the drawn polygon.
#include "skribo_full/recognition/cshaperecognizer.h"

#include "skribo_full/recognition/cscreenmapping.h"
#include "skribo_full/recognition/cshapegrid.h"
#include "skribo_full/recognition/pixelmath.h"
#include "tulk/util/clogger.h"
#include "tulk/util/geometry.h"

#include <algorithm>
#include <cmath>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
constexpr float GridCellsOnLongSide = 200.0f;
constexpr float OutlineWeight = 0.91f;
constexpr float HintThreshold = 0.45f;
constexpr float CircleBoxPenalty = 0.9f;
constexpr float HintGain = 0.33333334f;
constexpr float CirclePi = 3.1415925f;
// Outlines with this many points are not rasterised as candidates.
constexpr size_t MaxScoredOutlinePoints = 100;
// A side of a thin diagonal box or a rotated box is at least this long, pixels.
constexpr float MinRotatedSidePixels = 5.0f;
constexpr float MinBoundingSidePixels = 2.0f;
constexpr int CircleRayCount = 20;
constexpr float CircleRayStep = 0.392699f;
// The unrotated-box check, squared pixels: a stylus point this far from the outline, or a
// corner this far from every stylus point, means the stroke was not that box.
constexpr float FarFromOutline = 400.0f;
constexpr float FarFromCorner = 100.0f;

struct CRaster
{
    CShapeGrid& grid;
    float cellsPerPixel;
    CVector2 origin;
    int64_t drawnArea;
};

float SquaredLength(const CVector2& v)
{
    return v.x * v.x + v.y * v.y;
}

CVector2 ToVector(const CPoint& p)
{
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

CPoint ToCell(const CVector2& relativePixels, float cellsPerPixel)
{
    return {TruncToInt(relativePixels.x * cellsPerPixel + 0.5f),
            TruncToInt(relativePixels.y * cellsPerPixel + 0.5f)};
}

// The cells of a polygon given in world units, through the camera's rounding mapping.
std::vector<CPoint> WorldToCells(const CScreenMapping& mapping, const std::vector<CVector2>& world,
                                 const CRaster& raster, std::vector<CVector2>* relativePixels)
{
    std::vector<CPoint> cells;
    for (const CVector2& w : world)
    {
        const CVector2 pixel = ToVector(mapping.WorldToScreen(w)) - raster.origin;
        cells.push_back(ToCell(pixel, raster.cellsPerPixel));
        if (relativePixels)
            relativePixels->push_back(pixel);
    }
    return cells;
}

int64_t ToArea(int64_t cells, float cellsPerPixel)
{
    return TruncToInt(cells / cellsPerPixel + 0.5f);
}

// Covered part of the drawing minus the empty part of the candidate, weighted.
void Score(CShapeRecord& candidate, int64_t overlap, double candidateArea, int64_t drawnArea)
{
    if (overlap < 1 || !(candidateArea > 0.0) || drawnArea < 1)
        return;
    const double m = static_cast<double>(std::min(overlap, drawnArea));
    candidate.score = static_cast<float>((m / drawnArea - (1.0 - m / candidateArea)) * candidate.weight);
}

void ScoreBox(const CScreenMapping& mapping, CShapeRecord& box, CRaster& raster)
{
    const std::array<CVector2, 4> corners = GetBoxCorners(box);
    const std::vector<CPoint> cells =
        WorldToCells(mapping, std::vector<CVector2>(corners.begin(), corners.end()), raster, nullptr);
    const int64_t overlap =
        ToArea(raster.grid.FillPolygonCells(cells, CShapeGrid::SpanMode::Count), raster.cellsPerPixel);
    const CVector2& scale = mapping.GetScale();
    const double area = static_cast<double>(TruncToInt(box.size.x * scale.x + 0.5f)) *
                        static_cast<double>(TruncToInt(box.size.y * scale.y + 0.5f));
    Score(box, overlap, area, raster.drawnArea);
}

void ScoreCircle(const CScreenMapping& mapping, CShapeRecord& circle, CRaster& raster)
{
    const CPoint centre = mapping.WorldToScreen(circle.centre);
    const int diameter = TruncToInt(circle.size.x * mapping.GetScale().x + 0.5f);
    const int radius = TruncToInt((static_cast<double>(diameter) + 1.0) * 0.5);
    const double relativeX = static_cast<double>(centre.x) - TruncToInt(raster.origin.x + 0.5f);
    const double relativeY = static_cast<double>(centre.y) - TruncToInt(raster.origin.y + 0.5f);
    const float s = raster.cellsPerPixel;
    const int64_t counted = raster.grid.CountCellsInCircle(
        TruncToInt(relativeX * s), TruncToInt(relativeY * s), TruncToInt(static_cast<double>(radius) * s));
    const double area = static_cast<double>(radius) * radius * CirclePi;
    Score(circle, ToArea(counted, s), area, raster.drawnArea);
}

void ScorePolygon(const CScreenMapping& mapping, CShapeRecord& polygon, CRaster& raster)
{
    const std::vector<CVector2> outline = GetRecordOutline(polygon);
    if (outline.size() >= MaxScoredOutlinePoints)
        return;
    std::vector<CVector2> pixels;
    const std::vector<CPoint> cells = WorldToCells(mapping, outline, raster, &pixels);
    const int64_t overlap =
        ToArea(raster.grid.FillPolygonCells(cells, CShapeGrid::SpanMode::Count), raster.cellsPerPixel);
    Score(polygon, overlap, PolygonArea(pixels), raster.drawnArea);
}

float AngleOf(const CVector2& v)
{
    const CVector2 unit = v.Normalized();
    return std::atan2(unit.y, unit.x);
}

// A thin diagonal line touches two opposite pairs of extremes: boxes along it, of growing
// thickness.
void AddThinLineBoxes(const CScreenMapping& mapping, const CMousePath& path,
                      std::vector<CShapeRecord>& candidates)
{
    const CVector2& top = path.PTop;
    const CVector2& bottom = path.PBottom;
    const bool down = (top - path.PRight).Length() < MinRotatedSidePixels &&
                      (bottom - path.PLeft).Length() < MinRotatedSidePixels;
    const bool up = (top - path.PLeft).Length() < MinRotatedSidePixels &&
                    (bottom - path.PRight).Length() < MinRotatedSidePixels;
    if (!down && !up)
        return;
    const CVector2 centre = (top + bottom) * 0.5f;
    const float length = (top - bottom).Length() + MinRotatedSidePixels;
    float thickness = 2.0f;
    for (int k = 0; k <= 10; ++k, thickness *= 1.5f)
        candidates.push_back(MakeBoxRecord(mapping, centre, AngleOf(top - bottom), length, thickness));
}

// The bounding box, then six slightly narrower and lower ones.
void AddBoundingBoxes(const CScreenMapping& mapping, const CMousePath& path,
                      std::vector<CShapeRecord>& candidates)
{
    const CVector2 centre = (path.RectMin + path.RectMax) * 0.5f;
    float width = std::max(path.RectMax.x - path.RectMin.x, MinBoundingSidePixels);
    float height = std::max(path.RectMax.y - path.RectMin.y, MinBoundingSidePixels);
    candidates.push_back(MakeBoxRecord(mapping, centre, 0.0f, width, height));
    for (int i = 0; i < 3; ++i)
    {
        width *= 0.95f;
        candidates.push_back(MakeBoxRecord(mapping, centre, 0.0f, width, height));
        height *= 0.95f;
        candidates.push_back(MakeBoxRecord(mapping, centre, 0.0f, width, height));
    }
}

float SignedAngle(const CVector2& from, const CVector2& to)
{
    return std::atan2(from.x * to.y - to.x * from.y, from.x * to.x + from.y * to.y);
}

// Boxes turned to the sides between the extreme points, centred where the two diagonals cross
// (the screen origin when they miss each other).
void AddTurnedBoxes(const CScreenMapping& mapping, const CMousePath& path,
                    std::vector<CShapeRecord>& candidates)
{
    CVector2 crossing;
    if (!tulk::SegmentIntersection(path.PTop, path.PBottom, path.PLeft, path.PRight, crossing))
        crossing = CVector2();
    const CVector2 e1 = path.PTop - path.PRight;
    const CVector2 e2 = path.PLeft - path.PBottom;
    const CVector2 e3 = path.PRight - path.PBottom;
    const CVector2 e4 = path.PLeft - path.PTop;
    CVector2 turned1 = e1;
    turned1.Rotate(-SignedAngle(e2, e1));
    CVector2 turned3 = e3;
    turned3.Rotate(-SignedAngle(e4, e3));
    constexpr float HalfTurn = 3.14159f;
    auto side = [](float length) { return std::max(length, MinRotatedSidePixels); };
    const float l1 = e1.Length();
    const float l2 = e2.Length();
    const float l3 = e3.Length();
    const float l4 = e4.Length();
    auto add = [&](float angle, float width, float height)
    { candidates.push_back(MakeBoxRecord(mapping, crossing, angle + HalfTurn, side(width), side(height))); };
    add(AngleOf(turned1), std::max(l1, l2), std::max(l3, l4));
    add(AngleOf(turned3), std::max(l3, l4), std::max(l1, l2));
    add(AngleOf(e2), std::min(l1, l2), std::min(l3, l4));
    add(AngleOf(e4), std::min(l3, l4), std::min(l1, l2));
}

} // namespace

CShapeWorkingCopy::CShapeWorkingCopy(const CMousePath& stroke) : path(stroke)
{
    path.StartPin = nullptr;
}

CShapeRecord CShapeRecognizer::Analyse(CShapeWorkingCopy& work) const
{
    CMousePath& path = work.path;
    if (path.PathPoints.size() < 3)
        return MakeStrokeRecord(work);
    if (!(SignedAreaSum(path.PathPoints) > 0.0))
    {
        std::reverse(path.PathPoints.begin(), path.PathPoints.end());
        std::reverse(path.SimplifiedPathPoints.begin(), path.SimplifiedPathPoints.end());
    }
    const double area = PolygonArea(path.PathPoints);
    if (!(area > 0.0))
        return MakeStrokeRecord(work);
    work.centroid = PolygonCentroid(path.PathPoints, area);

    const CStrokeClass hint = ClassifyStroke(path);
    if (hint.kind == StrokeKind::Mess)
        tulk::LogLine(tulk::LogSuccess, "Found a Mess");
    if (hint.kind == StrokeKind::Mess || hint.kind == StrokeKind::Line || hint.kind == StrokeKind::Open)
        return MakeStrokeRecord(work);

    const int width = TruncToInt(path.RectMax.x - path.RectMin.x);
    const int height = TruncToInt(path.RectMax.y - path.RectMin.y);
    const int longSide = std::max(width, height);
    // Below one pixel there is nothing to raster, and the cell scale would divide by zero.
    if (longSide < 1)
        return MakeStrokeRecord(work);
    const float s = GridCellsOnLongSide / static_cast<float>(longSide);
    CShapeGrid grid(TruncToInt(width * s + 0.5f) + 1, TruncToInt(height * s + 0.5f) + 1);
    std::vector<CPoint> drawn;
    for (const CVector2& p : path.PathPoints)
        drawn.push_back({TruncToInt((p.x - path.RectMin.x) * s), TruncToInt((p.y - path.RectMin.y) * s)});
    const int64_t filled = grid.FillPolygonCells(drawn, CShapeGrid::SpanMode::Fill);
    CRaster raster{grid, s, path.RectMin, TruncToInt(filled / s)};

    std::vector<CShapeRecord> candidates = CollectCandidates(work, grid, s);
    ApplyHint(candidates, hint);
    for (CShapeRecord& candidate : candidates)
    {
        if (candidate.type == ShapeType::Box)
            ScoreBox(myMapping, candidate, raster);
        else if (candidate.type == ShapeType::Circle)
            ScoreCircle(myMapping, candidate, raster);
        else if (candidate.type == ShapeType::Polygon)
            ScorePolygon(myMapping, candidate, raster);
    }
    return PickBest(candidates);
}

std::vector<CShapeRecord> CShapeRecognizer::CollectCandidates(const CShapeWorkingCopy& work,
                                                              const CShapeGrid& grid,
                                                              float cellsPerPixel) const
{
    std::vector<CShapeRecord> candidates;
    AddBoxCandidates(work.path, candidates);
    candidates.push_back(MakePolygonRecord(work));
    candidates.push_back(MakeCircleCandidate(work, grid, cellsPerPixel));
    return candidates;
}

void CShapeRecognizer::ApplyHint(std::vector<CShapeRecord>& candidates, const CStrokeClass& hint)
{
    if (!(hint.score > HintThreshold))
        return;
    const int code = static_cast<int>(hint.kind);
    for (CShapeRecord& candidate : candidates)
    {
        if (hint.kind == StrokeKind::CircleLike && candidate.type == ShapeType::Box)
            candidate.weight *= CircleBoxPenalty;
        if (static_cast<int>(candidate.type) == code)
            candidate.weight *= 1.0f + hint.score * HintGain;
    }
}

CShapeRecord CShapeRecognizer::PickBest(const std::vector<CShapeRecord>& candidates)
{
    const CShapeRecord* best = nullptr;
    float bestScore = 0.0f;
    for (const CShapeRecord& candidate : candidates)
    {
        if (candidate.score > bestScore)
        {
            best = &candidate;
            bestScore = candidate.score;
        }
    }
    return best ? *best : CShapeRecord();
}
CShapeRecord CShapeRecognizer::MakeOutlineRecord(const CShapeWorkingCopy& work, ShapeType type) const
{
    CShapeRecord record;
    record.type = type;
    record.weight = OutlineWeight;
    record.centre = myMapping.ScreenToWorld(work.centroid);
    const CVector2& scale = myMapping.GetScale();
    for (const CVector2& p : work.path.SimplifiedPathPoints)
    {
        const CVector2 offset((p.x - work.centroid.x) / scale.x, (p.y - work.centroid.y) / scale.y);
        record.points.push_back(offset);
        record.GrowBounds(record.centre + offset);
    }
    return record;
}

CShapeRecord CShapeRecognizer::MakePolygonRecord(const CShapeWorkingCopy& work) const
{
    if (work.path.PathPoints.size() < 3)
        return CShapeRecord();
    return MakeOutlineRecord(work, ShapeType::Polygon);
}

CShapeRecord CShapeRecognizer::MakeStrokeRecord(const CShapeWorkingCopy& work) const
{
    return MakeOutlineRecord(work, ShapeType::Stroke);
}

void CShapeRecognizer::AddBoxCandidates(const CMousePath& path, std::vector<CShapeRecord>& candidates) const
{
    AddThinLineBoxes(myMapping, path, candidates);
    AddBoundingBoxes(myMapping, path, candidates);
    // Without two distinct diagonals between the extremes there are no sides to turn to.
    if (path.PTop == path.PBottom || path.PLeft == path.PRight)
        return;
    AddTurnedBoxes(myMapping, path, candidates);
}

CShapeRecord CShapeRecognizer::MakeCircleCandidate(const CShapeWorkingCopy& work, const CShapeGrid& grid,
                                                   float cellsPerPixel) const
{
    const CVector2& c = work.centroid;
    const CVector2& low = work.path.RectMin;
    const CVector2& high = work.path.RectMax;
    const float farX = std::max(c.x - low.x, high.x - c.x);
    const float farY = std::max(c.y - low.y, high.y - c.y);
    const float reach = std::sqrt(farX * farX + farY * farY);

    std::vector<CVector2> ends = {low, {high.x, low.y}, high, {low.x, high.y}};
    for (int k = 0; ends.size() < static_cast<size_t>(CircleRayCount); ++k)
    {
        CVector2 ray(-reach, 0.0f);
        ray.Rotate(static_cast<float>(k) * CircleRayStep);
        ends.push_back(c + ray);
    }
    // Each ray walks in from its end until it meets the drawn area.
    const CVector2 centreCell = (c - low) * cellsPerPixel;
    float lengths = 0.0f;
    for (const CVector2& end : ends)
    {
        const CVector2 hit = grid.FirstFilledCellOnRay((end - low) * cellsPerPixel, centreCell);
        lengths += (hit - centreCell).Length() / cellsPerPixel;
    }
    const float diameter = 2.0f * lengths / static_cast<float>(ends.size());
    CShapeRecord circle = MakeBoxRecord(myMapping, c, 0.0f, diameter, diameter);
    circle.type = ShapeType::Circle;
    return circle;
}

CShapeRecord CShapeRecognizer::CheckUnrotatedBox(const CShapeRecord& box, const CShapeWorkingCopy& work) const
{
    if (box.type != ShapeType::Box || box.angle != 0.0f)
        return box;
    const CVector2 half = box.size * 0.5f;
    const CVector2 worldCorners[] = {box.centre - half,
                                     {box.centre.x + half.x, box.centre.y - half.y},
                                     box.centre + half,
                                     {box.centre.x - half.x, box.centre.y + half.y}};
    CVector2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = ToVector(myMapping.WorldToScreen(worldCorners[i]));
    float nearest[4] = {101.0f, 101.0f, 101.0f, 101.0f};
    for (const CVector2& p : work.path.PathPoints)
    {
        float outline = tulk::SquaredDistancePointToSegment(corners[3], corners[0], p);
        for (int i = 0; i < 3; ++i)
            outline = std::min(outline, tulk::SquaredDistancePointToSegment(corners[i], corners[i + 1], p));
        if (outline > FarFromOutline)
            return MakePolygonRecord(work);
        for (int i = 0; i < 4; ++i)
            nearest[i] = std::min(nearest[i], SquaredLength(p - corners[i]));
    }
    if (std::any_of(std::begin(nearest), std::end(nearest), [](float d) { return d > FarFromCorner; }))
    {
        tulk::GetLogger() << "Trogdor strikes again!" << tulk::Write;
        return MakePolygonRecord(work);
    }
    return box;
}

CShapeRecord RecognizeDrawnShape(const CMousePath& path)
{
    // The camera's mapping, which never changes.
    const CScreenMapping mapping;
    CShapeWorkingCopy work(path);
    const CShapeRecognizer recognizer(mapping);
    CShapeRecord result = recognizer.Analyse(work);
    if (result.points.empty())
    {
        // Boxes and circles carry the drawn outline too, for the drawing that stands on them.
        const CVector2 centre = ToVector(mapping.WorldToScreen(result.centre));
        const CVector2& scale = mapping.GetScale();
        for (const CVector2& p : work.path.SimplifiedPathPoints)
        {
            const CVector2 offset((p.x - centre.x) / scale.x, (p.y - centre.y) / scale.y);
            result.points.push_back(offset);
            result.GrowBounds(result.centre + offset);
        }
    }
    return recognizer.CheckUnrotatedBox(result, work);
}
