#pragma once

#include <cstdint>

namespace tulk
{
/// Milliseconds on a monotonic clock, counted from the first call in the process, so the
/// 32-bit value only wraps after 49 days of running (the handset's tick counter semantics).
uint32_t GetTickCount();

/// Blocks the calling thread for at least the given number of milliseconds.
void Sleep(uint32_t milliseconds);
} // namespace tulk
