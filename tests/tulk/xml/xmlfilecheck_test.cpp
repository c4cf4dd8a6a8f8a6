/*
 * Tests the checks for whole XML files. IsCompleteXmlText decides whether a text's root element
 * closes; ReadOwnXmlFile returns what could be read from a damaged file and keeps a copy of it
 * beside the original; ReadXmlFile prefers a whole packed copy to a damaged loose file. Log output
 * is captured with CLogCapture, and Joined turns its lines into one text for failure messages.
 */
#include "tulk/xml/xmlfilecheck.h"

#include "tests/support/logcapture.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tulk
{
namespace
{
std::string Joined(const ::test::CLogCapture& log)
{
    std::string text;
    for (const std::string& line : log.myLines)
        text += line;
    return text;
}

// A two-entry level list, used both whole and cut short.
const std::string Progress = "<LevelList version=\"2\">\n  <Level>\n    <Filename>a.xml</Filename>\n"
                             "  </Level>\n  <Level>\n    <Filename>b.xml</Filename>\n  </Level>\n</LevelList>\n";

TEST(XmlFileCheck, OnlyADocumentWhoseRootClosesIsWhole)
{
    const struct
    {
        const char* name;
        std::string text;
        bool complete;
    } cases[] = {
        {"whole", Progress, true},
        {"one empty element", "<a/>", true},
        {"something after the root", "<a></a><b>", true},
        {"cut in half", Progress.substr(0, Progress.size() / 2), false},
        {"cut before the last end tag", Progress.substr(0, Progress.size() - 14), false},
        {"empty", "", false},
        {"random bytes", std::string("\x8f\x12 q\xff<<\x01", 8), false},
        {"UTF-16", std::string("\xff\xfe<\0a\0/\0>\0", 10), false},
        {"text only", "just words", false},
    };
    // Only a closing root matters, so text after it is allowed; cutting the last 14 characters
    // removes the newline, the LevelList end tag and the final newline, leaving both Level
    // elements closed but the root open, which fails.
    for (const auto& c : cases)
        EXPECT_EQ(IsCompleteXmlText(c.text), c.complete) << c.name;
}

TEST(XmlFileCheck, ADamagedOwnFileIsKeptBesideAndWhatCouldBeReadIsAnswered)
{
    CTemporaryFolder folder(true);
    // Dropping the last 30 characters cuts inside the second closing Filename tag, yet the
    // expected tree still holds both levels with their file names.
    const std::string cut = Progress.substr(0, Progress.size() - 30);
    folder.Write("progress.xml", cut);
    {
        ::test::CLogCapture log;
        const CXmlNodePtr root = ReadOwnXmlFile("progress.xml");
        EXPECT_EQ(DescribeTree(root.get()), "LevelList(version=2){Level{Filename\"a.xml\"} Level{Filename\"b.xml\"}}");
        EXPECT_TRUE(log.Has("[ERROR] 'progress.xml' is damaged")) << Joined(log);
        EXPECT_TRUE(log.Has("'progress.xml.damaged'")) << Joined(log);
    }
    // The damaged text is copied unchanged to progress.xml.damaged.
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("progress.xml.damaged")), cut);
    // A second damage keeps the first copy.
    folder.Write("progress.xml", "\x01\x02");
    ReadOwnXmlFile("progress.xml");
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("progress.xml.damaged")), cut);
    // The second copy takes the name with .2 appended.
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("progress.xml.damaged.2")), "\x01\x02");

    // A whole file and a missing one are read without a word and copied nowhere.
    folder.Write("whole.xml", Progress);
    ::test::CLogCapture log;
    EXPECT_NE(ReadOwnXmlFile("whole.xml"), nullptr);
    EXPECT_EQ(ReadOwnXmlFile("missing.xml"), nullptr);
    EXPECT_TRUE(log.myLines.empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path("whole.xml.damaged")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing.xml.damaged")));
}

TEST(XmlFileCheck, ADamagedLooseMapFileGivesWayToThePackedCopy)
{
    CTemporaryFolder folder(true);
    // The pack holds a whole map_data.xml under the same entry name, while both loose files lack
    // their closing root tag.
    folder.Write("map.rmd", MakePackBytes({{"data/map/map_data.xml", "<Packed><Entry/></Packed>"}}));
    folder.Write("data/map/map_data.xml", "<Loose><Entry/>");
    folder.Write("data/map/own_drawing.xml", "<Loose><Entry/>");
    ::test::CLogCapture log;
    // The packed copy is answered instead of the damaged loose one, which is logged and kept
    // beside as .damaged.
    EXPECT_EQ(DescribeTree(ReadXmlFile("data/map/map_data.xml").get()), "Packed{Entry}");
    EXPECT_TRUE(log.Has("[ERROR] 'data/map/map_data.xml' in the program folder is damaged")) << Joined(log);
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("data/map/map_data.xml.damaged")), "<Loose><Entry/>");
    // Without a packed copy what the loose file holds is all there is.
    EXPECT_EQ(DescribeTree(ReadXmlFile("data/map/own_drawing.xml").get()), "Loose{Entry}");

    // Afterwards the map name reads as complete, while own_drawing reports incomplete but still
    // gives its partial root.
    const CCheckedXmlFile whole = ReadCheckedXmlFile("data/map/map_data.xml");
    EXPECT_TRUE(whole.complete);
    const CCheckedXmlFile cut = ReadCheckedXmlFile("data/map/own_drawing.xml");
    EXPECT_FALSE(cut.complete);
    EXPECT_NE(cut.root, nullptr);
}
} // namespace
} // namespace tulk
