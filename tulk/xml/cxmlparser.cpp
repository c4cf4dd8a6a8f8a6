#include "tulk/xml/cxmlparser.h"

#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlhandler.h"
#include "tulk/xml/xmlentities.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

// Design note. The reader follows the house format's line model: every fed line is trimmed
// and appended to the text or the tag being collected, with no separator. It works on views
// of the input and collects into its buffers only what spans lines. A whole document goes
// through ParseLines, which reads the lines in the writer's form (blanks, tags whole on their
// line, text) in one pass over the data without cutting them out first; the last line feed
// stops every scan, so the scanning loops test characters only, never the end. Where a line
// holds anything else, the rest of that line goes to ParseLine, the general reader, and the
// pass goes on behind it. A tag in the writer's form is read by a one-pass scanner; every
// other tag goes through the general rule: attributes are taken left to right, the first "="
// giving the attribute name (after the last blank before it) and the value (up to the first
// blank, tab or "/" outside double quotes), and the text before the first attribute name is
// the element name. The scanner accepts only tags that the general rule reads the same way (a
// test checks it), because the general rule's many string operations cost several times the
// scan.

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

// Character classes of the one-pass scanner of written tags.
constexpr unsigned char NameCharacter = 1; // takes part in no other rule of the format
constexpr unsigned char BlankCharacter = 2;
constexpr unsigned char ValueStop = 4; // ends or interrupts the scan of a quoted value
constexpr unsigned char TextStop = 8;  // ends a text run on a line
constexpr unsigned char EndTagStop = 16;

struct CharacterTable
{
    constexpr CharacterTable() : classes()
    {
        for (int c = 0; c < 256; ++c)
            classes[c] = NameCharacter;
        for (const char c : SpecialNameCharacters)
            classes[static_cast<unsigned char>(c)] = 0;
        classes[static_cast<unsigned char>(' ')] = BlankCharacter;
        classes[static_cast<unsigned char>('\t')] = BlankCharacter;
        for (const char c : {'"', '&', '>', '\n'})
            classes[static_cast<unsigned char>(c)] = ValueStop;
        classes[static_cast<unsigned char>('<')] |= TextStop;
        classes[static_cast<unsigned char>('\n')] |= TextStop;
        for (const char c : {'>', '"', '\n'})
            classes[static_cast<unsigned char>(c)] |= EndTagStop;
    }
    unsigned char classes[256];
};

constexpr CharacterTable Characters;

inline bool Is(char c, unsigned char characterClass)
{
    return (Characters.classes[static_cast<unsigned char>(c)] & characterClass) != 0;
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
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsBlank(*begin))
        ++begin;
    while (end != begin && (IsBlank(end[-1]) || end[-1] == '\r'))
        --end;
    return std::string_view(begin, static_cast<size_t>(end - begin));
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

void CXmlParser::ParseLines(std::string_view data)
{
    const void* const lastFeed = memrchr(data.data(), '\n', data.size());
    const size_t linesEnd =
        lastFeed ? static_cast<size_t>(static_cast<const char*>(lastFeed) - data.data()) + 1 : 0;
    ParseEndedLines(data.substr(0, linesEnd));
    if (linesEnd == data.size())
        return;
    // The last line has no line feed to stop the scans (a compact document is all one such
    // line): it is read from a copy that has one.
    std::string lastLine(data.substr(linesEnd));
    lastLine += '\n';
    ParseEndedLines(lastLine);
}

void CXmlParser::ParseEndedLines(std::string_view lines)
{
    // The regular reader goes over the lines in one pass; where it stops, ParseLine takes the
    // rest of that line.
    const char* at = lines.data();
    const char* const end = at + lines.size();
    while (at != end)
    {
        at = ReadRegularLines(at, end);
        if (at == end)
            break;
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        ParseLine(std::string_view(at, static_cast<size_t>(lineEnd - at)));
        at = lineEnd + 1;
    }
}

const char* CXmlParser::ReadRegularLines(const char* at, const char* end)
{
    // Stops where ParseLine would begin an iteration with other than a blank, a line end, a
    // tag in the writer's form or text: at the start of a line inside a tag, at a tag the
    // scanner leaves to the general rule, or at a carriage return inside a line.
    while (at != end && myState == State::Text)
    {
        while (Is(*at, BlankCharacter))
            ++at;
        if (*at == '\n')
            ++at;
        else if (*at == '\r')
        {
            if (at[1] != '\n')
                return at;
            at += 2;
        }
        else if (*at == '<')
        {
            if (!myTextBuffer.empty())
            {
                FlushText(myTextBuffer);
                myTextBuffer.clear();
            }
            const char* const next = at[1] == '!' || at[1] == '?' ? nullptr : ScanRegularTag(at + 1, end);
            if (!next)
                return at;
            at = next;
        }
        else
            at = ReadTextRun(at);
    }
    return at;
}

const char* CXmlParser::ReadTextRun(const char* at)
{
    const char* runEnd = at;
    while (!Is(*runEnd, TextStop))
        ++runEnd;
    std::string_view run(at, static_cast<size_t>(runEnd - at));
    if (*runEnd == '\n')
    {
        myTextBuffer.append(TrimView(run)); // text of the line; a later line may go on with it
        return runEnd + 1;
    }
    if (myTextBuffer.empty())
        FlushText(run);
    else
    {
        myTextBuffer.append(run);
        FlushText(myTextBuffer);
        myTextBuffer.clear();
    }
    return runEnd;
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
            if (myTagBuffer.empty() && myTagKind == TagKind::Element && !line.empty() && line.back() == '>')
            {
                if (const char* after = ScanRegularTag(line.data(), line.data() + line.size()))
                {
                    myState = State::Text;
                    line.remove_prefix(static_cast<size_t>(after - line.data()));
                    if (line.empty())
                        return; // the usual end of a line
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
            {
                if (open > 0)
                    FlushText(line.substr(0, open));
            }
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
    myTagKind = TagKind::Element;
    if (!tag.empty() && (tag[0] == '!' || tag[0] == '?'))
        myTagKind =
            (tag.size() >= 3 && tag[1] == '-' && tag[2] == '-') ? TagKind::Comment : TagKind::Declaration;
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
            myHandler->Text(DecodeXmlEntities(trimmed));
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

// Inline: called once per attribute, it would otherwise cost a fair share of the scan.
[[gnu::always_inline]] inline const char* CXmlParser::ScanRegularAttribute(const char* at, const char* end)
{
    const char* const nameStart = at;
    while (Is(*at, NameCharacter))
        ++at;
    const std::string_view name(nameStart, static_cast<size_t>(at - nameStart));
    while (Is(*at, BlankCharacter))
        ++at;
    if (name.empty() || *at != '=')
        return nullptr;
    while (Is(*++at, BlankCharacter))
    {
    }
    if (*at != '"')
        return nullptr;
    const char* const valueStart = ++at;
    bool escaped = false;
    for (;; ++at)
    {
        while (!Is(*at, ValueStop))
            ++at;
        if (*at == '"')
            break;
        if (*at == '&')
            escaped = true;
        else if (*at == '\n' || at + 1 == end)
            return nullptr; // a ">" inside a value is text, unless it ends the line
    }
    const std::string_view value(valueStart, static_cast<size_t>(at - valueStart));
    if (!Is(*++at, BlankCharacter) && *at != '/' && *at != '>')
        return nullptr;
    if (escaped)
        myAttributes.InsertText(name, DecodeXmlEntities(value));
    else
        myAttributes.InsertText(name, value);
    return at;
}

const char* CXmlParser::ScanRegularTag(const char* tag, const char* end)
{
    // The forms the writer produces: "/Name>", and "Name>" with attributes name="value" each
    // after a blank, optionally "/" before the ">". Anything else (answer null) takes the
    // general path, which reads these forms the same way. The character before `end` is a ">"
    // or a line feed, which stops every loop here, so no loop tests the end.
    const char* at = tag;
    if (*at == '/')
    {
        while (!Is(*++at, EndTagStop))
        {
        }
        if (*at != '>')
            return nullptr;
        if (myHandler)
            myHandler->EndElement(TrimView(std::string_view(tag, static_cast<size_t>(at - tag))).substr(1));
        return at + 1;
    }
    while (Is(*at, NameCharacter))
        ++at;
    const std::string_view name(tag, static_cast<size_t>(at - tag));
    while (!name.empty())
    {
        const char* const afterValue = at;
        while (Is(*at, BlankCharacter))
            ++at;
        if (*at == '>' || *at == '/')
        {
            const bool selfClosing = *at == '/';
            if (selfClosing)
                while (Is(*++at, BlankCharacter))
                {
                }
            if (*at != '>')
                break;
            FinishRegularTag(name, selfClosing);
            return at + 1;
        }
        if (at == afterValue || !(at = ScanRegularAttribute(at, end)))
            break;
    }
    myAttributes.clear();
    return nullptr;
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
            myAttributes.Insert(std::move(attributeName), DecodeXmlEntities(value));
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
    parser.ParseLines(data.substr(0, data.find('\0')));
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
