/*
 * Escapes text for the house XML style and decodes it back. EscapeXmlText replaces each character
 * that EscapeOf names and, in element text, a blank or tab at either end, with an entity or
 * character reference. DecodeXmlEntities reverses this in one left-to-right pass: it tries the
 * five named entities first, then DecodeCharacterReference for numeric ones. A character that
 * neither side recognizes is copied unchanged.
 */
#include "tulk/xml/xmlentities.h"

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
        // The double quote is escaped only in attribute values; in element text it stays as it is.
        return quote ? "&quot;" : nullptr;
    case '\n':
        return "&#10;";
    case '\r':
        return "&#13;";
    default:
        return nullptr;
    }
}

struct Entity
{
    std::string_view code;
    char character;
};

constexpr Entity Entities[] = {
    {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};

/// A character reference "&#N;" or "&#xN;" of an ASCII character (the writer uses them for
/// line breaks and for blanks at the ends of a text); 0 when there is none at `at`.
char DecodeCharacterReference(std::string_view text, size_t at, size_t& length)
{
    const size_t end = text.find(';', at);
    // The ';' must lie within 8 characters of the '&', which bounds the digits read. For example,
    // "&#10;" has end = at + 4.
    if (text.compare(at, 2, "&#") != 0 || end == std::string_view::npos || end > at + 8)
        return 0;
    const bool hex = at + 2 < end && (text[at + 2] == 'x' || text[at + 2] == 'X');
    const size_t digits = at + (hex ? 3 : 2);
    // "&#;" and "&#x;" hold no digits and are left as written.
    if (digits == end)
        return 0;
    unsigned code = 0;
    for (size_t i = digits; i < end; ++i)
    {
        const char c = text[i];
        const int digit = (c >= '0' && c <= '9')          ? c - '0'
                          : (hex && c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (hex && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                          : -1;
        if (digit < 0)
            return 0;
        code = code * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    }
    // Zero and codes above 127 answer 0, which the caller takes as no reference, so "&#0;" stays
    // as text. For "&#x3c;", the digits 3 and c give 3 * 16 + 12 = 60, which is '<', with length
    // 6.
    if (code == 0 || code > 127)
        return 0;
    length = end - at + 1;
    return static_cast<char>(code);
}
} // namespace

std::string EscapeXmlText(const std::string& text, bool attributeValue)
{
    const bool blankEnds =
        !attributeValue && !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
    // Text with nothing to escape is answered as it is, without building a copy.
    if (!blankEnds && text.find_first_of(attributeValue ? "&<>\"\n\r" : "&<>\n\r") == std::string::npos)
        return text;
    std::string escaped;
    escaped.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Both the first and the last index count as an end; in a one-character text they are the
        // same index.
        const bool atEnd = i == 0 || i + 1 == text.size();
        if (const char* code = EscapeOf(c, attributeValue))
            escaped += code;
        else if (!attributeValue && atEnd && IsBlank(c))
            escaped += (c == ' ') ? "&#32;" : "&#9;";
        else
            escaped += c;
    }
    return escaped;
}

std::string DecodeXmlEntities(std::string_view text)
{
    size_t ampersand = text.find('&');
    if (ampersand == std::string_view::npos)
        return std::string(text);
    std::string decoded(text.substr(0, ampersand));
    for (size_t i = ampersand; i < text.size();)
    {
        char character = 0;
        size_t length = 0;
        if (text[i] == '&')
        {
            for (const Entity& entity : Entities)
                if (text.compare(i, entity.code.size(), entity.code) == 0)
                {
                    character = entity.character;
                    length = entity.code.size();
                }
            // A '&' that starts no known entity and no valid reference leaves character at 0 and
            // is copied as is, so "&foo;" stays.
            if (!character)
                character = DecodeCharacterReference(text, i, length);
        }
        if (character)
        {
            decoded += character;
            // The index moves past the whole code, so a decoded character is never read again.
            i += length;
        }
        else
            decoded += text[i++];
    }
    return decoded;
}
} // namespace tulk
