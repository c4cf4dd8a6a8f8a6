#pragma once

#include "tulk/xml/cxmlnode.h"

#include <string>

namespace tulk
{
/// A one-line picture of a tree for test tables: Name(attr=value,...)"text"{children}, with
/// the attributes in the order they were added; the null tree is "null".
inline std::string DescribeTree(const CXmlNode* node)
{
    if (!node)
        return "null";
    std::string text = node->GetName();
    if (node->GetAttributeCount() > 0)
    {
        text += '(';
        for (size_t i = 0; i < node->GetAttributeCount(); ++i)
            text +=
                (i ? "," : "") + node->GetAttributeName(i) + "=" + node->GetAttributeValue(i)->GetString();
        text += ')';
    }
    if (!node->GetText().empty())
        text += "\"" + node->GetText() + "\"";
    if (node->GetChildCount() > 0)
    {
        text += '{';
        for (size_t i = 0; i < node->GetChildCount(); ++i)
            text += (i ? " " : "") + DescribeTree(node->GetChildAt(i));
        text += '}';
    }
    return text;
}
} // namespace tulk
