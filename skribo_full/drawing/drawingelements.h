#pragma once

#include "tulk/util/ccolor.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/cvector2.h"
#include "tulk/xml/cxmlnode.h"

#include <string>
#include <vector>

namespace tulk
{
class CXmlSerializer;
}

// Small element forms that drawings share with other level objects: the colour element, the
// integer point element and the point text of point lists; plus the version comparison and
// the float reading of the level files.

/// The colour element: attributes r, g, b and a (decimal bytes) and _hex (eight upper-case
/// digits in the byte order blue, green, red, alpha). Reading replaces each byte whose
/// attribute is present, keeping its low eight bits; _hex is never read.
void SerializeColor(tulk::CXmlSerializer& serializer, tulk::CColor& color);
/// A null node leaves the colour as it was.
void ReadColor(const tulk::CXmlNode* node, tulk::CColor& color);
tulk::CXmlNodePtr WriteColor(const tulk::CColor& color, const std::string& name);
/// The _hex text of a colour.
std::string ColorToHex(const tulk::CColor& color);

/// An integer point element (attributes x and y) read into a point, with an offset added after
/// reading whether or not the attributes were there. Sums beyond the range of int stop at its
/// ends.
struct CIntPointRecord
{
    tulk::CPoint* point = nullptr;
    tulk::CPoint offset;
};
void SerializeIntPoint(tulk::CXmlSerializer& serializer, CIntPointRecord& record);
/// Lets tulk::XmlReadNode and tulk::XmlWriteNode take the record.
void XmlSerialize(tulk::CXmlSerializer& serializer, CIntPointRecord& record);
void ReadIntPoint(const tulk::CXmlNode* node, tulk::CPoint& point,
                  const tulk::CPoint& offset = tulk::CPoint());
tulk::CXmlNodePtr WriteIntPoint(const tulk::CPoint& point, const std::string& name);

/// Byte-wise comparison of version texts: true when version >= text. The first differing byte
/// decides, so "1.10.0" is below "1.2.0"; of two texts where one begins the other, the longer
/// is greater.
bool VersionAtLeast(const std::string& version, const std::string& text);
/// The float a default input string stream reads from the start of the text; 0 when none.
float ParseFloat(const std::string& text);

/// "x,y;" for one point, six significant digits.
std::string FormatPointPiece(const tulk::CVector2& point);
/// "x,y;" for every point, six significant digits, nothing between points.
std::string FormatPointText(const std::vector<tulk::CVector2>& points);
/// Appends the points of a point text: the pieces between ";" are cut at ","; a piece with at
/// least two parts whose first two begin with numbers gives ((x + offset.x) * scale.x,
/// (y + offset.y) * scale.y); other pieces are skipped.
void ParsePointText(const std::string& text, std::vector<tulk::CVector2>& points,
                    const tulk::CVector2& offset = tulk::CVector2(),
                    const tulk::CVector2& scale = tulk::CVector2(1, 1));

/// True when every coordinate is a finite number no farther from 0 than the limit.
bool PointsWithin(const std::vector<tulk::CVector2>& points, float limit);
