/*
 * Writes a point list as the text of a Vertices child, dropping consecutive points that print
 * alike. Reading replaces the list with the parsed text. Nothing happens without a list or, when
 * reading, without the child.
 */
#include "skribo_full/drawing/cvertexserializer.h"

#include "skribo_full/drawing/drawingelements.h"
#include "tulk/xml/cxmlserializer.h"

namespace
{
const char* const VerticesElement = "Vertices";

/// The point text without repeats: a point printed like the one before it is left out.
std::string FormatVertexText(const std::vector<tulk::CVector2>& points)
{
    std::string text;
    std::string previous;
    for (const tulk::CVector2& p : points)
    {
        const std::string piece = FormatPointPiece(p);
        if (piece != previous)
            text += piece;
        // previous is updated even for a skipped piece, so only runs collapse: A,A,B,A writes
        // A,B,A.
        previous = piece;
    }
    return text;
}
} // namespace

void CVertexSerializer::Serialize(tulk::CXmlSerializer& serializer)
{
    if (!myPoints)
        return;
    if (serializer.IsWriting())
    {
        serializer.AddChild(tulk::MakeXmlElement(FormatVertexText(*myPoints), VerticesElement));
        return;
    }
    if (!serializer.HasChild(VerticesElement))
        return;
    std::string text;
    tulk::GetXmlValue(serializer.GetChild(VerticesElement), text);
    myPoints->clear();
    ParsePointText(text, *myPoints);
}
