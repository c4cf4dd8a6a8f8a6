#include "tulk/xml/xmlfilecheck.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlhandler.h"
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
    CXmlParser parser;
    CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    ParseXmlBuffer(parser, std::string(), text);
    return builder.IsRootClosed();
}

CCheckedXmlFile ReadCheckedXmlFile(const std::string& path)
{
    CXmlParser parser;
    CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    ParseXmlFile(parser, path);
    CCheckedXmlFile file;
    file.complete = builder.IsRootClosed();
    file.root = builder.TakeRoot();
    return file;
}

CXmlNodePtr ReadOwnXmlFile(const std::string& path)
{
    std::string bytes;
    if (ReadWholeFile(ResolveProgramPath(path), bytes) != FileReadResult::Read)
        return ReadXmlFile(path);
    CXmlParser parser;
    CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    ParseXmlBuffer(parser, path, bytes);
    if (builder.IsRootClosed())
        return builder.TakeRoot();
    std::string error;
    const std::string copy = KeepDamagedCopy(path, bytes, error);
    LogLine(LogError, "[ERROR] '" + path + "' is damaged (it ends before its root element closes, or holds "
                                           "none); " +
                          (copy.empty() ? "no copy of it can be kept (" + error + ")" : "it is kept as '" + copy + "'") +
                          " and the game goes on with what could be read");
    return builder.TakeRoot();
}
} // namespace tulk
