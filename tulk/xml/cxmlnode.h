#pragma once

#include "tulk/xml/ctypedvalue.h"
#include "tulk/xml/cxmlname.h"
#include "tulk/xml/cxmlnodepool.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace tulk
{
class CXmlNode;

/// A tree (or subtree) held by its root; deleting the root deletes everything below it.
using CXmlNodePtr = std::unique_ptr<CXmlNode>;

using CXmlAttribute = std::pair<CXmlName, CTypedValue>;

/// One attribute of a node, in the node pool.
struct CXmlAttributeRecord
{
    template <class... Arguments>
    explicit CXmlAttributeRecord(Arguments&&... arguments) : attribute(std::forward<Arguments>(arguments)...)
    {
    }

    static void* operator new(size_t size) { return CXmlNodePool::Allocate(CXmlNodePool::Slots::Record, size); }
    static void operator delete(void* address) { CXmlNodePool::Release(CXmlNodePool::Slots::Record, address); }

    CXmlAttribute attribute;
    CXmlAttributeRecord* next = nullptr;
};

/// A chain of attribute records that owns them; the base of the two attribute containers.
class CXmlAttributeChain
{
public:
    /// Walks the attributes along the chain.
    template <class Record, class Attribute> class CIterator
    {
    public:
        explicit CIterator(Record* record) : myRecord(record) {}
        Attribute& operator*() const { return myRecord->attribute; }
        Attribute* operator->() const { return &myRecord->attribute; }
        CIterator& operator++()
        {
            myRecord = myRecord->next;
            return *this;
        }
        bool operator!=(const CIterator& other) const { return myRecord != other.myRecord; }

    private:
        Record* myRecord;
    };
    using iterator = CIterator<CXmlAttributeRecord, CXmlAttribute>;
    using const_iterator = CIterator<const CXmlAttributeRecord, const CXmlAttribute>;

    CXmlAttributeChain() = default;
    ~CXmlAttributeChain() { clear(); }
    CXmlAttributeChain(CXmlAttributeChain&& other) noexcept { Splice(other); }
    CXmlAttributeChain& operator=(CXmlAttributeChain&&) = delete;
    CXmlAttributeChain(const CXmlAttributeChain&) = delete;
    CXmlAttributeChain& operator=(const CXmlAttributeChain&) = delete;

    size_t size() const { return myCount; }
    bool empty() const { return myCount == 0; }
    void clear()
    {
        if (myFirst)
            DeleteAll();
    }
    iterator begin() { return iterator(myFirst); }
    iterator end() { return iterator(nullptr); }
    const_iterator begin() const { return const_iterator(myFirst); }
    const_iterator end() const { return const_iterator(nullptr); }

protected:
    const CXmlAttributeRecord* FindRecord(std::string_view name) const;
    void InsertAfter(CXmlAttributeRecord* previous, CXmlAttributeRecord* record)
    {
        CXmlAttributeRecord*& link = previous ? previous->next : myFirst;
        record->next = link;
        link = record;
        if (previous == myLast)
            myLast = record;
        ++myCount;
    }
    /// Moves every record of `other` behind this chain's last one.
    void Splice(CXmlAttributeChain& other)
    {
        if (!other.myFirst)
            return;
        (myLast ? myLast->next : myFirst) = other.myFirst;
        myLast = other.myLast;
        myCount += other.myCount;
        other.myFirst = other.myLast = nullptr;
        other.myCount = 0;
    }
    void DeleteAll();

    CXmlAttributeRecord* myFirst = nullptr;
    CXmlAttributeRecord* myLast = nullptr;
    size_t myCount = 0;
};

/// The attributes of one tag as the reader reports them and the writer prints them: sorted by
/// name, each name once. They are appended as the tag writes them and, when that is not their
/// names' order, sorted once at the end: a crafted tag of many attributes out of order costs
/// their number times its logarithm, not its square.
class CXmlAttributeMap : public CXmlAttributeChain
{
public:
    /// Up to this many attributes are sorted in place, more through the heap.
    static constexpr size_t SortedInPlace = 16;

    /// Adds an attribute at the end, checking nothing: the caller knows that its name sorts
    /// behind every present one (Follows), or puts the map in order with SortByName before it
    /// is read.
    template <class Value> [[gnu::always_inline]] void Append(const CXmlName& name, Value&& value)
    {
        CXmlAttributeRecord* record =
            new CXmlAttributeRecord(std::piecewise_construct, std::forward_as_tuple(name),
                                    std::forward_as_tuple(std::forward<Value>(value)));
        (myLast ? myLast->next : myFirst) = record;
        myLast = record;
        ++myCount;
    }
    /// Whether the name sorts behind every present one.
    bool Follows(std::string_view name) const;
    /// Puts the attributes in name order; of two of the same name the one appended first stays.
    void SortByName();
    const CTypedValue* Find(const std::string& name) const;

    /// Names compared by sorts so far (every map): the work of ordering tags' attributes, which
    /// must grow with their number, not its square.
    static size_t GetComparisonCount() { return ourComparisons; }

private:
    static inline size_t ourComparisons = 0;
};

/// The attributes of a node in the order they were added, each name once. Nodes have few
/// attributes, so a linear search beats a map; the records come from the node pool.
class CXmlAttributeList : public CXmlAttributeChain
{
public:
    /// Adds the attribute unless the name is present (then the first value stays).
    bool Add(std::string name, CTypedValue value);
    const CTypedValue* Find(const std::string& name) const;
    size_t GetCount() const { return myCount; }
    const CXmlAttribute* GetAt(size_t index) const;
    /// Takes every attribute of a map (leaving it empty); the names must be new to this list.
    void TakeFrom(CXmlAttributeMap& map) { Splice(map); }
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
    explicit CXmlNode(const std::string& name) : myName(name) {}
    explicit CXmlNode(std::string_view name) : myName(name) {}
    explicit CXmlNode(const char* name) : myName(name) {}
    explicit CXmlNode(const CXmlName& name) : myName(name) {}
    virtual ~CXmlNode();
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    // A derived node type is larger than a slot and comes from the general heap.
    static void* operator new(size_t size)
    {
        return size == sizeof(CXmlNode) ? CXmlNodePool::Allocate(CXmlNodePool::Slots::Node, size)
                                        : ::operator new(size);
    }
    static void operator delete(void* address, size_t size)
    {
        if (size == sizeof(CXmlNode))
            CXmlNodePool::Release(CXmlNodePool::Slots::Node, address);
        else
            ::operator delete(address);
    }

    const std::string& GetName() const { return myName.GetString(); }
    void SetName(const std::string& name) { myName = CXmlName(name); }
    const std::string& GetText() const { return myText; }
    /// Stores the text as given: entities are decoded by the reader, never here.
    void SetText(std::string text) { myText = std::move(text); }

    CXmlNode* GetParent() const { return myParent; }
    /// Takes ownership of the child and returns it for further filling.
    CXmlNode* AddChild(CXmlNodePtr child)
    {
        CXmlNode* added = child.release();
        if (added)
        {
            added->myParent = this;
            (myLastChild ? myLastChild->myNextSibling : myFirstChild) = added;
            myLastChild = added;
            ++myChildCount;
        }
        return added;
    }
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
    /// The attributes in the order they were added.
    const CXmlAttributeList& GetAttributes() const { return myAttributes; }

private:
    CXmlNode* myParent = nullptr;
    CXmlNode* myFirstChild = nullptr;
    CXmlNode* myLastChild = nullptr;
    CXmlNode* myNextSibling = nullptr;
    size_t myChildCount = 0;
    // The child GetChildAt answered last, so in-order walks take one step each.
    mutable size_t myCachedIndex = 0;
    mutable CXmlNode* myCachedChild = nullptr;
    CXmlName myName;
    std::string myText;
    CXmlAttributeList myAttributes;
};

/// A new pool node with that name, owned by the caller until added to a parent.
inline CXmlNodePtr MakeXmlNode(std::string_view name)
{
    return CXmlNodePtr(new CXmlNode(name));
}
} // namespace tulk
