// Recognition of hand-drawn strokes: the stroke must be recognised well within one frame.
#include "skribo_full/recognition/cshaperecognizer.h"
#include "tests/skribo_full/recognition/teststrokes.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using tulk::CVector2;

// Resamples a stroke to about `count` points, jittered like a hand on a touch screen.
std::vector<CVector2> HandDrawn(const std::vector<CVector2>& outline, size_t count, uint32_t seed)
{
    std::vector<CVector2> points;
    const double stride = static_cast<double>(outline.size()) / static_cast<double>(count);
    for (size_t i = 0; i < count; ++i)
        points.push_back(outline[std::min(outline.size() - 1, static_cast<size_t>(i * stride))]);
    return test::AddJitter(points, 1.2f, seed);
}

// Scribbling out: quick strokes back and forth, sharply reversed, while the hand moves down and
// back up to where it began.
std::vector<CVector2> Scribble3000()
{
    auto triangle = [](double phase) { return 2.0 * std::fabs(phase - std::floor(phase + 0.5)); };
    std::vector<CVector2> points;
    for (int i = 0; i < 3000; ++i)
    {
        const double across = 160.0 * triangle(i / 20.0);
        const double down = 200.0 * triangle(i / 3000.0);
        points.push_back({static_cast<float>(300 + across + 0.1 * down), static_cast<float>(140 + down)});
    }
    return test::AddJitter(points, 1.0f, 17);
}

// A spiral never crosses itself, so the crossing search runs over every pair of segments; the
// jitter keeps its points from being thinned away.
std::vector<CVector2> Spiral3000()
{
    std::vector<CVector2> points;
    for (int i = 0; i < 3000; ++i)
    {
        const double t = i * 0.02;
        const double r = 20.0 + 3.0 * t;
        points.push_back(
            {static_cast<float>(400 + r * std::cos(t)), static_cast<float>(240 + r * std::sin(t))});
    }
    return test::AddJitter(points, 1.0f, 23);
}

void Recognise(benchmark::State& state, const std::vector<CVector2>& stroke)
{
    const CMousePath path = test::MakePath(stroke);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecognizeDrawnShape(path));
    state.counters["type"] = static_cast<double>(RecognizeDrawnShape(path).type);
    state.counters["raw"] = static_cast<double>(stroke.size());
    state.counters["detailed"] = static_cast<double>(path.PathPoints.size());
}

void BM_RecogniseBox200(benchmark::State& state)
{
    Recognise(state,
              HandDrawn(test::WalkPolygon(test::RectangleCorners({300, 240}, 180, 120, 0.2f), 1.0f), 200, 1));
}

void BM_RecogniseCircle200(benchmark::State& state)
{
    Recognise(state, HandDrawn(test::WalkCircle({400, 240}, 90, 400), 200, 2));
}

void BM_RecognisePolygon200(benchmark::State& state)
{
    const std::vector<CVector2> lShape = {{100, 100}, {220, 100}, {220, 260},
                                          {380, 260}, {380, 360}, {100, 360}};
    Recognise(state, HandDrawn(test::WalkPolygon(lShape, 1.0f), 200, 3));
}

void BM_RecogniseScribble3000(benchmark::State& state)
{
    Recognise(state, Scribble3000());
}

void BM_RecogniseSpiral3000(benchmark::State& state)
{
    Recognise(state, Spiral3000());
}

void BM_AddPointsScribble3000(benchmark::State& state)
{
    const std::vector<CVector2> stroke = Scribble3000();
    for (auto _ : state)
        benchmark::DoNotOptimize(test::MakePath(stroke));
}

BENCHMARK(BM_RecogniseBox200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseCircle200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecognisePolygon200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseScribble3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseSpiral3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddPointsScribble3000)->Unit(benchmark::kMicrosecond);
} // namespace
