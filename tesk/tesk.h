#pragma once

/// Marks what libtesk.so exports; everything else in the library is hidden.
#define TESK_API __attribute__((visibility("default")))

// The records below cross between the game and the library byte for byte: 32-bit int and
// float, no padding. Their sizes and offsets are checked where they are defined.

/// One outline point.
struct TESK_API TESK_Vector2
{
    /// (0, 0).
    TESK_Vector2();
    TESK_Vector2(const TESK_Vector2&) = default;
    TESK_Vector2& operator=(const TESK_Vector2& other);

    float x;
    float y;
};

/// The outline of one closed drawing: the last point in use repeats the first.
struct TESK_API TESK_VectorContainer
{
    static constexpr int Capacity = 64;

    /// Every point (0, 0), count 0.
    TESK_VectorContainer();
    TESK_VectorContainer(const TESK_VectorContainer&) = default;
    TESK_VectorContainer& operator=(const TESK_VectorContainer& other);

    TESK_Vector2 points[Capacity];
    /// The number of points in use.
    int count;
};

/// Three point indices: one triangle.
struct TESK_API TESK_TriangleHelper
{
    /// Leaves the indices as they are.
    TESK_TriangleHelper();
    TESK_TriangleHelper(const TESK_TriangleHelper&) = default;
    TESK_TriangleHelper& operator=(const TESK_TriangleHelper& other);

    /// The position (0 to 2) is not checked.
    int& operator[](int position);
    int operator[](int position) const;

    int indices[3];
};

/// The triangles of one outline.
struct TESK_API TESK_TriangleData
{
    static constexpr int Capacity = 64;

    /// Leaves the indices and the count as they are.
    TESK_TriangleData();
    TESK_TriangleData(const TESK_TriangleData&) = default;
    TESK_TriangleData& operator=(const TESK_TriangleData& other);

    TESK_TriangleHelper triangles[Capacity];
    /// The number of triangles made; only the first min(count, Capacity) are stored.
    int count;
};

/// Triangulates one closed outline (the last point repeats the first; either orientation).
/// Each index names the first input point at that position, so a repeated point and the
/// closing point never appear. Triangles are counter-clockwise with y up. A simple polygon of
/// n distinct points gives n - 2 triangles; an outline that is not closed, has fewer than four
/// or more than 64 points, or cannot be triangulated gives count 0. Not reentrant: one call at
/// a time.
TESK_API TESK_TriangleData TESK_Triangulate(const TESK_VectorContainer& points);
