/*
 * Stands in for IDrawingWorld so the drawing tool can be tested against a real CPhysicsTask. Each
 * call appends a short text to calls; shape calls also add a CRecord of what was asked. Objects,
 * polygons and strokes then become Box2D bodies in the task's world through MakeBody, which
 * attaches a graphics bridge carrying the sprite and, if asked, a removeable tag. Ropes make no
 * body, pins go into the task's user pins, erasures destroy a removeable body under the point, and
 * kicks are only stored. Ropes, erasures, pins and UpdateUndoState each count one undo state.
 */
#pragma once

#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <string>
#include <vector>

namespace play_test
{
/// A world for the drawing tool under test: boxes and circles become bodies (polygons and
/// strokes the box of their outline), everything else is only recorded.
class CFakeDrawingWorld : public IDrawingWorld
{
public:
    CPhysicsTask& GetTask() override { return myTask; }

    b2Body* AddObject(const CDrawnBody& drawn) override
    {
        const int type = static_cast<int>(drawn.shapeType);
        calls.push_back("object " + std::to_string(type));
        records.push_back({drawn.position, drawn.angle, drawn.size, type, drawn.pictureAngle});
        // An object 0.03 or thinner on either axis is recorded but gets no body; for example, a
        // 0.02 × 1 box returns nullptr.
        if (drawn.size.x <= 0.03f || drawn.size.y <= 0.03f)
            return nullptr;
        // A circle's radius comes from size.x alone.
        return MakeBody(drawn.position, drawn.angle, drawn.size, drawn.shapeType == ShapeType::Circle, drawn);
    }

    b2Body* AddPolygon(const CDrawnBody& drawn) override
    {
        calls.push_back("polygon " + std::to_string(drawn.outline.size()));
        return MakeOutlineBox(drawn);
    }

    b2Body* AddStroke(const CDrawnBody& drawn) override
    {
        calls.push_back("stroke " + std::to_string(drawn.outline.size()));
        return MakeOutlineBox(drawn);
    }

    void AddRope(const CDrawnBody& drawn, const tulk::CColor& color) override
    {
        calls.push_back("rope " + std::to_string(drawn.outline.size()));
        ropeColor = color;
        // A rope makes no body here, only an undo state and the stored colour.
        ++undoStates;
    }

    bool EraseAt(const tulk::CVector2& point) override
    {
        calls.push_back("erase");
        // The undo state is counted before the search, so even an erase that hits nothing counts
        // one.
        ++undoStates;
        // Only the first removeable body under the point is destroyed; bodies whose bridge lacks
        // that tag are passed over.
        for (b2Body* body : myTask.GetBodiesAt(point, false))
        {
            const CSkriboGraphicsBridge* bridge = GetBridge(body);
            if (bridge && bridge->GetTag() == "removeable")
            {
                myTask.DestroyBody(body);
                return true;
            }
        }
        return false;
    }

    bool AddGamePin(const tulk::CVector2& point, const tulk::CColor&) override
    {
        calls.push_back("pin");
        ++undoStates;
        // The colour argument is not passed on; the pin is added with a default-built second
        // argument.
        myTask.GetUserPins().AddPin(point, {});
        return true;
    }

    void KickBall(const tulk::CVector2& force, float torque) override
    {
        calls.push_back("kick");
        kickForce = force;
        kickTorque = torque;
    }

    void UpdateUndoState() override { ++undoStates; }

    // What one AddObject, AddPolygon or AddStroke call asked for; for outline shapes, size is the
    // extent of the outline.
    struct CRecord
    {
        tulk::CVector2 position;
        float angle;
        tulk::CVector2 size;
        int type;
        float pictureAngle;
    };

    std::vector<std::string> calls;
    std::vector<CRecord> records;
    // Counts every call that would make an undo state: ropes, erasures, pins and UpdateUndoState.
    int undoStates = 0;
    tulk::CVector2 kickForce;
    float kickTorque = 0.0f;
    tulk::CColor ropeColor;

private:
    b2Body* MakeOutlineBox(const CDrawnBody& drawn)
    {
        // Starting at ±1e6 lets the first outline point set both corners, which works for outline
        // coordinates inside that range.
        tulk::CVector2 low(1e6f, 1e6f);
        tulk::CVector2 high(-1e6f, -1e6f);
        for (const tulk::CVector2& p : drawn.outline)
        {
            low = tulk::CVector2(std::min(low.x, p.x), std::min(low.y, p.y));
            high = tulk::CVector2(std::max(high.x, p.x), std::max(high.y, p.y));
        }
        // The record is kept even for outlines too short to make a body.
        records.push_back(
            {drawn.position, drawn.angle, high - low, static_cast<int>(drawn.shapeType), drawn.pictureAngle});
        if (drawn.outline.size() < 2)
            return nullptr;
        // Each side is at least 0.1, so a straight horizontal stroke still gets a thin box instead
        // of one with no height.
        const tulk::CVector2 size(std::max(high.x - low.x, 0.1f), std::max(high.y - low.y, 0.1f));
        // Outline points are offsets from position: points from (0,0) to (2,1) at position (5,5)
        // put the box centre at (6,5.5).
        const tulk::CVector2 centre(drawn.position.x + (low.x + high.x) / 2,
                                    drawn.position.y + (low.y + high.y) / 2);
        return MakeBody(centre, drawn.angle, size, false, drawn);
    }

    b2Body* MakeBody(const tulk::CVector2& position, float angle, const tulk::CVector2& size, bool circle,
                     const CDrawnBody& drawn)
    {
        b2BodyDef definition;
        // isStatic chooses a body that never moves over a dynamic one.
        definition.type = drawn.isStatic ? b2_staticBody : b2_dynamicBody;
        definition.position = ToB2(position);
        definition.angle = angle;
        b2Body* body = myTask.GetWorld()->CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.density = 1.0f;
        fixture.friction = CPhysicsTask::DefaultFriction;
        // Both shapes are declared outside the branch, so the shape fixture.shape points at still
        // exists when CreateFixture copies it.
        b2PolygonShape box;
        b2CircleShape round;
        if (circle)
        {
            round.m_radius = size.x / 2;
            fixture.shape = &round;
        }
        else
        {
            box.SetAsBox(size.x / 2, size.y / 2);
            fixture.shape = &box;
        }
        body->CreateFixture(&fixture);
        // The bridge carries the drawn sprite, and the removeable tag is what EraseAt looks for.
        CSkriboGraphicsBridge* bridge =
            AttachBridge(body, std::make_unique<CSkriboGraphicsBridge>(drawn.sprite));
        if (drawn.removeable)
            bridge->SetTag("removeable");
        return body;
    }

    // The task owns the Box2D world, so every body made here lives and dies with this fake.
    CPhysicsTask myTask;
};
} // namespace play_test
