/*
 * Converts positions between screen, map and island-overview coordinates. It tests whether a
 * completed neighbour opens a level and builds the randomly wandering lines drawn between level
 * buttons. Apart from the camera and the shared random generator, the functions keep no state.
 */
#include "skribo_full/map/mapgeometry.h"

#include "skribo_full/world/ccamera.h"
#include "tulk/util/random.h"

#include <algorithm>
#include <cstdint>

using tulk::CVector2;

namespace
{
/// How far the path ends stay from the button centres, pixels.
constexpr float PathInsetPixels = 32.5f;
/// The squared distance off the straight line at which the path turns back.
constexpr float WanderLimitSquared = 25.0f;
} // namespace

CVector2 ScreenToMap(const tulk::CPoint& screen)
{
    return GetCamera().UntransformPoint(screen);
}

tulk::CPoint MapPixel(const CVector2& point)
{
    return {static_cast<int>(point.x + 0.5f), static_cast<int>(point.y + 0.5f)};
}

tulk::CPoint IslandScreenPosition(const std::vector<CLevelMapEntry>& entries, int island,
                                  const tulk::CPoint& point)
{
    // With no matching entry the box stays inverted (min 5000, max -3000), and the clamps below
    // hold the width and height at 1.
    int minX = 5000;
    int minY = 5000;
    int maxX = -3000;
    int maxY = -3000;
    for (const CLevelMapEntry& entry : entries)
    {
        if (island != -1 && entry.myIslandId != island)
            continue;
        minX = std::min(minX, entry.myPosition.x);
        minY = std::min(minY, entry.myPosition.y);
        maxX = std::max(maxX, entry.myPosition.x);
        maxY = std::max(maxY, entry.myPosition.y);
    }
    // 64-bit products: map units far apart must not overflow; a degenerate box keeps a
    // width of at least one pixel so nothing divides by zero.
    const int64_t width = std::max<int64_t>(1, int64_t(maxX) - minX + 200);
    const int64_t height = std::max<int64_t>(1, int64_t(maxY) - minY + 100);
    // Example: entries at x 0 and 600 give a width of 800, so x 0 maps to 100*800/800 = 100 and x
    // 600 to 700. A single entry gives a width of 200 and maps to 100*800/200 = 400.
    const int64_t x = (int64_t(point.x) - minX + 100) * 800 / width;
    const int64_t y = (int64_t(point.y) - minY + 50) * 480 / height;
    return {static_cast<int>(x), static_cast<int>(y)};
}

bool IsLevelReachable(int level, const std::vector<CLevelMapEntry>& entries,
                      const std::vector<CLevelMapConnection>& connections)
{
    for (const CLevelMapConnection& connection : connections)
    {
        int other = -1;
        if (connection.myFirstId == level)
            other = connection.mySecondId;
        else if (connection.mySecondId == level)
            other = connection.myFirstId;
        // Ids index the entries directly, so ids outside the vector are skipped.
        if (other < 0 || other >= static_cast<int>(entries.size()))
            continue;
        const CLevelMapEntry& neighbour = entries[static_cast<size_t>(other)];
        if (!neighbour.myCompleted || neighbour.myType == CLevelMapEntry::TypeSeaExit)
            continue;
        if (neighbour.myType == CLevelMapEntry::TypeSeaGate && neighbour.myIslandId == 1)
            continue;
        return true;
    }
    return false;
}

std::vector<CVector2> MakeWobblyPath(const tulk::CPoint& from, const tulk::CPoint& to)
{
    const CVector2 a(static_cast<float>(from.x), static_cast<float>(from.y));
    const CVector2 b(static_cast<float>(to.x), static_cast<float>(to.y));
    const CVector2 n = (b - a).Normalized();
    const CVector2 s = a + n * PathInsetPixels;
    const CVector2 e = b - n * PathInsetPixels;
    const float length = (e - s).Length();
    const CVector2 u = (e - s).Normalized();

    std::vector<CVector2> path{s};
    // A 100-pixel span gives count 50 and step 2; a span under 2 pixels gives no inner points,
    // only both ends.
    const int count = static_cast<int>(length * 0.5f);
    const float step = count > 0 ? length / static_cast<float>(count) : 0.0f;
    float w = static_cast<float>(tulk::RandomUnit()) * 0.15f - 0.075f;
    CVector2 heading = u;
    heading.Rotate(w);
    CVector2 line = s;
    CVector2 p = s;
    for (int i = 0; i < count; ++i)
    {
        line = line + u * step;
        CVector2 next = p + heading * step;
        const CVector2 off = next - line;
        // Leaving the 5-pixel band flips the turn direction and blends the heading toward the end
        // point by a random share, steering the line back.
        if (off.x * off.x + off.y * off.y > WanderLimitSquared)
        {
            w = -w;
            const float r = static_cast<float>(tulk::RandomUnit());
            heading = heading * (1.0f - r) + (e - next).Normalized() * r;
        }
        heading.Rotate(static_cast<float>(tulk::RandomUnit()) * w);
        path.push_back(next);
        p = next;
    }
    path.push_back(e);
    return path;
}
