#pragma once

#include "tesk/iteratorwrapper.h"
#include "tesk/vect.h"

#include <memory_resource>
#include <vector>

namespace tesk
{
/// One mesh point: a front point, numbered with its input position, or a box corner.
class TeskPnt
{
public:
    /// The index of the box corners: outside every input position.
    static constexpr int CornerIndex = -1;

    explicit TeskPnt(const Vect& position) : mvPos(position) {}
    TeskPnt(double x, double y) : mvPos(x, y) {}

    bool IsCorner() const { return index == CornerIndex; }

    Vect mvPos;
    /// The input position of a front point; CornerIndex for a box corner.
    int index = CornerIndex;
};

/// The enlarged bounding box of the front points.
class Box
{
public:
    Box() = default;
    Box(double minX, double minY, double maxX, double maxY) : vmin(minX, minY), vmax(maxX, maxY) {}

    Vect vmin;
    Vect vmax;
};

/// Every mesh point in order of creation. Wrappers hold addresses, so the list is reserved
/// before the first point goes in and never grows past that.
using PntList = std::pmr::vector<TeskPnt>;
using PntWrapper = IteratorWrapper<TeskPnt>;
} // namespace tesk
