#pragma once

#include <cstddef>
#include <cstdint>

// The level fuzz target's structure-aware mutator: it edits a level file as a tree of the
// format's own elements (levelmutator.cpp says how and why).
namespace fuzz
{
/// libFuzzer's own byte mutation (LLVMFuzzerMutate), handed in so that the mutator builds and
/// runs without libFuzzer.
using ByteMutation = size_t (*)(uint8_t* data, size_t size, size_t maxSize);

/// Mutates the level file in `data` (`size` bytes) in place into one of at most `maxSize`
/// bytes and answers its size. The same bytes and seed give the same result. `bytes` may be
/// null; then every mutation is structural.
size_t MutateLevel(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutation bytes);

/// Writes into `out` the first level with elements and a script of the second grafted into
/// it, at most `maxOutSize` bytes; answers the size, 0 when either holds no element or
/// nothing fits.
size_t CrossOverLevels(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize,
                       uint8_t* out, size_t maxOutSize, unsigned seed);
} // namespace fuzz
