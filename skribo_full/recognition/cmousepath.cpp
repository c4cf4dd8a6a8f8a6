#include "skribo_full/recognition/cmousepath.h"

#include "tulk/console/cscriptvariable.h"
#include "tulk/util/geometry.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/cxmltextwriter.h"

#include <cmath>
#include <limits>
#include <sstream>

using tulk::CVector2;

namespace
{
constexpr float Highest = std::numeric_limits<float>::max();
// The maxima start at the lowest float, so that a coordinate of 0 (or below) still sets them.
constexpr float Lowest = std::numeric_limits<float>::lowest();

float SquaredDistance(const CVector2& a, const CVector2& b)
{
    const CVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

// Appends p, drops it, or lets it replace the last point when that point lies on the line
// from the one before it to p. Tolerances are squared pixel distances.
void ThinInto(std::vector<CVector2>& points, const CVector2& p, float plot, float change,
              bool shrinkTolerance)
{
    if (points.size() < 2)
    {
        points.push_back(p);
        return;
    }
    CVector2& last = points.back();
    const CVector2& beforeLast = points[points.size() - 2];
    const float step = SquaredDistance(last, p);
    if (step <= plot)
        return;
    float tolerance = change;
    if (shrinkTolerance)
    {
        // Long steps get a slightly stricter tolerance, down to 0.9 of it.
        const float k = plot * 90.0f / step;
        if (k < 1.0f)
            tolerance = (k + 9.0f) * 0.1f * change;
    }
    if (tulk::SquaredDistancePointToSegment(beforeLast, p, last) <= tolerance)
        last = p;
    else
        points.push_back(p);
}

bool IsFinite(const CVector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A list as the one PData child of its element. A text that does not parse empties the list,
// so that the stroke is rejected as a whole.
void SerializePointList(tulk::CXmlSerializer& serializer, const std::string& name,
                        std::vector<CVector2>& points)
{
    if (!serializer.BeginNode(name))
        return;
    if (serializer.IsWriting())
    {
        serializer.AddChild(tulk::MakeXmlElement(FormatPathData(points), "PData"));
    }
    else if (serializer.HasChild("PData"))
    {
        std::string text;
        tulk::GetXmlValue(serializer.GetChild("PData"), text);
        if (!ParsePathData(text, points))
            points.clear();
    }
    serializer.EndNode(name);
}
} // namespace

CMousePath::CMousePath()
{
    Clear();
}

void CMousePath::Clear()
{
    PathPoints.clear();
    SimplifiedPathPoints.clear();
    PLeft = CVector2(Highest, 0.0f);
    PRight = CVector2(Lowest, 0.0f);
    PTop = CVector2(0.0f, Highest);
    PBottom = CVector2(0.0f, Lowest);
    RectMin = CVector2(Highest, Highest);
    RectMax = CVector2(Lowest, Lowest);
    StartPin = nullptr;
}

void CMousePath::AddPoint(const CVector2& point, const CPathTolerances& tolerances)
{
    // Equal coordinates: left and top keep the first point, right and bottom the last.
    if (point.x >= PRight.x)
        PRight = point;
    if (point.x < PLeft.x)
        PLeft = point;
    if (point.y >= PBottom.y)
        PBottom = point;
    if (point.y < PTop.y)
        PTop = point;
    if (point.x < RectMin.x)
        RectMin.x = point.x;
    if (point.y < RectMin.y)
        RectMin.y = point.y;
    if (point.x > RectMax.x)
        RectMax.x = point.x;
    if (point.y > RectMax.y)
        RectMax.y = point.y;

    ThinInto(PathPoints, point, tolerances.detailedPlot, tolerances.detailedChange, false);
    ThinInto(SimplifiedPathPoints, point, tolerances.coarsePlot, tolerances.coarseChange, true);
}

bool CMousePath::IsUsable() const
{
    if (PathPoints.size() < 2 || SimplifiedPathPoints.size() < 2)
        return false;
    if (!(RectMin.x <= RectMax.x && RectMin.y <= RectMax.y))
        return false;
    for (const CVector2& v : {PLeft, PRight, PTop, PBottom, RectMin, RectMax})
    {
        if (!IsFinite(v))
            return false;
    }
    // Recognition rasters the bounds: a point far outside them would send its spans and rays
    // across millions of cells. A recorded stroke's bounds hold every point it added.
    for (const std::vector<CVector2>* list : {&PathPoints, &SimplifiedPathPoints})
    {
        for (const CVector2& v : *list)
        {
            if (!(v.x >= RectMin.x && v.x <= RectMax.x && v.y >= RectMin.y && v.y <= RectMax.y))
                return false;
        }
    }
    return true;
}

void CMousePath::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeObject(serializer, "RectMin", RectMin);
    tulk::SerializeObject(serializer, "RectMax", RectMax);
    tulk::SerializeObject(serializer, "PLeft", PLeft);
    tulk::SerializeObject(serializer, "PRight", PRight);
    tulk::SerializeObject(serializer, "PTop", PTop);
    tulk::SerializeObject(serializer, "PBottom", PBottom);
    SerializePointList(serializer, "PathPoints", PathPoints);
    SerializePointList(serializer, "SimplifiedPathPoints", SimplifiedPathPoints);
}

bool ReadMousePath(const tulk::CXmlNode* element, CMousePath& path, const std::string& source)
{
    if (!element)
        return false;
    tulk::XmlReadNode(element, path);
    if (path.IsUsable())
        return true;
    tulk::LogLine(tulk::LogWarning,
                  "[WARNING] mouse path '" + source +
                      "': needs two finite points in both lists, within ordered bounds; ignored");
    path.Clear();
    return false;
}

bool LoadMousePathFromFile(CMousePath& path, const std::string& fileName)
{
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(fileName);
    if (!root)
    {
        tulk::LogLine(tulk::LogWarning,
                      "[WARNING] mouse path '" + fileName + "': no such file or no XML element");
        return false;
    }
    return ReadMousePath(root.get(), path, fileName);
}

tulk::CXmlNodePtr WriteMousePath(CMousePath& path, const std::string& elementName)
{
    return tulk::XmlWriteNode(path, elementName);
}

bool SaveMousePathToFile(CMousePath& path, const std::string& fileName, const std::string& elementName)
{
    return tulk::WriteXmlFile(*WriteMousePath(path, elementName), fileName);
}

std::string FormatPathData(const std::vector<CVector2>& points)
{
    std::ostringstream text;
    for (const CVector2& p : points)
        text << p.x << ',' << p.y << ';';
    return text.str();
}

bool ParsePathData(const std::string& text, std::vector<CVector2>& points)
{
    std::vector<CVector2> read;
    for (const std::string& piece : tulk::SplitString(";", text))
    {
        const std::vector<std::string> parts = tulk::SplitString(",", piece);
        if (parts.size() < 2)
            continue;
        CVector2 p;
        if (!tulk::ParseScriptText(parts[0], p.x) || !tulk::ParseScriptText(parts[1], p.y) || !IsFinite(p))
            return false;
        read.push_back(p);
    }
    points.insert(points.end(), read.begin(), read.end());
    return true;
}
