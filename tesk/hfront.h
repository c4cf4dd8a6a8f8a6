#pragma once

#include "tesk/teskpnt.h"

#include <memory_resource>
#include <vector>

namespace tesk
{
class TeskTri;
using TriWrapper = IteratorWrapper<TeskTri>;

/// One directed segment of a front, or of the cavity boundary of one point insertion.
class HFroSeg
{
public:
    HFroSeg() = default;
    HFroSeg(PntWrapper node0, PntWrapper node1, TriWrapper cell0, TriWrapper cell1)
        : mNode{node0, node1}, mCell{cell0, cell1}
    {
    }

    /// Node 0 is the start, node 1 the end.
    PntWrapper& Node(int i) { return mNode[i]; }
    const PntWrapper& Node(int i) const { return mNode[i]; }
    /// For a cavity segment: cell 0 the removed cell it came from, cell 1 the cell beyond it.
    TriWrapper& Cell(int i) { return mCell[i]; }
    const TriWrapper& Cell(int i) const { return mCell[i]; }

private:
    PntWrapper mNode[2];
    TriWrapper mCell[2];
};

/// One closed boundary loop in input order: segment k ends where segment k + 1 starts.
class HFront
{
public:
    explicit HFront(std::pmr::memory_resource* resource) : mlstSeg(resource) {}

    void Reserve(size_t segments) { mlstSeg.reserve(segments); }
    void Add(const HFroSeg& segment) { mlstSeg.push_back(segment); }
    const std::pmr::vector<HFroSeg>& Segments() const { return mlstSeg; }

private:
    std::pmr::vector<HFroSeg> mlstSeg;
};

/// The cavity boundary collected by one point insertion.
using CollFSeg = std::pmr::vector<HFroSeg>;
} // namespace tesk
