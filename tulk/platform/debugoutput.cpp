/*
 * Writes a debug line to standard error, cutting it to at most 255 characters.
 */
#include "tulk/platform/debugoutput.h"

#include <cstdio>

namespace tulk
{
namespace
{
constexpr size_t MaxDebugLineChars = 255;
}

void OutputDebugString(const std::string& line)
{
    if (line.size() <= MaxDebugLineChars)
    {
        std::fputs(line.c_str(), stderr);
        return;
    }
    std::string cut = line.substr(0, MaxDebugLineChars);
    // Overwrites the 255th character, so a 300-character line ending in a line feed prints 254
    // characters and then the feed.
    if (line.back() == '\n')
        cut.back() = '\n';
    std::fputs(cut.c_str(), stderr);
}
} // namespace tulk
