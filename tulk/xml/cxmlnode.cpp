#include "tulk/xml/cxmlnode.h"

#include "tulk/xml/cxmlnodepool.h"

#include <algorithm>

namespace tulk
{
namespace
{
template <class Items> auto FindByName(Items& items, const std::string& name)
{
    return std::find_if(items.begin(), items.end(),
                        [&name](const CXmlAttribute& a) { return a.first == name; });
}
} // namespace

bool CXmlAttributeMap::Insert(std::string name, CTypedValue value)
{
    const auto position =
        std::lower_bound(myItems.begin(), myItems.end(), name,
                         [](const CXmlAttribute& a, const std::string& n) { return a.first < n; });
    if (position != myItems.end() && position->first == name)
        return false;
    myItems.emplace(position, std::move(name), std::move(value));
    return true;
}

const CTypedValue* CXmlAttributeMap::Find(const std::string& name) const
{
    const auto position =
        std::lower_bound(myItems.begin(), myItems.end(), name,
                         [](const CXmlAttribute& a, const std::string& n) { return a.first < n; });
    if (position != myItems.end() && position->first == name)
        return &position->second;
    return nullptr;
}

bool CXmlAttributeList::Add(std::string name, CTypedValue value)
{
    if (Find(name))
        return false;
    myItems.emplace_back(std::move(name), std::move(value));
    return true;
}

const CTypedValue* CXmlAttributeList::Find(const std::string& name) const
{
    const auto found = FindByName(myItems, name);
    return found != myItems.end() ? &found->second : nullptr;
}

void CXmlAttributeList::TakeFrom(CXmlAttributeMap& map)
{
    myItems.reserve(myItems.size() + map.size());
    for (CXmlAttribute& attribute : map)
        myItems.push_back(std::move(attribute));
    map.clear();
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
    child->myParent = this;
    myChildren.push_back(std::move(child));
    return myChildren.back().get();
}

CXmlNode* CXmlNode::GetChildAt(size_t index) const
{
    return index < myChildren.size() ? myChildren[index].get() : nullptr;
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
