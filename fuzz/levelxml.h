#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The element tree the level mutator edits: its own small reader and writer, so that what the
// fuzzer mutates never passes through the XML reader under test, and bytes of any kind (cut
// short, spliced, byte-mutated) still give a tree.
namespace fuzz
{
/// An element of a level file: name, attributes in file order, text and children. Comments,
/// the prologue and processing instructions are not kept.
struct CLevelNode
{
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string text;
    std::vector<CLevelNode> children;

    /// The attribute's value, or none.
    const std::string* FindAttribute(const std::string& key) const;
    void SetAttribute(const std::string& key, const std::string& value);
    /// The first child of that name, or none.
    CLevelNode* FindChild(const std::string& childName);
    /// The first child of that name, appended (empty) when there is none.
    CLevelNode& Child(const std::string& childName);
};

/// Elements deeper than this are read as if absent: a level is about ten deep, and the
/// mutator's walks over the tree recurse.
constexpr int MaxLevelNodeDepth = 48;

/// The first element of the text with everything inside it; none when the text holds no
/// element. An element cut short ends with the text, closing tags that match nothing open are
/// skipped, the five named entities and character references are decoded, and text is
/// trimmed of blanks at both ends.
std::optional<CLevelNode> ReadLevelXml(const std::string& text);

/// The element as compact XML text (no indentation), with the characters that XML reserves
/// written as entities.
std::string WriteLevelXml(const CLevelNode& node);

/// The size of WriteLevelXml(node) in bytes, without building the text.
size_t LevelXmlSize(const CLevelNode& node);
} // namespace fuzz
