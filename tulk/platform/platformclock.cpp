/*
 * Gives a millisecond tick from a steady clock, the local calendar time, and a sleep of the
 * calling thread.
 */
#include "tulk/platform/platformclock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace tulk
{
namespace
{
using Clock = std::chrono::steady_clock;

Clock::time_point ProcessStart()
{
    // Fixed on the first call, so the first GetTickCount answers about 0.
    static const Clock::time_point start = Clock::now();
    return start;
}
} // namespace

uint32_t GetTickCount()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - ProcessStart());
    // Truncating to 32 bits wraps after 2^32 ms, about 49.7 days.
    return static_cast<uint32_t>(elapsed.count());
}

CLocalTime GetLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // localtime_r fills the caller's struct, so concurrent calls share no static buffer.
    localtime_r(&now, &parts);
    CLocalTime local;
    // tm counts years from 1900 and months from 0.
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    return local;
}

void Sleep(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
} // namespace tulk
