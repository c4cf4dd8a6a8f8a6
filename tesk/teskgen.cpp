// The mesher.
//
// Chosen: the Delaunay mesh of the outline's points inside an enlarged box, built by cavity
// insertion (the cells whose circumcircles hold the new point are removed and the hole is
// fanned to it), then boundary recovery by diagonal swaps along each outline segment, then the
// even-odd rule to drop the cells outside the outline. No point is added, so every triangle
// names three of the caller's points and a simple polygon of n points gives n - 2 triangles;
// starting from the Delaunay mesh keeps them as well shaped as the outline allows, which the
// rigid-body polygons prefer to slivers.
//
// Rejected: ear clipping, simpler but quadratic in its plain form and prone to long thin fans on
// the noisy, nearly convex outlines that strokes make; Steiner points, which the caller could
// not name by index; exact predicates, since the outlines come in single precision (so their
// differences are exact in double) and every step that meets a case it cannot decide gives up
// cleanly, after which the caller builds the body from the outline itself.
//
// Storage: a run sees at most 64 points and runs for every closed stroke, so it keeps off the
// heap. Points live in one reserved array, cells in chunks recycled through a free list and
// chained in creation order, and every scratch list draws from the run's arena. A wrapper on a
// point or a cell is its address, which never moves while the element is in its list.
//
// Every fault ends the run cleanly: an error thrown part-way, a swap walk that does not reach
// the end of its segment within a bound, and a cavity that is not a simple hole all give no
// triangles rather than a partial or overlapping mesh.

#include "tesk/teskgen.h"

#include "tesk/except.h"
#include "tesk/tecplot.h"

#include <algorithm>
#include <utility>

namespace tesk
{
bool gbFailed = false;

namespace
{
/// A closed outline needs three corners and the closing point.
constexpr int MinLoopPoints = 4;

/// Enlarges the bounding box so that every point lies well inside the two box cells.
constexpr double BoxMarginDivisor = 1.5;

/// The mesh points met so far by position, sorted by the tolerant ordering, so that positions
/// within ZERO of a known one find it.
class PointMap
{
public:
    PointMap(size_t capacity, std::pmr::memory_resource* resource) : mEntries(resource)
    {
        mEntries.reserve(capacity);
    }

    /// The known point at that position; otherwise the one that make() returns, which joins.
    template <typename Make> TeskPnt* FindOrAdd(const Vect& position, Make make)
    {
        const auto it =
            std::lower_bound(mEntries.begin(), mEntries.end(), position,
                             [](const Entry& entry, const Vect& key) { return entry.first < key; });
        if (it != mEntries.end() && !(position < it->first))
            return it->second;
        TeskPnt* point = make();
        mEntries.emplace(it, position, point);
        return point;
    }

private:
    using Entry = std::pair<Vect, TeskPnt*>;

    std::pmr::vector<Entry> mEntries;
};

/// The bounding box of the points (both corners (0, 0) without points), each side moved out by
/// two thirds of the extent in its own axis.
Box EnlargedBox(const PntList& points)
{
    Vect vmin, vmax;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vect& p = points[i].mvPos;
        if (i == 0)
        {
            vmin = vmax = p;
            continue;
        }
        if (p.X() > vmax.X())
            vmax.X() = p.X();
        if (p.Y() > vmax.Y())
            vmax.Y() = p.Y();
        if (p.X() < vmin.X())
            vmin.X() = p.X();
        if (p.Y() < vmin.Y())
            vmin.Y() = p.Y();
    }
    const Vect d = (vmax - vmin) / BoxMarginDivisor;
    vmax += d;
    vmin -= d;
    return Box(vmin.X(), vmin.Y(), vmax.X(), vmax.Y());
}

double Distance(const Vect& a, const Vect& b)
{
    return (a - b).module();
}
} // namespace

bool Failed()
{
    return gbFailed;
}

MeshGenerator::MeshGenerator(std::pmr::memory_resource* resource)
    : mpResource(resource), mlstPnt(resource), mlstTri(resource), mlstFront(resource), mCavity(resource),
      mWalkStack(resource), mbDebugFiles(DebugFile::Enabled())
{
    // Enough for the cavities and walks of any outline of up to 64 points.
    mCavity.reserve(32);
    mWalkStack.reserve(64);
}

PntWrapper MeshGenerator::AddPoint(const TeskPnt& point)
{
    // Wrappers hold addresses: the list must never reallocate.
    ASSERT(mlstPnt.size() < mlstPnt.capacity());
    mlstPnt.push_back(point);
    return PntWrapper(&mlstPnt.back());
}

void MeshGenerator::InitFronts(const std::vector<Vect>& points, const std::vector<int>& loopSizes)
{
    // Room for every input point and the four box corners: no point moves afterwards.
    mlstPnt.reserve(points.size() + 4);
    mlstFront.reserve(loopSizes.size());
    PointMap pointMap(points.size(), mpResource);
    const auto meshPoint = [&](int position)
    {
        return PntWrapper(pointMap.FindOrAdd(points[position],
                                             [&]
                                             {
                                                 TeskPnt point(points[position]);
                                                 point.index = position;
                                                 return *AddPoint(point);
                                             }));
    };

    int offset = 0;
    for (const int n : loopSizes)
    {
        const int begin = offset;
        offset += n > 0 ? n : 0;
        // Too short a loop, or one reaching past the points, is skipped before it is read.
        if (n < MinLoopPoints || static_cast<size_t>(offset) > points.size())
            continue;
        if (!(Distance(points[begin + n - 1], points[begin]) < ZERO))
            continue;
        mlstFront.emplace_back(mpResource);
        HFront& front = mlstFront.back();
        front.Reserve(static_cast<size_t>(n));
        const PntWrapper start = meshPoint(begin);
        PntWrapper prev = start;
        for (int k = 1; k < n; ++k)
        {
            const Vect& p = points[begin + k];
            if (!(Distance(p, (*prev)->mvPos) > ZERO))
                continue;
            if (k == n - 1 && !(Distance(p, (*start)->mvPos) > ZERO))
                continue;
            const PntWrapper cur = meshPoint(begin + k);
            front.Add(HFroSeg(prev, cur, TriWrapper(), TriWrapper()));
            prev = cur;
        }
        if (Distance((*start)->mvPos, (*prev)->mvPos) > ZERO)
            front.Add(HFroSeg(prev, start, TriWrapper(), TriWrapper()));
    }

    DebugFile file("front.plt", mbDebugFiles);
    if (!file.Get())
        return;
    for (const HFront& front : mlstFront)
    {
        if (front.Segments().empty())
            continue;
        std::vector<Vect> chain;
        for (const HFroSeg& segment : front.Segments())
            chain.push_back((*segment.Node(0))->mvPos);
        chain.push_back((*front.Segments().back().Node(1))->mvPos);
        WritePointZone(file.Get(), chain);
    }
}

void MeshGenerator::InitialTriangulation()
{
    mBox = EnlargedBox(mlstPnt);
    const Vect &vmin = mBox.vmin, &vmax = mBox.vmax;
    if (mlstPnt.empty())
        mlstPnt.reserve(4);
    mCorner[0] = AddPoint(TeskPnt(vmin));
    mCorner[1] = AddPoint(TeskPnt(vmax.X(), vmin.Y()));
    mCorner[2] = AddPoint(TeskPnt(vmax));
    mCorner[3] = AddPoint(TeskPnt(vmin.X(), vmax.Y()));
    TeskTri *ptri1, *ptri2;
    MGNEW(ptri1, "ptri1 = MGNEW TeskTri()", mlstTri.Allocate());
    const TriWrapper a = AddCell(ptri1);
    MGNEW(ptri2, "ptri2 = MGNEW TeskTri()", mlstTri.Allocate());
    const TriWrapper b = AddCell(ptri2);

    const int cornersA[NUM_TRI] = {0, 1, 2};
    const int cornersB[NUM_TRI] = {2, 3, 0};
    for (int i = 0; i < NUM_TRI; ++i)
    {
        ptri1->Node(i) = mCorner[cornersA[i]];
        ptri2->Node(i) = mCorner[cornersB[i]];
    }
    ptri1->Cell(2) = b;
    ptri2->Cell(2) = a;
    // A box of zero width or height gives flat cells; the insertions then report the failure.
    ptri1->ComputeCircle();
    ptri2->ComputeCircle();

    std::pmr::vector<bool> inserted(mlstPnt.size(), false, mpResource);
    for (const HFront& front : mlstFront)
        for (const HFroSeg& segment : front.Segments())
        {
            const size_t slot = Slot(*segment.Node(1));
            if (!inserted[slot])
            {
                InsertPoint(segment.Node(1));
                inserted[slot] = true;
            }
        }

    DebugFile file("initial.plt", mbDebugFiles);
    if (file.Get())
        WriteTecplot(file.Get());
}

void MeshGenerator::Generate()
{
    gbFailed = false;
    try
    {
        InitialTriangulation();
        RecoverBoundary();
        if (!gbFailed)
        {
            MarkOutsideCells();
            RemoveMarkedCells();
        }
    }
    catch (Except* pe)
    {
        if (pe)
            delete pe;
        else
            ReportAssertion(MesherSourceName, __LINE__, "pe");
        // The cells of the moment may overlap, miss points or use the box corners: none of them
        // is a triangulation of the outline.
        gbFailed = true;
    }
}

void MeshGenerator::WriteTecplot(FILE* stream) const
{
    std::fprintf(stream, "TITLE = \"surface\"\n");
    std::fprintf(stream, "VARIABLES = \"X\", \"Y\"\n");
    WriteZoneHeader(stream, static_cast<long>(mlstPnt.size()), static_cast<long>(mlstTri.size()));
    for (const TeskPnt& point : mlstPnt)
        std::fprintf(stream, "%20.10lg %20.10lg\n", point.mvPos.X(), point.mvPos.Y());
    // Points are numbered from 1 in list order.
    const auto number = [this](const PntWrapper& node)
    { return node.IsNull() ? 0L : static_cast<long>(Slot(*node)) + 1; };
    for (const TeskTri* cell : mlstTri)
        std::fprintf(stream, "%9ld %9ld %9ld %9ld\n", number(cell->Node(0)), number(cell->Node(1)),
                     number(cell->Node(2)), number(cell->Node(2)));
}

void MeshGenerator::CheckCells() const
{
    for (const TeskTri* cell : mlstTri)
        for (int i = 0; i < NUM_TRI; ++i)
        {
            const TriWrapper itrnb = cell->Cell(i);
            if (itrnb.IsNull())
                continue;
            bool linked = false;
            for (int k = 0; k < NUM_TRI; ++k)
                linked = linked || *(*itrnb)->Cell(k) == cell;
            if (!linked)
                throw new ExceptInter("Cells pointers are not consistent !", MesherSourceName, __LINE__);
        }
}
} // namespace tesk
