/*
 * Helpers for the content tests that read shipped data through the program's XML reader: the level
 * list, names derived from level files, paths in the source tree and a sprite description's
 * picture. When a file cannot be read, they answer an empty list or an empty string rather than
 * failing.
 */
#include "tests/content/contenttestsupport.h"

#include "tulk/platform/platformpaths.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"

namespace content_test
{
std::vector<std::string> ListedLevels()
{
    std::vector<std::string> levels;
    // The level list is read from the built program folder, unlike the other helpers, which read
    // the source tree.
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(std::string(SKRIBO_PROGRAM_DIR) + "/level_list.xml");
    if (!root)
        return levels;
    for (const tulk::CXmlNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "Level")
            continue;
        const tulk::CTypedValue* name = child->GetAttribute("filename");
        // A `Level` entry without a `filename`, or with an empty one, is skipped.
        if (name && !name->GetString().empty())
            levels.push_back(name->GetString());
    }
    return levels;
}

std::string LevelName(const std::string& levelFile)
{
    return tulk::RemoveFileExtension(tulk::GetBaseName(levelFile));
}

std::string SolutionOf(const std::string& levelFile)
{
    return "data/solutions/" + LevelName(levelFile) + ".xml";
}

std::string SourceFile(const std::string& name)
{
    return std::string(SKRIBO_SOURCE_DIR) + "/" + name;
}

std::string SpriteImageOf(const std::string& descriptionFile)
{
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(SourceFile(descriptionFile));
    if (!root)
        return std::string();
    // Only the root's direct children are searched, and the first `ImageFilename` wins, so
    // pictures named by nested sprites are not found.
    for (const tulk::CXmlNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() == "ImageFilename")
            return child->GetText();
    }
    return std::string();
}
} // namespace content_test
