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

/// One attribute of a node, in the node pool.
struct CXmlAttributeRecord
{
    template <class... Arguments>
    explicit CXmlAttributeRecord(Arguments&&... arguments) : attribute(std::forward<Arguments>(arguments)...)
    {
    }

    static void* operator new(size_t size);
    static void operator delete(void* address, size_t size);

    CXmlAttribute attribute;
    CXmlAttributeRecord* next = nullptr;
};

/// The attributes of one tag as the reader reports them and the writer prints them: sorted by
/// name, each name once. It owns its records until a node takes them.
class CXmlAttributeMap
{
public:
    /// Walks the attributes in name order.
    template <class Record, class Attribute> class CIterator
    {
    public:
        explicit CIterator(Record* const* position) : myPosition(position) {}
        Attribute& operator*() const { return (*myPosition)->attribute; }
        Attribute* operator->() const { return &(*myPosition)->attribute; }
        CIterator& operator++()
        {
            ++myPosition;
            return *this;
        }
        bool operator!=(const CIterator& other) const { return myPosition != other.myPosition; }

    private:
        Record* const* myPosition;
    };
    using iterator = CIterator<CXmlAttributeRecord, CXmlAttribute>;
    using const_iterator = CIterator<const CXmlAttributeRecord, const CXmlAttribute>;

    CXmlAttributeMap() = default;
    ~CXmlAttributeMap() { clear(); }
    CXmlAttributeMap(CXmlAttributeMap&& other) noexcept : myRecords(std::move(other.myRecords)) {}
    CXmlAttributeMap& operator=(CXmlAttributeMap&&) = delete;
    CXmlAttributeMap(const CXmlAttributeMap&) = delete;
    CXmlAttributeMap& operator=(const CXmlAttributeMap&) = delete;

    /// Adds the attribute unless the name is present: the first value set for a name stays.
    bool Insert(std::string name, CTypedValue value);
    /// The same for a text value, without intermediate copies (the reader's case).
    bool InsertText(std::string_view name, std::string_view text);
    const CTypedValue* Find(const std::string& name) const;

    size_t size() const { return myRecords.size(); }
    bool empty() const { return myRecords.empty(); }
    void clear();
    iterator begin() { return iterator(myRecords.data()); }
    iterator end() { return iterator(myRecords.data() + myRecords.size()); }
    const_iterator begin() const { return const_iterator(myRecords.data()); }
    const_iterator end() const { return const_iterator(myRecords.data() + myRecords.size()); }

private:
    friend class CXmlAttributeList;

    /// Where a record of that name goes; null in `existing` unless the name is present.
    size_t FindPosition(std::string_view name, bool& existing) const;
    bool InsertRecord(size_t position, CXmlAttributeRecord* record);

    std::vector<CXmlAttributeRecord*> myRecords;
};

/// The attributes of a node in the order they were added, each name once. Nodes have few
/// attributes, so a linear search beats a map; the records come from the node pool.
class CXmlAttributeList
{
public:
    CXmlAttributeList() = default;
    ~CXmlAttributeList();
    CXmlAttributeList(const CXmlAttributeList&) = delete;
    CXmlAttributeList& operator=(const CXmlAttributeList&) = delete;

    /// Adds the attribute unless the name is present (then the first value stays).
    bool Add(std::string name, CTypedValue value);
    const CTypedValue* Find(const std::string& name) const;
    size_t GetCount() const { return myCount; }
    const CXmlAttribute* GetAt(size_t index) const;
    /// Takes every attribute of a map (leaving it empty); the names must be new to this list.
    void TakeFrom(CXmlAttributeMap& map);

private:
    void Append(CXmlAttributeRecord* record);

    CXmlAttributeRecord* myFirst = nullptr;
    CXmlAttributeRecord* myLast = nullptr;
    size_t myCount = 0;
};

/// An XML element: name, one text run, children in document order and attributes. There
/// are no separate text or comment nodes. Nodes live in CXmlNodePool: create them with new
/// (or MakeXmlNode) and hold a root in a CXmlNodePtr; a node added as a child belongs to its
/// parent. Children are a linked list: walking them in order with GetChildAt costs one step
/// per child, as the node remembers the last one asked for.
class CXmlNode
{
public:
    CXmlNode() = default;
    explicit CXmlNode(std::string name) : myName(std::move(name)) {}
    virtual ~CXmlNode();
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
    size_t GetChildCount() const { return myChildCount; }
    /// The child at the index, or null outside [0, count).
    CXmlNode* GetChildAt(size_t index) const;
    CXmlNode* GetFirstChild() const { return myFirstChild; }
    CXmlNode* GetNextSibling() const { return myNextSibling; }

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
    CXmlNode* myFirstChild = nullptr;
    CXmlNode* myLastChild = nullptr;
    CXmlNode* myNextSibling = nullptr;
    size_t myChildCount = 0;
    // The child GetChildAt answered last, so in-order walks take one step each.
    mutable size_t myCachedIndex = 0;
    mutable CXmlNode* myCachedChild = nullptr;
    std::string myName;
    std::string myText;
    CXmlAttributeList myAttributes;
};

/// A new pool node with that name, owned by the caller until added to a parent.
inline CXmlNodePtr MakeXmlNode(std::string name)
{
    return CXmlNodePtr(new CXmlNode(std::move(name)));
}
} // namespace tulk
