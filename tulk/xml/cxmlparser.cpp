#include "tulk/xml/cxmlparser.h"

#include "tulk/xml/cxmlhandler.h"
#include "tulk/xml/xmlentities.h"
#include "tulk/xml/xmltagrule.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Design note. The reader follows the house format's line model: every fed line is trimmed
// and appended to the text or the tag being collected, with no separator. A whole document
// goes through ParseLines, which reads the lines in the writer's form (blanks, tags whole on
// their line, text) in one pass over the data without cutting them out first. Every scan
// stops at a line feed and the data read this way ends with one (a last line without it is
// read from a copy that has it), so the scanning loops test characters only, never the end.
// Where a line holds anything else (a comment, a tag over several lines, a tag not in the
// writer's form), the rest of that line goes to ParseLine, the general reader, which works on
// views and collects into its buffers only what spans lines; the one-pass read goes on at the
// next line. Tags in the writer's form are read by a one-pass scanner, all others by the
// general rule (xmltagrule.h). The scanner accepts only tags that the general rule reads the
// same way (a test checks it), because the general rule's many string operations cost several
// times the scan.
//
// A document repeats a few tag shapes thousands of times, so the scanner first tries what the
// shapes it met lead it to expect (CXmlTagShapes): the element that came next last time, the
// attributes its last tag had, in the order it wrote them, and the end tag of the open
// element, each compared as two masked words, and values copied as one 16-byte move. A guess
// found in the text needs no scan, no name look-up and no branch on a length; a wrong one
// costs one compare before the scan. Attributes go into the map as they are written, and the
// map is sorted once at the tag's end when they were not in name order: our own data files
// write many tags so (a colour's r, g, b, a), and a shape learnt in name order would miss
// every one of them, while sorting four attributes costs little. Rejected: 8-byte-at-a-time
// scans of names, values and end tags, and 16-byte compares for a value's end; short runs of
// varied length made them slower than the loops over characters. A zero byte ends the data;
// rather than searching the whole data for one first, every scan stops at it and hands the
// line to the general path, which cuts it there.

namespace tulk
{
namespace
{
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
        for (const char c : {'"', '&', '>', '\n', '\0'})
            classes[static_cast<unsigned char>(c)] = ValueStop;
        for (const char c : {'<', '\n', '\0'})
            classes[static_cast<unsigned char>(c)] |= TextStop;
        for (const char c : {'>', '"', '\n', '\0'})
            classes[static_cast<unsigned char>(c)] |= EndTagStop;
    }
    unsigned char classes[256];
};

constexpr CharacterTable Characters;

inline bool Is(char c, unsigned char characterClass)
{
    return (Characters.classes[static_cast<unsigned char>(c)] & characterClass) != 0;
}

// Words are read little-endian: the lowest byte comes first in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the blank scan reads little-endian words");

/// Skips the blanks at `at`; a line feed before `end` stops it. Indentation is mostly spaces,
/// taken eight at a time.
inline const char* SkipBlanks(const char* at, const char* end)
{
    while (end - at >= 8)
    {
        uint64_t word;
        std::memcpy(&word, at, 8);
        const uint64_t notSpace = word ^ 0x2020202020202020ull;
        if (notSpace)
        {
            // The first character that is no space: the word's lowest differing byte.
            at += __builtin_ctzll(notSpace) / 8;
            break;
        }
        at += 8;
    }
    while (Is(*at, BlankCharacter))
        ++at;
    return at;
}

inline size_t CountQuotes(std::string_view text)
{
    size_t quotes = 0;
    for (const char c : text)
        quotes += c == '"';
    return quotes;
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
    myShapes.Reset();
}

void CXmlParser::ParseLines(std::string_view data)
{
    const void* const lastFeed = memrchr(data.data(), '\n', data.size());
    const size_t linesEnd =
        lastFeed ? static_cast<size_t>(static_cast<const char*>(lastFeed) - data.data()) + 1 : 0;
    if (!ParseEndedLines(data.substr(0, linesEnd)) || linesEnd == data.size())
        return;
    // The last line has no line feed to stop the scans (a compact document is all one such
    // line): it is read from a copy that has one.
    std::string lastLine(data.substr(linesEnd));
    lastLine += '\n';
    ParseEndedLines(lastLine);
}

bool CXmlParser::ParseEndedLines(std::string_view lines)
{
    // The regular reader goes over the lines in one pass; where it stops, ParseLine takes the
    // rest of that line. The regular reader stops at a zero byte too; ParseLine never sees
    // one, as the data ends there.
    const char* at = lines.data();
    const char* const end = at + lines.size();
    while (at != end)
    {
        at = ReadRegularLines(at, end);
        if (at == end)
            break;
        const char* lineEnd = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
        if (const void* zero = std::memchr(at, '\0', static_cast<size_t>(lineEnd - at)))
        {
            ParseLine(std::string_view(at, static_cast<size_t>(static_cast<const char*>(zero) - at)));
            return false;
        }
        ParseLine(std::string_view(at, static_cast<size_t>(lineEnd - at)));
        at = lineEnd + 1;
    }
    return true;
}

const char* CXmlParser::ReadRegularLines(const char* at, const char* end)
{
    // Stops where ParseLine would begin an iteration with other than a blank, a line end, a
    // tag in the writer's form or text: at the start of a line inside a tag, at a tag the
    // scanner leaves to the general rule, or at a carriage return inside a line. Only those
    // stops leave the text state. A written line is a line feed, blanks and a tag: the tests
    // come in that order.
    if (myState != State::Text)
        return at;
    while (at != end)
    {
        const char c = *at;
        if (c == '\n')
            ++at;
        else if (Is(c, BlankCharacter))
            at = SkipBlanks(at, end);
        else if (c == '<')
        {
            if (!myTextBuffer.empty())
            {
                FlushText(myTextBuffer);
                myTextBuffer.clear();
            }
            const char* const next = ScanRegularTag(at + 1, end);
            if (!next)
                return at;
            at = next;
        }
        else if (c == '\r')
        {
            if (at[1] != '\n')
                return at;
            at += 2;
        }
        else if (const char* next = ReadTextRun(at))
            at = next;
        else
            return at;
    }
    return at;
}

const char* CXmlParser::ReadTextRun(const char* at)
{
    const char* runEnd = at;
    while (!Is(*runEnd, TextStop))
        ++runEnd;
    std::string_view run(at, static_cast<size_t>(runEnd - at));
    if (*runEnd == '\0')
        return nullptr;
    if (*runEnd == '\n')
    {
        myTextBuffer.append(TrimXmlLine(run)); // text of the line; a later line may go on with it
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
        line = TrimXmlLine(line);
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
            StartTag(TrimXmlLine(line));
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
        const std::string_view trimmed = TrimXmlLine(text);
        if (trimmed.find('&') == std::string_view::npos)
            myHandler->Text(trimmed);
        else
            myHandler->Text(DecodeXmlEntities(trimmed));
    }
}

void CXmlParser::HandleTag(std::string_view tag)
{
    tag = TrimXmlLine(tag);
    while (tag.size() >= 2 && tag.back() == '\n')
        tag.remove_suffix(1);
    if (tag.empty() || !myHandler || myTagKind != TagKind::Element)
        return;
    if (tag.front() == '/')
    {
        myHandler->EndElement(tag.substr(1));
        return;
    }
    std::string name = ReadTagAttributes(tag, myAttributes);
    const bool selfClosing = !name.empty() && name.back() == '/';
    if (selfClosing)
        name.pop_back();
    const std::string_view trimmed = TrimXmlLine(name);
    if (trimmed.size() != name.size())
        name = std::string(trimmed);
    if (name.empty())
    {
        myAttributes.clear();
        return;
    }
    myHandler->StartElement(CXmlName(name), myAttributes);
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
    std::string_view value;
    bool escaped = false;
    at = ScanQuotedValue(at + 1, end, value, escaped);
    if (!at)
        return nullptr;
    if (escaped)
        AddScannedAttribute(name, DecodeXmlEntities(value));
    else
        AddScannedAttribute(name, value);
    return at;
}

[[gnu::always_inline]] inline const char* CXmlParser::ScanQuotedValue(const char* at, const char* end,
                                                                      std::string_view& value, bool& escaped)
{
    const char* const valueStart = at;
    for (;; ++at)
    {
        while (!Is(*at, ValueStop))
            ++at;
        if (*at == '"')
            break;
        if (*at == '&')
            escaped = true;
        else if (*at == '\n' || *at == '\0' || at + 1 == end)
            return nullptr; // a ">" inside a value is text, unless it ends the line
    }
    value = std::string_view(valueStart, static_cast<size_t>(at - valueStart));
    if (!Is(*++at, BlankCharacter) && *at != '/' && *at != '>')
        return nullptr;
    return at;
}

inline const char* CXmlParser::ScanStartName(const char* tag, const char* end)
{
    // Mostly the element that followed the last one's element last time.
    const bool readable = end - tag > 16;
    CXmlTagShapes::CShape* shape = myShapes.GuessNext();
    size_t length = 0;
    const char* at = tag;
    if (shape && readable && (length = shape->spelling.MatchAt(tag)) && !Is(tag[length], NameCharacter))
        at += length;
    else
    {
        // Comments and declarations are left to the general path; so no shape is theirs.
        if (*tag == '!' || *tag == '?')
            return tag;
        while (Is(*at, NameCharacter))
            ++at;
        if (at == tag)
            return at;
        shape = &myShapes.Find(std::string_view(tag, static_cast<size_t>(at - tag)), readable);
    }
    myShapes.Began(*shape);
    myShape = shape;
    myExpected = shape->attributes;
    myExpectedEnd = shape->attributes + shape->count;
    myOffShape = false;
    myUnordered = false;
    return at;
}

[[gnu::always_inline]] inline void CXmlParser::TookExpected()
{
    // While every attribute so far was in its place, the map holds the shape's first names:
    // in name order as long as the shape's are.
    if (static_cast<size_t>(myExpected - myShape->attributes) >= myShape->sortedCount)
        myUnordered = true;
    ++myExpected;
}

[[gnu::always_inline]] inline void CXmlParser::AddScannedAttribute(std::string_view name, std::string_view value)
{
    // Attributes go into the map in the order they are written; the end of the tag sorts them
    // when that is not their names' order.
    if (myExpected != myExpectedEnd && myExpected->name == name)
    {
        myAttributes.Append(myExpected->name, value);
        TookExpected();
        return;
    }
    if (!myAttributes.Follows(name))
        myUnordered = true;
    myAttributes.Append(CXmlName(name), value);
    myExpected = myExpectedEnd;
    myOffShape = true;
}

[[gnu::always_inline]] inline const char* CXmlParser::ScanRegularTag(const char* tag, const char* end)
{
    // The forms the writer produces: "/Name>", and "Name>" with attributes name="value" each
    // after a blank, optionally "/" before the ">". Anything else (answer null) takes the
    // general path, which reads these forms the same way. The character before `end` is a ">"
    // or a line feed, which stops every loop here, so no loop tests the end.
    const char* at = tag;
    if (*at == '/')
    {
        // Mostly the end tag of the element opened last.
        const CXmlTagShapes::CShape* open = myShapes.Close();
        size_t length = 0;
        if (open && end - at > 17 && (length = open->spelling.MatchAt(at + 1)) && at[length + 1] == '>')
        {
            if (myHandler)
                myHandler->EndElement(open->element.GetString());
            return at + length + 2;
        }
        while (!Is(*++at, EndTagStop))
        {
        }
        if (*at != '>')
            return nullptr;
        if (myHandler)
            myHandler->EndElement(
                TrimXmlLine(std::string_view(tag, static_cast<size_t>(at - tag))).substr(1));
        return at + 1;
    }
    at = ScanStartName(tag, end);
    while (at != tag)
    {
        // The attribute the shape expects next, written as the shape has it (a blank, the name,
        // "=" and the quote), is taken without scanning: a name holds only name characters, so
        // a scan would stop at the same "=".
        size_t length = 0;
        if (myExpected != myExpectedEnd && end - at >= 16 && (length = myExpected->written.MatchAt(at)))
        {
            std::string_view value;
            bool escaped = false;
            if (!(at = ScanQuotedValue(at + length, end, value, escaped)))
                break;
            if (escaped)
                myAttributes.Append(myExpected->name, std::string_view(DecodeXmlEntities(value)));
            else if (end - value.data() >= 16)
                myAttributes.Append(myExpected->name, CTypedValue::CBufferedText{value});
            else
                myAttributes.Append(myExpected->name, value);
            TookExpected();
            continue;
        }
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
            FinishRegularTag(selfClosing);
            return at + 1;
        }
        if (at == afterValue || !(at = ScanRegularAttribute(at, end)))
            break;
    }
    myAttributes.clear();
    return nullptr;
}

void CXmlParser::FinishRegularTag(bool selfClosing)
{
    if (myOffShape)
        CXmlTagShapes::Learn(*myShape, myAttributes);
    if (myUnordered)
        myAttributes.SortByName();
    if (!selfClosing)
        myShapes.Open(*myShape);
    if (myHandler)
    {
        myHandler->StartElement(myShape->element, myAttributes);
        if (selfClosing)
            myHandler->EndElement(myShape->element.GetString());
    }
    myAttributes.clear();
}

void ParseXmlBuffer(CXmlParser& parser, const std::string& name, std::string_view data)
{
    CXmlHandler* handler = parser.GetHandler();
    parser.Reset();
    if (handler)
        handler->StartDocument(name);
    parser.ParseLines(data);
    if (handler)
        handler->EndDocument();
}

} // namespace tulk
