#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace tesktest
{
/// One outline point, in the single precision the game hands to the library.
struct Point
{
    float x;
    float y;
};
using Outline = std::vector<Point>;

/// Twice the signed area of a-b-c, in double: exact enough for single-precision input.
inline double Orient(const Point& a, const Point& b, const Point& c)
{
    return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

inline double SignedArea(const Outline& outline)
{
    double sum = 0.0;
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        sum += double(a.x) * b.y - double(b.x) * a.y;
    }
    return 0.5 * sum;
}

/// True when the closed segments a-b and c-d share a point.
inline bool SegmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d)
{
    const double o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
    if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0)))
        return true;
    const auto onSegment = [](const Point& p, const Point& q, const Point& r)
    {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (o1 == 0 && onSegment(a, b, c)) || (o2 == 0 && onSegment(a, b, d)) ||
           (o3 == 0 && onSegment(c, d, a)) || (o4 == 0 && onSegment(c, d, b));
}

/// True for a simple polygon: distinct points, no two non-adjacent edges meet, no vertex on
/// an adjacent edge's line (no straight or folded-back corner).
inline bool IsSimple(const Outline& outline)
{
    const size_t n = outline.size();
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % n];
        if (Orient(outline[(i + n - 1) % n], a, b) == 0)
            return false;
        for (size_t j = i + 2; j < n; ++j)
        {
            if (i == 0 && j == n - 1)
                continue;
            if (SegmentsMeet(a, b, outline[j], outline[(j + 1) % n]))
                return false;
        }
    }
    return true;
}

/// A star-shaped outline: sorted random angles, random radii, around a random centre.
inline Outline MakeStar(std::mt19937& random, int n, double scale)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> angles(n);
    for (double& angle : angles)
        angle = unit(random) * 2.0 * M_PI;
    std::sort(angles.begin(), angles.end());
    const double cx = (unit(random) - 0.5) * scale, cy = (unit(random) - 0.5) * scale;
    Outline outline;
    for (const double angle : angles)
    {
        const double radius = scale * (0.2 + 0.8 * unit(random));
        outline.push_back({float(cx + radius * std::cos(angle)), float(cy + radius * std::sin(angle))});
    }
    return outline;
}

/// A random walk of n points, untangled by reversing the path between crossing edges until no
/// two edges cross: the shape of a scribble, far from star-shaped.
inline Outline MakeWalk(std::mt19937& random, int n, double scale)
{
    std::normal_distribution<double> turn(0.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Outline outline;
    double x = 0.0, y = 0.0, heading = unit(random) * 2.0 * M_PI;
    for (int i = 0; i < n; ++i)
    {
        heading += turn(random);
        const double step = scale * (0.2 + unit(random)) / std::sqrt(double(n));
        x += step * std::cos(heading);
        y += step * std::sin(heading);
        outline.push_back({float(x), float(y)});
    }
    for (bool changed = true; changed;)
    {
        changed = false;
        for (int i = 0; i < n; ++i)
            for (int j = i + 2; j < n; ++j)
            {
                if (i == 0 && j == n - 1)
                    continue;
                const Point &a = outline[i], &b = outline[(i + 1) % n];
                const Point &c = outline[j], &d = outline[(j + 1) % n];
                if (SegmentsMeet(a, b, c, d))
                {
                    std::reverse(outline.begin() + i + 1, outline.begin() + j + 1);
                    changed = true;
                }
            }
    }
    return outline;
}

/// A comb of n points standing on its back: n / 4 teeth whose roots all lie on one line, and
/// the points left over spread along the back, which makes straight corners there. No random
/// outline has either.
inline Outline MakeComb(int n, double scale)
{
    const int teeth = n / 4;
    const double width = scale / (2.0 * teeth - 1.0);
    const double root = 0.25 * scale;
    Outline outline{{0.0f, 0.0f}};
    const int extra = n - 4 * teeth;
    for (int i = 1; i <= extra; ++i)
        outline.push_back({float(scale * i / (extra + 1)), 0.0f});
    outline.push_back({float(scale), 0.0f});
    for (int t = teeth - 1; t >= 0; --t)
    {
        const double left = 2.0 * t * width, right = left + width;
        if (t != teeth - 1)
            outline.push_back({float(right), float(root)});
        outline.push_back({float(right), float(scale)});
        outline.push_back({float(left), float(scale)});
        if (t != 0)
            outline.push_back({float(left), float(root)});
    }
    return outline;
}

/// A hand-drawn circle: n points around a circle with a little noise on radius and angle.
inline Outline MakeNoisyCircle(std::mt19937& random, int n, double scale)
{
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    Outline outline;
    for (int i = 0; i < n; ++i)
    {
        const double angle = (i + 0.3 * noise(random)) * 2.0 * M_PI / n;
        const double radius = scale * (1.0 + 0.03 * noise(random));
        outline.push_back({float(400.0 + radius * std::cos(angle)), float(240.0 + radius * std::sin(angle))});
    }
    return outline;
}
} // namespace tesktest
