#include "fuzz/inputbounds.h"

#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <sys/time.h>

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz
{
namespace
{
// The bytes the program holds from its allocations since the hooks were installed (blocks
// allocated before and freed since count negative), the bounds' start and memory limit
// (0: no bounds), the phase under way and whether a report has begun.
std::atomic<int64_t> ourLiveBytes{0};
std::atomic<int64_t> ourStartBytes{0};
std::atomic<int64_t> ourLimitBytes{0};
std::atomic<const char*> ourPhase{""};
std::atomic<bool> ourReported{false};
// Written before the timer starts: the signal handler only prints it.
char ourTimeSummary[200];

void Report(const char* summary)
{
    __sanitizer_print_stack_trace();
    __sanitizer_report_error_summary(summary);
    std::abort();
}

void OnMalloc(const volatile void*, size_t size)
{
    const int64_t live = ourLiveBytes.fetch_add(int64_t(size), std::memory_order_relaxed) + int64_t(size);
    const int64_t limit = ourLimitBytes.load(std::memory_order_relaxed);
    const int64_t held = live - ourStartBytes.load(std::memory_order_relaxed);
    if (limit == 0 || held <= limit || ourReported.exchange(true))
        return;
    char summary[200];
    std::snprintf(summary, sizeof(summary),
                  "==ERROR: memory bound: the input holds %" PRId64
                  " MB of allocations, more than its %" PRId64
                  " MB, while %s (the allocation that passed the bound above)",
                  held >> 20, limit >> 20, ourPhase.load());
    Report(summary);
}

void OnFree(const volatile void* block)
{
    ourLiveBytes.fetch_sub(int64_t(__sanitizer_get_allocated_size(block)), std::memory_order_relaxed);
}

void OnProcessorTimeSpent(int)
{
    if (!ourReported.exchange(true))
        Report(ourTimeSummary);
}

void SetProcessorTimer(unsigned milliseconds)
{
    itimerval timer{};
    timer.it_value.tv_sec = time_t(milliseconds / 1000);
    timer.it_value.tv_usec = suseconds_t(milliseconds % 1000) * 1000;
    setitimer(ITIMER_PROF, &timer, nullptr);
}

bool InstallHandlers()
{
    struct sigaction action = {};
    action.sa_handler = OnProcessorTimeSpent;
    sigaction(SIGPROF, &action, nullptr);
    return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}
} // namespace

CInputBounds::CInputBounds(size_t memoryBytes, const char* phase, unsigned processorMs)
{
    static const bool installed = InstallHandlers();
    (void)installed;
    Phase(phase, processorMs);
    ourStartBytes = ourLiveBytes.load();
    ourLimitBytes = int64_t(memoryBytes);
}

CInputBounds::~CInputBounds()
{
    SetProcessorTimer(0);
    ourLimitBytes = 0;
}

void CInputBounds::Phase(const char* phase, unsigned processorMs)
{
    // The timer stops first: the summary it prints is rewritten here.
    SetProcessorTimer(0);
    ourPhase = phase;
    std::snprintf(ourTimeSummary, sizeof(ourTimeSummary),
                  "==ERROR: time bound: the input took more than %u ms of processor time while %s (where it "
                  "was above)",
                  processorMs, phase);
    SetProcessorTimer(processorMs);
}

void CInputBounds::Check(bool within, const char* bound)
{
    if (within || ourReported.exchange(true))
        return;
    char summary[200];
    std::snprintf(summary, sizeof(summary), "==ERROR: %s, while %s (where it was above)", bound,
                  ourPhase.load());
    Report(summary);
}
} // namespace fuzz
