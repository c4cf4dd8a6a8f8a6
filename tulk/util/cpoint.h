#pragma once

namespace tulk
{
/// An integer point in pixels: mouse positions, hit tests, and positions stored as the
/// attributes "x" and "y" of an element (the XML serializer reads and writes them).
struct CPoint
{
    constexpr CPoint() = default;
    constexpr CPoint(int xValue, int yValue) : x(xValue), y(yValue) {}

    constexpr bool operator==(const CPoint& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const CPoint& other) const { return !(*this == other); }

    int x = 0;
    int y = 0;
};
} // namespace tulk
