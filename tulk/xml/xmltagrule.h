#pragma once

#include "tulk/xml/cxmlnode.h"

#include <string>
#include <string_view>

namespace tulk
{
// The general rule of the house XML style for the inside of a start tag, which reads every
// tag, also those the writer never produces; the reader's one-pass scanner takes the written
// form only and must read it the same way.

inline bool IsXmlBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// Removes leading blanks and tabs and trailing blanks, tabs and carriage returns, as the
/// reader trims every line.
inline std::string_view TrimXmlLine(std::string_view text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsXmlBlank(*begin))
        ++begin;
    while (end != begin && (IsXmlBlank(end[-1]) || end[-1] == '\r'))
        --end;
    return std::string_view(begin, static_cast<size_t>(end - begin));
}

/// Adds the attributes of a tag's text (without its angle brackets) to the map, left to
/// right: the first "=" gives the attribute name (after the last blank before it) and the
/// value (up to the first blank, tab or "/" outside double quotes; trimmed, one quote stripped
/// from each end, entities decoded). Answers the text before the first attribute name and
/// after the last value: the element name, with the "/" of a self-closing tag.
std::string ReadTagAttributes(std::string_view tag, CXmlAttributeMap& attributes);
} // namespace tulk
