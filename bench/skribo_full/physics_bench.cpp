// The physics task's pass beside the library's bare world step, on the same world in the same
// run: the pass (step listeners, step, bound test, sprite placement through the bridges, star
// test, collision dispatch) should cost at most 1.1 times the bare step.
//
// The world: a static box with shelves, 100 drawn shapes of 1 to 60 triangle fixtures dropped
// onto the shelves, and 10 chains of 20 small boxes joined by revolute joints swinging from the
// lid. It keeps below the contact limit, so the task's world never stands still here.
// Both benchmarks build it identically and run the same number of passes from the same start,
// so they step through the same states; "contacts" is the world's contact count at the end.
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/pairoverflow.h"
#include "skribo_full/world/physicsbody.h"

#include "bench/skribo_full/benchsequence.h"

#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
constexpr int BodyCount = 100;
constexpr int MaxTriangles = 60;
constexpr int ChainCount = 10;
constexpr int LinksPerChain = 20;
constexpr int WarmUpPasses = 120;
constexpr int MeasuredPasses = 600;

void AddStaticBox(b2Body* walls, float x, float y, float halfWidth, float halfHeight)
{
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight, b2Vec2(x, y), 0.0f);
    walls->CreateFixture(&box, 0.0f);
}

/// A drawn shape as the triangulation makes it: well-shaped triangles, here the first
/// `triangles` halves of a grid of 0.6-unit cells, six cells to a row.
b2Body* AddMeshBody(b2World& world, b2Vec2 position, float angle, int triangles)
{
    constexpr float Cell = 0.6f;
    constexpr int CellsPerRow = 6;
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    definition.angle = angle;
    b2Body* body = world.CreateBody(&definition);
    for (int i = 0; i < triangles; ++i)
    {
        const int cell = i / 2;
        const float x = Cell * float(cell % CellsPerRow - CellsPerRow / 2);
        const float y = Cell * float(cell / CellsPerRow);
        const b2Vec2 lower[3] = {b2Vec2(x, y), b2Vec2(x + Cell, y), b2Vec2(x + Cell, y + Cell)};
        const b2Vec2 upper[3] = {b2Vec2(x, y), b2Vec2(x + Cell, y + Cell), b2Vec2(x, y + Cell)};
        b2PolygonShape triangle;
        triangle.Set(i % 2 == 0 ? lower : upper, 3);
        b2FixtureDef fixture;
        fixture.shape = &triangle;
        fixture.density = 1.0f;
        fixture.friction = CPhysicsTask::DefaultFriction;
        fixture.restitution = 0.15f;
        body->CreateFixture(&fixture);
    }
    return body;
}

b2Body* AddLink(b2World& world, b2Vec2 position)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    b2Body* body = world.CreateBody(&definition);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.1f);
    body->CreateFixture(&box, 0.5f);
    return body;
}

void Join(b2World& world, b2Body* a, b2Body* b, b2Vec2 anchor)
{
    b2RevoluteJointDef joint;
    joint.Initialize(a, b, anchor);
    world.CreateJoint(&joint);
}

/// Builds the world; every dynamic body gets a bridge when asked (as the game's bodies have).
/// The box has four shelves, each with a row of 25 shapes dropped onto it; the chains start
/// level with their anchors under the lid and swing down onto the top shelf and each other.
void BuildWorld(b2World& world, bool bridges)
{
    const b2BodyDef wallDefinition;
    b2Body* walls = world.CreateBody(&wallDefinition);
    AddStaticBox(walls, -46.5f, -8.0f, 0.5f, 21.0f);
    AddStaticBox(walls, 46.5f, -8.0f, 0.5f, 21.0f);
    AddStaticBox(walls, 0.0f, -29.5f, 46.0f, 0.5f);
    CBenchSequence random(12345u);
    std::vector<b2Body*> bodies;
    for (int i = 0; i < BodyCount; ++i)
    {
        const float shelf = 12.0f - 9.0f * float(i / 25);
        if (i % 25 == 0)
            AddStaticBox(walls, 0.0f, shelf, 46.0f, 0.5f);
        const b2Vec2 position(-43.0f + 3.6f * float(i % 25), shelf - 5.0f);
        const int triangles = 1 + int(random.Next() * MaxTriangles);
        bodies.push_back(AddMeshBody(world, position, 0.0f, triangles));
    }
    for (int chain = 0; chain < ChainCount; ++chain)
    {
        const float x = -44.0f + 8.0f * float(chain);
        const float y = -27.0f;
        b2Body* previous = walls;
        for (int link = 0; link < LinksPerChain; ++link)
        {
            const float left = x + 0.8f * float(link);
            b2Body* body = AddLink(world, b2Vec2(left + 0.4f, y));
            Join(world, previous, body, b2Vec2(left, y));
            bodies.push_back(body);
            previous = body;
        }
    }
    if (!bridges)
        return;
    for (b2Body* body : bodies)
    {
        CSkriboGraphicsBridge* bridge = AttachBridge(body, std::make_unique<CSkriboGraphicsBridge>());
        bridge->SetTag("removeable");
        bridge->SetTransform(GetBodyPosition(body), body->GetAngle(), tulk::CVector2());
    }
}

/// The library's world alone, stepped as the task steps it.
class CRawWorld
{
public:
    CRawWorld()
    {
        // The task's world begins with its ground body; so does this one, so both solve alike.
        const b2BodyDef groundDefinition;
        myWorld.CreateBody(&groundDefinition);
        myWorld.SetAllowSleeping(true);
        BuildWorld(myWorld, false);
    }
    void Pass()
    {
        myWorld.Step(CPhysicsTask::TimeStepSeconds, CPhysicsTask::SolverIterations,
                     CPhysicsTask::SolverIterations);
    }
    b2World& GetWorld() { return myWorld; }

private:
    b2World myWorld{b2Vec2(0.0f, 10.0f)};
};

/// The same world in the physics task, with a graphics bridge on every moving body.
class CTaskWorld
{
public:
    CTaskWorld() { BuildWorld(*myTask.GetWorld(), true); }
    void Pass() { myTask.Update(0.016f); }
    b2World& GetWorld() { return *myTask.GetWorld(); }

private:
    CPhysicsTask myTask;
};

template <class World> void BM_Passes(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        for (int i = 0; i < WarmUpPasses; ++i)
            world->Pass();
        int most = 0;
        state.ResumeTiming();
        for (int i = 0; i < MeasuredPasses; ++i)
        {
            world->Pass();
            most = std::max(most, world->GetWorld().GetContactCount());
        }
        state.PauseTiming();
        state.counters["contacts"] = world->GetWorld().GetContactCount();
        state.counters["most_contacts"] = most;
        if (IsPairOverflow())
        {
            state.SkipWithError("the world froze: too many contact pairs");
            break;
        }
        world.reset();
        state.ResumeTiming();
    }
    state.counters["passes"] = MeasuredPasses;
}
BENCHMARK_TEMPLATE(BM_Passes, CRawWorld)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_TEMPLATE(BM_Passes, CTaskWorld)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
