/*
 * Holds a row-major byte grid and the raster operations that shape recognition runs on it.
 * FillPolygonCells walks scanlines. For each row, CollectCrossings gathers the edge crossings into
 * the shared myCrossings in 16.16 fixed point; they are sorted and the spans between pairs are
 * filled or counted through Span. CountCellsInCircle walks a midpoint circle and counts each row
 * through Span. FirstFilledCellOnRay steps along a line, reading cells as it goes.
 */
#include "skribo_full/recognition/cshapegrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
constexpr int64_t FixedOne = 65536;

// Nearest whole cell of a 16.16 value, halves rounding up.
int64_t RoundFixed(int64_t value)
{
    // Example: 2.5 cells is 163840, giving 2 + 1 = 3; 2.25 is 147456, giving 2 + 0 = 2.
    return (value >> 16) + ((value >> 15) & 1);
}

// Values past the int range clamp to its ends; the spans clamp them into the grid anyway.
int ToInt(int64_t value)
{
    constexpr int64_t Low = std::numeric_limits<int>::min();
    constexpr int64_t High = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(std::max(value, Low), High));
}

// Past any stroke the recogniser can make, so a bad radius or ray cannot hang the analysis.
constexpr int MaxCircleRadiusCells = 1 << 16;
constexpr int MaxRaySteps = 1 << 20;
} // namespace

CShapeGrid::CShapeGrid(int width, int height)
    : myWidth(std::max(width, 1)), myHeight(std::max(height, 1)),
      myCells(static_cast<size_t>(myWidth) * static_cast<size_t>(myHeight), 0)
{
}

int CShapeGrid::ClampX(int x) const
{
    return std::min(std::max(x, 0), myWidth - 1);
}

int CShapeGrid::ClampY(int y) const
{
    return std::min(std::max(y, 0), myHeight - 1);
}

bool CShapeGrid::IsFilled(int x, int y) const
{
    return myCells[static_cast<size_t>(ClampY(y)) * myWidth + ClampX(x)] != 0;
}

void CShapeGrid::SetFilled(int x, int y)
{
    if (x < 0 || y < 0 || x >= myWidth || y >= myHeight)
        return;
    myCells[static_cast<size_t>(y) * myWidth + x] = 1;
}

int64_t CShapeGrid::Span(int x1, int x2, int y, SpanMode mode)
{
    int from = ClampX(x1);
    int to = ClampX(x2);
    const int row = ClampY(y);
    if (from > to)
        std::swap(from, to);
    if (from == to)
        return IsFilled(from, row) ? 1 : 0;
    uint8_t* cells = &myCells[static_cast<size_t>(row) * myWidth];
    if (mode == SpanMode::Fill)
    {
        // The end is exclusive and clamped to the last column, so a span that reaches past the
        // right edge stops before that column.
        std::fill(cells + from, cells + to, uint8_t{1});
        return to - from;
    }
    return std::count(cells + from, cells + to, uint8_t{1});
}

void CShapeGrid::CollectCrossings(const std::vector<CPoint>& vertices, int64_t y, bool lastScanline)
{
    myCrossings.clear();
    const size_t count = vertices.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Each edge runs from the previous vertex to this one; vertex 0 pairs with the last
        // vertex, which closes the polygon.
        const CPoint& a = vertices[i == 0 ? count - 1 : i - 1];
        const CPoint& b = vertices[i];
        if (a.y == b.y)
            continue;
        const CPoint& low = a.y < b.y ? a : b;
        const CPoint& high = a.y < b.y ? b : a;
        // The range is half-open in y, so a vertex shared by two edges is counted once. On the
        // last scanline the top end is closed instead, so the topmost row still gets its
        // crossings.
        const bool crosses = (low.y <= y && y < high.y) || (lastScanline && low.y < y && y <= high.y);
        if (!crosses)
            continue;
        // 64 bits: vertices far outside the grid would overflow the 32-bit products.
        const int64_t dy = int64_t{high.y} - low.y;
        const int64_t dx = int64_t{high.x} - low.x;
        // This is x at row y in 16.16. Example: edge (0,0)-(10,4) at y = 1 gives 1 × 65536 / 4 ×
        // 10 = 163840, which is 2.5 cells. The division comes before the multiplication by dx.
        myCrossings.push_back((y - low.y) * FixedOne / dy * dx + int64_t{low.x} * FixedOne);
    }
}

int64_t CShapeGrid::FillPolygonCells(const std::vector<CPoint>& vertices, SpanMode mode)
{
    if (vertices.size() < 3)
        return -1;
    const auto [lowest, highest] = std::minmax_element(
        vertices.begin(), vertices.end(), [](const CPoint& a, const CPoint& b) { return a.y < b.y; });
    // Scanlines beyond the grid read its edge rows; past one grid size they are dropped, so a
    // candidate far away cannot walk thousands of them.
    const int64_t margin = std::max(myWidth, myHeight);
    const int64_t first = std::max<int64_t>(lowest->y, -margin);
    // Example: a 201 × 201 grid walks at most rows -201 to 401.
    const int64_t last = std::min<int64_t>(highest->y, myHeight - 1 + margin);
    int64_t sum = 0;
    for (int64_t y = first; y <= last; ++y)
    {
        CollectCrossings(vertices, y, y == highest->y);
        std::sort(myCrossings.begin(), myCrossings.end());
        // An odd count leaves the last crossing without a partner; it is dropped.
        for (size_t i = 0; i + 1 < myCrossings.size(); i += 2)
        {
            // Moving each end 1/65536 inward makes halves round inward: a span starting at 2.5
            // starts at cell 3, and one ending at 2.5 ends at cell 2.
            const int64_t from = RoundFixed(myCrossings[i] + 1);
            const int64_t to = RoundFixed(myCrossings[i + 1] - 1);
            sum += Span(ToInt(from), ToInt(to), ToInt(y), mode);
        }
    }
    return sum;
}

int64_t CShapeGrid::CountCellsInCircle(int centreX, int centreY, int radius)
{
    if (radius < 0)
        return 0;
    if (radius == 0)
        return IsFilled(centreX, centreY) ? 1 : 0;
    // In 64 bits: a centre near the int range must not overflow when the radius is added.
    const int64_t cx = centreX;
    const int64_t cy = centreY;
    auto countRow = [this](int64_t x1, int64_t x2, int64_t y)
    { return Span(ToInt(x1), ToInt(x2), ToInt(y), SpanMode::Count); };
    int64_t x = 0;
    int64_t y = std::min(radius, MaxCircleRadiusCells);
    int64_t d = 1 - y;
    int64_t e = 3;
    int64_t f = 5 - 2 * y;
    int64_t lastX = -1;
    int64_t lastY = -1;
    int64_t sum = 0;
    while (x <= y)
    {
        if (y != lastY)
        {
            sum += countRow(cx - x, cx + x, cy + y);
            // The y != 0, x != y and x != 0 guards keep coinciding rows from being counted twice.
            // Example, radius 1: rows cy + 1 and cy - 1 each read the single centre-column cell,
            // and row cy counts cells cx - 1 and cx. Then y drops to 0 and the loop ends.
            if (y != 0)
                sum += countRow(cx - x, cx + x, cy - y);
            lastY = y;
        }
        if (x != lastX)
        {
            if (x != y)
            {
                sum += countRow(cx - y, cx + y, cy - x);
                if (x != 0)
                    sum += countRow(cx - y, cx + y, cy + x);
            }
            lastX = x;
        }
        if (d < 0)
        {
            d += e;
            f += 2;
        }
        else
        {
            d += f;
            f += 4;
            --y;
        }
        e += 2;
        ++x;
    }
    return sum;
}

CVector2 CShapeGrid::FirstFilledCellOnRay(const CVector2& start, const CVector2& end) const
{
    const CVector2 direction = end - start;
    const float length = direction.Length();
    const CVector2 unit = direction.Normalized();
    const float larger = std::max(std::fabs(unit.x), std::fabs(unit.y));
    // A unit with no positive component, or a NaN one (which fails the comparison), answers end
    // without walking.
    if (!(larger > 0.0f))
        return end;
    const CVector2 step = unit * (1.0f / larger);
    CVector2 p = start;
    for (int k = 0; static_cast<float>(k) < length && k < MaxRaySteps; ++k)
    {
        // IsFilled would clamp an outside point onto an edge cell. This test stops such points
        // from counting as a hit, and stops -0.5 from truncating to column 0.
        const bool inside = p.x >= 0.0f && p.y >= 0.0f && p.x < static_cast<float>(myWidth) &&
                            p.y < static_cast<float>(myHeight);
        if (inside && IsFilled(static_cast<int>(p.x), static_cast<int>(p.y)))
            return p;
        p = p + step;
    }
    return end;
}
