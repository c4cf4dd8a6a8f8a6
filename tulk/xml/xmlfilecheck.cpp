/*
 * Tells a whole XML file from a damaged one and keeps a copy of the damaged one. Each check parses
 * through a CXmlTreeReader and then asks its builder: IsRootClosed tells whether the root element
 * closed, and TakeRoot hands over what was built. ReadOwnXmlFile joins this with a caller's tree
 * check. On a fault, it keeps the file's bytes under a free ".damaged" name through
 * KeepDamagedCopy and logs an error, yet answers the tree all the same. The DescribeWrongTyped
 * functions test whether texts read whole as int, bool or float by stream extraction.
 */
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
    // The names ".damaged", ".damaged.2" … are tried in order, and the first whose read reports
    // Missing is taken; any other result counts as taken. If ".damaged.19" exists, the loop ends
    // with ".damaged.20" unchecked, and the copy replaces it.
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
    // Extraction must succeed and only white space may follow, so "12" passes but "1.5" fails as
    // an int. Without boolalpha, a bool reads only 0 or 1, so "yes" fails.
    return static_cast<bool>(stream >> value) && (stream >> std::ws).eof();
}

/// Empty when the text reads whole as the kind; else why not, behind `what`.
std::string DescribeWrongText(const std::string& what, const std::string& text, XmlValueKind kind)
{
    switch (kind)
    {
    case XmlValueKind::Int:
        return ReadsWhole<int>(text) ? std::string() : what + " is not a whole number";
    case XmlValueKind::Bool:
        return ReadsWhole<bool>(text) ? std::string() : what + " is not 0 or 1";
    case XmlValueKind::Float:
        return ReadsWhole<float>(text) ? std::string() : what + " is not a number";
    }
    // Reached only for a kind outside the three, which gives no fault.
    return std::string();
}
} // namespace

std::string KeepDamagedCopy(const std::string& path, const std::string& bytes, std::string& error)
{
    const std::string copy = FreeDamagedName(path);
    // An empty answer means the write failed; the reason is left in error.
    return WriteFileReplacing(ResolveProgramPath(copy), bytes, error) ? copy : std::string();
}

bool IsCompleteXmlText(std::string_view text)
{
    CXmlTreeReader reader;
    // Parsed under an empty path; only whether the root closed is kept, and the tree is dropped
    // with the reader.
    ParseXmlBuffer(reader.parser, std::string(), text);
    return reader.builder.IsRootClosed();
}

CCheckedXmlFile ReadCheckedXmlFile(const std::string& path)
{
    CXmlTreeReader reader;
    ParseXmlFile(reader.parser, path);
    CCheckedXmlFile file;
    file.complete = reader.builder.IsRootClosed();
    file.pastItemBound = reader.builder.IsPastItemBound();
    file.root = reader.builder.TakeRoot();
    return file;
}

std::string DescribeWrongTypedAttribute(const CXmlNode& element, const std::string& name, XmlValueKind kind)
{
    const CTypedValue* value = element.GetAttribute(name);
    if (!value)
        return std::string();
    const std::string text = value->GetString();
    return DescribeWrongText(name + "=\"" + text + "\"", text, kind);
}

std::string DescribeWrongTypedChild(const CXmlNode& element, const std::string& name, XmlValueKind kind)
{
    for (const CXmlNode* child = element.GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != name)
            continue;
        const std::string& text = child->GetText();
        // The writer puts the value on a line of its own: the message shows it without that.
        const size_t first = text.find_first_not_of(" \t\r\n");
        const std::string shown = first == std::string::npos
                                      ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
        std::string fault = DescribeWrongText("<" + name + "> \"" + shown + "\"", text, kind);
        if (!fault.empty())
            return fault;
    }
    return std::string();
}

CXmlNodePtr ReadOwnXmlFile(const std::string& path, const XmlTreeCheck& check)
{
    std::string bytes;
    // Any result other than Read is passed to ReadXmlFile with no check and no copy, so only bytes
    // actually read can be kept as a damaged copy.
    if (ReadWholeFile(ResolveProgramPath(path), bytes) != FileReadResult::Read)
        return ReadXmlFile(path);
    CXmlTreeReader reader;
    ParseXmlBuffer(reader.parser, path, bytes);
    CXmlNodePtr root = reader.builder.TakeRoot();
    std::string fault;
    // The tree check runs only when the root closed and a root exists; an unclosed root is
    // reported before any check.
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
    // Even a damaged file answers its partial tree, which may be null, so the caller goes on with
    // what was read.
    return root;
}
} // namespace tulk
