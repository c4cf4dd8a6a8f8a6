/*
 * Implements the library's exported records and its one entry point: TESK_Triangulate checks the
 * point count, copies the floats into a single-loop mesh input as doubles, runs the mesher, and
 * copies back as many triangles as the record holds while reporting the full count.
 */
#include "tesk/tesk.h"

#include "tesk/meshinput.h"

#include <algorithm>
#include <cstddef>

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the records need 32-bit int and float");
static_assert(sizeof(TESK_Vector2) == 8, "TESK_Vector2 layout");
static_assert(offsetof(TESK_Vector2, x) == 0 && offsetof(TESK_Vector2, y) == 4, "TESK_Vector2 layout");
// 516 is 64 points of 8 bytes plus a 4-byte count, and 772 is 64 triangles of 12 bytes plus the
// count, so neither record has padding.
static_assert(sizeof(TESK_VectorContainer) == 516, "TESK_VectorContainer layout");
static_assert(offsetof(TESK_VectorContainer, points) == 0 && offsetof(TESK_VectorContainer, count) == 512,
              "TESK_VectorContainer layout");
static_assert(sizeof(TESK_TriangleHelper) == 12, "TESK_TriangleHelper layout");
static_assert(sizeof(TESK_TriangleData) == 772, "TESK_TriangleData layout");
static_assert(offsetof(TESK_TriangleData, triangles) == 0 && offsetof(TESK_TriangleData, count) == 768,
              "TESK_TriangleData layout");

TESK_Vector2::TESK_Vector2() : x(0.0f), y(0.0f) {}

TESK_Vector2& TESK_Vector2::operator=(const TESK_Vector2& other)
{
    x = other.x;
    y = other.y;
    return *this;
}

TESK_VectorContainer::TESK_VectorContainer() : count(0) {}

TESK_VectorContainer& TESK_VectorContainer::operator=(const TESK_VectorContainer& other)
{
    // All Capacity points are copied, including those past count.
    std::copy(other.points, other.points + Capacity, points);
    count = other.count;
    return *this;
}

// Deliberately leaves the indices indeterminate: the library fills every triangle it counts.
TESK_TriangleHelper::TESK_TriangleHelper() {}

TESK_TriangleHelper& TESK_TriangleHelper::operator=(const TESK_TriangleHelper& other)
{
    std::copy(other.indices, other.indices + 3, indices);
    return *this;
}

int& TESK_TriangleHelper::operator[](int position)
{
    return indices[position];
}

int TESK_TriangleHelper::operator[](int position) const
{
    return indices[position];
}

TESK_TriangleData::TESK_TriangleData() {}

TESK_TriangleData& TESK_TriangleData::operator=(const TESK_TriangleData& other)
{
    std::copy(other.triangles, other.triangles + Capacity, triangles);
    count = other.count;
    return *this;
}

TESK_TriangleData TESK_Triangulate(const TESK_VectorContainer& points)
{
    TESK_TriangleData result;
    // The record's constructor leaves count as it is, so it is set before any early return.
    result.count = 0;
    // A count outside the record is refused before any point is read.
    if (points.count < 0 || points.count > TESK_VectorContainer::Capacity)
        return result;
    // No exception leaves the library: a container that cannot grow is a failed triangulation.
    try
    {
        tesk::MeshInput input;
        // The outline becomes one loop: a square given as five points, the last repeating the
        // first, loses its closing point in the mesher and gives two triangles.
        input.loopSizes.push_back(points.count);
        input.points.reserve(static_cast<size_t>(points.count));
        for (int i = 0; i < points.count; ++i)
            input.points.emplace_back(static_cast<double>(points.points[i].x),
                                      static_cast<double>(points.points[i].y));
        tesk::RunMeshGenerator(input);
        const int made = static_cast<int>(input.triangles.size());
        for (int j = 0; j < std::min(made, TESK_TriangleData::Capacity); ++j)
            for (int k = 0; k < 3; ++k)
                result.triangles[j][k] = input.triangles[j][k];
        // count is the number made even when it exceeds Capacity, while only the first Capacity
        // were copied.
        result.count = made;
    }
    catch (...)
    {
        // Any exception, such as a failed vector growth, yields count 0, with whatever indices
        // were already written left in place.
        result.count = 0;
    }
    return result;
}
