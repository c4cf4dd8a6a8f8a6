#pragma once

#include "tulk/util/cvector2.h"

#include <algorithm>
#include <cmath>
#include <vector>

/// The pointer's way along a stroke through the corner points, as the tests draw it: the first
/// corner, then a point every 3 pixels (at most) along each leg, each leg ending on its corner.
inline std::vector<tulk::CVector2> StrokePath(const std::vector<tulk::CVector2>& corners)
{
    std::vector<tulk::CVector2> path;
    if (corners.empty())
        return path;
    path.push_back(corners.front());
    for (size_t i = 1; i < corners.size(); ++i)
    {
        const tulk::CVector2 a = corners[i - 1];
        const tulk::CVector2 b = corners[i];
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 3.0f));
        for (int k = 1; k <= steps; ++k)
        {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            path.emplace_back(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
    }
    return path;
}
