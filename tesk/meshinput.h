#pragma once

#include "tesk/vect.h"

#include <vector>

namespace tesk
{
/// The input positions of one output triangle's corners.
struct IndexTriple
{
    /// The position (0 to 2) is not checked.
    int& operator[](const int& position) { return mIndex[position]; }

    int mIndex[3] = {0, 0, 0};
};

/// The mesher's input loops and its output triangles.
struct MeshInput
{
    std::vector<Vect> points;
    /// One entry per closed loop: its number of points in `points`, loops one after another.
    std::vector<int> loopSizes;
    std::vector<IndexTriple> triangles;
};

/// Meshes the loops of `input` and fills its triangles; leaves them empty when the run failed.
void RunMeshGenerator(MeshInput& input);
} // namespace tesk
