#include "tulk/xml/xmltagrule.h"

#include "tulk/xml/xmlentities.h"

#include <algorithm>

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

/// The text of a tag collected so far that is not an attribute: in the end the element name.
/// It never begins with a blank or a tab.
struct CNamePart
{
    std::string text;
    /// No blank or tab lies before this index: a search for the last one stops here, so that
    /// a tag of many attributes without names (x/a=1/b=2 ...) costs its length, not its square.
    size_t searched = 0;

    /// The last blank or tab, or npos.
    size_t FindLastBlank()
    {
        for (size_t at = text.size(); at > searched; --at)
            if (IsXmlBlank(text[at - 1]))
                return at - 1;
        searched = text.size();
        return std::string::npos;
    }
};

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && (IsXmlBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

/// Splits the text before an "=" (the name part collected so far followed by `segment`) at
/// its last blank: answers the attribute name after it and leaves what precedes it in the
/// name part. Without a blank there is no element name before the attribute: the whole text
/// becomes the name part and the attribute is dropped (empty name).
std::string TakeAttributeName(CNamePart& namePart, std::string_view segment)
{
    const std::string_view rightTrimmed = TrimRight(segment);
    const size_t blank = rightTrimmed.find_last_of(" \t");
    if (namePart.text.empty())
    {
        const std::string_view left = TrimXmlLine(segment);
        const size_t nameStart = left.find_last_of(" \t");
        namePart.text = std::string(left.substr(0, nameStart));
        namePart.searched = 0;
        return nameStart == std::string_view::npos ? std::string() : std::string(left.substr(nameStart + 1));
    }
    if (blank != std::string_view::npos)
    {
        // The usual case, " name" behind the element name: the last blank lies in the segment.
        namePart.text.append(rightTrimmed.substr(0, blank));
        return std::string(rightTrimmed.substr(blank + 1));
    }
    // The last blank before the "=" lies in the name part: trimmed as the joined text would be
    // (the segment holds no blank, or nothing but the trimmed characters).
    if (rightTrimmed.empty())
    {
        namePart.text.resize(TrimRight(namePart.text).size());
        namePart.searched = std::min(namePart.searched, namePart.text.size());
    }
    const size_t nameStart = namePart.FindLastBlank();
    if (nameStart == std::string::npos)
    {
        namePart.text.append(rightTrimmed);
        namePart.searched = namePart.text.size();
        return std::string();
    }
    std::string name = namePart.text.substr(nameStart + 1);
    name.append(rightTrimmed);
    namePart.text.resize(nameStart);
    return name;
}
} // namespace

std::string ReadTagAttributes(std::string_view tag, CXmlAttributeMap& attributes)
{
    CNamePart namePart;
    bool ordered = true;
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
        {
            ordered = ordered && attributes.Follows(attributeName);
            attributes.Append(CXmlName(attributeName), DecodeXmlEntities(value));
        }
    }
    if (!ordered)
        attributes.SortByName();
    namePart.text.append(rest);
    return std::move(namePart.text);
}
} // namespace tulk
