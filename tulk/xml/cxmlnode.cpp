/*
 * Implements attribute storage as singly linked records, and the child chain of CXmlNode. The map,
 * filled while reading, sorts its records by name and drops later duplicates; the list appends in
 * order and refuses a name it already has. A node owns its children through the sibling chain and
 * remembers the child it last indexed, so that stepping through indices upward costs one step
 * each.
 */
#include "tulk/xml/cxmlnode.h"

#include <algorithm>
#include <vector>

namespace tulk
{
namespace
{
/// Whether `name` sorts behind `last`, as std::string compares (bytes unsigned). Written files
/// list attributes in name order, so this is the usual answer, mostly told by the first bytes.
inline bool GoesBehind(const std::string& last, std::string_view name)
{
    // Differing first bytes settle the order as unsigned bytes, as std::string compares: last
    // "alpha" and name "beta" gives true at once.
    if (!last.empty() && !name.empty() && last[0] != name[0])
        return static_cast<unsigned char>(last[0]) < static_cast<unsigned char>(name[0]);
    return std::string_view(last) < name;
}
} // namespace

void CXmlAttributeChain::DeleteAll()
{
    for (CXmlAttributeRecord* record = myFirst; record;)
    {
        CXmlAttributeRecord* next = record->next;
        delete record;
        record = next;
    }
    myFirst = myLast = nullptr;
    myCount = 0;
}

const CXmlAttributeRecord* CXmlAttributeChain::FindRecord(std::string_view name) const
{
    for (const CXmlAttributeRecord* record = myFirst; record; record = record->next)
        if (record->attribute.first == name)
            return record;
    return nullptr;
}

bool CXmlAttributeMap::Follows(std::string_view name) const
{
    // An empty map takes any name; otherwise true means that appending the name keeps the records
    // in name order.
    return !myLast || GoesBehind(myLast->attribute.first.GetString(), name);
}

void CXmlAttributeMap::SortByName()
{
    if (myCount < 2)
        return;
    const auto before = [](const CXmlAttributeRecord* a, const CXmlAttributeRecord* b)
    {
        ++ourComparisons;
        return a->attribute.first.GetString() < b->attribute.first.GetString();
    };
    // A tag's few attributes are sorted in place; only a crafted tag of many takes the heap.
    CXmlAttributeRecord* few[SortedInPlace];
    std::vector<CXmlAttributeRecord*> many;
    CXmlAttributeRecord** records = few;
    if (myCount > SortedInPlace)
    {
        many.resize(myCount);
        records = many.data();
    }
    size_t count = 0;
    for (CXmlAttributeRecord* record = myFirst; record; record = record->next)
        records[count++] = record;
    // Both sorts are stable, so among records of one name the earliest added comes first and is
    // the one kept below.
    if (count > SortedInPlace)
        std::stable_sort(records, records + count, before);
    else
    {
        for (size_t i = 1; i < count; ++i)
            for (size_t j = i; j > 0 && before(records[j], records[j - 1]); --j)
                std::swap(records[j], records[j - 1]);
    }
    CXmlAttributeRecord* last = records[0];
    myFirst = last;
    myCount = 1;
    for (size_t i = 1; i < count; ++i)
    {
        // Equal names sit next to each other after sorting, so comparing with the last kept record
        // removes each later duplicate: a, b, a sorts to a, a, b and keeps two.
        if (records[i]->attribute.first.GetString() == last->attribute.first.GetString())
        {
            delete records[i];
            continue;
        }
        last->next = records[i];
        last = records[i];
        ++myCount;
    }
    // The last kept record may still point at a deleted or earlier record, so the chain is ended
    // here.
    last->next = nullptr;
    myLast = last;
}

const CTypedValue* CXmlAttributeMap::Find(const std::string& name) const
{
    const CXmlAttributeRecord* record = FindRecord(name);
    return record ? &record->attribute.second : nullptr;
}

bool CXmlAttributeList::Add(std::string name, CTypedValue value)
{
    // A repeated name leaves the existing value unchanged and returns false.
    if (FindRecord(name))
        return false;
    InsertAfter(myLast, new CXmlAttributeRecord(std::move(name), std::move(value)));
    return true;
}

const CTypedValue* CXmlAttributeList::Find(const std::string& name) const
{
    const CXmlAttributeRecord* record = FindRecord(name);
    return record ? &record->attribute.second : nullptr;
}

const CXmlAttribute* CXmlAttributeList::GetAt(size_t index) const
{
    if (index >= myCount)
        return nullptr;
    const CXmlAttributeRecord* record = myFirst;
    // Walks from the head, so index n costs n steps; the count check above ensures the chain is
    // long enough.
    for (; index > 0; --index)
        record = record->next;
    return &record->attribute;
}

CXmlNode::~CXmlNode()
{
    // Each child's destructor frees its own subtree, so deletion recurses as deep as the tree.
    for (CXmlNode* child = myFirstChild; child;)
    {
        CXmlNode* next = child->myNextSibling;
        delete child;
        child = next;
    }
}

CXmlNode* CXmlNode::GetChildAt(size_t index) const
{
    if (index >= myChildCount)
        return nullptr;
    // Starts again from the first child when nothing is cached or the index lies behind the cache:
    // with 5 cached, asking for 3 walks three steps from the start, and asking for 7 walks two
    // steps from 5.
    if (!myCachedChild || index < myCachedIndex)
    {
        myCachedIndex = 0;
        myCachedChild = myFirstChild;
    }
    for (; myCachedIndex < index; ++myCachedIndex)
        myCachedChild = myCachedChild->myNextSibling;
    return myCachedChild;
}

bool CXmlNode::SetAttribute(std::string name, CTypedValue value)
{
    return myAttributes.Add(std::move(name), std::move(value));
}

std::string CXmlNode::GetAttributeName(size_t index) const
{
    const CXmlAttribute* attribute = myAttributes.GetAt(index);
    return attribute ? attribute->first.GetString() : std::string();
}

const CTypedValue* CXmlNode::GetAttributeValue(size_t index) const
{
    const CXmlAttribute* attribute = myAttributes.GetAt(index);
    return attribute ? &attribute->second : nullptr;
}
} // namespace tulk
