// A pile of 50 drawn polygon bodies (outlines of 40 to 63 points, triangulated into up to 61
// triangles each) dropped into a box: the cost of one pass of the physics task while the pile
// forms and settles. The game's frame runs up to four passes and should stay under 17 ms.
// Three builds of the same pile: as the game makes them (the triangles merged into convex
// polygons of at most 8 corners), one fixture per triangle in the task (whose world stands
// still once the pile passes the contact limit), and one fixture per triangle in a bare world
// of the library (no limit: what the triangles would cost).
#include "skribo_full/world/bodyshapes.h"
#include "skribo_full/world/cphysicstaskfacade.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/pairoverflow.h"

#include "bench/skribo_full/benchsequence.h"

#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace
{
constexpr int PileBodies = 50;
constexpr int WarmUpPasses = 60;
constexpr int MeasuredPasses = 400;
constexpr float Pi = 3.14159265f;

/// A wobbly closed outline as a finger draws it: 40 to 63 points around a radius of about 1.
std::vector<tulk::CVector2> DrawnOutline(CBenchSequence& random)
{
    const int points = 40 + int(random.Next() * 24.0f);
    const float radius = 0.8f + 0.6f * random.Next();
    const float lobes = float(2 + int(random.Next() * 4.0f));
    std::vector<tulk::CVector2> outline;
    for (int i = 0; i < points; ++i)
    {
        const float angle = 2.0f * Pi * float(i) / float(points);
        const float r = radius * (1.0f + 0.25f * std::sin(lobes * angle) + 0.05f * (random.Next() - 0.5f));
        outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return outline;
}

void AddWall(b2Body* walls, float x, float y, float halfWidth, float halfHeight)
{
    b2PolygonShape box;
    box.SetAsBox(halfWidth, halfHeight, b2Vec2(x, y), 0.0f);
    walls->CreateFixture(&box, 0.0f);
}

/// How the pile's bodies are made.
enum class Build
{
    /// Through the facade, as the game makes them: triangles merged into convex polygons.
    Merged,
    /// Every triangle its own fixture, in the physics task (which stands still past its
    /// contact limit).
    Triangles,
    /// Every triangle its own fixture, in a bare world of the library without the limit.
    TrianglesBareWorld,
};

/// A drawn body of one fixture per triangle, with a bridge, as the game made them before.
void AddTriangleBody(b2World& world, const CDrawnBody& drawn)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = b2Vec2(drawn.position.x, drawn.position.y);
    b2Body* body = world.CreateBody(&definition);
    for (const CShapeDefinition& shape :
         CreatePolygonShapes(drawn.outline, CPhysicsTask::DefaultFriction, 1.0f))
    {
        b2FixtureDef fixture;
        fixture.shape = &shape.shape;
        fixture.friction = shape.friction;
        fixture.density = shape.density;
        fixture.restitution = shape.restitution;
        body->CreateFixture(&fixture);
    }
    AttachBridge(body, std::make_unique<CSkriboGraphicsBridge>())->SetTag("removeable");
}

/// A box 12 wide with the drawn bodies dropped into it in rows.
void BuildPile(CPhysicsTaskFacade& facade, b2World& world, Build build)
{
    const b2BodyDef wallDefinition;
    b2Body* walls = world.CreateBody(&wallDefinition);
    AddWall(walls, 0.0f, 12.0f, 7.0f, 0.5f);
    AddWall(walls, -6.5f, 0.0f, 0.5f, 12.0f);
    AddWall(walls, 6.5f, 0.0f, 0.5f, 12.0f);
    CBenchSequence random(2024u);
    for (int i = 0; i < PileBodies; ++i)
    {
        CDrawnBody drawn;
        drawn.shapeType = ShapeType::Polygon;
        drawn.position = tulk::CVector2(-4.5f + 3.0f * float(i % 4), 9.0f - 3.0f * float(i / 4));
        drawn.outline = DrawnOutline(random);
        if (build == Build::Merged)
            facade.AddPolygon(drawn);
        else
            AddTriangleBody(world, drawn);
    }
}

/// The pile in the task or in a bare world, stepped pass by pass.
class CPile
{
public:
    explicit CPile(Build build) : myBuild(build)
    {
        BuildPile(myFacade, World(), build);
        for (b2Body* body = World().GetBodyList(); body; body = body->GetNext())
        {
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                myFixtures += body->GetType() == b2_dynamicBody ? 1 : 0;
        }
    }
    ~CPile()
    {
        for (b2Body* body = myBareWorld.GetBodyList(); body; body = body->GetNext())
            DeleteBridge(body);
    }
    void Pass()
    {
        if (myBuild == Build::TrianglesBareWorld)
            myBareWorld.Step(CPhysicsTask::TimeStepSeconds, CPhysicsTask::SolverIterations,
                             CPhysicsTask::SolverIterations);
        else
            myFacade.GetTask().Update(0.016f);
    }
    b2World& World()
    {
        return myBuild == Build::TrianglesBareWorld ? myBareWorld : *myFacade.GetTask().GetWorld();
    }
    int GetFixtures() const { return myFixtures; }

private:
    Build myBuild;
    CPhysicsTaskFacade myFacade;
    b2World myBareWorld{b2Vec2(0.0f, 10.0f)};
    int myFixtures = 0;
};

/// Counters: the pile's fixtures, its contacts at the end and at most, the mean and worst
/// pass, and the pass at which the task's world froze (0: it never did).
void BM_DrawnPile(benchmark::State& state, Build build)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto pile = std::make_unique<CPile>(build);
        double worst = 0.0;
        double total = 0.0;
        int most = 0;
        int frozeAt = 0;
        state.ResumeTiming();
        for (int i = 0; i < WarmUpPasses + MeasuredPasses; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            pile->Pass();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            most = std::max(most, pile->World().GetContactCount());
            if (IsPairOverflow() && frozeAt == 0)
                frozeAt = i + 1;
            if (i < WarmUpPasses || frozeAt != 0)
                continue;
            worst = std::max(worst, took.count());
            total += took.count();
        }
        state.PauseTiming();
        const int measured = frozeAt == 0 ? MeasuredPasses : std::max(0, frozeAt - WarmUpPasses - 1);
        state.counters["fixtures"] = pile->GetFixtures();
        state.counters["contacts"] = pile->World().GetContactCount();
        state.counters["most_contacts"] = most;
        state.counters["worst_ms"] = worst;
        state.counters["pass_ms"] = measured > 0 ? total / measured : 0.0;
        state.counters["froze_at_pass"] = frozeAt;
        pile.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_DrawnPile, merged, Build::Merged)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_DrawnPile, triangles, Build::Triangles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_DrawnPile, triangles_bare_world, Build::TrianglesBareWorld)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
} // namespace
