/*
 * Builds a level file of pen-drawn boxes by writing one Body element per box and inserting them
 * all before the closing Bodies tag of the program folder's empty level. DrawnBox gives each box a
 * square physics polygon in metres (design units over 32, about the point 512, 584) and the pen
 * stroke that draws it in design units. LevelOfDrawnBoxes places the boxes on a grid of rows of 20
 * and skips the cells in the free place.
 */
#include "bench/skribo_full/drawnboxes.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
std::string Number(double value)
{
    char text[32];
    // %g keeps the text short: 3.25 stays "3.25" and 1000000 becomes "1e+06".
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

/// A box drawn about the point as one stroke around it, closing 4 units short of its start.
std::string DrawnBox(double x, double y, double side)
{
    const double half = side / 2.0;
    constexpr double DesignPerMetre = 32.0;
    // A side of 208 gives a half of 104 and h of 3.25, so the vertices are at plus or minus 3.25
    // metres.
    const std::string h = Number(half / DesignPerMetre);
    const auto vertex = [&](const char* sx, const char* sy)
    { return "<Vertex x=\"" + std::string(sx) + h + "\" y=\"" + sy + h + "\"/>"; };
    const auto point = [](double px, double py) { return Number(px) + "," + Number(py) + ";"; };
    return "<Body angularDamping=\"0\" linearDamping=\"0\"><Position x=\"" +
           Number((x - 512.0) / DesignPerMetre) + "\" y=\"" + Number((y - 584.0) / DesignPerMetre) +
           "\"/><Rotation>0</Rotation><Shapes><Shape shape_type=\"2\"><LocalPosition x=\"0\" y=\"0\"/>"
           "<LocalRotation>0</LocalRotation><Friction>0.3</Friction><Restitution>0.15</Restitution>"
           "<Density>1</Density><Vertices>" +
           vertex("-", "-") + vertex("", "-") + vertex("", "") + vertex("-", "") +
           "</Vertices></Shape></Shapes><Gfx type=\"drawing_collection\"><GameSpecificData/>"
           "<InitialRotation>0</InitialRotation><CenterPoint x=\"0.5\" y=\"0.5\"/><DrawingData>"
           "<MoveBy x=\"0\" y=\"0\"/><DrawData is_erasable=\"1\" version=\"1.3.1\">"
           "<Color _hex=\"DF443700\" a=\"0\" b=\"223\" g=\"68\" r=\"55\"/>"
           "<BrushFile>data/gfx/skribo_brush.xml</BrushFile><CenterPoint x=\"" +
           Number(x) + "\" y=\"" + Number(y) + "\"/><Points><DrawData>" + point(x - half, y - half) +
           point(x + half, y - half) + point(x + half, y + half) + point(x - half, y + half) +
           point(x - half, y - half + 4.0) +
           "</DrawData></Points><UncompressedPoints><Vertices/></UncompressedPoints></DrawData>"
           "</DrawingData></Gfx></Body>";
}
} // namespace

std::string LevelOfDrawnBoxes(const std::string& programFolder, size_t count, double side)
{
    std::ifstream empty(programFolder + "/data/editor/empty_level.xml");
    std::string level((std::istreambuf_iterator<char>(empty)), std::istreambuf_iterator<char>());
    std::string boxes;
    // The free place in the level's units (1.28 and 1.6 of them a screen pixel), with a box's
    // half and a margin around it.
    const double freeLeft = FreeLeft * 1.28 - 150.0;
    // With FreeLeft 600 the free span runs from 618 to 1071.6 across, and with FreeTop 60 up to
    // 438 down.
    const double freeRight = (FreeLeft + 120.0f) * 1.28 + 150.0;
    const double freeBottom = (FreeTop + 120.0f) * 1.6 + 150.0;
    // i counts the grid cells and placed counts only the boxes written. Cell 23 is at 730, 390,
    // inside the free place, so it is skipped.
    for (size_t i = 0, placed = 0; placed < count; ++i)
    {
        const double x = 100.0 + double(i % 20) * 210.0;
        const double y = 600.0 - double(i / 20) * 210.0;
        if (x > freeLeft && x < freeRight && y > -200.0 && y < freeBottom)
            continue;
        boxes += DrawnBox(x, y, side);
        ++placed;
    }
    const size_t end = level.find("</Bodies>");
    // When the empty level is missing or has no closing Bodies tag, the result is empty.
    return end == std::string::npos ? std::string() : level.insert(end, boxes);
}
