#pragma once

#include "tesk/hfront.h"
#include "tesk/teskpnt.h"
#include "tesk/tesktri.h"
#include "tesk/vect.h"

#include <cstdio>
#include <memory_resource>
#include <vector>

namespace tesk
{
/// The failure flag of the last generation run: set when it found no triangulation. One for
/// the whole library, which therefore runs one triangulation at a time.
extern bool gbFailed;
bool Failed();

class NodeCellIndex;

/// The mesher: a constrained triangulation of closed loops, built as the Delaunay mesh of an
/// enclosing box with the loop points inserted, then cut down to the inside of the loops. It
/// owns every point and cell it creates; one object serves one run.
class MeshGenerator
{
public:
    /// Every point, cell and scratch list of the run comes from `resource`, which must outlive
    /// the generator; a run's arena spares it the heap.
    explicit MeshGenerator(std::pmr::memory_resource* resource = std::pmr::new_delete_resource());
    MeshGenerator(const MeshGenerator&) = delete;
    MeshGenerator& operator=(const MeshGenerator&) = delete;

    /// One front per closed loop; loops are stored one after another in `points`.
    void InitFronts(const std::vector<Vect>& points, const std::vector<int>& loopSizes);
    /// The whole run; never lets an error of its own out (see Failed()).
    void Generate();

    const PntList& Points() const { return mlstPnt; }
    const TriList& Cells() const { return mlstTri; }
    const std::pmr::vector<HFront>& Fronts() const { return mlstFront; }

    /// The whole mesh as a debug file zone.
    void WriteTecplot(FILE* stream) const;
    /// Throws ExceptInter when some neighbour link is not returned.
    void CheckCells() const;

    // The steps of the run, public for tests that drive them one by one.
    void InitialTriangulation();
    void InsertPoint(PntWrapper point);
    void RecoverBoundary();
    void MarkOutsideCells();
    void RemoveMarkedCells();

private:
    PntWrapper AddPoint(const TeskPnt& point);
    /// The point's place in the point list.
    size_t Slot(const TeskPnt* point) const { return static_cast<size_t>(point - mlstPnt.data()); }
    TriWrapper AddCell(TeskTri* cell)
    {
        mlstTri.push_back(cell);
        return TriWrapper(cell);
    }
    void RemoveCell(TeskTri* cell)
    {
        ASSERT(cell);
        cell->UnlinkCell();
        mlstTri.erase(cell);
    }

    TriWrapper WalkStep(const TeskTri* cell, const Vect& x) const;
    /// Removes the cell, whose circumcircle holds x, and the cavity behind it; collects the
    /// cavity's boundary edges.
    void CollectCavity(TriWrapper cell, CollFSeg& boundary, const Vect& x, TriWrapper from);
    HFroSeg AddCavitySegment(int i, TriWrapper cell) const;
    void ChainBoundary(CollFSeg& boundary) const;
    void WriteCavityFiles(const CollFSeg& boundary) const;

    bool RecoverSegment(const HFroSeg* seg, NodeCellIndex& index);
    TriWrapper StartCell(const HFroSeg* seg, const NodeCellIndex& index, TriWrapper& second) const;
    bool TrySwap(const TeskTri* t1, const TeskTri* t2) const;
    void SwapDiagonal(TeskTri* t1, TeskTri* t2) const;
    void SwapAndReindex(TriWrapper first, TriWrapper second, NodeCellIndex& index);

    std::pmr::memory_resource* mpResource;
    PntList mlstPnt;
    TriList mlstTri;
    std::pmr::vector<HFront> mlstFront;
    /// Lower left, lower right, upper right, upper left.
    PntWrapper mCorner[4];
    Box mBox;
    /// The cavity of the insertion in progress, and the cells passed by the recovery walk of the
    /// segment in hand; kept to reuse their storage.
    CollFSeg mCavity;
    std::pmr::vector<TriWrapper> mWalkStack;
    /// Whether this run writes its debug files (DebugFile::Enabled()).
    bool mbDebugFiles;
};
} // namespace tesk
