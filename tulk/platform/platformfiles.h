#pragma once

#include <string>
#include <vector>

namespace tulk
{
enum class EntryKind
{
    Files,
    Folders,
};

/// Names (without the folder) of the entries of one kind in a folder that match a wildcard
/// pattern ("*" and "?", compared without regard to case; "*.*" matches every name), sorted.
/// "." and ".." are never listed. An unreadable folder gives no names.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern, EntryKind kind);
} // namespace tulk
