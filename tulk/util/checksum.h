#pragma once

#include <cstddef>
#include <string>

namespace tulk
{
// A keyless checksum of a level description, stored beside it in level pictures. It guards
// against damage and casual edits, not against a deliberate forger.

/// Empty for no bytes; otherwise exactly 32 lower-case letters.
std::string ComputeChecksum(const char* bytes, size_t length);
std::string ComputeStringChecksum(const std::string& text);
} // namespace tulk
