/*
 * Prints a node tree as XML text by walking it depth first. WalkXmlTree writes each node's start
 * tag, its text, its children and its end tag through one CXmlTextWriter, whose depth counter sets
 * the indentation of every line: each start tag raises it and each end tag lowers it.
 * WriteXmlString collects the output in a string stream, and WriteXmlFile saves that indented
 * string through WriteFileReplacing, logging a failure.
 */
#include "tulk/xml/cxmltextwriter.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/xmlentities.h"

#include <sstream>

namespace tulk
{
void CXmlTextWriter::WriteText(const std::string& text, std::ostream& stream)
{
    // Empty text writes no line at all, so an element without text prints only its two tags.
    if (!text.empty())
        WriteLine(EscapeXmlText(text, false), stream);
}

void CXmlTextWriter::WriteStartElement(const std::string& name, const CXmlAttributeMap& attributes,
                                       std::ostream& stream)
{
    std::string line = "<" + name;
    // A blank follows the name only when attributes come, and each value brings its own trailing
    // blank: `<A>`, or `<A x="1" >`.
    if (!attributes.empty())
        line += ' ';
    for (const CXmlAttribute& attribute : attributes)
        line += attribute.first.GetString() + "=\"" + EscapeXmlText(attribute.second.GetString(), true) + "\" ";
    line += '>';
    WriteLine(line, stream);
    ++myDepth;
}

void CXmlTextWriter::WriteEndElement(const std::string& name, std::ostream& stream)
{
    // The depth drops before the line is written, so the end tag gets the same indentation as its
    // start tag, which was written before the depth rose.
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
    bool ordered = true;
    for (const CXmlAttribute& attribute : node.GetAttributes())
    {
        // Once a name fails Follows, ordered stays false; the map is sorted only then, so
        // attributes already in order cost no sort.
        ordered = ordered && attributes.Follows(attribute.first.GetString());
        attributes.Append(attribute.first, attribute.second);
    }
    if (!ordered)
        attributes.SortByName();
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
