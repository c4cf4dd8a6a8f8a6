#pragma once

#include <cstdint>

namespace tulk
{
/// Milliseconds on a monotonic clock, counted from the first call in the process, so the
/// 32-bit value only wraps after 49 days of running (the handset's tick counter semantics).
uint32_t GetTickCount();

/// A moment of the local calendar: the year in full, the month and day from 1.
struct CLocalTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// The local date and time now.
CLocalTime GetLocalTime();

/// Blocks the calling thread for at least the given number of milliseconds.
void Sleep(uint32_t milliseconds);
} // namespace tulk
