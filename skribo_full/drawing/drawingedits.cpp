#include "skribo_full/drawing/drawingedits.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tulk/util/random.h"

#include <algorithm>
#include <cmath>

using tulk::CVector2;

namespace
{
constexpr float EraseStepPixels = 2.0f;
/// Far beyond any stylus path across the screen.
constexpr double MaxEraseSteps = 1000000.0;
/// Each step of the stamps' walk is at most this share of the amount.
constexpr float WalkStepShare = 0.1f;

/// From -range to +range by one draw of the shared generator.
float RandomOffset(float range)
{
    return -range + 2.0f * range * float(tulk::RandomUnit());
}

void JitterStroke(CSkriboDrawingData& drawing, float amount)
{
    for (CVector2& p : drawing.Points)
    {
        const float dy = RandomOffset(amount);
        const float dx = RandomOffset(amount);
        p = p + CVector2(dx, dy);
    }
    CVector2 walk;
    for (CVector2& stamp : drawing.UncompressedPoints)
    {
        walk.y += RandomOffset(WalkStepShare * amount);
        walk.x += RandomOffset(WalkStepShare * amount);
        // Upper bound first, then lower: with a negative amount the lower one decides.
        walk.x = std::max(std::min(walk.x, amount), -amount);
        walk.y = std::max(std::min(walk.y, amount), -amount);
        stamp = stamp + walk;
    }
}
} // namespace

void StepAlongPolyline(CSkriboDrawingData& target, std::vector<CVector2> path, float radius)
{
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        const CVector2 delta = path[i + 1] - path[i];
        const float length = delta.Length();
        if (!(length >= EraseStepPixels))
        {
            target.EraseAt(path[i], radius);
            continue;
        }
        // Counted rather than taken off the length, so that a length too large for a float to
        // change by 2 cannot loop for ever.
        const double steps = std::min(std::ceil(double(length) / EraseStepPixels), MaxEraseSteps);
        const CVector2 step = delta.Normalized() * EraseStepPixels;
        CVector2 position = path[i];
        for (double k = 0; k < steps; ++k)
        {
            position = position + step;
            target.EraseAt(position, radius);
        }
    }
}

void RemoveErasableChildren(CSkriboDrawingGroup* group)
{
    if (!group)
        return;
    std::vector<std::unique_ptr<CSkriboDrawingData>>& children = group->children;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const std::unique_ptr<CSkriboDrawingData>& child)
                                  { return child->is_erasable; }),
                   children.end());
}

void JitterDrawingPoints(CSkriboDrawingData& drawing, float amount)
{
    if (drawing.GetKind() == DrawingKindGroup)
    {
        for (const std::unique_ptr<CSkriboDrawingData>& child :
             static_cast<CSkriboDrawingGroup&>(drawing).children)
            JitterDrawingPoints(*child, amount);
        return;
    }
    JitterStroke(drawing, amount);
}
