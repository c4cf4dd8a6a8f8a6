#pragma once

#include <cstdint>

/// A small deterministic generator for the physics benchmarks, so every run builds the same
/// world: floats in [0, 1).
class CBenchSequence
{
public:
    explicit CBenchSequence(uint32_t seed) : myState(seed) {}
    float Next()
    {
        myState = myState * 1664525u + 1013904223u;
        return float(myState >> 8) / float(1u << 24);
    }

private:
    uint32_t myState;
};
