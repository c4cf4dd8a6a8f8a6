#pragma once

#include "skribo_full/level/ilevelbodybuilder.h"

class CPhysicsTask;

/// The level's bodies and ropes made by the physics task's own builders: legacy bodies become
/// the task's boxes, circles and polygons (not erasable) and keep the bridge read from their
/// file; ropes are built and recorded by the task. The task must outlive the builder.
///
/// A legacy body is built as its file describes it: a polygon is always solid, even around
/// another body (only a stroke drawn around a body becomes hollow).
class CTaskBodyBuilder : public ILevelBodyBuilder
{
public:
    explicit CTaskBodyBuilder(CPhysicsTask& task) : myTask(task) {}

    b2Body* CreatePrimitiveBody(const tulk::CVector2& position, float angle, const tulk::CVector2& size,
                                PrimitiveKind kind, std::unique_ptr<CSkriboGraphicsBridge> bridge,
                                bool isStatic) override;
    b2Body* CreatePolygonBody(const tulk::CVector2& position, float angle,
                              const std::vector<tulk::CVector2>& vertices,
                              std::unique_ptr<CSkriboGraphicsBridge> bridge, bool isStatic) override;
    void BuildRope(const std::vector<tulk::CVector2>& points, const tulk::CColor& color,
                   const std::string& name) override;
    bool GetRopePoints(const std::string& name, std::vector<tulk::CVector2>& points) const override;

private:
    CPhysicsTask& myTask;
};
