/*
 * Implements the cursor-based child lookup, node entering and leaving, and attribute access of
 * CXmlSerializer, plus geometry helpers built on them. BeginNode saves the parent's cursor on
 * myOuterCursors and starts the child's cursor at 0. EndNode restores that cursor, so calls must
 * nest as BeginNode/EndNode pairs. GetChild prefers the child at the cursor, otherwise scans from
 * the first child, and moves the cursor behind what it finds. Writing appends nodes and
 * attributes; reading only looks them up and leaves fields untouched when they are absent.
 */
#include "tulk/xml/cxmlserializer.h"

#include "tulk/util/clogger.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

#include <cassert>

namespace tulk
{
namespace
{
// Scans from the first child, not from the cursor, and returns the first match; position is
// written only when a match is found.
CXmlNode* FindChildFrom(const CXmlNode& node, const std::string& name, size_t& position)
{
    for (size_t i = 0; i < node.GetChildCount(); ++i)
    {
        if (node.GetChildAt(i)->GetName() == name)
        {
            position = i;
            return node.GetChildAt(i);
        }
    }
    return nullptr;
}

/// Reads an attribute of the current node into a field when it is present.
template <class T> void ReadIfPresent(CXmlSerializer& serializer, const char* name, T& field)
{
    // A missing attribute leaves the field untouched, which is how defaults survive reading.
    if (const CTypedValue* value = serializer.GetAttribute(name))
        field = value->Get<T>();
}
} // namespace

bool CXmlSerializer::HasChild(const std::string& name) const
{
    if (!myCurrent)
        return false;
    const CXmlNode* atCursor = myCurrent->GetChildAt(myCursor);
    if (atCursor && atCursor->GetName() == name)
        return true;
    size_t position = 0;
    return FindChildFrom(*myCurrent, name, position) != nullptr;
}

CXmlNode* CXmlSerializer::GetChild(const std::string& name, const char* file, unsigned line)
{
    if (!myCurrent)
        return nullptr;
    // Running past the last child only warns; the scan below can still find an earlier child of
    // that name.
    if (myCursor >= myCurrent->GetChildCount())
        Warn("Xml warning, ain't no childs left in the current node: " + myCurrent->GetName(), file, line);
    CXmlNode* atCursor = myCurrent->GetChildAt(myCursor);
    if (atCursor && atCursor->GetName() == name)
    {
        ++myCursor;
        return atCursor;
    }
    size_t position = 0;
    CXmlNode* found = FindChildFrom(*myCurrent, name, position);
    if (!found)
        return nullptr;
    Warn("Xml warning a child node wasn't in the place it should be, order fucked up in node: " +
             myCurrent->GetName(),
         file, line);
    // Example: with children a, b, c and the cursor at 0, asking for c sets the cursor to 3; a
    // later ask for a scans back and sets it to 1.
    myCursor = position + 1;
    return found;
}

bool CXmlSerializer::BeginNode(const std::string& name, const char* file, unsigned line)
{
    if (!myCurrent)
        return false;
    CXmlNode* child = nullptr;
    // Reading asks HasChild first, so an absent optional child returns false without GetChild's
    // warning about no children left.
    if (IsWriting())
        child = myCurrent->AddChild(MakeXmlNode(name));
    else if (HasChild(name))
        child = GetChild(name, file, line);
    if (!child)
        return false;
    // Each level keeps its own cursor: the parent's is saved here and restored by EndNode.
    myOuterCursors.push_back(myCursor);
    myCursor = 0;
    myCurrent = child;
    return true;
}

void CXmlSerializer::EndNode(const std::string& name, const char* file, unsigned line)
{
    if (!myCurrent)
        return;
    // A name mismatch only warns; the current node is still left.
    if (myCurrent->GetName() != name)
        Warn("Xml warning, trying to end a different node: " + name + " should end: " + myCurrent->GetName(),
             file, line);
    // At the serializer's root the cursor is kept as it is, so surplus EndNode calls stop there.
    if (myCurrent == myRoot || !myCurrent->GetParent())
        return;
    myCurrent = myCurrent->GetParent();
    if (myOuterCursors.empty())
        myCursor = 0;
    else
    {
        myCursor = myOuterCursors.back();
        myOuterCursors.pop_back();
    }
}

void CXmlSerializer::AddChild(CXmlNodePtr child)
{
    // A reading serializer trips the assert in debug builds; otherwise the guard below ignores the
    // call.
    assert(IsWriting());
    if (IsWriting() && myCurrent)
        myCurrent->AddChild(std::move(child));
}

void CXmlSerializer::SetAttribute(const std::string& name, const CTypedValue& value)
{
    assert(IsWriting());
    if (IsWriting() && myCurrent)
        myCurrent->SetAttribute(name, value);
}

bool CXmlSerializer::HasAttribute(const std::string& name) const
{
    return myCurrent && myCurrent->HasAttribute(name);
}

const CTypedValue* CXmlSerializer::GetAttribute(const std::string& name) const
{
    return myCurrent ? myCurrent->GetAttribute(name) : nullptr;
}

void CXmlSerializer::Warn(const std::string& text, const char* file, unsigned line) const
{
    if (myWarnings)
        LogLine(LogWarning, text + " in file: " + file + " at line " + std::to_string(line));
}

void XmlSerialize(CXmlSerializer& serializer, CVector2& vector)
{
    SerializeVector2(&serializer, &vector);
}

void XmlSerialize(CXmlSerializer& serializer, CPoint& point)
{
    if (serializer.IsWriting())
        WritePointAttributes(&serializer, point);
    else
        ReadPointAttributes(&serializer, point);
}

void SerializeVector2(CXmlSerializer* serializer, CVector2* vector)
{
    if (!serializer || !vector)
        return;
    if (serializer->IsWriting())
    {
        serializer->SetAttribute("x", vector->x);
        serializer->SetAttribute("y", vector->y);
        return;
    }
    // Each coordinate is read only when its attribute is present, so a node with only x keeps the
    // old y.
    ReadIfPresent(*serializer, "x", vector->x);
    ReadIfPresent(*serializer, "y", vector->y);
}

void ReadRectAttributes(CXmlSerializer* serializer, CRect& rect)
{
    if (!serializer)
        return;
    ReadIfPresent(*serializer, "x", rect.x);
    ReadIfPresent(*serializer, "y", rect.y);
    ReadIfPresent(*serializer, "w", rect.w);
    ReadIfPresent(*serializer, "h", rect.h);
}

void WriteRectAttributes(CXmlSerializer* serializer, const CRect& rect)
{
    if (!serializer)
        return;
    serializer->SetAttribute("x", rect.x);
    serializer->SetAttribute("y", rect.y);
    serializer->SetAttribute("w", rect.w);
    serializer->SetAttribute("h", rect.h);
}

void ReadPointAttributes(CXmlSerializer* serializer, CPoint& point)
{
    if (!serializer)
        return;
    ReadIfPresent(*serializer, "x", point.x);
    ReadIfPresent(*serializer, "y", point.y);
}

void WritePointAttributes(CXmlSerializer* serializer, const CPoint& point)
{
    if (!serializer)
        return;
    serializer->SetAttribute("x", point.x);
    serializer->SetAttribute("y", point.y);
}
} // namespace tulk
