// Boundary recovery: every outline segment becomes an edge of the mesh by swapping the diagonals
// of pairs of cells along it. A walk steps from the segment's start across the cells it cuts;
// a convex pair is swapped and the walk steps back one pair, a pair that cannot be swapped is
// pushed on a stack and the walk goes on. Nothing proves that this walk ends, so it is given at
// most WalkStepsPerCell steps per cell of the mesh for one segment; past that, and when the walk
// runs out of cells, the run gives up through the failure flag.

#include "tesk/teskgen.h"

#include "tesk/except.h"
#include "tesk/tecplot.h"

#include <optional>
#include <vector>

namespace tesk
{
/// Which cells touch each point, in the order their entries were made: one entry per corner of
/// every cell. Swaps keep it exact, so the cells around a point are found without a search.
class NodeCellIndex
{
public:
    NodeCellIndex(const PntList& points, const TriList& cells, std::pmr::memory_resource* resource)
        : mpPoints(points.data()), mChains(points.size(), resource), mEntries(resource)
    {
        mEntries.reserve(NUM_TRI * cells.size());
        for (TeskTri* cell : cells)
            for (int i = 0; i < NUM_TRI; ++i)
                Add(*cell->Node(i), cell);
    }

    void Add(const TeskPnt* point, TeskTri* cell)
    {
        int entry = mnFree;
        if (entry >= 0)
            mnFree = mEntries[entry].next;
        else
        {
            entry = static_cast<int>(mEntries.size());
            mEntries.emplace_back();
        }
        Chain& chain = mChains[Slot(point)];
        mEntries[entry] = {cell, chain.last, -1};
        (chain.last >= 0 ? mEntries[chain.last].next : chain.first) = entry;
        chain.last = entry;
    }

    /// Removes the first entry of the point that names the cell.
    void Erase(const TeskPnt* point, const TeskTri* cell)
    {
        Chain& chain = mChains[Slot(point)];
        for (int entry = chain.first; entry >= 0; entry = mEntries[entry].next)
        {
            Entry& e = mEntries[entry];
            if (e.cell != cell)
                continue;
            (e.prev >= 0 ? mEntries[e.prev].next : chain.first) = e.next;
            (e.next >= 0 ? mEntries[e.next].prev : chain.last) = e.prev;
            e.next = mnFree;
            mnFree = entry;
            return;
        }
    }

    /// Calls visit(cell) for the cells around the point, the most recently indexed first, while
    /// it returns true.
    template <typename Visit> void VisitAround(const TeskPnt* point, Visit visit) const
    {
        for (int entry = mChains[Slot(point)].last; entry >= 0; entry = mEntries[entry].prev)
            if (!visit(mEntries[entry].cell))
                return;
    }

    /// True when one cell has both points as corners.
    bool HaveCommonCell(const TeskPnt* point, const PntWrapper& other) const
    {
        for (int entry = mChains[Slot(point)].first; entry >= 0; entry = mEntries[entry].next)
            for (int i = 0; i < NUM_TRI; ++i)
                if (mEntries[entry].cell->Node(i) == other)
                    return true;
        return false;
    }

private:
    struct Entry
    {
        TeskTri* cell;
        int prev;
        int next;
    };
    struct Chain
    {
        int first = -1;
        int last = -1;
    };

    size_t Slot(const TeskPnt* point) const { return static_cast<size_t>(point - mpPoints); }

    const TeskPnt* mpPoints;
    std::pmr::vector<Chain> mChains;
    std::pmr::vector<Entry> mEntries;
    int mnFree = -1;
};

namespace
{
constexpr size_t WalkStepsPerCell = 4;
/// The smallest doubled area of a cell that a swap may make (HasArea's bound).
constexpr double MinDoubledArea = 1e-16;

/// The edge shared by two neighbours: from corner i1 to i1 + 1 of the first cell, which is
/// from corner i2 + 1 to i2 of the second.
struct CommonEdge
{
    int i1;
    int i2;
};

CommonEdge FindCommonEdge(const TeskTri* t1, const TeskTri* t2)
{
    static const int order[NUM_TRI] = {0, 2, 1};
    for (const int a : order)
        for (const int b : order)
            if (t1->Node(a) == t2->Node(NextCorner(b)) && t1->Node(NextCorner(a)) == t2->Node(b))
                return {a, b};
    FailAssertion(MesherSourceName, __LINE__, "( !itri1.IsNull() )");
}

/// True when the segment is an edge of a cell around its start, found by turning around the
/// start from `cell`, which holds it. False as well when the turn cannot be completed.
bool IsEdgeAround(const TeskTri* cell, const HFroSeg& seg, size_t maxCells)
{
    const TeskTri* current = cell;
    for (size_t turned = 0; current && turned < maxCells; ++turned)
    {
        int j = 0;
        while (j < NUM_TRI && current->Node(j) != seg.Node(0))
            ++j;
        if (j == NUM_TRI)
            return false;
        if (current->Node(NextCorner(j)) == seg.Node(1) || current->Node(PrevCorner(j)) == seg.Node(1))
            return true;
        // Across the edge from the start to the next corner, the start is still a corner.
        current = *current->Cell(j);
        if (current == cell)
            return false;
    }
    return false;
}
} // namespace

void MeshGenerator::RecoverBoundary()
{
    // Most segments are edges of the Delaunay mesh already, which turning around their start
    // tells. The index is built at the first segment that is not one, from the cells as they
    // are then: no swap has been made before it.
    std::pmr::vector<const TeskTri*> cellAt(mlstPnt.size(), nullptr, mpResource);
    for (const TeskTri* cell : mlstTri)
        for (int i = 0; i < NUM_TRI; ++i)
            if (!cellAt[Slot(*cell->Node(i))])
                cellAt[Slot(*cell->Node(i))] = cell;
    std::optional<NodeCellIndex> index;
    for (const HFront& front : mlstFront)
        for (const HFroSeg& seg : front.Segments())
        {
            if (!index)
            {
                if (IsEdgeAround(cellAt[Slot(*seg.Node(0))], seg, mlstTri.size()))
                    continue;
                index.emplace(mlstPnt, mlstTri, mpResource);
            }
            if (!RecoverSegment(&seg, *index))
            {
                gbFailed = true;
                return;
            }
        }
    if (!index)
        return;
    // Outlines that cross themselves can have a recovered segment swapped away by a later one;
    // the inside of such an outline is not a set of cells, so the run gives up.
    for (const HFront& front : mlstFront)
        for (const HFroSeg& seg : front.Segments())
            if (!index->HaveCommonCell(*seg.Node(0), seg.Node(1)))
            {
                gbFailed = true;
                return;
            }
}

bool MeshGenerator::RecoverSegment(const HFroSeg* seg, NodeCellIndex& index)
{
    TriWrapper second;
    TriWrapper first = StartCell(seg, index, second);
    if (first.IsNull())
        return true;

    TriWrapper swappedFirst, swappedSecond;
    std::pmr::vector<TriWrapper>& stack = mWalkStack;
    stack.clear();
    const size_t maxSteps = WalkStepsPerCell * mlstTri.size();
    for (size_t step = 0; step < maxSteps; ++step)
    {
        const bool swappedJustNow = first == swappedFirst && second == swappedSecond;
        if (!swappedJustNow && TrySwap(*first, *second))
        {
            swappedFirst = first;
            swappedSecond = second;
            SwapAndReindex(first, second, index);
            if (stack.empty())
            {
                // Both cells of the swapped pair now hold the segment's start; the second wins.
                const TriWrapper cell1 = first, cell2 = second;
                const TriWrapper next1 = (*cell1)->NextCell(seg, TriWrapper());
                const TriWrapper next2 = (*cell2)->NextCell(seg, TriWrapper());
                first = second = TriWrapper();
                if (!next1.IsNull())
                    first = cell1, second = next1;
                if (!next2.IsNull())
                    first = cell2, second = next2;
            }
            else
            {
                first = stack.back();
                stack.pop_back();
                second = (*first)->NextCell(seg, stack.empty() ? TriWrapper() : stack.back());
            }
            if (first.IsNull() || second.IsNull())
                return true;
            continue;
        }
        stack.push_back(first);
        const TriWrapper itr2 = (*second)->NextCell(seg, first);
        first = second;
        second = itr2;
        if (second.IsNull())
        {
            ReportAssertion(MesherSourceName, __LINE__, "!itr2.IsNull()");
            return false;
        }
    }
    return false;
}

TriWrapper MeshGenerator::StartCell(const HFroSeg* seg, const NodeCellIndex& index, TriWrapper& second) const
{
    if (index.HaveCommonCell(*seg->Node(0), seg->Node(1)))
        return TriWrapper();
    TriWrapper first;
    index.VisitAround(*seg->Node(0),
                      [&](TeskTri* c)
                      {
                          second = c->NextCell(seg, TriWrapper());
                          if (!second.IsNull())
                              first = TriWrapper(c);
                          return first.IsNull();
                      });
    if (!first.IsNull())
        return first;

    {
        DebugFile file("lstcell.plt", mbDebugFiles);
        if (file.Get())
            index.VisitAround(*seg->Node(0),
                              [&](const TeskTri* c)
                              {
                                  c->WriteTecplot(file.Get());
                                  return true;
                              });
    }
    {
        DebugFile file("recovery.plt", mbDebugFiles);
        if (file.Get())
            WriteTecplot(file.Get());
    }
    throw new ExceptInter("Recovery problem !!!", MesherSourceName, __LINE__);
}

void MeshGenerator::SwapAndReindex(TriWrapper first, TriWrapper second, NodeCellIndex& index)
{
    TeskTri* t1 = *first;
    TeskTri* t2 = *second;
    for (int i = 0; i < NUM_TRI; ++i)
    {
        index.Erase(*t1->Node(i), t1);
        index.Erase(*t2->Node(i), t2);
    }
    SwapDiagonal(t1, t2);
    for (int i = 0; i < NUM_TRI; ++i)
    {
        index.Add(*t1->Node(i), t1);
        index.Add(*t2->Node(i), t2);
    }
}

bool MeshGenerator::TrySwap(const TeskTri* t1, const TeskTri* t2) const
{
    // The cells the swap would make, (S, R, P) and (R, S, Q), must both turn counter-clockwise
    // with a doubled area of at least 1e-16: the quadrilateral is strictly convex at P and Q.
    const CommonEdge edge = FindCommonEdge(t1, t2);
    const Vect& p = t1->Pos(edge.i1);
    const Vect& q = t1->Pos(NextCorner(edge.i1));
    const Vect& r = t1->Pos(PrevCorner(edge.i1));
    const Vect& s = t2->Pos(PrevCorner(edge.i2));
    return Cross(r - s, p - s) >= MinDoubledArea && Cross(s - r, q - r) >= MinDoubledArea;
}

void MeshGenerator::SwapDiagonal(TeskTri* t1, TeskTri* t2) const
{
    const CommonEdge edge = FindCommonEdge(t1, t2);
    const int i1 = edge.i1, i2 = edge.i2;
    const PntWrapper p = t1->Node(i1), q = t1->Node(NextCorner(i1)), r = t1->Node(PrevCorner(i1)),
                     s = t2->Node(PrevCorner(i2));
    const TriWrapper e1 = t2->Cell(NextCorner(i2)), e2 = t2->Cell(PrevCorner(i2));
    const TriWrapper e3 = t1->Cell(NextCorner(i1)), e4 = t1->Cell(PrevCorner(i1));
    const TriWrapper itri1 = t2->Cell(i2), itri2 = t1->Cell(i1);
    ASSERT((!itri1.IsNull()));
    ASSERT((!itri2.IsNull()));

    t1->Node(0) = s, t1->Node(1) = r, t1->Node(2) = p;
    t1->Cell(0) = itri2, t1->Cell(1) = e4, t1->Cell(2) = e1;
    t2->Node(0) = r, t2->Node(1) = s, t2->Node(2) = q;
    t2->Cell(0) = itri1, t2->Cell(1) = e2, t2->Cell(2) = e3;
    // E1 moves from t2 to t1 and E3 from t1 to t2.
    const auto relink = [](const TriWrapper& outer, const TriWrapper& was, const TriWrapper& now)
    {
        if (outer.IsNull())
            return;
        for (int j = 0; j < NUM_TRI; ++j)
            if ((*outer)->Cell(j) == was)
            {
                (*outer)->Cell(j) = now;
                return;
            }
        ASSERT(0);
    };
    relink(e1, itri2, itri1);
    relink(e3, itri1, itri2);
}
} // namespace tesk
