#pragma once

namespace tulk
{
/// A 2-D vector of two floats: positions, directions and physics quantities.
struct CVector2
{
    constexpr CVector2() = default;
    constexpr CVector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    /// The unit vector; (0, 0) when the length is 0 or not a number.
    CVector2 Normalized() const;
    /// Rotates in place by an angle in radians (counter-clockwise with y up).
    void Rotate(float angle);
    /// Rotates this point about a centre in place.
    void RotateAbout(const CVector2& centre, float angle);
    float Length() const;

    constexpr CVector2 operator+(const CVector2& other) const { return {x + other.x, y + other.y}; }
    constexpr CVector2 operator-(const CVector2& other) const { return {x - other.x, y - other.y}; }
    constexpr CVector2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr bool operator==(const CVector2& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const CVector2& other) const { return x != other.x || y != other.y; }

    float x = 0.0f;
    float y = 0.0f;
};

/// True when the point lies in the box spanned by two corners: at or above the min corner,
/// below the max corner, on both axes.
constexpr bool PointInBox(const CVector2& point, const CVector2& min, const CVector2& max)
{
    return point.x >= min.x && point.y >= min.y && point.x < max.x && point.y < max.y;
}
} // namespace tulk
