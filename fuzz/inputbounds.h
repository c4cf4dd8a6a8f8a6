#pragma once

#include <cstddef>

namespace fuzz
{
/// The bounds one input must keep, measured by the target itself while the object lives: at
/// most `memoryBytes` of allocations held beyond what the process held when the bounds began,
/// and at most `processorMs` milliseconds of processor time. An input that passes either is a
/// finding: its stack at that moment is reported and the process aborts, so libFuzzer keeps
/// the input. Both measure the work the program does, as the game's bounds on a level do: the
/// bytes it asks for, not what the sanitizers add to them or what earlier inputs left behind;
/// the processor time it takes, not the time on the clock, which on a busy machine counts the
/// waits for a processor too. One at a time; needs the sanitizers' allocator (the fuzz build).
class CInputBounds
{
public:
    CInputBounds(size_t memoryBytes, unsigned processorMs);
    ~CInputBounds();
    CInputBounds(const CInputBounds&) = delete;
    CInputBounds& operator=(const CInputBounds&) = delete;
};
} // namespace fuzz
