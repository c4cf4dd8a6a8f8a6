#pragma once

#include <string>

namespace tulk
{
class CXmlNode;
}

/// Writes a file the game keeps under "data/map" in the program folder, where the packed map
/// leaves no folder: the file's folder is made first. The old file is replaced only by a
/// completely written new one; a failure is logged as an error and answered false.
bool WriteMapFile(const tulk::CXmlNode& root, const std::string& path);
