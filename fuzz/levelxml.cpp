/*
 * Parses loosely formed XML text into a CLevelNode tree and writes such a tree back as compact
 * XML. ReadLevelXml drives a CReader cursor: it collects the text before each "<" into the
 * innermost open element, then hands the tag to the reader to skip, close or open an element. The
 * reader's `open` stack points into the tree under construction, so the root is read as the child
 * of a holder that stays at the bottom of the stack. Writing mirrors reading: LevelXmlSize
 * predicts the exact byte count, and Write then appends into a buffer reserved to that size.
 */
#include "fuzz/levelxml.h"

#include <cstdint>
#include <cstdlib>

namespace fuzz
{
namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool EndsName(char c)
{
    return IsBlank(c) || c == '/' || c == '>' || c == '=' || c == '<';
}

std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Encodes in UTF-8, for example 0xE9 as the bytes 0xC3 0xA9. Code points from 0x10000 upward
// become a single '?'.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
    {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    }
    else if (code < 0x10000)
    {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
    else
        out += '?';
}

/// The text between `from` and `to` with its entities decoded; an unknown one stays as it is.
std::string Decoded(const std::string& text, size_t from, size_t to)
{
    static const std::pair<const char*, char> named[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (size_t i = from; i < to; ++i)
    {
        // An entity body may be at most 9 characters long, so "&amp;" (end - i = 4) is decoded. A
        // lone '&', or one whose ';' lies past `to`, is copied as it stands.
        const size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
        if (end == std::string::npos || end >= to || end - i > 10)
        {
            out += text[i];
            continue;
        }
        const std::string entity = text.substr(i + 1, end - i - 1);
        bool known = false;
        for (const auto& [name, character] : named)
            if (entity == name)
            {
                out += character;
                known = true;
            }
        if (!known && entity.size() > 1 && entity[0] == '#')
        {
            // "&#x41;" is read in base 16 and "&#65;" in base 10, and both give 'A'. strtoul stops
            // at the first non-digit, so digits it cannot read count as 0.
            const bool hex = entity[1] == 'x';
            const uint32_t code =
                uint32_t(std::strtoul(entity.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10));
            AppendUtf8(out, code);
            known = true;
        }
        if (!known)
            out += text.substr(i, end - i + 1);
        // The loop's increment then moves past the ';'.
        i = end;
    }
    return out;
}

/// The reader's position and the open elements; elements past MaxLevelNodeDepth are counted,
/// not kept.
struct CReader
{
    explicit CReader(const std::string& source) : text(source) {}

    // This is a reference, so the source string must outlive the reader.
    const std::string& text;
    size_t at = 0;
    // The stack of elements being filled, with the holder at index 0. Only the top element ever
    // gains children, so the pointers held here stay valid while its vector grows.
    std::vector<CLevelNode*> open;
    // Counts unclosed elements opened past the depth limit. While it is above zero, their text,
    // CDATA and closing tags are consumed without touching the tree.
    int droppedDepth = 0;

    /// Skips a comment, the prologue or another declaration; reads a CDATA section as text.
    void SkipSpecial()
    {
        if (text.compare(at, 9, "<![CDATA[") == 0)
        {
            const size_t end = text.find("]]>", at);
            const size_t stop = end == std::string::npos ? text.size() : end;
            // CDATA is appended raw, with no entity decoding, and it may share the element's text
            // with the surrounding plain text.
            if (!open.empty() && droppedDepth == 0)
                open.back()->text += text.substr(at + 9, stop - at - 9);
            at = end == std::string::npos ? text.size() : end + 3;
            return;
        }
        // A comment ends at "-->". A prologue such as "<?xml ...?>" or a declaration such as
        // "<!DOCTYPE ...>" ends at the first '>'.
        const char* closing = text.compare(at, 4, "<!--") == 0 ? "-->" : ">";
        const size_t end = text.find(closing, at);
        at = end == std::string::npos ? text.size() : end + std::char_traits<char>::length(closing);
    }

    void ReadClosingTag()
    {
        size_t end = at + 2;
        while (end < text.size() && !EndsName(text[end]))
            ++end;
        const std::string name = text.substr(at + 2, end - at - 2);
        const size_t close = text.find('>', end);
        at = close == std::string::npos ? text.size() : close + 1;
        // Inside dropped elements, any closing tag closes the innermost one, whatever its name.
        if (droppedDepth > 0)
        {
            --droppedDepth;
            return;
        }
        // The search stops above index 0, so the holder is never closed. With holder, a, b, c
        // open, "</b>" leaves holder, a; a name matching nothing open pops nothing.
        for (size_t depth = open.size(); depth > 1; --depth)
            if (open[depth - 1]->name == name)
            {
                open.resize(depth - 1);
                return;
            }
    }

    void ReadAttributes(CLevelNode& node)
    {
        while (at < text.size())
        {
            while (at < text.size() && IsBlank(text[at]))
                ++at;
            if (at >= text.size() || text[at] == '>' || text[at] == '/' || text[at] == '<')
                return;
            const size_t nameStart = at;
            while (at < text.size() && !EndsName(text[at]))
                ++at;
            const std::string key = text.substr(nameStart, at - nameStart);
            std::string value;
            if (at < text.size() && text[at] == '=')
            {
                ++at;
                // An unquoted value such as a=5 leaves the value empty, and "5" is then read as a
                // key of its own.
                const char quote = at < text.size() ? text[at] : '"';
                if (quote == '"' || quote == '\'')
                {
                    const size_t end = text.find(quote, at + 1);
                    const size_t stop = end == std::string::npos ? text.size() : end;
                    value = Decoded(text, at + 1, stop);
                    at = end == std::string::npos ? text.size() : end + 1;
                }
            }
            // An empty key means the cursor sits on a character that ends names, such as '='.
            // Stepping over it keeps the loop moving.
            if (key.empty())
                ++at;
            else
                node.attributes.emplace_back(key, value);
        }
    }

    void ReadOpeningTag()
    {
        size_t end = at + 1;
        while (end < text.size() && !EndsName(text[end]))
            ++end;
        if (end == at + 1)
        {
            ++at; // a lone "<" is no tag
            return;
        }
        CLevelNode node;
        node.name = text.substr(at + 1, end - at - 1);
        at = end;
        ReadAttributes(node);
        // A '/' anywhere after the attributes marks the element as empty, as in "<a/>" or "<a /
        // b>".
        const bool empty = at < text.size() && text[at] == '/';
        const size_t close = text.find('>', at);
        at = close == std::string::npos ? text.size() : close + 1;
        // The element opened now would sit at depth open.size(), counting the root as 1. Depths
        // from 48 on are dropped, so the deepest kept element is at 47. A dropped empty element
        // has no closing tag to wait for.
        if (droppedDepth > 0 || int(open.size()) >= MaxLevelNodeDepth)
        {
            droppedDepth += empty ? 0 : 1;
            return;
        }
        CLevelNode& parent = *open.back();
        parent.children.push_back(std::move(node));
        if (!empty)
            open.push_back(&parent.children.back());
    }
};
} // namespace

const std::string* CLevelNode::FindAttribute(const std::string& key) const
{
    for (const auto& [name, value] : attributes)
        if (name == key)
            return &value;
    return nullptr;
}

void CLevelNode::SetAttribute(const std::string& key, const std::string& value)
{
    // Replaces the first match in place, so the attribute keeps its position; a new key goes last.
    for (auto& [name, old] : attributes)
        if (name == key)
        {
            old = value;
            return;
        }
    attributes.emplace_back(key, value);
}

CLevelNode* CLevelNode::FindChild(const std::string& childName)
{
    for (CLevelNode& child : children)
        if (child.name == childName)
            return &child;
    return nullptr;
}

CLevelNode& CLevelNode::Child(const std::string& childName)
{
    if (CLevelNode* found = FindChild(childName))
        return *found;
    // The returned reference stays valid only until this node's children vector next grows.
    children.push_back(CLevelNode{childName, {}, {}, {}});
    return children.back();
}

std::optional<CLevelNode> ReadLevelXml(const std::string& text)
{
    // The root is read as a child of a holder, so every element has a parent to join.
    CLevelNode holder;
    CReader reader(text);
    reader.open.push_back(&holder);
    while (reader.at < text.size())
    {
        const size_t tag = text.find('<', reader.at);
        const size_t stop = tag == std::string::npos ? text.size() : tag;
        // Text outside the root, which would land in the holder, is dropped.
        if (reader.open.size() > 1 && reader.droppedDepth == 0 && stop > reader.at)
            reader.open.back()->text += Decoded(text, reader.at, stop);
        reader.at = stop;
        if (stop == text.size())
            break;
        const char next = stop + 1 < text.size() ? text[stop + 1] : '\0';
        if (next == '!' || next == '?')
            reader.SkipSpecial();
        else if (next == '/')
            reader.ReadClosingTag();
        else
            reader.ReadOpeningTag();
        // Stops once the root has closed, or right after an empty root such as "<a/>", so anything
        // after it is ignored.
        if (reader.open.size() == 1 && !holder.children.empty())
            break;
    }
    if (holder.children.empty())
        return std::nullopt;
    // Text is trimmed once the tree stands; every node was filled piecewise.
    std::vector<CLevelNode*> walk{&holder.children.front()};
    while (!walk.empty())
    {
        CLevelNode* node = walk.back();
        walk.pop_back();
        node->text = Trimmed(node->text);
        for (CLevelNode& child : node->children)
            walk.push_back(&child);
    }
    return std::move(holder.children.front());
}

namespace
{
void AppendEscaped(std::string& out, const std::string& text, bool attribute)
{
    for (const char c : text)
    {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"' && attribute)
            out += "&quot;";
        else
            out += c;
    }
}

size_t EscapedSize(const std::string& text, bool attribute)
{
    size_t size = text.size();
    for (const char c : text)
        size += c == '<' || c == '>' ? 3 : c == '&' ? 4 : (c == '"' && attribute) ? 5 : 0;
    return size;
}

void Write(std::string& out, const CLevelNode& node)
{
    out += '<';
    out += node.name;
    for (const auto& [key, value] : node.attributes)
    {
        out += ' ';
        out += key;
        out += "=\"";
        AppendEscaped(out, value, true);
        out += '"';
    }
    // A node with neither text nor children is written self-closing.
    if (node.text.empty() && node.children.empty())
    {
        out += "/>";
        return;
    }
    out += '>';
    // The node's text is written ahead of every child, because a node keeps one text gathered from
    // all its pieces.
    AppendEscaped(out, node.text, false);
    for (const CLevelNode& child : node.children)
        Write(out, child);
    out += "</";
    out += node.name;
    out += '>';
}
} // namespace

std::string WriteLevelXml(const CLevelNode& node)
{
    std::string out;
    // Reserving the exact size lets the writing fill one allocation.
    out.reserve(LevelXmlSize(node));
    Write(out, node);
    return out;
}

size_t LevelXmlSize(const CLevelNode& node)
{
    // Counts 1 for '<' plus the name. Each attribute adds 4 for the space, '=' and two quotes. As
    // an example, <a k="v"/> comes to 1+1 + 4+1+1 + 2 = 10 bytes.
    size_t size = 1 + node.name.size();
    for (const auto& [key, value] : node.attributes)
        size += 4 + key.size() + EscapedSize(value, true);
    if (node.text.empty() && node.children.empty())
        return size + 2;
    // Counts 1 for '>', 3 for "</" and the final '>', and the name written a second time.
    size += 1 + EscapedSize(node.text, false) + 3 + node.name.size();
    for (const CLevelNode& child : node.children)
        size += LevelXmlSize(child);
    return size;
}
} // namespace fuzz
