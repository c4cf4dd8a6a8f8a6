// A pile of drawn polygon bodies, made as the game makes them (through the physics facade:
// outlines of up to 63 points, triangulated, up to 61 triangle fixtures each), dropped into a
// box: the cost of one pass of the physics task while the pile forms and settles. The game's
// frame runs at most four passes and should stay under 17 ms, so one pass should stay well
// below that; "worst_ms" is the slowest single pass.
#include "skribo_full/world/cphysicstaskfacade.h"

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

/// A small deterministic generator, so every run builds the same pile.
class CSequence
{
public:
    float Next()
    {
        myState = myState * 1664525u + 1013904223u;
        return float(myState >> 8) / float(1u << 24);
    }

private:
    uint32_t myState = 2024u;
};

/// A wobbly closed outline as a finger draws it: 40 to 63 points around a radius of about 1.
std::vector<tulk::CVector2> DrawnOutline(CSequence& random)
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

/// A box 12 wide with the drawn bodies dropped into it in rows.
std::unique_ptr<CPhysicsTaskFacade> BuildPile(int* fixtures)
{
    auto facade = std::make_unique<CPhysicsTaskFacade>();
    b2World& world = *facade->GetTask().GetWorld();
    const b2BodyDef wallDefinition;
    b2Body* walls = world.CreateBody(&wallDefinition);
    AddWall(walls, 0.0f, 12.0f, 7.0f, 0.5f);
    AddWall(walls, -6.5f, 0.0f, 0.5f, 12.0f);
    AddWall(walls, 6.5f, 0.0f, 0.5f, 12.0f);
    CSequence random;
    *fixtures = 0;
    for (int i = 0; i < PileBodies; ++i)
    {
        CDrawnBody drawn;
        drawn.shapeType = ShapeType::Polygon;
        drawn.position = tulk::CVector2(-4.5f + 3.0f * float(i % 4), 9.0f - 3.0f * float(i / 4));
        drawn.outline = DrawnOutline(random);
        if (b2Body* body = facade->AddPolygon(drawn))
        {
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
                ++*fixtures;
        }
    }
    return facade;
}

void BM_DrawnPile(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        int fixtures = 0;
        std::unique_ptr<CPhysicsTaskFacade> facade = BuildPile(&fixtures);
        CPhysicsTask& task = facade->GetTask();
        for (int i = 0; i < WarmUpPasses; ++i)
            task.Update(0.016f);
        double worst = 0.0;
        double total = 0.0;
        state.ResumeTiming();
        for (int i = 0; i < MeasuredPasses; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            task.Update(0.016f);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            worst = std::max(worst, took.count());
            total += took.count();
        }
        state.PauseTiming();
        state.counters["fixtures"] = fixtures;
        state.counters["contacts"] = task.GetWorld()->GetContactCount();
        state.counters["worst_ms"] = worst;
        state.counters["pass_ms"] = total / MeasuredPasses;
        facade.reset();
        state.ResumeTiming();
    }
    state.counters["passes"] = MeasuredPasses;
}
BENCHMARK(BM_DrawnPile)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
