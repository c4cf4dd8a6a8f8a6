// Exterior removal. A cell lies inside when an odd number of outline segments separate it from
// the box corners (the even-odd rule over all loops together, whatever their orientation).
// Once the boundary is recovered every segment is a mesh edge, so the count is made by a flood
// fill from a corner cell that adds one for each segment edge it crosses: linear in the cells
// and free of rounding. Casting a ray from each centroid against the segments gives the same
// answer for a recovered mesh, at the cost of testing every segment against the cells of its
// height and of a rounding decision wherever a ray passes close to a vertex.

#include "tesk/teskgen.h"

#include "tesk/except.h"

#include <vector>

namespace tesk
{
namespace
{
/// For each mesh point, the other ends of the front segments at it: the segments in both
/// directions, so that a cell edge can ask how many segments lie along it.
class FrontEdges
{
public:
    FrontEdges(const PntList& points, const std::pmr::vector<HFront>& fronts,
               std::pmr::memory_resource* resource)
        : mpPoints(points.data()), mStart(points.size() + 1, 0, resource), mEnds(resource)
    {
        for (const HFront& front : fronts)
            for (const HFroSeg& segment : front.Segments())
            {
                ++mStart[Slot(*segment.Node(0)) + 1];
                ++mStart[Slot(*segment.Node(1)) + 1];
            }
        for (size_t i = 1; i < mStart.size(); ++i)
            mStart[i] += mStart[i - 1];
        mEnds.resize(mStart.back());
        std::pmr::vector<size_t> next(mStart.begin(), mStart.end() - 1, resource);
        for (const HFront& front : fronts)
            for (const HFroSeg& segment : front.Segments())
            {
                mEnds[next[Slot(*segment.Node(0))]++] = *segment.Node(1);
                mEnds[next[Slot(*segment.Node(1))]++] = *segment.Node(0);
            }
    }

    int Count(const TeskPnt* a, const TeskPnt* b) const
    {
        int count = 0;
        for (size_t i = mStart[Slot(a)]; i < mStart[Slot(a) + 1]; ++i)
            count += mEnds[i] == b ? 1 : 0;
        return count;
    }

private:
    size_t Slot(const TeskPnt* point) const { return static_cast<size_t>(point - mpPoints); }

    const TeskPnt* mpPoints;
    std::pmr::vector<size_t> mStart;
    std::pmr::vector<const TeskPnt*> mEnds;
};

bool UsesCorner(const TeskTri* cell)
{
    return (*cell->Node(0))->IsCorner() || (*cell->Node(1))->IsCorner() || (*cell->Node(2))->IsCorner();
}
} // namespace

void MeshGenerator::MarkOutsideCells()
{
    const FrontEdges frontEdges(mlstPnt, mlstFront, mpResource);
    std::pmr::vector<TeskTri*> queue(mpResource);
    queue.reserve(mlstTri.size());
    for (TeskTri* cell : mlstTri)
    {
        cell->mnCrossings = -1;
        if (queue.empty() && UsesCorner(cell))
        {
            cell->mnCrossings = 0;
            queue.push_back(cell);
        }
    }
    for (size_t next = 0; next < queue.size(); ++next)
    {
        const TeskTri* cell = queue[next];
        for (int i = 0; i < NUM_TRI; ++i)
        {
            TeskTri* neighbour = *cell->Cell(i);
            if (!neighbour || neighbour->mnCrossings >= 0)
                continue;
            neighbour->mnCrossings =
                cell->mnCrossings + frontEdges.Count(*cell->Node(i), *cell->Node(NextCorner(i)));
            queue.push_back(neighbour);
        }
    }
    for (TeskTri* cell : mlstTri)
    {
        // A cell at a box corner is outside whatever the count says: keeping it would leave it
        // naming a corner that is deleted next. A cell the fill did not reach is not kept either.
        cell->mbOutside = UsesCorner(cell) || cell->mnCrossings < 0 || cell->mnCrossings % 2 == 0;
    }
}

void MeshGenerator::RemoveMarkedCells()
{
    for (auto it = mlstTri.begin(); it != mlstTri.end();)
    {
        TeskTri* current = *it;
        ++it;
        if (current->mbOutside)
            RemoveCell(current);
    }
    // The corners were added last, after every front point.
    for (const PntWrapper& corner : mCorner)
        if (!corner.IsNull())
        {
            ASSERT(!mlstPnt.empty() && mlstPnt.back().IsCorner());
            mlstPnt.pop_back();
        }
    for (PntWrapper& corner : mCorner)
        corner.SetNull();
}
} // namespace tesk
