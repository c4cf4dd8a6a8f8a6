/*
 * Tests how drawings and groups are written to and read from XML. Writing turns screen pixels into
 * a design space by dividing x by 0.781 and y by 0.625 and writes the centre as rounded integers;
 * reading multiplies back and loads the brush at once. The version attribute, compared byte by
 * byte, decides which elements are read, and a drawing with no version is read in an older layout
 * shifted by (112, 84). Values too large for a drawing leave it empty with a warning. The element
 * helpers for colours, integer points, versions and vertex lists are tested on their own.
 */
#include "skribo_full/drawing/cskribodrawingdata.h"

#include "skribo_full/drawing/cvertexserializer.h"
#include "skribo_full/drawing/drawingelements.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/skribo_full/drawing/drawingtestsupport.h"
#include "tests/support/xmltreetext.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using drawingtest::MakeDrawing;
using tulk::CColor;
using tulk::CPoint;
using tulk::CVector2;
using tulk::CXmlNodePtr;
using tulk::DescribeTree;
using tulk::test::CLogCapture;

namespace
{
/// Reading loads each drawing's brush at once, so the shipped brushes must be there.
class DrawingFormatTest : public drawingtest::CDrawingGraphicsTest
{
protected:
    static CSkriboDrawingData Read(const std::string& xml)
    {
        CSkriboDrawingData drawing;
        // Sets the centre to (0, 0) before reading, so a document without CenterPoint leaves a
        // known value.
        drawing.CenterPoint = CPoint();
        tulk::XmlReadNode(tulk::ReadXmlString(xml).get(), drawing);
        return drawing;
    }
    static std::string PointText(CSkriboDrawingData& drawing)
    {
        const CXmlNodePtr node = tulk::XmlWriteNode(drawing, "DrawData");
        // The written children come in the order Color, BrushFile, CenterPoint, Points, so index 3
        // is Points, whose first child holds the point text.
        const tulk::CXmlNode* points = node->GetChildAt(3);
        EXPECT_EQ(points->GetName(), "Points");
        return points->GetChildAt(0)->GetText();
    }
};

TEST_F(DrawingFormatTest, WritesTheElementInTheDesignSpace)
{
    auto drawing = MakeDrawing({{3.0f, 4.0f}});
    drawing->Color = CColor(255, 0, 0, 255);
    drawing->CenterPoint = CPoint(10, 10);
    drawing->BrushFile = "data/gfx/skribo_brush.xml";
    drawing->UncompressedPoints = {{1.5f, 2.0f}, {1.5f, 2.0f}, {3.0f, 2.0f}};
    const std::vector<CVector2> before = drawing->Points;
    const CXmlNodePtr node = tulk::XmlWriteNode(*drawing, "DrawData");
    // In the design space (3, 4) becomes 3 / 0.781 = 3.84123 and 4 / 0.625 = 6.4, and the centre
    // (10, 10) becomes 12.8 and 16, written as 13 and 16. The stamps are written unscaled, with
    // the repeated (1.5, 2) once. The hex string holds blue, green, red, alpha, so red's FF comes
    // third.
    EXPECT_EQ(
        DescribeTree(node.get()),
        "DrawData(version=1.3.1,is_erasable=1){Color(r=255,g=0,b=0,a=255,_hex=0000FFFF) "
        "BrushFile\"data/gfx/skribo_brush.xml\" CenterPoint(x=13,y=16) Points{DrawData\"3.84123,6.4;\"} "
        "UncompressedPoints{Vertices\"1.5,2;3,2;\"}}");
    EXPECT_EQ(drawing->Points, before) << "writing changes nothing";
}

TEST_F(DrawingFormatTest, WritesTheFirstPointAlwaysAndLaterOnesAPixelApart)
{
    auto drawing = MakeDrawing({{0.5f, 0.5f}, {0.6f, 0.6f}, {3.0f, 4.0f}, {3.5f, 4.0f}, {3.5f, 5.0f}});
    // (0.6, 0.6) lies within a pixel of the first point and (3.5, 4) within a pixel of (3, 4), so
    // both are skipped, while (3.5, 5) is far enough to be written.
    EXPECT_EQ(PointText(*drawing), "0.640205,0.8;3.84123,6.4;4.48143,8;");
}

TEST_F(DrawingFormatTest, ReadsPointsAndCentreIntoScreenPixels)
{
    CSkriboDrawingData drawing =
        Read("<DrawData version=\"1.3.1\" is_erasable=\"0\"><CenterPoint x=\"100\" y=\"-15\"/>"
             "<Points><DrawData>100,200;1,2;3;;4,5</DrawData></Points></DrawData>");
    // Of the five entries, "3" has no y and the empty one has nothing, so three points are read:
    // (100, 200), (1, 2) and (4, 5), each multiplied by 0.781 and 0.625.
    ASSERT_EQ(drawing.Points.size(), 3u);
    EXPECT_FLOAT_EQ(drawing.Points[0].x, 78.1f);
    EXPECT_FLOAT_EQ(drawing.Points[0].y, 125.0f);
    EXPECT_FLOAT_EQ(drawing.Points[2].x, 4 * 0.781f);
    // The centre (100, -15) scales to 78.1 and -9.375 and is stored as (78, -9).
    EXPECT_EQ(drawing.CenterPoint, CPoint(78, -9));
    EXPECT_FALSE(drawing.is_erasable);
    EXPECT_FLOAT_EQ(drawing.BoundsMax.y, 125.0f) << "bounds follow the points read";
    EXPECT_EQ(drawing.Brush.GetImages().size(), 6u) << "the brush is loaded at once";
}

TEST_F(DrawingFormatTest, VersionsDecideWhatIsRead)
{
    const std::string body =
        "<BrushFile>data/gfx/eraser_brush.xml</BrushFile><CenterPoint x=\"10\" y=\"10\"/>"
        "<Points><DrawData>0,0;</DrawData></Points>"
        "<UncompressedPoints><Vertices>7,8;</Vertices></UncompressedPoints></DrawData>";
    // Stamps need a version of at least "1.1.0" and the brush file at least "1.2.0". The
    // comparison is by bytes, so "1.10.0" sorts below "1.2.0" and does not get the brush file.
    const struct
    {
        const char* version;
        bool stamps;
        bool brushFile;
    } cases[] = {{"1.1.0", true, false},
                 {"1.2.0", true, true},
                 {"1.10.0", true, false},
                 {"1.3.1", true, true},
                 {"1.0.9", false, false}};
    for (const auto& c : cases)
    {
        CSkriboDrawingData drawing = Read(std::string("<DrawData version=\"") + c.version + "\">" + body);
        EXPECT_EQ(drawing.UncompressedPoints.size(), c.stamps ? 1u : 0u) << c.version;
        EXPECT_EQ(drawing.BrushFile == "data/gfx/eraser_brush.xml", c.brushFile) << c.version;
    }
}

TEST_F(DrawingFormatTest, WithoutVersionTheOldShiftedLayoutIsRead)
{
    CSkriboDrawingData drawing =
        Read("<DrawData><CenterPoint x=\"10\" y=\"10\"/>"
             "<Points><DrawData>0,0;</DrawData><P x=\"1\" y=\"2\"/></Points>"
             "<UncompressedPoints><Vertices>7,8;</Vertices></UncompressedPoints></DrawData>");
    // In the old layout the centre (10, 10) is shifted by (112, 84) to (122, 94). The DrawData
    // point (0, 0) is shifted and then scaled, the P point (1, 2) is only shifted to (113, 86),
    // and stamps are not read.
    EXPECT_EQ(drawing.CenterPoint, CPoint(122, 94)) << "shifted, not scaled";
    ASSERT_EQ(drawing.Points.size(), 2u);
    EXPECT_FLOAT_EQ(drawing.Points[0].x, 112 * 0.781f);
    EXPECT_FLOAT_EQ(drawing.Points[0].y, 84 * 0.625f);
    EXPECT_EQ(drawing.Points[1], CVector2(113.0f, 86.0f)) << "a P point is shifted, not scaled";
    EXPECT_TRUE(drawing.UncompressedPoints.empty());
}

TEST_F(DrawingFormatTest, ReadingDropsTheTransformAndOldStamps)
{
    CSkriboDrawingData drawing;
    drawing.Transform = std::make_unique<CDrawingTransform>();
    drawing.UncompressedPoints = {{1.0f, 1.0f}};
    // Reading starts afresh: the old transform and stamps are gone although the document names
    // neither.
    tulk::XmlReadNode(tulk::ReadXmlString("<DrawData version=\"1.3.1\"/>").get(), drawing);
    EXPECT_EQ(drawing.Transform, nullptr);
    EXPECT_TRUE(drawing.UncompressedPoints.empty());
}

TEST_F(DrawingFormatTest, WrittenDrawingReadsBackTheSame)
{
    auto drawing = MakeDrawing({{12.5f, 40.0f}, {13.25f, 41.75f}, {-300.125f, 479.0f}});
    drawing->Color = CColor(1, 2, 3, 4);
    drawing->is_erasable = false;
    drawing->CenterPoint = CPoint(-37, 251);
    drawing->UncompressedPoints = {{12.5f, 40.25f}, {-3.0f, 7.0f}};
    drawing->BrushFile = "data/gfx/eraser_brush.xml";
    CSkriboDrawingData again;
    tulk::XmlReadNode(tulk::XmlWriteNode(*drawing, "DrawData").get(), again);
    ASSERT_EQ(again.Points.size(), drawing->Points.size());
    for (size_t i = 0; i < again.Points.size(); ++i)
    {
        // Each coordinate must match within 1e-5 of its own size, which allows for the float error
        // of dividing and multiplying by the design scale.
        EXPECT_NEAR(again.Points[i].x, drawing->Points[i].x, 1e-5f * std::fabs(drawing->Points[i].x));
        EXPECT_NEAR(again.Points[i].y, drawing->Points[i].y, 1e-5f * std::fabs(drawing->Points[i].y));
    }
    EXPECT_EQ(again.CenterPoint, drawing->CenterPoint);
    EXPECT_EQ(again.UncompressedPoints, drawing->UncompressedPoints);
    EXPECT_EQ(again.Color, drawing->Color);
    EXPECT_EQ(again.is_erasable, false);
    EXPECT_EQ(again.BrushFile, drawing->BrushFile);
}

TEST_F(DrawingFormatTest, CentresRoundTripThroughTheDesignSpace)
{
    // Every centre tried, from -2000 to 2000 in steps of 7 with y = -x, must survive being scaled
    // and rounded on writing and scaled back on reading.
    for (int x = -2000; x <= 2000; x += 7)
    {
        CSkriboDrawingData drawing;
        drawing.CenterPoint = CPoint(x, -x);
        CSkriboDrawingData again;
        tulk::XmlReadNode(tulk::XmlWriteNode(drawing, "DrawData").get(), again);
        ASSERT_EQ(again.CenterPoint, drawing.CenterPoint) << x;
    }
}

TEST_F(DrawingFormatTest, BrokenDrawingsAreLeftEmptyWithAWarning)
{
    // A value too large for a drawing, such as the 1e30 point, the 1e12 legacy point, the 3e9
    // stamp or a centre at INT_MAX, empties it with warnings. A centre beyond the int range, words
    // and a number that overflows a float are skipped quietly, leaving the one good point.
    const struct
    {
        const char* name;
        const char* xml;
        size_t points;
        size_t warnings;
    } cases[] = {
        {"huge point", "<Points><DrawData>1,1;1e30,5;</DrawData></Points>", 0, 1},
        {"huge legacy point", "<Points><DrawData>1,1;</DrawData><P x=\"1e12\" y=\"0\"/></Points>", 0, 2},
        {"huge stamp",
         "<Points><DrawData>1,1;</DrawData></Points>"
         "<UncompressedPoints><Vertices>1,1;2,3e9;</Vertices></UncompressedPoints>",
         0, 1},
        {"huge centre", "<CenterPoint x=\"2147483647\" y=\"0\"/><Points><DrawData>1,1;</DrawData></Points>",
         0, 1},
        {"centre out of int range",
         "<CenterPoint x=\"99999999999\"/><Points><DrawData>1,1;</DrawData></Points>", 1, 0},
        {"words are skipped", "<Points><DrawData>a,b;1,1;x;,;2,</DrawData></Points>", 1, 0},
        {"overflowing number is skipped", "<Points><DrawData>1e39,1;1,1;</DrawData></Points>", 1, 0},
    };
    for (const auto& c : cases)
    {
        CLogCapture log;
        CSkriboDrawingData drawing =
            Read(std::string("<DrawData version=\"1.3.1\"><BrushFile/>") + c.xml + "</DrawData>");
        EXPECT_EQ(drawing.Points.size(), c.points) << c.name;
        EXPECT_EQ(log.lines.size(), c.warnings) << c.name << ": " << (log.lines.empty() ? "" : log.lines[0]);
        if (c.points == 0)
        {
            // An emptied drawing loses its stamps too.
            EXPECT_TRUE(drawing.UncompressedPoints.empty()) << c.name;
        }
    }
}

TEST_F(DrawingFormatTest, BrushNamesOutsideTheProgramFolderAreDroppedForTheDefault)
{
    // Absolute paths, paths climbing out with "..", and drive-letter paths are each refused.
    for (const char* name : {"/etc/passwd", "../../../../etc/passwd", "/proc/self/mem", "C:\\x.xml"})
    {
        CLogCapture log;
        CSkriboDrawingData drawing = Read(std::string("<DrawData version=\"1.3.1\"><BrushFile>") + name +
                                          "</BrushFile><Points><DrawData>1,1;20,20;</DrawData></Points></DrawData>");
        // The default brush file takes the refused name's place and one log line names the refused
        // path. Writing then gives the default, not the refused name.
        EXPECT_EQ(drawing.BrushFile, DefaultDrawingBrushFile) << name;
        EXPECT_FALSE(drawing.Brush.GetImages().empty()) << name << ": the default brush paints it";
        ASSERT_EQ(log.lines.size(), 1u) << name;
        EXPECT_NE(log.lines[0].find(name), std::string::npos) << log.lines[0];
        const CXmlNodePtr written = tulk::XmlWriteNode(drawing, "DrawData");
        EXPECT_EQ(written->GetChildAt(1)->GetText(), DefaultDrawingBrushFile) << "the name is not written back";
    }
}

TEST_F(DrawingFormatTest, GroupWritesOnlyItsOffsetAndNonEmptyChildren)
{
    CSkriboDrawingGroup group;
    group.MoveByOffset = CPoint(10, -10);
    group.children.push_back(std::make_unique<CSkriboDrawingData>());
    group.children.push_back(MakeDrawing({{7.81f, 6.25f}}));
    const CXmlNodePtr node = tulk::XmlWriteNode(group, "Drawing");
    ASSERT_EQ(node->GetChildCount(), 2u);
    // The offset (10, -10) is written in design space as (13, -16). The empty child is left out,
    // and the group has no attributes of its own.
    EXPECT_EQ(DescribeTree(node->GetChildAt(0)), "MoveBy(x=13,y=-16)");
    EXPECT_EQ(node->GetChildAt(1)->GetName(), "DrawData");
    EXPECT_EQ(node->GetAttributeCount(), 0u);

    CSkriboDrawingGroup again;
    tulk::XmlReadNode(node.get(), again);
    EXPECT_EQ(again.MoveByOffset, group.MoveByOffset);
    ASSERT_EQ(again.children.size(), 1u);
    EXPECT_NEAR(again.children[0]->Points[0].x, 7.81f, 1e-5f);
}

TEST_F(DrawingFormatTest, GroupReadsItsDrawingsAndLeavesOutBrokenOnes)
{
    CSkriboDrawingGroup group;
    group.children.push_back(MakeDrawing({{1.0f, 1.0f}}));
    CLogCapture log;
    tulk::XmlReadNode(
        tulk::ReadXmlString("<Drawing><MoveBy x=\"100\" y=\"-15\"/>"
                            "<DrawData version=\"1.3.1\"><Points><DrawData>1,1;</DrawData></Points>"
                            "<DrawData version=\"1.3.1\"/></DrawData>"
                            "<Other/>"
                            "<DrawData version=\"1.3.1\"><Points><DrawData>1e20,1;</DrawData>"
                            "</Points></DrawData>"
                            "<DrawData version=\"1.3.1\"/></Drawing>")
            .get(),
        group);
    // MoveBy (100, -15) reads as (78, -9). The first DrawData is read with its point while the
    // DrawData nested in it is not a child, and <Other/> is skipped. The one with the 1e20 point
    // is left out with the only log line, the last, empty one is kept, and the child present
    // before reading is replaced.
    EXPECT_EQ(group.MoveByOffset, CPoint(78, -9));
    ASSERT_EQ(group.children.size(), 2u) << "the broken drawing is left out";
    EXPECT_EQ(group.children[0]->GetKind(), DrawingKindStroke) << "children are always read as drawings";
    EXPECT_EQ(group.children[0]->Points.size(), 1u);
    EXPECT_TRUE(group.children[1]->IsEmpty());
    EXPECT_EQ(log.lines.size(), 1u);

    // A MoveBy at INT_MAX is refused and leaves the offset at (0, 0); reading also clears the
    // children although no DrawData is present.
    tulk::XmlReadNode(tulk::ReadXmlString("<Drawing><MoveBy x=\"2147483647\" y=\"0\"/></Drawing>").get(),
                      group);
    EXPECT_EQ(group.MoveByOffset, CPoint(0, 0));
    EXPECT_TRUE(group.children.empty());
}

TEST(DrawingElements, ColourElement)
{
    const CXmlNodePtr node = WriteColor(CColor(255, 0, 0, 255), "Color");
    EXPECT_EQ(DescribeTree(node.get()), "Color(r=255,g=0,b=0,a=255,_hex=0000FFFF)");
    // ColorToHex writes blue, green, red, alpha: 0x05, 0xAB, 0x12, 0x80.
    EXPECT_EQ(ColorToHex(CColor(0x12, 0xab, 0x05, 0x80)), "05AB1280");
    // Each case starts from (9, 8, 7, 6). _hex is not read and missing attributes keep their
    // value. Numbers wrap into a byte, 300 to 44 and -1 to 255, while a word reads as 0.
    const struct
    {
        const char* xml;
        CColor expected;
    } cases[] = {
        {"<Color _hex=\"FF000000\"/>", CColor(9, 8, 7, 6)},
        {"<Color r=\"1\" a=\"200\"/>", CColor(1, 8, 7, 200)},
        {"<Color r=\"300\" g=\"-1\" b=\"x\"/>", CColor(44, 255, 0, 6)},
    };
    for (const auto& c : cases)
    {
        CColor color(9, 8, 7, 6);
        ReadColor(tulk::ReadXmlString(c.xml).get(), color);
        EXPECT_EQ(color, c.expected) << c.xml;
    }
}

TEST(DrawingElements, IntegerPointAddsItsOffsetWithinRange)
{
    // Each read adds the offset: a missing x keeps its 9 and becomes 10. Sums past the int range
    // stop at INT_MAX and INT_MIN.
    const struct
    {
        const char* xml;
        CPoint offset;
        CPoint expected;
    } cases[] = {
        {"<P x=\"3\" y=\"4\"/>", CPoint(1, 2), CPoint(4, 6)},
        {"<P y=\"4\"/>", CPoint(1, 2), CPoint(10, 6)},
        {"<P x=\"2147483647\" y=\"-2147483648\"/>", CPoint(112, -84), CPoint(INT_MAX, INT_MIN)},
    };
    for (const auto& c : cases)
    {
        CPoint point(9, 9);
        ReadIntPoint(tulk::ReadXmlString(c.xml).get(), point, c.offset);
        EXPECT_EQ(point, c.expected) << c.xml;
    }
    EXPECT_EQ(DescribeTree(WriteIntPoint(CPoint(-3, 7), "MoveBy").get()), "MoveBy(x=-3,y=7)");
}

TEST(DrawingElements, VersionsCompareByteWise)
{
    const struct
    {
        const char* version;
        const char* text;
        bool atLeast;
    } cases[] = {
        {"1.2.0", "1.2.0", true}, {"1.10.0", "1.2.0", false}, {"1.3.1", "1.2.0", true},
        {"", "1.1.0", false},     {"1.1", "1.1.0", false},    {"1.1.0.1", "1.1.0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionAtLeast(c.version, c.text), c.atLeast) << c.version << " >= " << c.text;
    // ParseFloat reads a leading number after spaces and ignores the rest, giving 0 when there is
    // no number.
    EXPECT_FLOAT_EQ(ParseFloat(" 2.5abc"), 2.5f);
    EXPECT_EQ(ParseFloat("abc"), 0.0f);
}

TEST(DrawingElements, VerticesSkipRepeatedPointsAndReadUnscaled)
{
    std::vector<CVector2> points = {{1.0f, 2.0f}, {1.0000001f, 2.0f}, {3.0f, 4.0f}, {1.0f, 2.0f}};
    const CXmlNodePtr node = tulk::MakeXmlNode("Rope");
    tulk::CXmlSerializer writer(node.get(), tulk::CXmlSerializer::Mode::Writing);
    CVertexSerializer(&points).Serialize(writer);
    // The point right after (1, 2) that differs only in the seventh decimal is dropped, while the
    // later return to (1, 2) is kept. The text is not scaled.
    EXPECT_EQ(DescribeTree(node.get()), "Rope{Vertices\"1,2;3,4;1,2;\"}");

    std::vector<CVector2> read = {{9.0f, 9.0f}};
    tulk::CXmlSerializer reader(node.get(), tulk::CXmlSerializer::Mode::Reading);
    CVertexSerializer(&read).Serialize(reader);
    // Reading replaces the list's old contents.
    EXPECT_EQ(read, (std::vector<CVector2>{{1, 2}, {3, 4}, {1, 2}}));
}
} // namespace
