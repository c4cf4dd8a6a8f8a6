#include "tulk/xml/cxmlnode.h"

#include "tulk/xml/cxmlnodepool.h"

#include <algorithm>

namespace tulk
{
size_t CXmlAttributeMap::FindPosition(std::string_view name, bool& existing) const
{
    existing = false;
    // Written files list attributes in name order: the common case appends.
    if (myRecords.empty())
        return 0;
    const std::string& last = myRecords.back()->attribute.first;
    if ((!last.empty() && !name.empty() && last[0] < name[0]) || std::string_view(last) < name)
        return myRecords.size();
    const auto position = std::lower_bound(myRecords.begin(), myRecords.end(), name,
                                           [](const CXmlAttributeRecord* r, std::string_view n)
                                           { return std::string_view(r->attribute.first) < n; });
    existing = (*position)->attribute.first == name;
    return static_cast<size_t>(position - myRecords.begin());
}

bool CXmlAttributeMap::InsertRecord(size_t position, CXmlAttributeRecord* record)
{
    myRecords.insert(myRecords.begin() + static_cast<std::ptrdiff_t>(position), record);
    return true;
}

bool CXmlAttributeMap::Insert(std::string name, CTypedValue value)
{
    bool existing = false;
    const size_t position = FindPosition(name, existing);
    return !existing && InsertRecord(position, new CXmlAttributeRecord(std::move(name), std::move(value)));
}

bool CXmlAttributeMap::InsertText(std::string_view name, std::string_view text)
{
    bool existing = false;
    const size_t position = FindPosition(name, existing);
    return !existing && InsertRecord(position, new CXmlAttributeRecord(std::piecewise_construct,
                                                                       std::forward_as_tuple(name),
                                                                       std::forward_as_tuple(text)));
}

const CTypedValue* CXmlAttributeMap::Find(const std::string& name) const
{
    bool existing = false;
    const size_t position = FindPosition(name, existing);
    return existing ? &myRecords[position]->attribute.second : nullptr;
}

void CXmlAttributeMap::clear()
{
    for (CXmlAttributeRecord* record : myRecords)
        delete record;
    myRecords.clear();
}

void* CXmlAttributeRecord::operator new(size_t size)
{
    return CXmlNodePool::GetInstance().Allocate(size);
}

void CXmlAttributeRecord::operator delete(void* address, size_t size)
{
    CXmlNodePool::GetInstance().Release(address, size);
}

CXmlAttributeList::~CXmlAttributeList()
{
    for (CXmlAttributeRecord* record = myFirst; record;)
    {
        CXmlAttributeRecord* next = record->next;
        delete record;
        record = next;
    }
}

bool CXmlAttributeList::Add(std::string name, CTypedValue value)
{
    if (Find(name))
        return false;
    Append(new CXmlAttributeRecord(std::move(name), std::move(value)));
    return true;
}

const CTypedValue* CXmlAttributeList::Find(const std::string& name) const
{
    for (const CXmlAttributeRecord* record = myFirst; record; record = record->next)
        if (record->attribute.first == name)
            return &record->attribute.second;
    return nullptr;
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

void CXmlAttributeList::TakeFrom(CXmlAttributeMap& map)
{
    for (CXmlAttributeRecord* record : map.myRecords)
    {
        record->next = nullptr;
        Append(record);
    }
    map.myRecords.clear();
}

void CXmlAttributeList::Append(CXmlAttributeRecord* record)
{
    if (myLast)
        myLast->next = record;
    else
        myFirst = record;
    myLast = record;
    ++myCount;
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

void* CXmlNode::operator new(size_t size)
{
    return CXmlNodePool::GetInstance().Allocate(size);
}

void CXmlNode::operator delete(void* address, size_t size)
{
    CXmlNodePool::GetInstance().Release(address, size);
}

CXmlNode* CXmlNode::AddChild(CXmlNodePtr child)
{
    if (!child)
        return nullptr;
    CXmlNode* added = child.release();
    added->myParent = this;
    if (myLastChild)
        myLastChild->myNextSibling = added;
    else
        myFirstChild = added;
    myLastChild = added;
    ++myChildCount;
    return added;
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
    return attribute ? attribute->first : std::string();
}

const CTypedValue* CXmlNode::GetAttributeValue(size_t index) const
{
    const CXmlAttribute* attribute = myAttributes.GetAt(index);
    return attribute ? &attribute->second : nullptr;
}
} // namespace tulk
