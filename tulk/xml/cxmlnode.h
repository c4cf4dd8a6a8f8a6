#pragma once

#include "tulk/xml/ctypedvalue.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tulk
{
class CXmlNode;

/// A tree (or subtree) held by its root; deleting the root deletes everything below it.
using CXmlNodePtr = std::unique_ptr<CXmlNode>;

using CXmlAttribute = std::pair<std::string, CTypedValue>;

/// The attributes of one tag as the reader reports them and the writer prints them: sorted by
/// name, each name once.
class CXmlAttributeMap
{
public:
    /// Adds the attribute unless the name is present: the first value set for a name stays.
    bool Insert(std::string name, CTypedValue value);
    /// The same for a text value, without intermediate copies (the reader's case).
    bool InsertText(std::string_view name, std::string_view text);
    void Reserve(size_t count) { myItems.reserve(count); }
    const CTypedValue* Find(const std::string& name) const;

    size_t size() const { return myItems.size(); }
    bool empty() const { return myItems.empty(); }
    void clear() { myItems.clear(); }
    std::vector<CXmlAttribute>::iterator begin() { return myItems.begin(); }
    std::vector<CXmlAttribute>::iterator end() { return myItems.end(); }
    std::vector<CXmlAttribute>::const_iterator begin() const { return myItems.begin(); }
    std::vector<CXmlAttribute>::const_iterator end() const { return myItems.end(); }

private:
    friend class CXmlAttributeList;

    std::vector<CXmlAttribute>::iterator FindPosition(std::string_view name);

    std::vector<CXmlAttribute> myItems;
};

/// The attributes of a node in the order they were added, each name once. Nodes have few
/// attributes, so a linear search beats a map and costs one allocation per node.
class CXmlAttributeList
{
public:
    /// Adds the attribute unless the name is present (then the first value stays).
    bool Add(std::string name, CTypedValue value);
    const CTypedValue* Find(const std::string& name) const;
    size_t GetCount() const { return myItems.size(); }
    const CXmlAttribute* GetAt(size_t index) const
    {
        return index < myItems.size() ? &myItems[index] : nullptr;
    }
    /// Takes every attribute of a map whose names are all new to this list.
    void TakeFrom(CXmlAttributeMap& map);

private:
    std::vector<CXmlAttribute> myItems;
};

/// An XML element: name, one text run, children in document order and attributes. There
/// are no separate text or comment nodes. Nodes live in CXmlNodePool: create them with new
/// (or MakeXmlNode) and hold a root in a CXmlNodePtr; a node added as a child belongs to its
/// parent.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(std::string name) : myName(std::move(name)) {}
    virtual ~CXmlNode() = default;
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* address, size_t size);

    const std::string& GetName() const { return myName; }
    void SetName(std::string name) { myName = std::move(name); }
    const std::string& GetText() const { return myText; }
    /// Stores the text as given: entities are decoded by the reader, never here.
    void SetText(std::string text) { myText = std::move(text); }

    CXmlNode* GetParent() const { return myParent; }
    /// Takes ownership of the child and returns it for further filling.
    CXmlNode* AddChild(CXmlNodePtr child);
    size_t GetChildCount() const { return myChildren.size(); }
    /// The child at the index, or null outside [0, count).
    CXmlNode* GetChildAt(size_t index) const;

    bool HasAttribute(const std::string& name) const { return myAttributes.Find(name) != nullptr; }
    /// The value of the attribute, or null when the node has none of that name.
    const CTypedValue* GetAttribute(const std::string& name) const { return myAttributes.Find(name); }
    /// Adds the attribute when the name is new; an existing value stays (answer false).
    bool SetAttribute(std::string name, CTypedValue value);
    size_t GetAttributeCount() const { return myAttributes.GetCount(); }
    /// Name and value of the attribute added index-th, or the empty text / null outside the range.
    std::string GetAttributeName(size_t index) const;
    const CTypedValue* GetAttributeValue(size_t index) const;
    /// Takes every attribute of a map; the node must have none of its names yet.
    void TakeAttributes(CXmlAttributeMap& attributes) { myAttributes.TakeFrom(attributes); }

private:
    CXmlNode* myParent = nullptr;
    std::string myName;
    std::string myText;
    std::vector<CXmlNodePtr> myChildren;
    CXmlAttributeList myAttributes;
};

/// A new pool node with that name, owned by the caller until added to a parent.
inline CXmlNodePtr MakeXmlNode(std::string name)
{
    return CXmlNodePtr(new CXmlNode(std::move(name)));
}
} // namespace tulk
