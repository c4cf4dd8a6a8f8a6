#pragma once

#include "skribo_full/play/pathtolerances.h"
#include "skribo_full/recognition/cmousepath.h"
#include "tests/support/logcapture.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace test
{
// Strokes drawn by code, fed point by point through AddPoint as the drawing tool would.

/// Deterministic jitter in [-amplitude, amplitude], the same on every platform.
class CJitter
{
public:
    CJitter(float amplitude, uint32_t seed) : myAmplitude(amplitude), myState(seed * 2654435761u + 1u) {}

    float Next()
    {
        myState = myState * 1664525u + 1013904223u;
        const float unit = static_cast<float>(myState >> 8) / static_cast<float>(1u << 24);
        return (unit * 2.0f - 1.0f) * myAmplitude;
    }

private:
    float myAmplitude;
    uint32_t myState;
};

/// A polyline walked at about `step` pixels, every corner included.
inline std::vector<tulk::CVector2> WalkPolyline(const std::vector<tulk::CVector2>& corners, float step = 2.0f)
{
    std::vector<tulk::CVector2> points;
    for (size_t i = 0; i + 1 < corners.size(); ++i)
    {
        const tulk::CVector2 from = corners[i];
        const tulk::CVector2 side = corners[i + 1] - from;
        const int steps = std::max(1, static_cast<int>(side.Length() / step));
        for (int k = 0; k < steps; ++k)
            points.push_back(from + side * (static_cast<float>(k) / static_cast<float>(steps)));
    }
    points.push_back(corners.back());
    return points;
}

/// The outline of a polygon walked at about `step` pixels, back to its first corner and then
/// `overshoot` pixels further along its first side.
inline std::vector<tulk::CVector2> WalkPolygon(std::vector<tulk::CVector2> corners, float step = 2.0f,
                                               float overshoot = 0.0f)
{
    corners.push_back(corners.front());
    std::vector<tulk::CVector2> points = WalkPolyline(corners, step);
    const tulk::CVector2 first = (corners[1] - corners[0]).Normalized();
    for (float along = step; along <= overshoot; along += step)
        points.push_back(corners[0] + first * along);
    return points;
}

/// The corners of a w x h rectangle about a centre, turned by an angle (radians).
inline std::vector<tulk::CVector2> RectangleCorners(tulk::CVector2 centre, float w, float h,
                                                    float angle = 0.0f)
{
    std::vector<tulk::CVector2> corners = {
        {-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    for (tulk::CVector2& c : corners)
    {
        c.Rotate(angle);
        c = c + centre;
    }
    return corners;
}

/// A circle walked from angle 0 in `count` steps, `extra` steps past the start.
inline std::vector<tulk::CVector2> WalkCircle(tulk::CVector2 centre, float radius, int count = 120,
                                              int extra = 0)
{
    std::vector<tulk::CVector2> points;
    for (int i = 0; i <= count + extra; ++i)
    {
        const double angle = 2.0 * M_PI * i / count;
        points.push_back(centre + tulk::CVector2(static_cast<float>(radius * std::cos(angle)),
                                                 static_cast<float>(radius * std::sin(angle))));
    }
    return points;
}

inline std::vector<tulk::CVector2> AddJitter(std::vector<tulk::CVector2> points, float amplitude,
                                             uint32_t seed)
{
    CJitter jitter(amplitude, seed);
    for (tulk::CVector2& p : points)
    {
        p.x += jitter.Next();
        p.y += jitter.Next();
    }
    return points;
}

/// A scribble crossing itself many times: a zigzag sweeping right, then another sweeping back
/// out of phase, ending near its start.
inline std::vector<tulk::CVector2> Scribble(int teeth, float toothWidth = 12.0f, float height = 80.0f)
{
    std::vector<tulk::CVector2> corners;
    for (int i = 0; i <= teeth; ++i)
        corners.push_back({100.0f + i * toothWidth, (i % 2 == 0) ? 100.0f : 100.0f + height});
    for (int i = teeth; i >= 0; --i)
        corners.push_back(
            {100.0f + i * toothWidth + toothWidth / 2, (i % 2 == 0) ? 100.0f + height : 100.0f});
    corners.push_back({100.0f, 104.0f});
    std::vector<tulk::CVector2> points;
    for (size_t i = 0; i + 1 < corners.size(); ++i)
    {
        for (int k = 0; k < 10; ++k)
            points.push_back(corners[i] + (corners[i + 1] - corners[i]) * (k / 10.0f));
    }
    points.push_back(corners.back());
    return points;
}

inline CMousePath MakePath(const std::vector<tulk::CVector2>& points)
{
    CMousePath path;
    for (const tulk::CVector2& p : points)
        path.AddPoint(p, GetPathTolerances());
    return path;
}
} // namespace test
