/*
 * Lists the level files in the editor's folder and picks the name a level is saved under. A level
 * already in that folder keeps its name, unless it is the empty template. Any other level gets the
 * first free numbered name.
 */
#include "skribo_full/editor/editorfiles.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr const char* LevelPattern = "*.xml";
constexpr int FirstLevelNumber = 1;
/// Two digits are what the names carry; past them the numbers simply grow.
constexpr int LastLevelNumber = 9999;

bool EndsWith(const std::string& text, const std::string& end)
{
    // An end longer than the text never matches, so the offset below cannot underflow.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

/// The name with backslashes as slashes.
std::string Slashed(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::vector<std::string> ListLevelNames()
{
    // Plain file names without the folder, which ListEditorLevels prepends.
    return tulk::ListFolder(tulk::ResolveProgramPath(EditorFolder), LevelPattern, tulk::EntryKind::Files);
}

/// A level file right in the editor's folder: no further folder, no way out of it.
bool IsOwnLevel(const std::string& name)
{
    const std::string folder = EditorFolder;
    if (name.compare(0, folder.size(), folder) != 0 || !EndsWith(name, ".xml"))
        return false;
    const std::string rest = name.substr(folder.size());
    // More than four characters ensures a name before ".xml". With no slash and no "..", the file
    // can be neither in a subfolder nor outside the folder.
    return rest.size() > 4 && rest.find('/') == std::string::npos && rest.find("..") == std::string::npos;
}
} // namespace

std::vector<std::string> ListEditorLevels()
{
    std::vector<std::string> levels;
    for (const std::string& name : ListLevelNames())
        levels.push_back(EditorFolder + name);
    return levels;
}

std::string EditorSaveFileName(const std::string& current)
{
    // Backslashes are turned into slashes first, so a path written either way matches the folder
    // prefix.
    const std::string name = Slashed(current);
    if (IsOwnLevel(name) && name != EmptyLevelFile)
        return name;
    const std::vector<std::string> taken = ListLevelNames();
    for (int number = FirstLevelNumber; number <= LastLevelNumber; ++number)
    {
        char file[32];
        // %02d pads to two digits, so 7 gives level_07.xml, while 100 gives level_100.xml.
        std::snprintf(file, sizeof file, "level_%02d.xml", number);
        const bool used = std::any_of(taken.begin(), taken.end(),
                                      [&](const std::string& t)
                                      {
                                          // A taken name matches case-insensitively, so with
                                          // level_01.xml and LEVEL_02.XML present the result is
                                          // level_03.xml.
                                          return t.size() == std::char_traits<char>::length(file) &&
                                                 std::equal(t.begin(), t.end(), file,
                                                            [](char a, char b)
                                                            { return std::tolower(a) == std::tolower(b); });
                                      });
        if (!used)
            return EditorFolder + std::string(file);
    }
    tulk::LogLine(tulk::LogError, std::string("every level number of ") + EditorFolder + " is taken");
    // Empty result, with the error logged, when all 9999 numbers are in use.
    return std::string();
}
