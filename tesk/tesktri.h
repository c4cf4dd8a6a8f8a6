#pragma once

#include "tesk/except.h"
#include "tesk/hfront.h"
#include "tesk/teskpnt.h"
#include "tesk/vect.h"

#include <cstddef>
#include <cstdio>
#include <memory_resource>
#include <type_traits>
#include <vector>

namespace tesk
{
/// The corners of a cell.
constexpr int NUM_TRI = 3;

/// The corner after corner i, and the one before it.
constexpr int NextCorner(int i)
{
    return i == NUM_TRI - 1 ? 0 : i + 1;
}
constexpr int PrevCorner(int i)
{
    return i == 0 ? NUM_TRI - 1 : i - 1;
}

/// One triangular cell of the mesh, owned by the generator's cell list. Cells are
/// counter-clockwise (x to the right, y up); neighbour i lies across the edge from corner i to
/// corner i + 1 (mod 3), null at the border of the box.
class TeskTri
{
public:
    TeskTri() = default;
    /// Copies the corners, neighbours and marks; a copy is in no list.
    TeskTri(const TeskTri& other);
    /// Copies the corners, neighbours and marks; the cell keeps its place in its list.
    TeskTri& operator=(const TeskTri& other);

    PntWrapper& Node(int i)
    {
        ASSERT(i >= 0 && i < NUM_TRI);
        return mlstNode[i];
    }
    PntWrapper Node(int i) const
    {
        ASSERT(i >= 0 && i < NUM_TRI);
        return mlstNode[i];
    }
    TriWrapper& Cell(int i)
    {
        ASSERT(i >= 0 && i < NUM_TRI);
        return mlstCell[i];
    }
    TriWrapper Cell(int i) const
    {
        ASSERT(i >= 0 && i < NUM_TRI);
        return mlstCell[i];
    }
    /// The position of corner i, which must exist.
    const Vect& Pos(int i) const
    {
        const TeskPnt* point = *Node(i);
        ASSERT(point != nullptr);
        return point->mvPos;
    }

    /// False for a doubled area below 1e-16 (a tighter bound than ZERO).
    bool HasArea() const;
    /// Signed: positive when counter-clockwise.
    double Area() const;
    Vect Centroid() const;

    /// Computes the circumcentre; true when the cell is flat (the centre is then left alone).
    bool ComputeCircle();
    /// Strictly inside the circumcircle of the last ComputeCircle.
    bool IsInCircle(const Vect& x) const
    {
        const Vect toPoint = mvCenter - x;
        const Vect toCorner = mvCenter - Pos(0);
        return toPoint * toPoint < toCorner * toCorner;
    }
    /// False when x hides behind this cell's corner opposite the edge shared with `from`.
    bool IsVisible(const TriWrapper& from, const Vect& x) const;

    void ClearNeighbour(const TeskTri* cell)
    {
        for (TriWrapper& neighbour : mlstCell)
            if (*neighbour == cell)
                neighbour.SetNull();
    }
    /// Makes every neighbour forget this cell.
    void UnlinkCell();
    /// Links the new cell `itrcl` across the first edge this cell shares with it.
    void LinkNewCells(const TriWrapper& itrcl);

    /// The next cell that the segment crosses into: from a cell around the segment's start when
    /// `excluded` is null, else from a cell entered from `excluded`. Null when there is none.
    TriWrapper NextCell(const HFroSeg* seg, const TriWrapper& excluded) const;

    /// One cell as a zone of a debug file.
    void WriteTecplot(FILE* stream) const;

    /// Set by the exterior marking: the cell lies outside the boundary.
    bool mbOutside = false;
    Vect mvCenter;
    int mnCrossings = 0;
    /// Set while one insertion has taken the cell into its cavity.
    bool mbInCavity = false;

private:
    friend class TriList;

    PntWrapper mlstNode[NUM_TRI];
    TriWrapper mlstCell[NUM_TRI];
    /// The neighbours in the cell list (or, for a free cell, the next free one).
    TeskTri* mpPrev = nullptr;
    TeskTri* mpNext = nullptr;
};

// The cell pool never runs destructors.
static_assert(std::is_trivially_destructible<TeskTri>::value, "cells are recycled without destruction");

/// The generator's cells in creation order. It owns them: cells come from chunks that live as
/// long as the list, so a cell keeps its address while it is in the list, and a removed cell
/// is recycled instead of freed. Cells are constructed when handed out and never destroyed.
class TriList
{
public:
    class const_iterator
    {
    public:
        explicit const_iterator(TeskTri* cell) : mpCell(cell) {}
        TeskTri* operator*() const { return mpCell; }
        const_iterator& operator++()
        {
            mpCell = mpCell->mpNext;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return mpCell != other.mpCell; }

    private:
        TeskTri* mpCell;
    };

    /// Chunks of cells come from `resource`, which must outlive the list.
    explicit TriList(std::pmr::memory_resource* resource) : mpResource(resource) {}
    ~TriList();
    TriList(const TriList&) = delete;
    TriList& operator=(const TriList&) = delete;

    /// A new default cell, not yet in the list; null when memory runs out.
    TeskTri* Allocate();
    /// Gives back a cell from Allocate that never joined the list.
    void Release(TeskTri* cell)
    {
        cell->mpNext = mpFree;
        mpFree = cell;
    }
    /// Appends a cell from Allocate.
    void push_back(TeskTri* cell)
    {
        cell->mpPrev = mpLast;
        cell->mpNext = nullptr;
        (mpLast ? mpLast->mpNext : mpFirst) = cell;
        mpLast = cell;
        ++mnSize;
    }
    /// Takes the cell out of the list and recycles it: wrappers on it must be dropped first.
    void erase(TeskTri* cell)
    {
        (cell->mpPrev ? cell->mpPrev->mpNext : mpFirst) = cell->mpNext;
        (cell->mpNext ? cell->mpNext->mpPrev : mpLast) = cell->mpPrev;
        --mnSize;
        Release(cell);
    }

    TeskTri* front() const { return mpFirst; }
    TeskTri* back() const { return mpLast; }
    size_t size() const { return mnSize; }
    bool empty() const { return mnSize == 0; }
    const_iterator begin() const { return const_iterator(mpFirst); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    /// A mesh of 64 points and the box corners has 130 cells at once: three chunks; the cells of
    /// a cavity are recycled before its new cells are made.
    static constexpr size_t ChunkCells = 64;

    /// Each chunk starts with the link to the previous one; its cells follow.
    struct ChunkHeader
    {
        ChunkHeader* mpNext;
    };
    static constexpr size_t HeaderBytes =
        (sizeof(ChunkHeader) + alignof(TeskTri) - 1) / alignof(TeskTri) * alignof(TeskTri);
    static constexpr size_t ChunkBytes = HeaderBytes + ChunkCells * sizeof(TeskTri);
    static constexpr size_t ChunkAlign = alignof(TeskTri) > alignof(ChunkHeader) ? alignof(TeskTri)
                                                                                 : alignof(ChunkHeader);

    TeskTri* Carve();

    std::pmr::memory_resource* mpResource;
    ChunkHeader* mpChunks = nullptr;
    size_t mnChunkLeft = 0;
    TeskTri* mpFree = nullptr;
    TeskTri* mpFirst = nullptr;
    TeskTri* mpLast = nullptr;
    size_t mnSize = 0;
};

/// True when the open segment p0-p1 crosses the edge a-b; an edge end on the segment's line
/// counts when the crossing lies strictly inside the segment.
bool SegmentCrossesEdge(const Vect& p0, const Vect& p1, const Vect& a, const Vect& b);
} // namespace tesk
