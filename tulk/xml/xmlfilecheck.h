#pragma once

#include "tulk/xml/cxmlnode.h"

#include <functional>
#include <string>
#include <string_view>

// Telling a damaged XML file from a whole one. The reader is lenient: a file cut short still
// gives the elements read up to the cut, and a file of random bytes gives none. A whole file
// closes its root element; these functions tell the callers that must not take a part for the
// whole (a level, the game's own records, the map files that shadow their pack).
namespace tulk
{
/// Whether the text holds an XML document whose root element closes.
bool IsCompleteXmlText(std::string_view text);

/// A file's tree and whether its root element closed.
struct CCheckedXmlFile
{
    /// Null when the file holds no element (or is missing).
    CXmlNodePtr root;
    bool complete = false;
    /// The file made more elements and attributes than the bound in force (CXmlItemBound).
    bool pastItemBound = false;
};

/// Reads a file as ReadXmlFile does (packs included) and tells whether it was whole.
CCheckedXmlFile ReadCheckedXmlFile(const std::string& path);

/// Copies the bytes of a damaged file beside it, under the first free name of
/// "<path>.damaged", "<path>.damaged.2" ... (relative to the program folder), so that a later
/// save cannot take what it still held. Answers the copy's name, or an empty text (with the
/// reason in `error`) when it could not be written.
std::string KeepDamagedCopy(const std::string& path, const std::string& bytes, std::string& error);

/// The types a record file's values are written in.
enum class XmlValueKind
{
    /// A decimal integer within int ("-12").
    Int,
    /// "0" or "1".
    Bool,
    /// A decimal number ("0.5", "1").
    Float,
};

/// Empty when the element has no attribute of that name or its text reads whole as the kind
/// (white space around it aside); else what is wrong ("completed=\"yes\" is not 0 or 1"). The
/// lenient readers take such a text as 0, or take the number it begins with.
std::string DescribeWrongTypedAttribute(const CXmlNode& element, const std::string& name, XmlValueKind kind);

/// The same for the text of the element's children of that name (the first one that is wrong):
/// empty when there is none or each reads whole as the kind, else what is wrong ("<language>
/// \"yes\" is not a whole number"). The lenient readers leave the field as it was.
std::string DescribeWrongTypedChild(const CXmlNode& element, const std::string& name, XmlValueKind kind);

/// A record file's own check of a tree whose root closed: empty when it finds nothing wrong,
/// else the first fault (a value the writer never makes, say).
using XmlTreeCheck = std::function<std::string(const CXmlNode& root)>;

/// Reads a record file the program writes itself (the options, the player's progress) from
/// the program folder. A file that is there but damaged (no root element, one that never
/// closes, or a tree the check faults) is named in an [ERROR] line and copied beside it as
/// "<path>.damaged" (the first free of ".damaged", ".damaged.2" ...) before anything can be
/// written over it; the tree of what could be read is answered all the same, so the game goes
/// on with it.
CXmlNodePtr ReadOwnXmlFile(const std::string& path, const XmlTreeCheck& check = {});
} // namespace tulk
