// The searches and splits outside quotes on the texts level scripts give them: a short
// statement (each of a timer's 400 statements is looked at several times a pass, so the cost
// of starting a search counts), a script of 400 statements with quotes, and a call nested
// 20,000 deep (each level of statements up to the depth bound scans what is left of it).
#include "tulk/util/stringutils.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
std::string Repeated(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

const std::string& Statement()
{
    static const std::string text = "RecordingPlay( temp/levelload/rereading_timer_400.xml )";
    return text;
}

const std::string& Script()
{
    static const std::string text = Repeated("Game::Print( \"a; b // c\" ); ", 400);
    return text;
}

const std::string& Nested()
{
    static const std::string text = Repeated("Not( ", 20000) + "1" + Repeated(" )", 20000);
    return text;
}

/// The markers of a compound statement, none of which the text holds: the whole text is scanned.
void BM_FindFirstOutsideQuotes(benchmark::State& state, const std::string& (*text)())
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tulk::FindFirstOutsideQuotes(text(), {"::", ";", "//"}));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}
BENCHMARK_CAPTURE(BM_FindFirstOutsideQuotes, statement, Statement);
BENCHMARK_CAPTURE(BM_FindFirstOutsideQuotes, nested, Nested);

void BM_FindOutsideQuotes(benchmark::State& state, const std::string& (*text)())
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tulk::FindOutsideQuotes("=", text()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text().size()));
}
BENCHMARK_CAPTURE(BM_FindOutsideQuotes, statement, Statement);
BENCHMARK_CAPTURE(BM_FindOutsideQuotes, script, Script);

void BM_SplitRangesOutsideQuotes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tulk::SplitRangesOutsideQuotes(";", Script()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Script().size()));
}
BENCHMARK(BM_SplitRangesOutsideQuotes);

/// A call's arguments: the nested call is one argument, stepped over parenthesis by parenthesis.
void BM_SplitArguments(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tulk::SplitRangesOutsideQuotesAndParentheses(',', Nested()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Nested().size()));
}
BENCHMARK(BM_SplitArguments);
} // namespace
