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

std::vector<CXmlAttribute>::iterator CXmlAttributeMap::FindPosition(std::string_view name)
{
    // Written files list attributes in name order: the common case appends.
    if (myItems.empty() || std::string_view(myItems.back().first) < name)
        return myItems.end();
    return std::lower_bound(myItems.begin(), myItems.end(), name,
                            [](const CXmlAttribute& a, std::string_view n)
                            { return std::string_view(a.first) < n; });
}

bool CXmlAttributeMap::Insert(std::string name, CTypedValue value)
{
    const auto position = FindPosition(name);
    if (position != myItems.end() && position->first == name)
        return false;
    myItems.emplace(position, std::move(name), std::move(value));
    return true;
}

bool CXmlAttributeMap::InsertText(std::string_view name, std::string_view text)
{
    const auto position = FindPosition(name);
    if (position != myItems.end() && position->first == name)
        return false;
    myItems.emplace(position, std::piecewise_construct, std::forward_as_tuple(name),
                    std::forward_as_tuple(text));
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
    if (myItems.empty())
    {
        myItems.swap(map.myItems);
        map.clear();
        return;
    }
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
