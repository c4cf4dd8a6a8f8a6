#include "tulk/xml/xmlfilecheck.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"

namespace tulk
{
namespace
{
/// Copies of damaged files kept beside one file at most; the last is replaced after that.
constexpr int MaxDamagedCopies = 20;

/// The first name for a copy of a damaged file that is not taken yet.
std::string FreeDamagedName(const std::string& path)
{
    std::string name = path + ".damaged";
    std::string unused;
    for (int copy = 2; copy <= MaxDamagedCopies; ++copy)
    {
        if (ReadWholeFile(ResolveProgramPath(name), unused) == FileReadResult::Missing)
            break;
        name = path + ".damaged." + std::to_string(copy);
    }
    return name;
}

} // namespace

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes, std::string& error)
{
    const std::string copy = FreeDamagedName(path);
    return WriteFileReplacing(ResolveProgramPath(copy), bytes, error) ? copy : std::string();
}

bool IsCompleteXmlText(std::string_view text)
{
    CXmlTreeReader reader;
    ParseXmlBuffer(reader.parser, std::string(), text);
    return reader.builder.IsRootClosed();
}

CCheckedXmlFile ReadCheckedXmlFile(const std::string& path)
{
    CXmlTreeReader reader;
    ParseXmlFile(reader.parser, path);
    CCheckedXmlFile file;
    file.complete = reader.builder.IsRootClosed();
    file.root = reader.builder.TakeRoot();
    return file;
}

CXmlNodePtr ReadOwnXmlFile(const std::string& path)
{
    std::string bytes;
    if (ReadWholeFile(ResolveProgramPath(path), bytes) != FileReadResult::Read)
        return ReadXmlFile(path);
    CXmlTreeReader reader;
    ParseXmlBuffer(reader.parser, path, bytes);
    if (reader.builder.IsRootClosed())
        return reader.builder.TakeRoot();
    std::string error;
    const std::string copy = KeepDamagedCopy(path, bytes, error);
    LogLine(LogError, "[ERROR] '" + path + "' is damaged (it ends before its root element closes, or holds "
                                           "none); " +
                          (copy.empty() ? "no copy of it can be kept (" + error + ")" : "it is kept as '" + copy + "'") +
                          " and the game goes on with what could be read");
    return reader.builder.TakeRoot();
}
} // namespace tulk
