#pragma once

#include "tulk/xml/cxmlhandler.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmltagshapes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tulk
{
/// The reader of the house XML style. It is fed lines, trims each one (leading blanks and
/// tabs; trailing blanks, tabs and carriage returns) and joins them without a separator, so
/// indentation and line breaks between tags vanish. It knows start, end and self-closing tags
/// with attributes; tags beginning with "!" or "?" are skipped, and a comment "<!-- -->" ends
/// only at "-->". An element's text is its last run between tags, trimmed; text after the
/// last tag is never reported. Attribute values may be quoted with double quotes, which then
/// protect blanks, "/", "=" and ">"; one quote character of either kind is stripped from each
/// end of a value. The entities &lt; &gt; &amp; &apos; &quot; and references to ASCII
/// characters (&#10;) are decoded once, left to right, in texts and attribute values. For the
/// first attribute the element name ends at the last blank before its "=".
class CXmlParser
{
public:
    void SetHandler(CXmlHandler* handler) { myHandler = handler; }
    CXmlHandler* GetHandler() const { return myHandler; }

    /// Forgets any half-read tag or text; every document starts with it.
    void Reset();
    /// Feeds one line (without its line feed); may be part of a longer text.
    void ParseLine(std::string_view line);
    /// Feeds every line of the data (cut at line feeds) as ParseLine would, in one pass; a zero
    /// byte ends the data.
    void ParseLines(std::string_view data);

private:
    enum class State
    {
        Text,
        Tag,
    };
    enum class TagKind
    {
        Element,
        Declaration,
        Comment,
    };

    /// Feeds lines that each end with a line feed; false when a zero byte ended the data.
    bool ParseEndedLines(std::string_view lines);
    /// Reads whole lines in the writer's form (the last one ending at `end`, behind a line
    /// feed); answers where the general path must take over, or `end`.
    const char* ReadRegularLines(const char* at, const char* end);
    /// Reads the text up to a tag or the line's end; null at a zero byte, which is left to
    /// the general path.
    const char* ReadTextRun(const char* at);
    void StartTag(std::string_view tag);
    size_t FindTagEnd(std::string_view line, size_t& skip);
    void FlushText(std::string_view text);
    void HandleTag(std::string_view tag);
    /// Reads a whole tag in the writer's form from `tag` (behind its "<"); answers where the
    /// reading goes on, or null when the tag needs the general path. The last character before
    /// `end` must be a ">" or a line feed.
    const char* ScanRegularTag(const char* tag, const char* end);
    const char* ScanRegularAttribute(const char* at, const char* end);
    /// Reads a value from behind its opening quote to behind the closing one, answering where
    /// the tag goes on, or null when the general path must read it.
    const char* ScanQuotedValue(const char* at, const char* end, std::string_view& value, bool& escaped);
    /// Reads the element name of a start tag in the writer's form from `tag` and takes its
    /// shape; answers where the name ends (at `tag` when there is none).
    const char* ScanStartName(const char* tag, const char* end);
    void AddScannedAttribute(std::string_view name, std::string_view value);
    /// The expected attribute was appended: the next one is expected.
    void TookExpected();
    void FinishRegularTag(bool selfClosing);

    CXmlHandler* myHandler = nullptr;
    State myState = State::Text;
    TagKind myTagKind = TagKind::Element;
    bool myTagInQuotes = false;
    std::string myTextBuffer;
    std::string myTagBuffer;
    CXmlAttributeMap myAttributes;
    CXmlTagShapes myShapes;
    CXmlTagShapes::CShape* myShape = nullptr; // the shape of the start tag being scanned
    // The shape's attribute expected next; at the end once an attribute was not in its place.
    const CXmlTagShapes::CAttribute* myExpected = nullptr;
    const CXmlTagShapes::CAttribute* myExpectedEnd = nullptr;
    bool myOffShape = false; // an attribute of the tag was not in the shape's place
    bool myUnordered = false; // the tag's attributes were not written in name order
};

/// A reader wired to a tree builder: what reading a tree takes. Documents read one after the
/// other share what the reader learnt of their tags.
struct CXmlTreeReader
{
    CXmlTreeReader() { parser.SetHandler(&builder); }
    CXmlTreeReader(const CXmlTreeReader&) = delete;
    CXmlTreeReader& operator=(const CXmlTreeReader&) = delete;

    CXmlParser parser;
    CXmlTreeBuilder builder;
};

/// Reads a file into the parser's handler. A relative name is taken from the program folder.
/// Files under "data/gfx", "data/levels" and "data/tutorials" are read only from their packs,
/// never from loose files; under "data/map" a loose file comes first, then the pack (a damaged
/// loose file, whose root element is missing or never closes, is logged and the pack's copy
/// read). A missing file gives no elements.
void ParseXmlFile(CXmlParser& parser, const std::string& path);
/// The size in bytes of what ParseXmlFile reads for the path (the loose file, or the pack's
/// entry), so a caller can refuse a file before reading it; none when there is nothing to read.
std::optional<uint64_t> GetXmlFileSize(const std::string& path);
/// Reads XML text held in memory, indented or compact, exactly as a file.
void ParseXmlString(CXmlParser& parser, const std::string& text);
/// Reads a document held in memory the way files are read: cut into lines at line feeds,
/// a zero byte ending the data. `name` is what the handler's StartDocument receives.
void ParseXmlBuffer(CXmlParser& parser, const std::string& name, std::string_view data);

/// The root of a file's tree, or null when the file holds no element (or cannot be read).
CXmlNodePtr ReadXmlFile(const std::string& path);
/// The root of the tree of a text, or null when it holds no element.
CXmlNodePtr ReadXmlString(const std::string& text);
} // namespace tulk
