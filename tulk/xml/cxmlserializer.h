#pragma once

#include "tulk/console/cscriptvariable.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include <string>
#include <type_traits>
#include <vector>

namespace tulk
{
struct CRect;
struct CPoint;
struct CVector2;

/// The context of a record's two-way `Serialize(CXmlSerializer&)`: whether it is being read
/// or written and which node it stands on. Made on the stack for one load or save; it owns no
/// node.
///
/// The convention every record follows: one Serialize body serves both directions and visits
/// the fields in the same order in both. A scalar field is a child element whose text is the
/// value (SerializeElement) or an attribute of the record's element (SerializeAttribute); a
/// field that is a record is a child element filled by that record (SerializeObject, or
/// BeginNode ... EndNode); a list is repeated children of one name. A missing element or
/// attribute leaves the field as it was, so defaults need no code; optional fields are written
/// only when they differ from their default.
///
/// Children are looked up by a cursor: the child at the cursor when it has the asked name,
/// else the first child of that name, and the cursor then moves behind the child found. A
/// record read with the Serialize that wrote it so finds every child at the cursor, and a file
/// in another order still reads.
class CXmlSerializer
{
public:
    enum class Mode
    {
        Reading = 0,
        Writing = 1,
    };

    /// A reading serializer never changes the tree, though it is handed a mutable node.
    CXmlSerializer(CXmlNode* node, Mode mode) : myMode(mode), myRoot(node), myCurrent(node) {}

    bool IsReading() const { return myMode == Mode::Reading; }
    bool IsWriting() const { return myMode == Mode::Writing; }
    CXmlNode* GetRoot() const { return myRoot; }
    CXmlNode* GetCurrent() const { return myCurrent; }

    /// Logs lookups that miss or find children out of place, naming the reading code's file
    /// and line. Off unless asked for.
    void SetWarnings(bool warnings) { myWarnings = warnings; }

    /// True when the child at the cursor, or any child of the current node, has the name.
    bool HasChild(const std::string& name) const;
    /// The child of that name by the cursor rule, or null.
    CXmlNode* GetChild(const std::string& name, const char* file = __builtin_FILE(),
                       unsigned line = __builtin_LINE());
    /// Enters the child of that name: writing makes and appends it, reading looks it up. False
    /// (and nothing entered) when reading finds no such child. Pair each success with EndNode.
    bool BeginNode(const std::string& name, const char* file = __builtin_FILE(),
                   unsigned line = __builtin_LINE());
    /// Goes back to the node the matching BeginNode left; never above the serializer's root.
    void EndNode(const std::string& name, const char* file = __builtin_FILE(),
                 unsigned line = __builtin_LINE());

    /// Writing: appends a finished child to the current node.
    void AddChild(CXmlNodePtr child);

    /// Writing: adds the attribute to the current node unless it has one of that name.
    void SetAttribute(const std::string& name, const CTypedValue& value);
    bool HasAttribute(const std::string& name) const;
    /// The current node's attribute of that name, or null.
    const CTypedValue* GetAttribute(const std::string& name) const;

private:
    void Warn(const std::string& text, const char* file, unsigned line) const;

    bool myWarnings = false;
    Mode myMode;
    CXmlNode* myRoot;
    CXmlNode* myCurrent;
    size_t myCursor = 0;
    /// The parents' cursors while BeginNode has entered a child: each level counts its own.
    std::vector<size_t> myOuterCursors;
};

// Scalars in element text. The text form is what a default string stream prints (six
// significant digits for floats, a bool as "1" or "0"); reading skips leading white space and
// ignores what follows the value. Instances: bool, int, unsigned, float, std::string.

/// Reads the node's text into the value; a null node or a text that does not begin with a
/// value of the type leaves the value as it was. A string takes the whole text.
template <class T> void GetXmlValue(const CXmlNode* node, T& value)
{
    if (!node)
        return;
    if constexpr (std::is_same_v<T, std::string>)
        value = node->GetText();
    else
        ParseScriptText(node->GetText(), value);
}

/// A new element of that name whose text is the value, for the caller to append.
template <class T> CXmlNodePtr MakeXmlElement(const T& value, const std::string& name)
{
    CXmlNodePtr node = MakeXmlNode(name);
    node->SetText(FormatScriptText(value));
    return node;
}

// Records. A record type has a member `void Serialize(CXmlSerializer&)` (virtual or not); a
// type that cannot have one gets an `XmlSerialize(CXmlSerializer&, T&)` overload instead, as
// CVector2 does below.

template <class T> void XmlSerialize(CXmlSerializer& serializer, T& record)
{
    record.Serialize(serializer);
}

void XmlSerialize(CXmlSerializer& serializer, CVector2& vector);
/// Writes both attributes; reading sets each coordinate only when its attribute is present.
void XmlSerialize(CXmlSerializer& serializer, CPoint& point);

/// Reads a record from a node; a null node leaves the record as it was.
template <class T> void XmlReadNode(const CXmlNode* node, T& record)
{
    if (!node)
        return;
    CXmlSerializer serializer(const_cast<CXmlNode*>(node), CXmlSerializer::Mode::Reading);
    XmlSerialize(serializer, record);
}

/// A new element of that name filled by the record, for the caller to append.
template <class T> CXmlNodePtr XmlWriteNode(T& record, const std::string& name)
{
    CXmlNodePtr node = MakeXmlNode(name);
    CXmlSerializer serializer(node.get(), CXmlSerializer::Mode::Writing);
    XmlSerialize(serializer, record);
    return node;
}

template <class T> void ReadSerializableFromXml(const CXmlNode* node, T& record)
{
    XmlReadNode(node, record);
}

template <class T> CXmlNodePtr MakeObjectElement(T& record, const std::string& name)
{
    return XmlWriteNode(record, name);
}

/// The element of a sprite-family record (the sprite collection writes its members so).
template <class T> CXmlNodePtr WriteObjectElement(T& record, const std::string& name)
{
    return XmlWriteNode(record, name);
}

// The convention's three field kinds, each one call for both directions.

/// A scalar field as the text of the child element `key`.
template <class T> void SerializeElement(CXmlSerializer& serializer, const std::string& key, T& field)
{
    if (serializer.IsWriting())
        serializer.AddChild(MakeXmlElement(field, key));
    else if (serializer.HasChild(key))
        GetXmlValue(serializer.GetChild(key), field);
}

/// A scalar field as the attribute `key` of the current element (int, unsigned, bool, float,
/// std::string or CColor).
template <class T> void SerializeAttribute(CXmlSerializer& serializer, const std::string& key, T& field)
{
    if (serializer.IsWriting())
        serializer.SetAttribute(key, CTypedValue(field));
    else if (const CTypedValue* value = serializer.GetAttribute(key))
        field = value->Get<T>();
}

/// A record field as the child element `key`, filled by the record itself.
template <class T> void SerializeObject(CXmlSerializer& serializer, const std::string& key, T& record)
{
    if (serializer.IsWriting())
        serializer.AddChild(XmlWriteNode(record, key));
    else if (serializer.HasChild(key))
        XmlReadNode(serializer.GetChild(key), record);
}

// Whole files.

/// Reads a file (relative to the program folder, packs included) into the record. The root's
/// name is not checked. False when the file holds no element.
template <class T> bool LoadXmlFile(T& record, const std::string& path)
{
    const CXmlNodePtr root = ReadXmlFile(path);
    XmlReadNode(root.get(), record);
    return root != nullptr;
}

/// Writes the record as a file whose root element has that name; see WriteXmlFile.
template <class T> bool SaveXmlFile(T& record, const std::string& path, const std::string& rootName)
{
    return WriteXmlFile(*XmlWriteNode(record, rootName), path);
}

// Geometry as attributes "x", "y" (and "w", "h") of the current element. Reading changes only
// the fields whose attribute is present; a null serializer does nothing.

/// Writing prints the floats with six significant digits.
void SerializeVector2(CXmlSerializer* serializer, CVector2* vector);
void ReadRectAttributes(CXmlSerializer* serializer, CRect& rect);
void WriteRectAttributes(CXmlSerializer* serializer, const CRect& rect);
void ReadPointAttributes(CXmlSerializer* serializer, CPoint& point);
void WritePointAttributes(CXmlSerializer* serializer, const CPoint& point);
} // namespace tulk
