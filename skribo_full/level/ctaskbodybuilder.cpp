/*
 * Adapts the level's body-building interface to the physics task. Each create call fills a
 * CDrawnBody description from the position, angle, kind and static flag, then hands it with the
 * graphics bridge to the task's matching builder. A missing bridge is first replaced by a default
 * one, so the description can always read its rotation offset. Ropes are built through the task,
 * and their points are read back from the task's rope records by name.
 */
#include "skribo_full/level/ctaskbodybuilder.h"

#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/drawnbody.h"

using tulk::CVector2;

namespace
{
/// The bridge read from the file, or an empty one.
std::unique_ptr<CSkriboGraphicsBridge> OrEmpty(std::unique_ptr<CSkriboGraphicsBridge> bridge)
{
    // An empty bridge instead of null lets MakeDrawnBody and the task dereference it without a
    // check.
    return bridge ? std::move(bridge) : std::make_unique<CSkriboGraphicsBridge>();
}

/// The picture keeps the turn its file gives it (its InitialRotation): the body must not take
/// it for a stroke drawn unturned.
CDrawnBody MakeDrawnBody(const CVector2& position, float angle, ShapeType type, bool isStatic,
                         const CSkriboGraphicsBridge& bridge)
{
    CDrawnBody drawn;
    drawn.position = position;
    drawn.angle = angle;
    drawn.shapeType = type;
    drawn.isStatic = isStatic;
    drawn.removeable = false;
    drawn.pictureAngle = bridge.GetRotationOffset();
    return drawn;
}
} // namespace

b2Body* CTaskBodyBuilder::CreatePrimitiveBody(const CVector2& position, float angle, const CVector2& size,
                                              PrimitiveKind kind,
                                              std::unique_ptr<CSkriboGraphicsBridge> bridge, bool isStatic)
{
    bridge = OrEmpty(std::move(bridge));
    CDrawnBody drawn =
        MakeDrawnBody(position, angle, kind == PrimitiveKind::Circle ? ShapeType::Circle : ShapeType::Box,
                      isStatic, *bridge);
    // Only primitives carry a size: a box uses width and height, a circle only size.x as its
    // diameter.
    drawn.size = size;
    return myTask.CreatePrimitiveBody(drawn, std::move(bridge));
}

b2Body* CTaskBodyBuilder::CreatePolygonBody(const CVector2& position, float angle,
                                            const std::vector<CVector2>& vertices,
                                            std::unique_ptr<CSkriboGraphicsBridge> bridge, bool isStatic)
{
    bridge = OrEmpty(std::move(bridge));
    CDrawnBody drawn = MakeDrawnBody(position, angle, ShapeType::Polygon, isStatic, *bridge);
    drawn.outline = vertices;
    return myTask.CreatePolygonBody(drawn, std::move(bridge));
}

void CTaskBodyBuilder::BuildRope(const std::vector<CVector2>& points, const tulk::CColor& color,
                                 const std::string& name)
{
    // The points are passed as given, with a zero offset and zero angle.
    myTask.BuildRope(CVector2(), 0.0f, points, color, name);
}

bool CTaskBodyBuilder::GetRopePoints(const std::string& name, std::vector<CVector2>& points) const
{
    // The map is searched once; an unknown name returns false and leaves points untouched.
    const auto found = myTask.GetRopes().find(name);
    if (found == myTask.GetRopes().end())
        return false;
    points = GetRecordOutline(found->second);
    return true;
}
