/*
 * Checks writing a mouse path to an XML element and reading it back, both directly and through a
 * file, and checks that malformed stroke elements are rejected. The written element holds the
 * bounds, the four extremes and two point lists as x,y; text. The reader must reproduce the path
 * exactly. On bad input it must return false, leave the path's points empty and log a warning that
 * names the file.
 */
#include "skribo_full/recognition/cmousepath.h"

#include "tests/skribo_full/recognition/teststrokes.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmltextwriter.h"

#include <gtest/gtest.h>

namespace
{
using tulk::CVector2;

CMousePath DrawnPath()
{
    // A jittered circle of 121 points; the fixed seed gives the same stroke on every run.
    return test::MakePath(test::AddJitter(test::WalkCircle({300.25f, 200.5f}, 50), 1.3f, 8));
}

void ExpectSamePath(const CMousePath& read, const CMousePath& written)
{
    EXPECT_EQ(read.PathPoints, written.PathPoints);
    EXPECT_EQ(read.SimplifiedPathPoints, written.SimplifiedPathPoints);
    // The initializer list of member pointers compiles only if all six members share one type;
    // each member is then compared through read.*member.
    for (const auto member : {&CMousePath::PLeft, &CMousePath::PRight, &CMousePath::PTop,
                              &CMousePath::PBottom, &CMousePath::RectMin, &CMousePath::RectMax})
        EXPECT_EQ(read.*member, written.*member);
}

// Coordinates that survive six significant digits, so that a round trip compares exactly.
CMousePath RoundedPath()
{
    const CMousePath path = DrawnPath();
    std::vector<CVector2> rounded;
    // Passing the points through the text form and back keeps only coordinates that form can
    // carry. Re-adding them with AddPoint rebuilds the simplified list and the bounds from those
    // same points.
    ParsePathData(FormatPathData(path.PathPoints), rounded);
    CMousePath copy;
    for (const CVector2& p : rounded)
        copy.AddPoint(p, GetPathTolerances());
    return copy;
}

TEST(MousePathFile, ElementHoldsBoundsExtremesAndPointTexts)
{
    CMousePath path = test::MakePath({{12, 340}, {15, 338.5f}});
    const tulk::CXmlNodePtr element = WriteMousePath(path, "MousePath");
    ASSERT_EQ(element->GetName(), "MousePath");
    const char* names[] = {"RectMin", "RectMax", "PLeft",      "PRight",
                           "PTop",    "PBottom", "PathPoints", "SimplifiedPathPoints"};
    // Children must come in exactly this order and number; index 6 below is PathPoints.
    ASSERT_EQ(element->GetChildCount(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(element->GetChildAt(i)->GetName(), names[i]);
    const tulk::CXmlNode* data = element->GetChildAt(6)->GetChildAt(0);
    EXPECT_EQ(data->GetName(), "PData");
    // Each point is written as x,y followed by a semicolon. Whole numbers carry no decimal part,
    // while 338.5 is kept as is.
    EXPECT_EQ(data->GetText(), "12,340;15,338.5;");
    // RectMin's x is the smaller of the two x coordinates, 12.
    EXPECT_EQ(element->GetChildAt(0)->GetAttribute("x")->ToString(), "12");
}

TEST(MousePathFile, WrittenPathReadsBackTheSame)
{
    CMousePath written = RoundedPath();
    const tulk::CXmlNodePtr element = WriteMousePath(written, "MousePath");
    CMousePath read;
    // StartPin is made non-null before reading and is only compared afterwards, so the test sees
    // that reading does not reset it to null. The pointer is never dereferenced.
    read.StartPin = reinterpret_cast<CUserPin*>(&read);
    ASSERT_TRUE(ReadMousePath(element.get(), read));
    ExpectSamePath(read, written);
    EXPECT_NE(read.StartPin, nullptr);
    EXPECT_FALSE(ReadMousePath(nullptr, read));

    // The folder stays alive across both the save and the load, which use a relative file name.
    tulk::CTemporaryFolder folder(true);
    ASSERT_TRUE(SaveMousePathToFile(written, "stroke.xml", "MousePath"));
    CMousePath loaded;
    ASSERT_TRUE(LoadMousePathFromFile(loaded, "stroke.xml"));
    ExpectSamePath(loaded, written);
}

TEST(MousePathFile, BrokenStrokesAreRejectedWithAWarning)
{
    const std::string bounds = "<RectMin x=\"10\" y=\"10\"/><RectMax x=\"50\" y=\"50\"/>";
    const std::string good = "<PData>10,10;50,10;50,50;</PData>";
    struct Case
    {
        const char* name;
        std::string xml;
    };
    const Case cases[] = {
        {"one detailed point", "<MousePath>" + bounds + "<PathPoints><PData>10,10;</PData></PathPoints>" +
                                   "<SimplifiedPathPoints>" + good + "</SimplifiedPathPoints></MousePath>"},
        {"no coarse list", "<MousePath>" + bounds + "<PathPoints>" + good + "</PathPoints></MousePath>"},
        {"a coordinate that is not a number",
         "<MousePath>" + bounds + "<PathPoints><PData>10,10;nan,3;50,50;</PData></PathPoints>" +
             "<SimplifiedPathPoints>" + good + "</SimplifiedPathPoints></MousePath>"},
        {"an overflowing coordinate",
         "<MousePath>" + bounds + "<PathPoints><PData>10,10;1e99,3;</PData></PathPoints>" +
             "<SimplifiedPathPoints>" + good + "</SimplifiedPathPoints></MousePath>"},
        {"inverted bounds",
         "<MousePath><RectMin x=\"50\" y=\"50\"/><RectMax x=\"10\" y=\"10\"/><PathPoints>" + good +
             "</PathPoints><SimplifiedPathPoints>" + good + "</SimplifiedPathPoints></MousePath>"},
        // Recognising it took seconds: the raster of the bounds was walked far beyond them.
        {"a point outside the bounds",
         "<MousePath>" + bounds + "<PathPoints><PData>10,10;50,1005185;50,50;</PData></PathPoints>" +
             "<SimplifiedPathPoints>" + good + "</SimplifiedPathPoints></MousePath>"},
        {"no bounds at all", "<MousePath><PathPoints>" + good + "</PathPoints><SimplifiedPathPoints>" + good +
                                 "</SimplifiedPathPoints></MousePath>"},
        {"empty element", "<MousePath/>"},
    };
    for (const Case& c : cases)
    {
        const tulk::CXmlNodePtr root = tulk::ReadXmlString(c.xml);
        ASSERT_NE(root, nullptr) << c.name;
        test::CLogCapture log;
        CMousePath path;
        // Each case passes the file name, which must appear in the warning. A fresh path per case
        // shows that nothing partial is left in PathPoints.
        EXPECT_FALSE(ReadMousePath(root.get(), path, "stroke.xml")) << c.name;
        EXPECT_TRUE(path.PathPoints.empty()) << c.name;
        EXPECT_TRUE(log.Has("[WARNING] mouse path 'stroke.xml'")) << c.name;
    }

    // The same content reads under another element name, so the root's name is not checked; good
    // holds three points.
    const tulk::CXmlNodePtr root =
        tulk::ReadXmlString("<Other>" + bounds + "<PathPoints>" + good +
                            "</PathPoints><SimplifiedPathPoints>" + good + "</SimplifiedPathPoints></Other>");
    CMousePath path;
    EXPECT_TRUE(ReadMousePath(root.get(), path));
    EXPECT_EQ(path.PathPoints.size(), 3u);
}

TEST(MousePathFile, MissingFileLeavesThePathAndWarns)
{
    tulk::CTemporaryFolder folder(true);
    // The path starts with two points so that a failed load can be seen to leave them in place.
    CMousePath path = test::MakePath({{1, 2}, {30, 40}});
    test::CLogCapture log;
    EXPECT_FALSE(LoadMousePathFromFile(path, "absent.xml"));
    EXPECT_EQ(path.PathPoints.size(), 2u);
    EXPECT_TRUE(log.Has("absent.xml"));
}
} // namespace
