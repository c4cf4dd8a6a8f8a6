#include "tulk/xml/cxmltextwriter.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <sstream>

namespace tulk
{
namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char* EscapeOf(char c, bool quote)
{
    switch (c)
    {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return quote ? "&quot;" : nullptr;
    case '\n':
        return "&#10;";
    case '\r':
        return "&#13;";
    default:
        return nullptr;
    }
}

/// Escapes what the reader would take as markup, and the characters its line model would
/// drop: line breaks anywhere, and blanks at the ends of a text (attribute values keep theirs
/// inside their quotes).
std::string Escape(const std::string& text, bool quote)
{
    const bool blankEnds = !quote && !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
    if (!blankEnds && text.find_first_of(quote ? "&<>\"\n\r" : "&<>\n\r") == std::string::npos)
        return text;
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool atEnd = i == 0 || i + 1 == text.size();
        if (const char* code = EscapeOf(c, quote))
            escaped += code;
        else if (!quote && atEnd && IsBlank(c))
            escaped += (c == ' ') ? "&#32;" : "&#9;";
        else
            escaped += c;
    }
    return escaped;
}
} // namespace

void CXmlTextWriter::WriteText(const std::string& text, std::ostream& stream)
{
    if (!text.empty())
        WriteLine(Escape(text, false), stream);
}

void CXmlTextWriter::WriteStartElement(const std::string& name, const CXmlAttributeMap& attributes,
                                       std::ostream& stream)
{
    std::string line = "<" + name;
    if (!attributes.empty())
        line += ' ';
    for (const CXmlAttribute& attribute : attributes)
        line += attribute.first + "=\"" + Escape(attribute.second.GetString(), true) + "\" ";
    line += '>';
    WriteLine(line, stream);
    ++myDepth;
}

void CXmlTextWriter::WriteEndElement(const std::string& name, std::ostream& stream)
{
    --myDepth;
    WriteLine("</" + name + ">", stream);
}

void CXmlTextWriter::WriteLine(const std::string& text, std::ostream& stream)
{
    if (!myCompact && myDepth > 0)
        stream << std::string(static_cast<size_t>(myDepth) * 2, ' ');
    stream << text;
    if (!myCompact)
        stream << '\n';
}

CXmlAttributeMap GetAttributeValues(const CXmlNode& node)
{
    CXmlAttributeMap attributes;
    for (size_t i = 0; i < node.GetAttributeCount(); ++i)
        attributes.Insert(node.GetAttributeName(i), *node.GetAttributeValue(i));
    return attributes;
}

void WalkXmlTree(CXmlTextWriter& writer, const CXmlNode& node, std::ostream& stream)
{
    writer.WriteStartElement(node.GetName(), GetAttributeValues(node), stream);
    writer.WriteText(node.GetText(), stream);
    for (size_t i = 0; i < node.GetChildCount(); ++i)
        WalkXmlTree(writer, *node.GetChildAt(i), stream);
    writer.WriteEndElement(node.GetName(), stream);
}

std::string WriteXmlString(const CXmlNode& root, bool compact)
{
    std::ostringstream stream;
    CXmlTextWriter writer(compact);
    WalkXmlTree(writer, root, stream);
    return stream.str();
}

bool WriteXmlFile(const CXmlNode& root, const std::string& path)
{
    std::string error;
    if (WriteFileReplacing(ResolveProgramPath(path), WriteXmlString(root), error))
        return true;
    LogLine(LogError, "[ERROR] cannot save '" + path + "': " + error);
    return false;
}
} // namespace tulk
