#include "tulk/gfx/descriptionfiles.h"

#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlparser.h"

#include <filesystem>
#include <optional>

namespace tulk
{
std::string DescriptionFileKey(const std::string& fileName)
{
    return ToLower(std::filesystem::path(ResolveProgramPath(fileName)).lexically_normal().string());
}

CXmlNodePtr ReadDescriptionFile(const std::string& fileName, const std::string& what,
                                const std::string& standIn)
{
    const std::optional<uint64_t> bytes = GetXmlFileSize(fileName);
    if (bytes && *bytes > MaxDescriptionFileBytes)
    {
        LogLine(LogWarning, "[WARNING] " + fileName + " holds " + std::to_string(*bytes) +
                                " bytes, more than a " + what + " may (" +
                                std::to_string(MaxDescriptionFileBytes) + "); " + standIn +
                                " stands in for it");
        return nullptr;
    }
    CXmlNodePtr root = ReadXmlFile(fileName);
    if (!root)
        LogLine(LogWarning,
                "[WARNING] cannot read the " + what + " " + fileName + "; " + standIn + " stands in for it");
    return root;
}
} // namespace tulk
