#include "tulk/xml/xmlfilecheck.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"

#include <sstream>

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

/// Whether the text is one value of the type and nothing else but white space.
template <class T> bool ReadsWhole(const std::string& text)
{
    std::istringstream stream(text);
    T value{};
    return static_cast<bool>(stream >> value) && (stream >> std::ws).eof();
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

std::string DescribeWrongTypedAttribute(const CXmlNode& element, const std::string& name, XmlValueKind kind)
{
    const CTypedValue* value = element.GetAttribute(name);
    if (!value)
        return std::string();
    const std::string text = value->GetString();
    const bool whole = kind == XmlValueKind::Int ? ReadsWhole<int>(text) : ReadsWhole<bool>(text);
    if (whole)
        return std::string();
    return name + "=\"" + text + "\" is not " + (kind == XmlValueKind::Int ? "a whole number" : "0 or 1");
}

CXmlNodePtr ReadOwnXmlFile(const std::string& path, const XmlTreeCheck& check)
{
    std::string bytes;
    if (ReadWholeFile(ResolveProgramPath(path), bytes) != FileReadResult::Read)
        return ReadXmlFile(path);
    CXmlTreeReader reader;
    ParseXmlBuffer(reader.parser, path, bytes);
    CXmlNodePtr root = reader.builder.TakeRoot();
    std::string fault;
    if (!reader.builder.IsRootClosed())
        fault = "it ends before its root element closes, or holds none";
    else if (check && root)
        fault = check(*root);
    if (fault.empty())
        return root;
    std::string error;
    const std::string copy = KeepDamagedCopy(path, bytes, error);
    LogLine(LogError, "[ERROR] '" + path + "' is damaged (" + fault + "); " +
                          (copy.empty() ? "no copy of it can be kept (" + error + ")"
                                        : "it is kept as '" + copy + "'") +
                          " and the game goes on with what could be read");
    return root;
}
} // namespace tulk
