#include "tulk/util/clogger.h"

#include <benchmark/benchmark.h>

namespace
{
class CCountingListener : public tulk::ILogListener
{
public:
    void OnLogLine(const std::string&, int) override { ++myLines; }
    int myLines = 0;
};

// A chain of insertions ending a line, delivered to one listener (the debug output is the
// dominant cost; stderr goes to /dev/null when the benchmark is run with 2>/dev/null).
void BM_LoggerLine(benchmark::State& state)
{
    CCountingListener listener;
    tulk::GetLogger().AddListener(&listener);
    for (auto _ : state)
        tulk::GetLogger() << "[WARNING] value " << 42 << " out of range" << tulk::Write;
    tulk::GetLogger().RemoveListener(&listener);
    benchmark::DoNotOptimize(listener.myLines);
}
BENCHMARK(BM_LoggerLine);
} // namespace
