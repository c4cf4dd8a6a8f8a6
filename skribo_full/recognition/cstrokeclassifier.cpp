#include "skribo_full/recognition/cstrokeclassifier.h"

#include "skribo_full/recognition/cmousepath.h"
#include "tulk/util/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

using tulk::CVector2;

namespace
{
// The angle constants the tuning below was made with.
constexpr float Pi = 3.1415925f;
constexpr float TwoPi = 6.283185f;

// Far-apart ends make an open stroke, whatever the shape.
constexpr float OpenEndsPixels = 100.0f;
constexpr float OpenEndsOfDiagonal = 0.35f;
constexpr float ClosedEndsOfDiagonal = 0.2f;
constexpr float OpenScore = 2.1f;
constexpr float MessScore = 2.1f;
constexpr float LineScore = 2.0f;
constexpr float BoxHintFactor = 0.75f;

// A segment with its bounding box, so that most pairs are rejected before the exact test:
// the self-crossing searches are quadratic in the number of points.
struct CSegment
{
    CVector2 from;
    CVector2 to;
    CVector2 low;
    CVector2 high;
};

std::vector<CSegment> MakeSegments(const std::vector<CVector2>& points)
{
    std::vector<CSegment> segments;
    for (size_t i = 0; i + 1 < points.size(); ++i)
    {
        const CVector2& a = points[i];
        const CVector2& b = points[i + 1];
        segments.push_back(
            {a, b, {std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}});
    }
    return segments;
}

bool Intersect(const CSegment& s, const CSegment& t, CVector2& at)
{
    if (s.high.x < t.low.x || t.high.x < s.low.x || s.high.y < t.low.y || t.high.y < s.low.y)
        return false;
    return tulk::SegmentIntersection(s.from, s.to, t.from, t.to, at);
}

float Direction(const CVector2& v)
{
    const CVector2 unit = v.Normalized();
    return std::atan2(unit.y, unit.x);
}

float Distance(const CVector2& a, const CVector2& b)
{
    return (a - b).Length();
}

struct CTurns
{
    std::vector<float> sizes;
    float pathLength = 0.0f;
};

// The turning angle at every point i + 1, indices wrapping: a closed stroke turns at each of
// its n points, an open one at n - 1.
CTurns MeasureTurns(const std::vector<CVector2>& p, size_t turnCount)
{
    CTurns turns;
    const size_t n = p.size();
    for (size_t i = 0; i < turnCount; ++i)
    {
        const CVector2 in = p[i % n] - p[(i + 1) % n];
        const CVector2 out = p[(i + 1) % n] - p[(i + 2) % n];
        float turn = Direction(in) - Direction(out);
        if (turn > Pi)
            turn -= TwoPi;
        else if (turn < -Pi)
            turn += TwoPi;
        turns.pathLength += in.Length();
        turns.sizes.push_back(std::fabs(turn));
    }
    return turns;
}

float BoxScore(int corners)
{
    switch (corners)
    {
    case 4:
        return 1.0f;
    case 5:
        return 0.85f;
    case 6:
        return 0.5f;
    case 7:
        return 0.2f;
    default:
        return 0.0f;
    }
}

float CircleScore(const std::vector<float>& turns, float width, float height, float diagonal)
{
    const float aspect = height > 0.0f ? width / height : 0.0f;
    if (!(diagonal > 0.0f) || !(aspect > 0.6f && aspect < 1.4f))
        return 0.0f;
    const int count = static_cast<int>(turns.size());
    // The last tenth of the stroke may close the loop with a sharp turn.
    const int indexLimit = static_cast<int>((count - 1) * 0.9f);
    // Small circles are drawn with fewer, sharper steps.
    const float turnLimit = (count < 30 && diagonal < 100.0f) ? 20.0f / diagonal + 0.8f : 0.8f;
    int medium = 0;
    for (int i = 0; i < count; ++i)
    {
        const float t = turns[i];
        if (t > turnLimit && i < indexLimit)
            return 0.0f;
        if (t > 0.45f && t < turnLimit)
            ++medium;
    }
    return medium > 1 ? 1.0f / medium + 0.25f : 1.0f;
}

// True when more pairs of non-neighbouring segments cross than a tenth of the points (at
// least 5).
bool IsMess(const std::vector<CVector2>& p)
{
    const int limit = std::max(static_cast<int>(p.size() * 0.1f), 5);
    const std::vector<CSegment> segments = MakeSegments(p);
    int crossings = 0;
    CVector2 at;
    for (size_t i = 0; i < segments.size(); ++i)
    {
        for (size_t j = i + 3; j < segments.size(); ++j)
        {
            if (Intersect(segments[i], segments[j], at) && ++crossings > limit)
                return true;
        }
    }
    return false;
}
} // namespace

CStrokeLoop CutAtFirstSelfCrossing(const std::vector<CVector2>& points)
{
    const std::vector<CSegment> segments = MakeSegments(points);
    const ptrdiff_t n = static_cast<ptrdiff_t>(points.size());
    CVector2 at;
    for (ptrdiff_t k = n - 1; k >= 1; --k)
    {
        const CSegment& last = segments[k - 1];
        for (ptrdiff_t i = 0; i <= k - 4 && i + 1 < n - 1; ++i)
        {
            if (!Intersect(segments[i], last, at))
                continue;
            // Up to P[k - 1], the start of the crossing segment: leaving it out would drop a
            // whole corner from a stroke whose sides thinned down to single segments.
            CStrokeLoop loop{{at}, true};
            loop.points.insert(loop.points.end(), points.begin() + (i + 1), points.begin() + k);
            return loop;
        }
    }
    return {points, false};
}

CStrokeClass ClassifyStroke(const CMousePath& path)
{
    const std::vector<CVector2>& raw = path.PathPoints;
    if (raw.size() < 3)
        return {StrokeKind::Open, OpenScore};
    const CStrokeLoop loop = CutAtFirstSelfCrossing(raw);
    const std::vector<CVector2>& p = loop.points;
    const size_t n = p.size();
    const float width = path.RectMax.x - path.RectMin.x;
    const float height = path.RectMax.y - path.RectMin.y;
    const float diagonal = std::sqrt(width * width + height * height);

    // A loop cut at a crossing is closed by the crossing, however far its last kept point
    // lies from it.
    const bool closed =
        loop.crossed || (diagonal > 0.0f && Distance(p.front(), p.back()) / diagonal < ClosedEndsOfDiagonal);
    const CTurns turns = MeasureTurns(p, closed ? n : n - 1);
    const int corners = static_cast<int>(
        std::count_if(turns.sizes.begin(), turns.sizes.end(), [](float t) { return t > 0.95f && t < 2.4f; }));
    const int sharp = static_cast<int>(
        std::count_if(turns.sizes.begin(), turns.sizes.end(), [](float t) { return t > 1.5f; }));

    float line = 0.0f;
    if (corners < 2 && diagonal != 0.0f)
    {
        const float stretch = turns.pathLength / diagonal;
        if (stretch > 0.5f && stretch < 1.3f)
            line = LineScore;
    }
    const float ends = Distance(raw.front(), raw.back());
    if (diagonal != 0.0f && (ends > OpenEndsPixels || ends > OpenEndsOfDiagonal * diagonal))
        return {StrokeKind::Open, OpenScore};

    const float box = BoxScore(corners);
    const float circle = CircleScore(turns.sizes, width, height, diagonal);
    const int turnCount = static_cast<int>(turns.sizes.size());
    const float mess = (sharp > static_cast<int>(turnCount * 0.1f) && IsMess(p)) ? MessScore : 0.0f;

    if (mess > line && mess > box && mess > circle)
        return {StrokeKind::Mess, mess};
    if (line > box && line > circle)
        return {StrokeKind::Line, line};
    if (box > circle)
        return {StrokeKind::BoxLike, box * BoxHintFactor};
    return {StrokeKind::CircleLike, circle};
}
