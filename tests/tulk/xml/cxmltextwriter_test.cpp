/*
 * Tests the XML text writer: the exact indented and compact text, attribute order, escaping, and
 * round trips through the parser from strings and files. Trees are built with MakeXmlNode,
 * SetAttribute, SetText and AddChild, written with WriteXmlString or WriteXmlFile, and read back
 * with ReadXmlString or ReadXmlFile. The file tests also check that a save replaces the whole
 * file, and that a failed save logs an error, which CCapturedLog collects, and leaves the disk as
 * it was.
 */
#include "tulk/xml/cxmltextwriter.h"

#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tulk
{
namespace
{
/// Level(version=1.7.0) with a child Name "x" and an empty child Stars.
CXmlNodePtr MakeSmallLevel()
{
    CXmlNodePtr level = MakeXmlNode("Level");
    level->SetAttribute("version", "1.7.0");
    level->AddChild(MakeXmlNode("Name"))->SetText("x");
    level->AddChild(MakeXmlNode("Stars"));
    return level;
}

TEST(XmlWriter, ExactText)
{
    const CXmlNodePtr level = MakeSmallLevel();
    // Indented form: each level adds two spaces, text stands on its own line, an empty element
    // still gets an open and a close tag, and the attribute list ends with a space before the
    // bracket.
    EXPECT_EQ(WriteXmlString(*level), "<Level version=\"1.7.0\" >\n"
                                      "  <Name>\n"
                                      "    x\n"
                                      "  </Name>\n"
                                      "  <Stars>\n"
                                      "  </Stars>\n"
                                      "</Level>\n");
    // The compact form has no line breaks or indentation, not even at the end.
    EXPECT_EQ(WriteXmlString(*level, true),
              "<Level version=\"1.7.0\" ><Name>x</Name><Stars></Stars></Level>");
}

TEST(XmlWriter, AttributesInNameOrderWhateverTheInsertionOrder)
{
    CXmlNodePtr node = MakeXmlNode("Pin");
    node->SetAttribute("y", 2);
    node->SetAttribute("x", 1.5f);
    node->SetAttribute("fixed", true);
    node->SetAttribute("x", 99); // the first value stays
    // Attributes come out sorted by name as fixed, x, y; true is written as 1.
    EXPECT_EQ(WriteXmlString(*node, true), "<Pin fixed=\"1\" x=\"1.5\" y=\"2\" ></Pin>");
}

// name labels a failing case, text and value go into the element text and the attribute v, and
// compact is the exact compact output expected.
struct EscapeCase
{
    const char* name;
    const char* text;
    const char* value;
    const char* compact;
};

TEST(XmlWriter, EscapesAndReadsBackExactly)
{
    const EscapeCase cases[] = {
        {"plain", "abc", "abc", "<E v=\"abc\" >abc</E>"},
        {"markup characters", "a<b>&c", "1 > 0 & \"q\"",
         "<E v=\"1 &gt; 0 &amp; &quot;q&quot;\" >a&lt;b&gt;&amp;c</E>"},
        {"entity-looking text", "&amp; &lt;", "&quot;", "<E v=\"&amp;quot;\" >&amp;amp; &amp;lt;</E>"},
        {"quotes and apostrophes in text", "say \"hi\" it's", "it's", "<E v=\"it's\" >say \"hi\" it's</E>"},
        {"slash, equals and blanks in a value", "/", " a = b / c ", "<E v=\" a = b / c \" >/</E>"},
        {"line breaks and blank ends", "\t two\nlines\r\n ", "a\nb",
         "<E v=\"a&#10;b\" >&#9; two&#10;lines&#13;&#10;&#32;</E>"},
    };
    // The expected text escapes &, > and double quotes in values but keeps apostrophes, and
    // escapes &, < and > in text but keeps quotes; entity-looking text is escaped again. Tab,
    // carriage return, line feed and a trailing blank in text, and a line feed in a value, become
    // numeric references, while blanks in a value stay as they are.
    for (const EscapeCase& c : cases)
    {
        CXmlNodePtr node = MakeXmlNode("E");
        node->SetText(c.text);
        node->SetAttribute("v", c.value);
        EXPECT_EQ(WriteXmlString(*node, true), c.compact) << c.name;
        // Both forms must read back to exactly the original text and value, so the indentation the
        // indented form adds must not end up in the text.
        for (const bool compact : {false, true})
        {
            const CXmlNodePtr back = ReadXmlString(WriteXmlString(*node, compact));
            ASSERT_NE(back, nullptr) << c.name;
            EXPECT_EQ(back->GetText(), c.text) << c.name;
            EXPECT_EQ(back->GetAttribute("v")->GetString(), c.value) << c.name;
        }
    }
}

TEST(XmlWriter, TreeWrittenAndReadBackIsEqual)
{
    CXmlNodePtr root = MakeXmlNode("Level");
    root->SetAttribute("version", "1.7.0");
    root->SetAttribute("name", "first steps");
    // An empty attribute value must survive the round trip too.
    root->SetAttribute("empty", "");
    CXmlNode* world = root->AddChild(MakeXmlNode("World"));
    for (int i = 0; i < 3; ++i)
    {
        CXmlNode* body = world->AddChild(MakeXmlNode("Body"));
        body->SetAttribute("type", "box");
        body->SetAttribute("angle", 0.25f * static_cast<float>(i));
        body->AddChild(MakeXmlNode("Position"))->SetAttribute("x", i);
        body->AddChild(MakeXmlNode("Tag"))->SetText("removeable");
    }
    root->AddChild(MakeXmlNode("Script"))->SetText("Game::StartSubTask( Menu, \"main\" )");

    CTemporaryFolder folder(true);
    ASSERT_TRUE(WriteXmlFile(*root, "level.xml"));
    const CXmlNodePtr fromFile = ReadXmlFile("level.xml");
    const CXmlNodePtr fromCompact = ReadXmlString(WriteXmlString(*root, true));
    // Read trees hold their attributes in name order; compare through the sorted text.
    EXPECT_EQ(WriteXmlString(*fromFile), WriteXmlString(*root));
    EXPECT_EQ(WriteXmlString(*fromCompact), WriteXmlString(*root));
    // Child 0 is World, so child 1 is Script; its quotes and parentheses must come back unchanged.
    EXPECT_EQ(DescribeTree(fromFile->GetChildAt(1)), "Script\"Game::StartSubTask( Menu, \"main\" )\"");
}

TEST(XmlWriter, HouseStyleFileReadsAndWritesBackByteForByte)
{
    const std::string path = std::string(std::getenv("SKRIBO_TEST_DATA")) + "/xml/house_style_level.xml";
    const CXmlNodePtr root = ReadXmlFile(path);
    ASSERT_NE(root, nullptr);
    // The default indented output must equal the file's bytes exactly.
    EXPECT_EQ(WriteXmlString(*root), CTemporaryFolder::Read(path));
    EXPECT_EQ(root->GetChildAt(2)->GetChildAt(0)->GetText(),
              "Game::ShowHint( \"Draw a ramp & let it roll\" )");
}

TEST(XmlWriter, SavingReplacesTheWholeFile)
{
    CTemporaryFolder folder(true);
    // The old content is far longer than the new text, so the exact match below shows none of the
    // old bytes are left behind.
    const std::string path = folder.Write("options.xml", std::string(10000, 'x'));
    ASSERT_TRUE(WriteXmlFile(*MakeSmallLevel(), "options.xml"));
    EXPECT_EQ(CTemporaryFolder::Read(path), WriteXmlString(*MakeSmallLevel()));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

class CCapturedLog : public ILogListener
{
public:
    CCapturedLog() { GetLogger().AddListener(this); }
    ~CCapturedLog() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int) override { myText += line; }
    std::string myText;
};

TEST(XmlWriter, FailedSaveIsReportedAndKeepsTheOldFile)
{
    CTemporaryFolder folder(true);
    folder.Write("taken/keep.txt", "old");
    CCapturedLog log;
    // A folder stands where the file should go, and a name in a folder that does not exist.
    EXPECT_FALSE(WriteXmlFile(*MakeSmallLevel(), "taken"));
    EXPECT_FALSE(WriteXmlFile(*MakeSmallLevel(), "missing/level.xml"));
    // Each failure logs an error line naming the file it could not save.
    EXPECT_NE(log.myText.find("[ERROR] cannot save 'taken'"), std::string::npos) << log.myText;
    EXPECT_NE(log.myText.find("[ERROR] cannot save 'missing/level.xml'"), std::string::npos) << log.myText;
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("taken/keep.txt")), "old");
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        entries += entry.exists() ? 1 : 0;
    // The only entry is the taken folder: no missing folder was created and no partial file
    // remains.
    EXPECT_EQ(entries, 1u);
}
} // namespace
} // namespace tulk
