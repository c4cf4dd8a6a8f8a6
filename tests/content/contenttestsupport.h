#pragma once

#include <string>
#include <vector>

namespace content_test
{
/// The level files of the shipped level list ("level_list.xml" of the program folder), in list
/// order, without the empty entries.
std::vector<std::string> ListedLevels();

/// The solution of a level: "data/solutions/<level name>.xml".
std::string SolutionOf(const std::string& levelFile);

/// A level file's name without folder and ending, for test names.
std::string LevelName(const std::string& levelFile);

/// A data file of the source tree, by its name relative to the program folder.
std::string SourceFile(const std::string& name);

/// The picture a sprite description of the source tree shows (its `ImageFilename`), "" when
/// it names none.
std::string SpriteImageOf(const std::string& descriptionFile);
} // namespace content_test
