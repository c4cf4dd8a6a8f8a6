#pragma once

#include "tulk/xml/cxmlnode.h"

#include <ostream>
#include <string>

namespace tulk
{
/// Prints a node tree in the house XML style: one tag or text per line with two blanks of
/// indentation per level, or in the compact form (no indentation, no line feeds) that level
/// pictures carry. No declaration and no self-closing tags; attributes in name order, each
/// followed by a blank (`<Level version="1.7.0" >`). "&", "<" and ">" are escaped in texts,
/// and also the double quote in attribute values; line breaks, and blanks at the ends of a
/// text, are written as character references, so every text and value reads back exactly.
class CXmlTextWriter
{
public:
    explicit CXmlTextWriter(bool compact = false) : myCompact(compact) {}

    void WriteText(const std::string& text, std::ostream& stream);
    void WriteStartElement(const std::string& name, const CXmlAttributeMap& attributes, std::ostream& stream);
    void WriteEndElement(const std::string& name, std::ostream& stream);

private:
    void WriteLine(const std::string& text, std::ostream& stream);

    int myDepth = 0;
    bool myCompact = false;
};

/// Prints a node and everything below it.
void WalkXmlTree(CXmlTextWriter& writer, const CXmlNode& node, std::ostream& stream);
/// The node's attributes sorted by name.
CXmlAttributeMap GetAttributeValues(const CXmlNode& node);

/// The tree as text, indented or compact.
std::string WriteXmlString(const CXmlNode& root, bool compact = false);
/// Saves the tree (indented) under a name relative to the program folder, or an absolute
/// one. The old file is replaced only by a completely written new one; a failure is logged
/// as an error and answered false, and the old file stays as it was.
bool WriteXmlFile(const CXmlNode& root, const std::string& path);
} // namespace tulk
