#pragma once

#include "tulk/xml/cxmlnode.h"

#include <cstdint>
#include <string>

namespace tulk
{
/// Our description files (sprites, brushes) are a few kilobytes; a larger file (a level that
/// names itself, say) is never read as one.
constexpr uint64_t MaxDescriptionFileBytes = 64 * 1024;

/// The same file gives the same key however its name is written (either slash, "..", doubled
/// slashes, any case: packed names ignore case), the program folder included, so a cache kept
/// by it holds one entry a file.
std::string DescriptionFileKey(const std::string& fileName);

/// The tree of a description file, or null when it cannot be read or is larger than
/// MaxDescriptionFileBytes; each failure is logged as one warning naming the file, `what` it
/// was to be ("sprite description", "brush file") and `standIn`, what takes its place.
CXmlNodePtr ReadDescriptionFile(const std::string& fileName, const std::string& what,
                                const std::string& standIn);
} // namespace tulk
