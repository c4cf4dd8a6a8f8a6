#pragma once

#include "tulk/util/cpoint.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <vector>

/// A small byte grid on which shape recognition fills the drawn polygon, then counts how
/// many filled cells lie under each candidate shape. Cell reads clamp their coordinates into
/// the grid, so a shape reaching past an edge counts that edge's cells.
class CShapeGrid
{
public:
    enum class SpanMode
    {
        Fill,
        Count,
    };

    /// An empty grid; each side is at least one cell.
    CShapeGrid(int width, int height);

    int GetWidth() const { return myWidth; }
    int GetHeight() const { return myHeight; }

    /// Reads the cell at the coordinates clamped into the grid.
    bool IsFilled(int x, int y) const;
    /// Coordinates must lie inside the grid; others are ignored.
    void SetFilled(int x, int y);

    /// Cells x1 .. x2 - 1 of row y, ends and row clamped into the grid and swapped when out of
    /// order. Fill sets them and answers x2 - x1; count answers how many are filled. When the
    /// ends coincide both modes answer whether that one cell is filled, and fill sets nothing.
    int64_t Span(int x1, int x2, int y, SpanMode mode);

    /// Scanline fill of a polygon given in cell coordinates, in 16.16 fixed point: answers the
    /// sum of the span results, or -1 for fewer than 3 vertices.
    int64_t FillPolygonCells(const std::vector<tulk::CPoint>& vertices, SpanMode mode);

    /// Filled cells in the circle of `radius` cells about the centre cell (midpoint walk).
    int64_t CountCellsInCircle(int centreX, int centreY, int radius);

    /// The first filled cell met walking from `start` to `end` (cell coordinates) in steps whose
    /// larger component is one cell; `end` when none is met.
    tulk::CVector2 FirstFilledCellOnRay(const tulk::CVector2& start, const tulk::CVector2& end) const;

private:
    int ClampX(int x) const;
    int ClampY(int y) const;
    void CollectCrossings(const std::vector<tulk::CPoint>& vertices, int64_t y, bool lastScanline);

    int myWidth;
    int myHeight;
    std::vector<uint8_t> myCells;
    /// Crossings of the current scanline in 16.16 fixed point; kept to reuse its storage.
    std::vector<int64_t> myCrossings;
};
