#include "tulk/xml/cxmlparser.h"

#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlhandler.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// Design note. The reader follows the house format's line model: every fed line is trimmed
// and appended to the text or the tag being collected, with no separator. It works on views
// of the input and keeps its buffers between tags, so a compact one-line document costs one
// pass, not a copy of the rest of the line per tag. Attributes are taken in one pass left to
// right: the first "=" gives the attribute name (after the last blank before it) and the
// value (up to the first blank, tab or "/" outside double quotes); the text before the first
// attribute name is the element name.

namespace tulk
{
namespace
{
constexpr std::string_view Blanks = " \t";

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

constexpr std::string_view SpecialNameCharacters("=\"'/<>\r\n\0", 9);

struct CharacterTable
{
    constexpr CharacterTable() : plain()
    {
        for (int c = 0; c < 256; ++c)
            plain[c] = c != ' ' && c != '\t';
        for (const char c : SpecialNameCharacters)
            plain[static_cast<unsigned char>(c)] = false;
    }
    bool plain[256];
};

constexpr CharacterTable Characters;

/// Characters of element and attribute names that take part in no other rule of the format
/// (and are not blanks).
inline bool IsPlainNameCharacter(char c)
{
    return Characters.plain[static_cast<unsigned char>(c)];
}

inline size_t CountQuotes(std::string_view text)
{
    size_t quotes = 0;
    for (const char c : text)
        quotes += c == '"';
    return quotes;
}

inline std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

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
    while (!rightTrimmed.empty() && (IsBlank(rightTrimmed.back()) || rightTrimmed.back() == '\r'))
        rightTrimmed.remove_suffix(1);
    const size_t blank = rightTrimmed.find_last_of(Blanks);
    if (!namePart.empty() && blank != std::string_view::npos)
    {
        // The usual case, " name" behind the element name: the last blank lies in the segment.
        namePart.append(rightTrimmed.substr(0, blank));
        return std::string(rightTrimmed.substr(blank + 1));
    }
    std::string joined;
    if (!namePart.empty())
        joined = namePart + std::string(segment);
    const std::string_view left = TrimView(namePart.empty() ? segment : std::string_view(joined));
    const size_t nameStart = left.find_last_of(Blanks);
    if (nameStart == std::string_view::npos)
    {
        namePart = std::string(left);
        return std::string();
    }
    std::string name(left.substr(nameStart + 1));
    namePart = std::string(left.substr(0, nameStart));
    return name;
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
    if (text.compare(at, 2, "&#") != 0 || end == std::string_view::npos || end > at + 8)
        return 0;
    const bool hex = at + 2 < end && (text[at + 2] == 'x' || text[at + 2] == 'X');
    const size_t digits = at + (hex ? 3 : 2);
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
    if (code == 0 || code > 127)
        return 0;
    length = end - at + 1;
    return static_cast<char>(code);
}

/// Decodes the five entities and ASCII character references once, left to right:
/// "&amp;lt;" gives "&lt;". Anything else after an "&" stays as written.
std::string DecodeEntities(std::string_view text)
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
            if (!character)
                character = DecodeCharacterReference(text, i, length);
        }
        if (character)
        {
            decoded += character;
            i += length;
        }
        else
            decoded += text[i++];
    }
    return decoded;
}

void FeedLines(CXmlParser& parser, std::string_view data)
{
    while (!data.empty())
    {
        const size_t end = data.find('\n');
        parser.ParseLine(data.substr(0, end));
        if (end == std::string_view::npos)
            break;
        data.remove_prefix(end + 1);
    }
}

void ReadDiskFile(const std::string& path, std::string& data)
{
    std::ifstream file(ResolveProgramPath(path), std::ios::binary);
    if (file)
        data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ReadPackedFile(const std::string& path, std::string& data)
{
    if (std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open(path))
        data = stream->ReadAll();
}
} // namespace

void CXmlParser::Reset()
{
    myState = State::Text;
    myTagKind = TagKind::Element;
    myTagInQuotes = false;
    myTextBuffer.clear();
    myTagBuffer.clear();
    myAttributes.clear();
}

void CXmlParser::ParseLine(std::string_view line)
{
    // A tag or text run that lies within one line is handled where it stands; only runs that
    // span lines are collected in the buffers.
    for (;;)
    {
        line = TrimView(line);
        if (myState == State::Tag)
        {
            if (myTagBuffer.empty() && myTagKind == TagKind::Element)
            {
                if (const size_t consumed = ParseRegularTag(line))
                {
                    myState = State::Text;
                    line.remove_prefix(consumed);
                    continue;
                }
            }
            size_t skip = 1;
            const size_t end = FindTagEnd(line, skip);
            if (end == std::string_view::npos)
            {
                myTagBuffer.append(line);
                return;
            }
            myState = State::Text;
            if (myTagBuffer.empty())
                HandleTag(line.substr(0, end));
            else
            {
                myTagBuffer.append(line.substr(0, end));
                HandleTag(myTagBuffer);
                myTagBuffer.clear();
            }
            line.remove_prefix(end + skip);
        }
        else
        {
            if (line.empty())
                return;
            // Indented lines mostly begin with their tag: no search needed then.
            const size_t open = line.front() == '<' ? 0 : line.find('<');
            if (open == std::string_view::npos)
            {
                myTextBuffer.append(line);
                return;
            }
            if (myTextBuffer.empty())
                FlushText(line.substr(0, open));
            else
            {
                myTextBuffer.append(line.substr(0, open));
                FlushText(myTextBuffer);
                myTextBuffer.clear();
            }
            line.remove_prefix(open + 1);
            StartTag(TrimView(line));
        }
    }
}

void CXmlParser::StartTag(std::string_view tag)
{
    myState = State::Tag;
    myTagInQuotes = false;
    if (tag.substr(0, 3) == "!--")
        myTagKind = TagKind::Comment;
    else if (!tag.empty() && (tag.front() == '!' || tag.front() == '?'))
        myTagKind = TagKind::Declaration;
    else
        myTagKind = TagKind::Element;
}

size_t CXmlParser::FindTagEnd(std::string_view line, size_t& skip)
{
    skip = 1;
    if (myTagKind == TagKind::Declaration)
        return line.find('>');
    if (myTagKind == TagKind::Element)
    {
        // The first ">" behind an even number of double quotes (counting those of earlier
        // lines of the tag); the quotes also tell how many values the tag holds.
        size_t from = 0;
        for (size_t end = line.find('>'); end != std::string_view::npos; end = line.find('>', end + 1))
        {
            const size_t quotes = CountQuotes(line.substr(from, end - from));
            myTagInQuotes ^= (quotes & 1) != 0;
            from = end;
            if (!myTagInQuotes)
                return end;
        }
        const size_t quotes = CountQuotes(line.substr(from));
        myTagInQuotes ^= (quotes & 1) != 0;
        return std::string_view::npos;
    }
    // A comment ends at "-->", whose dashes may close the text collected from earlier lines;
    // the dashes of the opening "!--" do not count.
    for (size_t i = line.find('>'); i != std::string_view::npos; i = line.find('>', i + 1))
    {
        const size_t total = myTagBuffer.size() + i;
        if (total < 5)
            continue;
        const auto at = [&](size_t index)
        { return index < myTagBuffer.size() ? myTagBuffer[index] : line[index - myTagBuffer.size()]; };
        if (at(total - 1) == '-' && at(total - 2) == '-')
            return i;
    }
    return std::string_view::npos;
}

void CXmlParser::FlushText(std::string_view text)
{
    while (text.size() >= 2 && text.back() == '\n')
        text.remove_suffix(1);
    if (!text.empty() && myHandler)
    {
        const std::string_view trimmed = TrimView(text);
        if (trimmed.find('&') == std::string_view::npos)
            myHandler->Text(trimmed);
        else
            myHandler->Text(DecodeEntities(trimmed));
    }
}

void CXmlParser::HandleTag(std::string_view tag)
{
    tag = TrimView(tag);
    while (tag.size() >= 2 && tag.back() == '\n')
        tag.remove_suffix(1);
    if (tag.empty() || !myHandler || myTagKind != TagKind::Element)
        return;
    if (tag.front() == '/')
    {
        myHandler->EndElement(tag.substr(1));
        return;
    }
    std::string name = ParseAnyAttributes(tag);
    const bool selfClosing = !name.empty() && name.back() == '/';
    if (selfClosing)
        name.pop_back();
    const std::string_view trimmed = TrimView(name);
    if (trimmed.size() != name.size())
        name = std::string(trimmed);
    if (name.empty())
    {
        myAttributes.clear();
        return;
    }
    myHandler->StartElement(name, myAttributes);
    myAttributes.clear();
    if (selfClosing)
        myHandler->EndElement(name);
}

size_t CXmlParser::ParseRegularTag(std::string_view line)
{
    // The forms the writer produces, whole on one line: "/Name>", and "Name>" with attributes
    // name="value" each after a blank, optionally "/" before the ">". Anything else (answer 0)
    // takes the general path, which reads these forms the same way.
    const size_t size = line.size();
    if (size > 0 && line[0] == '/')
    {
        for (size_t i = 1; i < size && line[i] != '"'; ++i)
            if (line[i] == '>')
            {
                if (myHandler)
                    myHandler->EndElement(TrimView(line.substr(0, i)).substr(1));
                return i + 1;
            }
        return 0;
    }
    size_t i = 0;
    while (i < size && IsPlainNameCharacter(line[i]))
        ++i;
    const size_t nameEnd = i;
    while (nameEnd > 0)
    {
        const size_t afterValue = i;
        while (i < size && IsBlank(line[i]))
            ++i;
        if (i == size)
            break;
        if (line[i] == '>' || line[i] == '/')
        {
            const bool selfClosing = line[i] == '/';
            if (selfClosing)
                for (++i; i < size && IsBlank(line[i]);)
                    ++i;
            if (i == size || line[i] != '>')
                break;
            FinishRegularTag(line.substr(0, nameEnd), selfClosing);
            return i + 1;
        }
        if (i == afterValue || !ParseRegularAttribute(line, i))
            break;
    }
    myAttributes.clear();
    return 0;
}

bool CXmlParser::ParseRegularAttribute(std::string_view line, size_t& i)
{
    const size_t size = line.size();
    const size_t nameStart = i;
    while (i < size && IsPlainNameCharacter(line[i]))
        ++i;
    const size_t nameEnd = i;
    while (i < size && IsBlank(line[i]))
        ++i;
    if (nameEnd == nameStart || i == size || line[i] != '=')
        return false;
    ++i;
    while (i < size && IsBlank(line[i]))
        ++i;
    if (i == size || line[i] != '"')
        return false;
    const size_t valueStart = ++i;
    bool escaped = false;
    while (i < size && line[i] != '"')
        escaped |= line[i++] == '&';
    if (i == size)
        return false;
    const std::string_view value = line.substr(valueStart, i - valueStart);
    ++i;
    if (i < size && !IsBlank(line[i]) && line[i] != '/' && line[i] != '>')
        return false;
    const std::string_view name = line.substr(nameStart, nameEnd - nameStart);
    if (escaped)
        myAttributes.InsertText(name, DecodeEntities(value));
    else
        myAttributes.InsertText(name, value);
    return true;
}

void CXmlParser::FinishRegularTag(std::string_view name, bool selfClosing)
{
    if (!myHandler)
    {
        myAttributes.clear();
        return;
    }
    myHandler->StartElement(name, myAttributes);
    myAttributes.clear();
    if (selfClosing)
        myHandler->EndElement(name);
}

std::string CXmlParser::ParseAnyAttributes(std::string_view tag)
{
    std::string namePart;
    std::string_view rest = tag;
    for (;;)
    {
        const size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            break;
        std::string attributeName = TakeAttributeName(namePart, rest.substr(0, equals));
        const std::string_view right = TrimView(rest.substr(equals + 1));
        const size_t valueEnd = FindValueEnd(right);
        const std::string_view value = StripQuotesView(TrimView(right.substr(0, valueEnd)));
        rest = (valueEnd == std::string_view::npos) ? std::string_view() : right.substr(valueEnd);
        if (!attributeName.empty())
            myAttributes.Insert(std::move(attributeName), DecodeEntities(value));
    }
    namePart.append(rest);
    return namePart;
}

void ParseXmlBuffer(CXmlParser& parser, const std::string& name, std::string_view data)
{
    CXmlHandler* handler = parser.GetHandler();
    parser.Reset();
    if (handler)
        handler->StartDocument(name);
    FeedLines(parser, data.substr(0, data.find('\0')));
    if (handler)
        handler->EndDocument();
}

void ParseXmlFile(CXmlParser& parser, const std::string& path)
{
    std::string data;
    if (path.empty())
        data.clear();
    else if (IsPackedDataPath(path))
        ReadPackedFile(path, data);
    else
        ReadDiskFile(path, data);
    ParseXmlBuffer(parser, path, data);
}

void ParseXmlString(CXmlParser& parser, const std::string& text)
{
    ParseXmlBuffer(parser, text, text);
}

CXmlNodePtr ReadXmlFile(const std::string& path)
{
    CXmlParser parser;
    CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    ParseXmlFile(parser, path);
    return builder.TakeRoot();
}

CXmlNodePtr ReadXmlString(const std::string& text)
{
    CXmlParser parser;
    CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    ParseXmlString(parser, text);
    return builder.TakeRoot();
}
} // namespace tulk
