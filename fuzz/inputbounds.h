#pragma once

#include <cstddef>

namespace fuzz
{
/// The bounds one input must keep, measured by the target itself while the object lives: at
/// most `memoryBytes` of allocations held beyond what the process held when the bounds began,
/// in each phase of the input's work at most the processor time the phase is given, and what
/// the target checks itself (Check). An input that passes one is a finding: its stack at that
/// moment is reported, with the bound and the phase, and the process aborts, so libFuzzer
/// keeps the input. The first two measure the work
/// the program does, as the game's bounds on a level do: the bytes it asks for, not what the
/// sanitizers add to them or what earlier inputs left behind; the processor time it takes, not
/// the time on the clock, which on a busy machine counts the waits for a processor too. One at
/// a time; needs the sanitizers' allocator (the fuzz build).
class CInputBounds
{
public:
    CInputBounds(size_t memoryBytes, const char* phase, unsigned processorMs);
    ~CInputBounds();
    CInputBounds(const CInputBounds&) = delete;
    CInputBounds& operator=(const CInputBounds&) = delete;

    /// From now on the input does `phase` (a text that lives as long as the bounds, "playing
    /// it"), in at most `processorMs` more milliseconds of processor time.
    void Phase(const char* phase, unsigned processorMs);
    /// A bound of the target's own, checked where it is measured: when `within` is false, the
    /// input is reported as passing `bound` (a text naming it and what the input made) in the
    /// current phase.
    void Check(bool within, const char* bound);
};
} // namespace fuzz
