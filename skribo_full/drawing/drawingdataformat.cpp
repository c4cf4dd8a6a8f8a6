// The drawing element and the group element: the file form of CSkriboDrawingData and
// CSkriboDrawingGroup.
//
// Level files keep coordinates in the 1024 x 768 design space; memory holds pixels of the
// 800 x 480 screen. Reading multiplies points by 0.781 and 0.625 (and integer points by
// 781/1000 and 625/1000, truncating); writing stores the value that reading turns back into
// the value in memory: points divided by the factors, integer points divided and rounded away
// from zero. Stamps are stored as they are in memory. Writing changes nothing in memory.
//
// Versions: without a version (before "1.1.0") the design space was shifted by (112, 84) and
// there were no stamps; "1.1.0" added the stamps, "1.2.0" the brush file.
//
// A value read from a file is checked before it is used: a drawing whose points, stamps or
// centre are not finite numbers within MaxDrawingCoordinate is logged and left empty, so that
// a broken or hostile level can neither overflow the integer conversions of painting nor ask
// for a picture of absurd size.

#include "skribo_full/drawing/cskribodrawingdata.h"

#include "skribo_full/drawing/cvertexserializer.h"
#include "skribo_full/drawing/drawingelements.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/datafilename.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlserializer.h"

#include <cmath>
#include <cstdint>

using tulk::CPoint;
using tulk::CVector2;
using tulk::CXmlSerializer;

namespace
{
const char* const WrittenVersion = "1.3.1";
const char* const StampsSince = "1.1.0";
const char* const BrushFileSince = "1.2.0";
const char* const DrawDataElement = "DrawData";
const char* const LegacyPointElement = "P";
constexpr float DesignToScreenX = 0.781f;
constexpr float DesignToScreenY = 0.625f;
// The same factors for integer points, in thousandths.
constexpr int DesignToScreenXPermille = 781;
constexpr int DesignToScreenYPermille = 625;
/// The shift of the design space before "1.1.0".
const CPoint LegacyOffset(112, 84);
/// Points closer than this (squared, pixels) to the last written one are not written.
constexpr float MinWrittenSquaredDistance = 1.0f;

/// Design space to screen: truncated toward zero. Widened so a huge value cannot overflow.
int64_t ToScreenInt(int value, int permille)
{
    return int64_t(value) * permille / 1000;
}

/// Screen to design space, rounded away from zero, so that ToScreenInt gives the value back.
int ToDesignInt(int value, int permille)
{
    const int64_t scaled = int64_t(value) * 1000;
    const int64_t rounded =
        scaled >= 0 ? (scaled + permille - 1) / permille : (scaled - permille + 1) / permille;
    return int(rounded);
}

bool WithinLimit(int64_t value)
{
    return std::llabs(value) <= int64_t(MaxDrawingCoordinate);
}

/// The design-space integer point scaled to the screen; false when it is out of range.
bool ScaleIntPoint(CPoint& point)
{
    const int64_t x = ToScreenInt(point.x, DesignToScreenXPermille);
    const int64_t y = ToScreenInt(point.y, DesignToScreenYPermille);
    if (!WithinLimit(x) || !WithinLimit(y))
        return false;
    point = CPoint(int(x), int(y));
    return true;
}

CPoint ToDesignPoint(const CPoint& point)
{
    return CPoint(ToDesignInt(point.x, DesignToScreenXPermille),
                  ToDesignInt(point.y, DesignToScreenYPermille));
}

float SquaredDistance(const CVector2& a, const CVector2& b)
{
    const CVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

/// The children of the current element named `Points`, read into the drawing's polyline.
void ReadPoints(CXmlSerializer& serializer, CSkriboDrawingData& drawing, const CVector2& offset)
{
    drawing.Points.clear();
    const tulk::CXmlNode* points = serializer.GetCurrent();
    for (const tulk::CXmlNode* child = points->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() == DrawDataElement)
        {
            ParsePointText(child->GetText(), drawing.Points, offset,
                           CVector2(DesignToScreenX, DesignToScreenY));
        }
        else if (child->GetName() == LegacyPointElement)
        {
            tulk::LogLine(
                tulk::LogWarning,
                "Old .xml file format in use, the newer one is faster and takes much less diskspace!");
            const tulk::CTypedValue* x = child->GetAttribute("x");
            const tulk::CTypedValue* y = child->GetAttribute("y");
            drawing.Points.push_back(
                CVector2((x ? x->GetFloat() : 0.0f) + offset.x, (y ? y->GetFloat() : 0.0f) + offset.y));
        }
    }
    drawing.UpdateBounds();
}

/// The point text of the polyline in the design space. The first point is always written; a
/// later one only when it lies at least a pixel from the last one written.
std::string WritePointText(const std::vector<CVector2>& points)
{
    std::string text;
    const CVector2* last = nullptr;
    for (const CVector2& p : points)
    {
        if (last && SquaredDistance(p, *last) < MinWrittenSquaredDistance)
            continue;
        text += FormatPointPiece(CVector2(p.x / DesignToScreenX, p.y / DesignToScreenY));
        last = &p;
    }
    return text;
}

/// Reads the element's CenterPoint (with an offset) when it is there.
void ReadCenterPoint(CXmlSerializer& serializer, CPoint& centre, const CPoint& offset)
{
    if (serializer.HasChild("CenterPoint"))
        ReadIntPoint(serializer.GetChild("CenterPoint"), centre, offset);
}

void ReadPointsElement(CXmlSerializer& serializer, CSkriboDrawingData& drawing, const CVector2& offset)
{
    if (!serializer.BeginNode("Points"))
        return;
    ReadPoints(serializer, drawing, offset);
    serializer.EndNode("Points");
}
} // namespace

void CSkriboDrawingData::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsReading())
    {
        ReadDrawing(serializer);
        return;
    }
    serializer.SetAttribute("version", std::string(WrittenVersion));
    tulk::SerializeAttribute(serializer, "is_erasable", is_erasable);
    serializer.AddChild(WriteColor(Color, "Color"));
    serializer.AddChild(tulk::MakeXmlElement(BrushFile, "BrushFile"));
    serializer.AddChild(WriteIntPoint(ToDesignPoint(CenterPoint), "CenterPoint"));
    if (serializer.BeginNode("Points"))
    {
        serializer.AddChild(tulk::MakeXmlElement(WritePointText(Points), DrawDataElement));
        serializer.EndNode("Points");
    }
    if (serializer.BeginNode("UncompressedPoints"))
    {
        CVertexSerializer(&UncompressedPoints).Serialize(serializer);
        serializer.EndNode("UncompressedPoints");
    }
}

bool CSkriboDrawingData::ReadDrawing(CXmlSerializer& serializer)
{
    const tulk::CTypedValue* versionValue = serializer.GetAttribute("version");
    const std::string version = versionValue ? versionValue->GetString() : std::string();
    tulk::SerializeAttribute(serializer, "is_erasable", is_erasable);
    if (serializer.HasChild("Color"))
        ReadColor(serializer.GetChild("Color"), Color);
    if (VersionAtLeast(version, BrushFileSince) && serializer.HasChild("BrushFile"))
        tulk::GetXmlValue(serializer.GetChild("BrushFile"), BrushFile);
    Transform.reset();
    // A name the level may not reach is dropped at once, so that nothing loads or writes it later.
    if (!tulk::CheckDataFileName(BrushFile, "drawing brush (the default brush is used)"))
        BrushFile = DefaultDrawingBrushFile;
    if (!BrushFile.empty())
        tulk::LoadBrushXmlFile(Brush, BrushFile);
    UncompressedPoints.clear();
    bool centreInRange = true;
    if (!VersionAtLeast(version, StampsSince))
    {
        ReadCenterPoint(serializer, CenterPoint, LegacyOffset);
        ReadPointsElement(serializer, *this, CVector2(float(LegacyOffset.x), float(LegacyOffset.y)));
        centreInRange = WithinLimit(CenterPoint.x) && WithinLimit(CenterPoint.y);
    }
    else
    {
        ReadCenterPoint(serializer, CenterPoint, CPoint());
        centreInRange = ScaleIntPoint(CenterPoint);
        ReadPointsElement(serializer, *this, CVector2());
        if (serializer.BeginNode("UncompressedPoints"))
        {
            CVertexSerializer(&UncompressedPoints).Serialize(serializer);
            serializer.EndNode("UncompressedPoints");
        }
    }
    if (centreInRange && PointsWithin(Points, MaxDrawingCoordinate) &&
        PointsWithin(UncompressedPoints, MaxDrawingCoordinate))
        return true;
    tulk::LogLine(tulk::LogWarning, "[WARNING] drawing: a point or the centre is not a number within " +
                                        tulk::FormatScriptText(MaxDrawingCoordinate) +
                                        " pixels; the drawing is left out");
    Points.clear();
    UncompressedPoints.clear();
    CenterPoint = CPoint();
    UpdateBounds();
    return false;
}

void CSkriboDrawingGroup::Serialize(CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        serializer.AddChild(WriteIntPoint(ToDesignPoint(MoveByOffset), "MoveBy"));
        for (const std::unique_ptr<CSkriboDrawingData>& child : children)
            if (!child->IsEmpty())
                serializer.AddChild(tulk::XmlWriteNode(*child, DrawDataElement));
        return;
    }
    children.clear();
    MoveByOffset = CPoint();
    if (serializer.HasChild("MoveBy"))
    {
        ReadIntPoint(serializer.GetChild("MoveBy"), MoveByOffset);
        if (!ScaleIntPoint(MoveByOffset))
        {
            tulk::LogLine(tulk::LogWarning,
                          "[WARNING] drawing group: MoveBy is out of range; (0, 0) is used");
            MoveByOffset = CPoint();
        }
    }
    const tulk::CXmlNode* element = serializer.GetCurrent();
    for (const tulk::CXmlNode* child = element ? element->GetFirstChild() : nullptr; child;
         child = child->GetNextSibling())
    {
        // Past the backstop of the work for a level nothing more is made for it.
        if (tulk::IsWorkStopped())
            break;
        if (child->GetName() != DrawDataElement)
            continue;
        auto drawing = std::make_unique<CSkriboDrawingData>();
        CXmlSerializer childSerializer(const_cast<tulk::CXmlNode*>(child), CXmlSerializer::Mode::Reading);
        if (drawing->ReadDrawing(childSerializer))
            children.push_back(std::move(drawing));
    }
}
