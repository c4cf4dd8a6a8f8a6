#pragma once

#include <string>

/// Reads and writes level files for the resave: the level editor, which reads a level in any
/// version and writes the current one.
class ILevelResaver
{
public:
    virtual ~ILevelResaver() = default;
    /// False, logged by the resaver, when the file holds no level it can read.
    virtual bool LoadLevelFile(const std::string& fileName) = 0;
    virtual bool SaveLevelFile(const std::string& fileName) = 0;
};

/// Rewrites every "*.xml" file of the folder (relative to the program folder unless absolute),
/// in name order, in the current level format: each is loaded and saved again under its own
/// name. A file that does not load is logged and left as it is. Answers how many were saved.
int UpdateLevelsInDirectory(const std::string& folder, ILevelResaver& resaver);
