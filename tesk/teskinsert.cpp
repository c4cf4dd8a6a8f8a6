// Delaunay point insertion by the cavity method. The walk and the cavity search trust the mesh
// to be Delaunay; where rounding breaks that trust (a walk that does not end, a cavity that
// reaches one of its own cells twice or leaves a hole that is not one closed chain, a new cell
// that is flat or turns clockwise) the insertion stops with an error instead of building an
// overlapping mesh.

#include "tesk/teskgen.h"

#include "tesk/except.h"
#include "tesk/tecplot.h"

#include <algorithm>
#include <cstddef>

namespace tesk
{
namespace
{
[[noreturn]] void ThrowInter(const char* message, int line)
{
    throw new ExceptInter(message, MesherSourceName, line);
}
} // namespace

void MeshGenerator::InsertPoint(PntWrapper point)
{
    const Vect x = (*point)->mvPos;
    // The walk starts at the newest cell: points come in outline order, so the last one's cells
    // are close by. The cell that holds x, and so the cavity, does not depend on the start. A
    // walk in a Delaunay mesh never enters a cell twice, so it takes fewer steps than there are
    // cells.
    TriWrapper cell(mlstTri.back());
    size_t steps = 0;
    for (TriWrapper next = WalkStep(*cell, x); !next.IsNull(); next = WalkStep(*cell, x))
    {
        if (++steps > mlstTri.size())
            ThrowInter("Walk does not end !!!", __LINE__);
        cell = next;
    }

    // Only the flat cells of a box without width or height can fail here.
    if (!(*cell)->IsInCircle(x))
        ThrowInter("Cavity is empty !!!", __LINE__);
    CollFSeg& boundary = mCavity;
    boundary.clear();
    CollectCavity(cell, boundary, x, TriWrapper());
    ChainBoundary(boundary);

    TriWrapper first, previous;
    for (const HFroSeg& s : boundary)
    {
        TeskTri* t;
        MGNEW(t, "ptri = MGNEW TeskTri", mlstTri.Allocate());
        t->Node(0) = s.Node(0);
        t->Node(1) = s.Node(1);
        t->Node(2) = point;
        t->Cell(0) = s.Cell(1);
        // A clockwise cell would overlap its neighbours; it is as unusable as a flat one.
        if (t->ComputeCircle() || t->Area() <= 0.0)
        {
            mlstTri.Release(t);
            WriteCavityFiles(boundary);
            ThrowInter("Flat triangle !!!", __LINE__);
        }
        const TriWrapper w = AddCell(t);
        if (!s.Cell(1).IsNull())
            (*s.Cell(1))->LinkNewCells(w);
        if (first.IsNull())
            first = w;
        if (!previous.IsNull())
        {
            (*w)->Cell(2) = previous;
            (*previous)->Cell(1) = w;
        }
        previous = w;
    }
    if (!first.IsNull() && !previous.IsNull())
    {
        (*first)->Cell(2) = previous;
        (*previous)->Cell(1) = first;
    }
}

TriWrapper MeshGenerator::WalkStep(const TeskTri* cell, const Vect& x) const
{
    for (int i = 0; i < NUM_TRI; ++i)
    {
        if (cell->Cell(i).IsNull())
            continue;
        const Vect& a = cell->Pos(i);
        const Vect& b = cell->Pos(NextCorner(i));
        const Vect e = b - a;
        const Vect n(-e.Y(), e.X());
        const Vect m = (a + b) / 2.0;
        if (n * (x - m) < 0.0)
            return cell->Cell(i);
    }
    return TriWrapper();
}

void MeshGenerator::CollectCavity(TriWrapper cell, CollFSeg& boundary, const Vect& x, TriWrapper from)
{
    TeskTri* c = *cell;
    c->mbInCavity = true;
    for (int i = 0; i < NUM_TRI; ++i)
    {
        if (!from.IsNull() && c->Cell(i) == from)
            continue;
        TriWrapper nb = c->Cell(i);
        if (!nb.IsNull() && (*nb)->mbOutside)
            nb.SetNull();
        // A neighbour joins the cavity when x lies strictly inside its circumcircle and it is
        // visible across the shared edge; otherwise that edge bounds the cavity.
        if (!nb.IsNull() && (*nb)->IsInCircle(x) && (*nb)->IsVisible(cell, x))
        {
            // The removed cells of a Delaunay cavity form a tree; meeting one again means
            // rounding has made a hole around a mesh point.
            if ((*nb)->mbInCavity)
                ThrowInter("Cavity is not a tree !!!", __LINE__);
            CollectCavity(nb, boundary, x, cell);
        }
        else
        {
            boundary.push_back(AddCavitySegment(i, cell));
            boundary.back().Cell(0).SetNull();
        }
    }
    // A segment already collected must not lead into a cell that the cavity takes after all.
    if (std::any_of(boundary.begin(), boundary.end(),
                    [&](const HFroSeg& seg) { return seg.Cell(1) == cell; }))
        ThrowInter("Cavity is not a tree !!!", __LINE__);
    RemoveCell(c);
}

HFroSeg MeshGenerator::AddCavitySegment(int i, TriWrapper cell) const
{
    ASSERT(i >= 0 && i < NUM_TRI);
    const TeskTri* c = *cell;
    return HFroSeg(c->Node(i), c->Node(NextCorner(i)), cell, c->Cell(i));
}

void MeshGenerator::ChainBoundary(CollFSeg& boundary) const
{
    if (boundary.empty())
        ThrowInter("Cavity is empty !!!", __LINE__);
    // The chain ends with the last segment collected; going backwards, each place takes the
    // segment that ends where the one after it starts. In a closed chain that segment is
    // unique, so the order does not depend on where the search begins.
    for (size_t placed = boundary.size() - 1; placed > 0; --placed)
    {
        const PntWrapper start = boundary[placed].Node(0);
        const auto end = boundary.begin() + static_cast<std::ptrdiff_t>(placed);
        const auto x =
            std::find_if(boundary.begin(), end, [&](const HFroSeg& seg) { return seg.Node(1) == start; });
        if (x == end)
            ThrowInter("Cavity boundary is not closed !!!", __LINE__);
        std::iter_swap(x, end - 1);
    }
    if (boundary.back().Node(1) != boundary.front().Node(0))
        ThrowInter("Cavity boundary is not closed !!!", __LINE__);
}

void MeshGenerator::WriteCavityFiles(const CollFSeg& boundary) const
{
    {
        DebugFile file("cavity.plt", mbDebugFiles);
        if (file.Get())
            WriteTecplot(file.Get());
    }
    DebugFile file("cavity_front.plt", mbDebugFiles);
    if (!file.Get())
        return;
    std::vector<Vect> chain{(*boundary.front().Node(0))->mvPos};
    for (const HFroSeg& segment : boundary)
        chain.push_back((*segment.Node(1))->mvPos);
    WritePointZone(file.Get(), chain);
}
} // namespace tesk
