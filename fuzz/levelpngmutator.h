#pragma once

#include "fuzz/levelmutator.h"

#include <cstddef>
#include <cstdint>

// The level picture fuzz target's structure-aware mutator: it edits a level picture (a PNG file
// carrying a level in text chunks) as a list of chunks (levelpngmutator.cpp says how and why).
namespace fuzz
{
/// Mutates the level picture in `data` (`size` bytes) in place into one of at most `maxSize`
/// bytes and answers its size. The same bytes and seed give the same result. `bytes` may be
/// null; then every mutation is structural, and every chunk keeps a right checksum.
size_t MutateLevelPicture(uint8_t* data, size_t size, size_t maxSize, unsigned seed, ByteMutation bytes);
} // namespace fuzz
