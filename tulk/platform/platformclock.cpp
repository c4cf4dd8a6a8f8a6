#include "tulk/platform/platformclock.h"

#include <chrono>
#include <thread>

namespace tulk
{
namespace
{
using Clock = std::chrono::steady_clock;

Clock::time_point ProcessStart()
{
    static const Clock::time_point start = Clock::now();
    return start;
}
} // namespace

uint32_t GetTickCount()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ProcessStart());
    return static_cast<uint32_t>(elapsed.count());
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace tulk
