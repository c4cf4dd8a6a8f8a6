#pragma once

#include <string>

namespace tulk
{
// Keeps stored texts (the sharing service's password and server address) from being read at
// a glance; it is obfuscation, not encryption. The scrambled form is lower-case hexadecimal,
// 4 (n + 2) digits for n bytes, and differs on every call because random bytes are mixed in.
// An empty key is a programmer error: it is logged and the unmixed table is used, which
// still round-trips.

std::string ScrambleString(const std::string& text, const std::string& key);
/// Never fails: a damaged text or another key gives other bytes.
std::string UnscrambleString(const std::string& scrambled, const std::string& key);
} // namespace tulk
