/*
 * Helpers for Box2D world tests. MakeBody turns a CBodyRecipe into a body with a single fixture
 * and, when asked, a CSkriboGraphicsBridge that carries the tag and a reset state. Bodies and
 * HasBody walk the world's body list. CLogRecorder keeps each log line with its level so a test
 * can count them.
 */
#pragma once

#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/util/clogger.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace world_test
{
/// What a body under test is made of: a box of the half extents, or a circle when the radius
/// is above 0; a bridge with the tag unless `bridge` is false.
struct CBodyRecipe
{
    CBodyRecipe(const tulk::CVector2& at, const tulk::CVector2& half = tulk::CVector2(0.5f, 0.5f),
                float circle = 0.0f, b2BodyType bodyType = b2_dynamicBody,
                const std::string& bodyTag = std::string(), bool withBridge = true,
                bool withResetState = false)
        : position(at), halfSize(half), radius(circle), type(bodyType), tag(bodyTag), bridge(withBridge),
          resettable(withResetState)
    {
    }

    tulk::CVector2 position;
    tulk::CVector2 halfSize;
    float radius;
    b2BodyType type;
    std::string tag;
    bool bridge;
    bool resettable;
    // Not a constructor parameter, so a caller who needs another density sets it on the recipe
    // afterwards; MakeBody copies it into the fixture.
    float density = 1.0f;
};

inline b2Body* MakeBody(b2World& world, const CBodyRecipe& recipe)
{
    b2BodyDef definition;
    definition.type = recipe.type;
    definition.position = ToB2(recipe.position);
    b2Body* body = world.CreateBody(&definition);
    b2FixtureDef fixture;
    fixture.density = recipe.density;
    fixture.friction = CPhysicsTask::DefaultFriction;
    // Both shapes are declared outside the branch so that the one fixture.shape points at still
    // exists when CreateFixture copies it.
    b2CircleShape circle;
    b2PolygonShape box;
    if (recipe.radius > 0.0f)
    {
        circle.m_radius = recipe.radius;
        fixture.shape = &circle;
    }
    else
    {
        box.SetAsBox(recipe.halfSize.x, recipe.halfSize.y);
        fixture.shape = &box;
    }
    body->CreateFixture(&fixture);
    // A non-empty tag forces a bridge even when bridge is false, because the tag is stored on the
    // bridge. A resettable recipe with neither a bridge nor a tag gets no reset state.
    if (recipe.bridge || !recipe.tag.empty())
    {
        CSkriboGraphicsBridge* bridge = AttachBridge(body, std::make_unique<CSkriboGraphicsBridge>());
        bridge->SetTag(recipe.tag);
        if (recipe.resettable)
        {
            CResetState& state = bridge->CreateResetState();
            state.position = recipe.position;
        }
    }
    return body;
}

/// A circle's outline of the given number of points, counter-clockwise from (radius, 0).
inline std::vector<tulk::CVector2> CircleOutline(int points, float radius)
{
    std::vector<tulk::CVector2> outline;
    for (int i = 0; i < points; ++i)
    {
        // With 4 points the angles are 0, a quarter, a half and three quarters of a turn, giving
        // (r,0), (0,r), (-r,0), (0,-r) up to float rounding. Zero or fewer points give an empty
        // outline.
        const float angle = 2.0f * 3.14159265f * float(i) / float(points);
        outline.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return outline;
}

inline std::vector<b2Body*> Bodies(b2World& world)
{
    std::vector<b2Body*> bodies;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        bodies.push_back(body);
    return bodies;
}

// Compares addresses only, so it can tell whether the world still holds a body without
// dereferencing a pointer that may be dangling.
inline bool HasBody(b2World& world, const b2Body* body)
{
    for (const b2Body* b : Bodies(world))
    {
        if (b == body)
            return true;
    }
    return false;
}

/// Records every log line while it lives.
class CLogRecorder : public tulk::ILogListener
{
public:
    CLogRecorder() { tulk::GetLogger().AddListener(this); }
    ~CLogRecorder() override { tulk::GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override { lines.push_back({line, level}); }

    /// How many lines contain the text.
    int Count(const std::string& text) const
    {
        int count = 0;
        for (const auto& line : lines)
            count += line.first.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::vector<std::pair<std::string, int>> lines;
};
} // namespace world_test
