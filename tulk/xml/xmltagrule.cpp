#include "tulk/xml/xmltagrule.h"

#include "tulk/xml/xmlentities.h"

namespace tulk
{
namespace
{
std::string_view StripQuotesView(std::string_view text)
{
    if (!text.empty() && (text.front() == '"' || text.front() == '\''))
        text.remove_prefix(1);
    if (!text.empty() && (text.back() == '"' || text.back() == '\''))
        text.remove_suffix(1);
    return text;
}

/// Where an attribute value ends: the first blank, tab or "/" that is not between a pair of
/// double quotes (a quote without a partner quotes the rest).
size_t FindValueEnd(std::string_view text)
{
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ' ' || c == '\t' || c == '/'))
            return i;
    }
    return std::string_view::npos;
}

/// Splits the text before an "=" (the element name part collected so far followed by
/// `segment`) at its last blank: answers the attribute name after it and leaves what precedes
/// it in `namePart`. Without a blank there is no element name before the attribute: the whole
/// text becomes the name part and the attribute is dropped (empty name).
std::string TakeAttributeName(std::string& namePart, std::string_view segment)
{
    std::string_view rightTrimmed = segment;
    while (!rightTrimmed.empty() && (IsXmlBlank(rightTrimmed.back()) || rightTrimmed.back() == '\r'))
        rightTrimmed.remove_suffix(1);
    const size_t blank = rightTrimmed.find_last_of(" \t");
    if (!namePart.empty() && blank != std::string_view::npos)
    {
        // The usual case, " name" behind the element name: the last blank lies in the segment.
        namePart.append(rightTrimmed.substr(0, blank));
        return std::string(rightTrimmed.substr(blank + 1));
    }
    std::string joined;
    if (!namePart.empty())
        joined = namePart + std::string(segment);
    const std::string_view left = TrimXmlLine(namePart.empty() ? segment : std::string_view(joined));
    const size_t nameStart = left.find_last_of(" \t");
    if (nameStart == std::string_view::npos)
    {
        namePart = std::string(left);
        return std::string();
    }
    std::string name(left.substr(nameStart + 1));
    namePart = std::string(left.substr(0, nameStart));
    return name;
}
} // namespace

std::string ReadTagAttributes(std::string_view tag, CXmlAttributeMap& attributes)
{
    std::string namePart;
    std::string_view rest = tag;
    for (;;)
    {
        const size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            break;
        std::string attributeName = TakeAttributeName(namePart, rest.substr(0, equals));
        const std::string_view right = TrimXmlLine(rest.substr(equals + 1));
        const size_t valueEnd = FindValueEnd(right);
        const std::string_view value = StripQuotesView(TrimXmlLine(right.substr(0, valueEnd)));
        rest = (valueEnd == std::string_view::npos) ? std::string_view() : right.substr(valueEnd);
        if (!attributeName.empty())
            attributes.Insert(std::move(attributeName), DecodeXmlEntities(value));
    }
    namePart.append(rest);
    return namePart;
}
} // namespace tulk
