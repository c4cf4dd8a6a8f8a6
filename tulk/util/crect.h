#pragma once

namespace tulk
{
/// An integer rectangle: top-left corner and size, in pixels.
struct CRect
{
    constexpr CRect() = default;
    constexpr CRect(int xValue, int yValue, int width, int height) : x(xValue), y(yValue), w(width), h(height) {}

    /// Cuts this rectangle to its part inside `other`; all zero when they do not overlap
    /// (rectangles that only touch at an edge do not).
    void Clip(const CRect& other);

    constexpr bool operator==(const CRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    constexpr bool operator!=(const CRect& o) const { return !(*this == o); }

    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
} // namespace tulk
