/*
 * Implements the geometry, neighbour bookkeeping and pooled storage of the mesh cells. Insertion
 * uses the circumcentre and visibility tests, and recovery uses the segment walk and crossing
 * test. TriList hands out cells carved in order from chunks of the memory resource and reuses
 * released cells first, through a free chain threaded on mpNext. Its destructor frees the chunks
 * and never destroys a cell.
 */
#include "tesk/tesktri.h"

#include "tesk/except.h"
#include "tesk/tecplot.h"

#include <cmath>
#include <new>
#include <utility>

namespace tesk
{
// The default member initializers leave the copy's list links null; the assignment fills in
// everything else.
TeskTri::TeskTri(const TeskTri& other)
{
    *this = other;
}

TeskTri& TeskTri::operator=(const TeskTri& other)
{
    for (int i = 0; i < NUM_TRI; ++i)
    {
        mlstNode[i] = other.mlstNode[i];
        mlstCell[i] = other.mlstCell[i];
    }
    mbOutside = other.mbOutside;
    mvCenter = other.mvCenter;
    mnCrossings = other.mnCrossings;
    mbInCavity = other.mbInCavity;
    return *this;
}

bool TeskTri::HasArea() const
{
    const Vect& a = Pos(0);
    return std::fabs(Cross(Pos(1) - a, Pos(2) - a)) >= 1e-16;
}

double TeskTri::Area() const
{
    const Vect& a = Pos(0);
    return 0.5 * Cross(Pos(1) - a, Pos(2) - a);
}

Vect TeskTri::Centroid() const
{
    return ((Pos(0) + Pos(1)) + Pos(2)) / 3.0;
}

bool TeskTri::ComputeCircle()
{
    // Relative to corner 0: the differences of single-precision inputs are exact, so the centre
    // loses nothing to the size of the coordinates (a drawing far from the origin).
    const Vect& a = Pos(0);
    // Example: a=(0,0), b=(2,0), c=(0,2) gives det=4, half=0.125 and bb=cc=4, so the centre is
    // (0+(2·4−0·4)·0.125, 0+(2·4−0·4)·0.125) = (1,1).
    const Vect b = Pos(1) - a;
    const Vect c = Pos(2) - a;
    const double det = Cross(b, c);
    if (std::fabs(det) < ZERO)
        return true;
    // Half carries the sign of det, so a clockwise cell gets the same centre as the
    // counter-clockwise one.
    const double half = 0.5 / det;
    const double bb = b * b, cc = c * c;
    mvCenter = Vect(a.X() + (c.Y() * bb - b.Y() * cc) * half, a.Y() + (b.X() * cc - c.X() * bb) * half);
    return false;
}

bool TeskTri::IsVisible(const TriWrapper& from, const Vect& x) const
{
    int j = 0;
    while (j < NUM_TRI && Cell(j) != from)
        ++j;
    ASSERT(j < NUM_TRI);
    // Edge j, shared with `from`, runs from corner j to j+1, so the previous corner is the one
    // opposite it.
    const Vect& far = Pos(PrevCorner(j));
    const Vect u = Pos(j) - far;
    const Vect v = Pos(NextCorner(j)) - far;
    const Vect d = x - far;
    // The cross products over |d| are the distances of A and B from the line F-x; comparing the
    // products with ZERO * |d| instead spares two divisions.
    const double limit = ZERO * d.module();
    // Hidden only when both cross products clear the margin: x within ZERO of line F-A or F-B
    // counts as visible.
    return !(Cross(v, d) > limit && Cross(u, d) < -limit);
}

void TeskTri::UnlinkCell()
{
    for (const TriWrapper& neighbour : mlstCell)
    {
        if (neighbour.IsNull())
            continue;
        ASSERT((*neighbour) != 0);
        (*neighbour)->ClearNeighbour(this);
    }
}

void TeskTri::LinkNewCells(const TriWrapper& itrcl)
{
    ASSERT(!itrcl.IsNull());
    const TeskTri* ptr = *itrcl;
    ASSERT(ptr);
    for (int k = 0; k < NUM_TRI; ++k)
    {
        // The neighbour is also counter-clockwise, so it runs the shared edge the other way, from
        // corner k+1 to k. Only the first match is linked; with no match nothing changes.
        const PntWrapper& from = mlstNode[NextCorner(k)];
        const PntWrapper& to = mlstNode[k];
        for (int j = 0; j < NUM_TRI; ++j)
            if (ptr->mlstNode[j] == from && ptr->mlstNode[NextCorner(j)] == to)
            {
                mlstCell[k] = itrcl;
                return;
            }
    }
}

TriWrapper TeskTri::NextCell(const HFroSeg* seg, const TriWrapper& excluded) const
{
    const Vect& p0 = (*seg->Node(0))->mvPos;
    const Vect& p1 = (*seg->Node(1))->mvPos;
    if (excluded.IsNull())
    {
        // Here the cell must hold the segment's start, else this throws.
        int k = 0;
        while (k < NUM_TRI && Node(k) != seg->Node(0))
            ++k;
        if (k == NUM_TRI)
            throw new ExceptInter("NextCell - seg: node not found", MesherSourceName, __LINE__);
        if (Node(NextCorner(k)) == seg->Node(1) || Node(PrevCorner(k)) == seg->Node(1))
            return TriWrapper();
        // Any other way out leads away from the segment's start, so only the edge opposite the
        // start is tested.
        if (SegmentCrossesEdge(p0, p1, Pos(NextCorner(k)), Pos(PrevCorner(k))))
            return Cell(NextCorner(k));
        return TriWrapper();
    }
    // The entry edge is skipped, and the first other edge the segment crosses wins.
    for (int i = 0; i < NUM_TRI; ++i)
        if (Cell(i) != excluded && SegmentCrossesEdge(p0, p1, Pos(i), Pos(NextCorner(i))))
            return Cell(i);
    return TriWrapper();
}

void TeskTri::WriteTecplot(FILE* stream) const
{
    std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
    WriteZoneHeader(stream, 3, 1);
    std::fprintf(stream, "%lg %lg\n%lg %lg\n%lg %lg\n", Pos(0).X(), Pos(0).Y(), Pos(1).X(), Pos(1).Y(),
                 Pos(2).X(), Pos(2).Y());
    std::fprintf(stream, "1 2 3 3\n");
}

TriList::~TriList()
{
    while (mpChunks)
    {
        ChunkHeader* next = mpChunks->mpNext;
        mpResource->deallocate(mpChunks, ChunkBytes, ChunkAlign);
        mpChunks = next;
    }
}

TeskTri* TriList::Allocate()
{
    // Released cells are reused first, the most recently released first.
    TeskTri* cell = mpFree;
    if (cell)
        mpFree = cell->mpNext;
    else
        cell = Carve();
    // Placement new resets every field, links included, on recycled memory.
    return cell ? new (cell) TeskTri() : nullptr;
}

TeskTri* TriList::Carve()
{
    if (mnChunkLeft == 0)
    {
        void* memory = nullptr;
        try
        {
            memory = mpResource->allocate(ChunkBytes, ChunkAlign);
        }
        catch (const std::bad_alloc&)
        {
            // A failed allocation reaches Allocate as null instead of an exception.
            return nullptr;
        }
        // Only the header is made here: the cells are constructed one by one as they are handed out.
        mpChunks = new (memory) ChunkHeader{mpChunks};
        mnChunkLeft = ChunkCells;
    }
    unsigned char* cells = reinterpret_cast<unsigned char*>(mpChunks) + HeaderBytes;
    // Cells leave a chunk in order: with mnChunkLeft at 64 the first is slot 0, and the 64th is
    // slot 63.
    return reinterpret_cast<TeskTri*>(cells + (ChunkCells - mnChunkLeft--) * sizeof(TeskTri));
}

bool SegmentCrossesEdge(const Vect& p0, const Vect& p1, const Vect& a, const Vect& b)
{
    const Vect vv = p1 - p0;
    const Vect va = a - p0;
    const Vect vb = b - p0;
    const double length = vv.module();
    ASSERT(fabs(vv.module()) > ZERO);
    const double ta = (vv * va) / length;
    const double tb = (vv * vb) / length;
    const double da = Cross(vv, va) / length;
    const double db = Cross(vv, vb) / length;
    // An edge parallel to the segment, with da equal to db, never counts.
    if (std::fabs(db - da) < ZERO)
        return false;
    // Example: p0=(0,0), p1=(4,0), a=(1,−1), b=(1,1) give length 4, ta=tb=1, da=−1 and db=1, so
    // t=1, inside (0,4). With da·db=−1 the edge crosses.
    const double t = ta - (tb - ta) * da / (db - da);
    return t > 0.0 && t < length && da * db < ZERO;
}
} // namespace tesk
