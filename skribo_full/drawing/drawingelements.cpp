/*
 * Reads and writes the small XML pieces a drawing is made of. Colours are stored as r, g, b and a
 * attributes plus a hex copy, integer points as attributes with an offset added on reading, and
 * point lists as "x,y;" text. Each read and write helper wraps the node in a serializer and goes
 * through the same serialize function, so both directions use the same attribute names.
 */
#include "skribo_full/drawing/drawingelements.h"

#include "tulk/console/cscriptvariable.h"
#include "tulk/xml/cxmlserializer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string_view>

using tulk::CColor;
using tulk::CPoint;
using tulk::CVector2;

namespace
{
// Sums in 64 bits and clamps to int's range, so an offset added to a huge coordinate from a file
// cannot overflow: INT_MAX plus 1 stays INT_MAX.
int SaturatedSum(int a, int b)
{
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(sum);
}

// Only the low eight bits are kept, so 256 reads as 0 and -1 as 255. A missing attribute leaves
// the channel as it was.
void ReadColorByte(tulk::CXmlSerializer& serializer, const char* name, uint8_t& byte)
{
    if (const tulk::CTypedValue* value = serializer.GetAttribute(name))
        byte = uint8_t(value->GetInt() & 0xff);
}

/// Reads a float from the start of a part as a default input stream does.
bool ReadPart(std::string_view part, float& value)
{
    return tulk::ParseScriptText(std::string(part), value);
}

/// Cuts at every delimiter, keeping empty parts.
std::vector<std::string_view> Cut(std::string_view text, char delimiter)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter, start))
    {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The text after the last delimiter is always a part, so "" gives one empty part and "1,2;"
    // gives "1,2" and "".
    parts.push_back(text.substr(start));
    return parts;
}
} // namespace

void SerializeColor(tulk::CXmlSerializer& serializer, CColor& color)
{
    if (serializer.IsWriting())
    {
        serializer.SetAttribute("r", int(color.r));
        serializer.SetAttribute("g", int(color.g));
        serializer.SetAttribute("b", int(color.b));
        serializer.SetAttribute("a", int(color.a));
        // Only written: reading ignores _hex and takes the four channel attributes.
        serializer.SetAttribute("_hex", ColorToHex(color));
        return;
    }
    ReadColorByte(serializer, "r", color.r);
    ReadColorByte(serializer, "g", color.g);
    ReadColorByte(serializer, "b", color.b);
    ReadColorByte(serializer, "a", color.a);
}

void ReadColor(const tulk::CXmlNode* node, CColor& color)
{
    if (!node)
        return;
    tulk::CXmlSerializer serializer(const_cast<tulk::CXmlNode*>(node), tulk::CXmlSerializer::Mode::Reading);
    SerializeColor(serializer, color);
}

tulk::CXmlNodePtr WriteColor(const CColor& color, const std::string& name)
{
    tulk::CXmlNodePtr node = tulk::MakeXmlNode(name);
    tulk::CXmlSerializer serializer(node.get(), tulk::CXmlSerializer::Mode::Writing);
    // SerializeColor needs a non-const colour, so writing works on a copy.
    CColor copy = color;
    SerializeColor(serializer, copy);
    return node;
}

std::string ColorToHex(const CColor& color)
{
    char text[9];
    // Printed blue first, then green, red and alpha: r 255, g 0, b 0, a 255 gives "0000FFFF".
    // Eight digits and the terminator fill the nine bytes.
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", unsigned(color.b), unsigned(color.g),
                  unsigned(color.r), unsigned(color.a));
    return text;
}

void SerializeIntPoint(tulk::CXmlSerializer& serializer, CIntPointRecord& record)
{
    if (!record.point)
        return;
    if (serializer.IsWriting())
    {
        tulk::WritePointAttributes(&serializer, *record.point);
        return;
    }
    tulk::ReadPointAttributes(&serializer, *record.point);
    // The offset applies only on reading; a written point is stored as given.
    record.point->x = SaturatedSum(record.point->x, record.offset.x);
    record.point->y = SaturatedSum(record.point->y, record.offset.y);
}

void XmlSerialize(tulk::CXmlSerializer& serializer, CIntPointRecord& record)
{
    SerializeIntPoint(serializer, record);
}

void ReadIntPoint(const tulk::CXmlNode* node, CPoint& point, const CPoint& offset)
{
    CIntPointRecord record{&point, offset};
    tulk::XmlReadNode(node, record);
}

tulk::CXmlNodePtr WriteIntPoint(const CPoint& point, const std::string& name)
{
    CPoint copy = point;
    CIntPointRecord record{&copy, CPoint()};
    return tulk::XmlWriteNode(record, name);
}

bool VersionAtLeast(const std::string& version, const std::string& text)
{
    // Plain text comparison: "" is below every version, and "1.10.0" counts as below "1.2.0"
    // because '1' < '2'.
    return version.compare(text) >= 0;
}

float ParseFloat(const std::string& text)
{
    float value = 0.0f;
    tulk::ParseScriptText(text, value);
    return value;
}

std::string FormatPointPiece(const CVector2& point)
{
    // "%g" prints as a default output stream does: six significant digits.
    char text[64];
    std::snprintf(text, sizeof(text), "%g,%g;", double(point.x), double(point.y));
    return text;
}

std::string FormatPointText(const std::vector<CVector2>& points)
{
    std::string text;
    for (const CVector2& p : points)
        text += FormatPointPiece(p);
    return text;
}

void ParsePointText(const std::string& text, std::vector<CVector2>& points, const CVector2& offset,
                    const CVector2& scale)
{
    // Points are appended, never cleared. A piece with fewer than two comma parts, or whose first
    // two parts do not read as numbers, is skipped, and later parts are ignored. The offset is
    // added before scaling: "10,20;" with offset (112, 84) and scale (0.781, 0.625) gives (95.282,
    // 65).
    for (const std::string_view piece : Cut(text, ';'))
    {
        const std::vector<std::string_view> parts = Cut(piece, ',');
        float x = 0.0f;
        float y = 0.0f;
        if (parts.size() < 2 || !ReadPart(parts[0], x) || !ReadPart(parts[1], y))
            continue;
        points.push_back(CVector2((x + offset.x) * scale.x, (y + offset.y) * scale.y));
    }
}

bool PointsWithin(const std::vector<CVector2>& points, float limit)
{
    for (const CVector2& p : points)
        if (!(std::fabs(p.x) <= limit && std::fabs(p.y) <= limit))
            return false;
    return true;
}
