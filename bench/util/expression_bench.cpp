#include "tulk/util/cexpressionevaluator.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// A tween formula after its owner has put the time in place of t: evaluated once per tween
// and frame, so its cost bounds how many expression tweens a frame can afford.
void BM_TweenExpression(benchmark::State& state)
{
    tulk::CExpressionInstance<float> instance;
    const std::string text = "400+120*sin(0.35*6.2831853)-40*cos(0.35*3.1415927)^2";
    for (auto _ : state)
        benchmark::DoNotOptimize(instance.Evaluate(text));
}
BENCHMARK(BM_TweenExpression);

// A widget rectangle edge after the this/parent names were replaced.
void BM_WidgetRectExpression(benchmark::State& state)
{
    tulk::CExpressionEvaluator::Init();
    const std::string text = "800-(240)/2-10";
    for (auto _ : state)
        benchmark::DoNotOptimize(tulk::CExpressionEvaluator::Evaluate(text));
}
BENCHMARK(BM_WidgetRectExpression);
} // namespace
