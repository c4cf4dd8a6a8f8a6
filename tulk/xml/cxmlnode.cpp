#include "tulk/xml/cxmlnode.h"

#include <algorithm>

namespace tulk
{
namespace
{
/// Whether `name` sorts behind `last`, as std::string compares (bytes unsigned). Written files
/// list attributes in name order, so this is the usual answer, mostly told by the first bytes.
inline bool GoesBehind(const std::string& last, std::string_view name)
{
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

bool CXmlAttributeMap::FindPlace(std::string_view name, CXmlAttributeRecord*& previous)
{
    previous = myLast;
    if (!myLast || GoesBehind(myLast->attribute.first.GetString(), name))
        return true;
    if (!myIndex && myCount >= IndexedCount)
    {
        myIndex = std::make_unique<CIndex>();
        for (CXmlAttributeRecord* record = myFirst; record; record = record->next)
            Index(record);
    }
    if (myIndex)
    {
        const auto behind = myIndex->lower_bound(name);
        if (behind != myIndex->end() && behind->first == name)
            return false;
        previous = behind == myIndex->begin() ? nullptr : std::prev(behind)->second;
        return true;
    }
    previous = nullptr;
    for (CXmlAttributeRecord* record = myFirst; record; record = record->next)
    {
        ++ourComparisons;
        const int order = std::string_view(record->attribute.first.GetString()).compare(name);
        if (order == 0)
            return false;
        if (order > 0)
            break;
        previous = record;
    }
    return true;
}

void CXmlAttributeMap::Link(CXmlAttributeRecord* previous, CXmlAttributeRecord* record)
{
    InsertAfter(previous, record);
    if (myIndex)
        Index(record);
}

void CXmlAttributeMap::Index(CXmlAttributeRecord* record)
{
    myIndex->emplace(record->attribute.first.GetString(), record);
}

bool CXmlAttributeMap::Insert(std::string name, CTypedValue value)
{
    CXmlAttributeRecord* previous = nullptr;
    if (!FindPlace(name, previous))
        return false;
    Link(previous, new CXmlAttributeRecord(std::move(name), std::move(value)));
    return true;
}

bool CXmlAttributeMap::InsertText(std::string_view name, std::string_view text)
{
    CXmlAttributeRecord* previous = myLast;
    if (previous && !GoesBehind(previous->attribute.first.GetString(), name) && !FindPlace(name, previous))
        return false;
    Link(previous, new CXmlAttributeRecord(std::piecewise_construct, std::forward_as_tuple(name),
                                           std::forward_as_tuple(text)));
    return true;
}

const CTypedValue* CXmlAttributeMap::Find(const std::string& name) const
{
    const CXmlAttributeRecord* record = FindRecord(name);
    return record ? &record->attribute.second : nullptr;
}

bool CXmlAttributeList::Add(std::string name, CTypedValue value)
{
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
    for (; index > 0; --index)
        record = record->next;
    return &record->attribute;
}

CXmlNode::~CXmlNode()
{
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
