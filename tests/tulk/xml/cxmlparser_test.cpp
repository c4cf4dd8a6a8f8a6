#include "tulk/xml/cxmlparser.h"

#include "tests/support/logcapture.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlhandler.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
struct ReadCase
{
    const char* name;
    const char* file; // lines separated by line feeds, as on disk
    const char* tree;
};

std::string ReadAsFile(const std::string& text)
{
    CXmlParser parser;
    CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    ParseXmlBuffer(parser, "test", text);
    return DescribeTree(builder.GetRoot());
}

TEST(XmlReader, HouseStyle)
{
    const ReadCase cases[] = {
        {"indented file",
         "<Level version=\"1.7.0\" >\n  <Name>\n    x\n  </Name>\n  <Stars>\n  </Stars>\n</Level>\n",
         "Level(version=1.7.0){Name\"x\" Stars}"},
        {"attributes come in name order", "<Level version=\"1\" name=\"da_ball\">",
         "Level(name=da_ball,version=1)"},
        {"names ordered by unsigned bytes", "<A \xC3\xA9=\"1\" b=\"2\"/>", "A(b=2,\xC3\xA9=1)"},
        {"self-closing forms", "<A><B/><C /><D x=\"1\"/><E y=2 /></A>", "A{B C D(x=1) E(y=2)}"},
        {"end tag with a blank", "<A><B></ B><C/></A>", "A{B C}"},
        {"blank lines and indentation", "\n\n   <A>\n\t\t<B>\r\n\n  </B>\n</A>", "A{B}"},
        {"text trimmed", "<A>\n   some words  \t\n</A>", "A\"some words\""},
        {"last text run wins", "<A>before<B/>after</A>", "A\"after\"{B}"},
        {"text after the last tag is dropped", "<A>x</A>tail", "A\"x\""},
        {"quoted value keeps blanks, slash, equals", "<A v=\"a b/c=d\"/>", "A(v=a b/c=d)"},
        {"single quotes stripped but do not protect", "<A v='x' w='a b'/>", "A b'(v=x,w=a)"},
        {"first of two equal names counts", "<A k=\"1\" k=\"2\"/>", "A(k=1)"},
        {"empty value", "<A k=\"\"/>", "A(k=)"},
        {"tag split after a value joins", "<A a=\"1\"\n   b=\"2\">", "A(a=1\"b=\"2)"},
        {"comments and doctype skipped", "<!DOCTYPE x><A><!-- a comment --><B/></A>", "A{B}"},
        {"unclosed elements stay", "<A><B><C>", "A{B{C}}"},
        {"no element at all", "just text", "null"},
        {"empty input", "", "null"},
    };
    for (const ReadCase& c : cases)
    {
        EXPECT_EQ(ReadAsFile(c.file), c.tree) << c.name;
        EXPECT_EQ(ReadAsFile(std::string(c.file) + "\n"), c.tree) << c.name << ", ending in a line feed";
    }
}

TEST(XmlReader, ZeroByteEndsTheData)
{
    EXPECT_EQ(ReadAsFile(std::string("<A><B/>\0<C/></A>", 16)), "A{B}");
}

// Faults of the format that the reader handles soundly.
TEST(XmlReader, SoundHandlingOfAwkwardInput)
{
    const ReadCase cases[] = {
        {"entities decoded once, in text and values",
         "<A v=\"&lt;&amp;lt;&quot;\">&amp;quot; &gt; &apos;</A>", "A(v=<&lt;\")\"&quot; > '\""},
        {"character references", "<A v=\"&#x3c;&#60;\">&#10;&#32;x&#9;</A>", "A(v=<<)\"\n x\t\""},
        {"unknown entities stay", "<A>&nbsp; &amp &#0; &#200; &#x; &#1a;</A>",
         "A\"&nbsp; &amp &#0; &#200; &#x; &#1a;\""},
        {"> inside a quoted value", "<A v=\"a>b\" w=\"c\"><B/></A>", "A(v=a>b,w=c){B}"},
        {"> inside a value on a split tag", "<A v=\"a>\n b\"/>", "A(v=a>b)"},
        {"comment containing >", "<A><!-- a > b --><B/></A>", "A{B}"},
        {"comment over lines", "<A><!-- one\n<B/> --\n><C/></A>", "A{C}"},
        {"declaration skipped", "<?xml version=\"1.0\"?>\n<A/>", "A"},
        {"stray end tag keeps the root", "<A><B/></A></A><C/>", "A{B}"},
        {"second root ignored", "<A/><B><C/></B>", "A"},
        {"attribute without element name", "<a=\"1\" b=\"2\"/>", "a(b=2)"},
        {"equals without name", "<A =\"1\" b=\"2\"/>", "A(b=2)"},
        {"double blank before the attribute", "<A  k=\"1\"/>", "A(k=1)"},
        {"only equals signs", "<= = = =>", "null"},
        {"unquoted run of equals", "<A a==b=c/>", "A(a==b=c)"},
        {"unterminated quote swallows, no hang", "<A v=\"x><B/>", "null"},
    };
    for (const ReadCase& c : cases)
    {
        EXPECT_EQ(ReadAsFile(c.file), c.tree) << c.name;
        EXPECT_EQ(ReadAsFile(std::string(c.file) + "\n"), c.tree) << c.name << ", ending in a line feed";
    }
}

// Tags in the writer's form are read by a one-pass scanner, both on a line that ends the data
// and on one followed by a line feed; a line break before the ">" sends the same tag text
// through the general rule, which must read it the same way.
TEST(XmlReader, WrittenFormReadsAsTheGeneralRule)
{
    const char* tags[] = {
        "Item",
        "Item/",
        "Item /",
        "Item  /",
        "Item x=\"1\"",
        "Item x=\"1\"/",
        "Item x=\"1\" /",
        "Item  x = \"1\"  y=\"two words\" ",
        "Item b=\"2\" a=\"1\" b=\"3\"",
        "Item v=\"a/b=c\" w=\"\"",
        "Item v=\"&lt;&amp;amp;\"",
        "Item v=\"'x'\"",
        "Item\tx=\"1\"",
        "/Item",
        "/ Item",
        "Item x=1",
        "Item x=\"1\"y=\"2\"",
        "Item x=\"1\"/y",
        "a/b",
        "Item / x=\"1\"",
    };
    for (const char* tag : tags)
    {
        const std::string oneLine = std::string("<Root><") + tag + "><Tail/></Root>";
        const std::string split = std::string("<Root><") + tag + "\n><Tail/></Root>";
        EXPECT_EQ(ReadAsFile(oneLine), ReadAsFile(split)) << tag;
        EXPECT_EQ(ReadAsFile(oneLine + "\n"), ReadAsFile(split)) << tag;
    }
}

TEST(XmlReader, DeepNestingIsCut)
{
    std::string text;
    for (int i = 0; i < CXmlTreeBuilder::MaxDepth + 50; ++i)
        text += "<N>";
    const CXmlNodePtr root = ReadXmlString(text);
    int depth = 0;
    for (const CXmlNode* node = root.get(); node; node = node->GetChildAt(0))
        ++depth;
    EXPECT_EQ(depth, CXmlTreeBuilder::MaxDepth);
}

TEST(XmlReader, StringsReadLikeFiles)
{
    EXPECT_EQ(DescribeTree(ReadXmlString("<A x=\"1\" ><B>text</B><C></C></A>").get()), "A(x=1){B\"text\" C}");
    EXPECT_EQ(DescribeTree(ReadXmlString("<A>\n  <B>\n    two\n    lines\n  </B>\n</A>\n").get()),
              "A{B\"twolines\"}");
    EXPECT_EQ(ReadXmlString(""), nullptr);
}

TEST(XmlReader, ParserStartsEachDocumentAfresh)
{
    CXmlParser parser;
    CXmlTreeBuilder builder;
    parser.SetHandler(&builder);
    ParseXmlString(parser, "<A><B x=\"half");
    ParseXmlString(parser, "<C/>");
    EXPECT_EQ(DescribeTree(builder.GetRoot()), "C");
}

TEST(XmlReader, DiskFilesRelativeToTheProgramFolder)
{
    CTemporaryFolder folder(true);
    folder.Write("data/gui/panel.xml", "<Panel w=\"3\">\r\n  <Title>\r\n    Hi\r\n  </Title>\r\n</Panel>");
    EXPECT_EQ(DescribeTree(ReadXmlFile("data/gui/panel.xml").get()), "Panel(w=3){Title\"Hi\"}");
    EXPECT_EQ(DescribeTree(ReadXmlFile(folder.Path("data/gui/panel.xml")).get()), "Panel(w=3){Title\"Hi\"}");
    EXPECT_EQ(ReadXmlFile("data/gui/missing.xml"), nullptr);
    EXPECT_EQ(ReadXmlFile(""), nullptr);
    EXPECT_EQ(ReadXmlFile("data/gui"), nullptr); // a folder reads as nothing
}

TEST(XmlReader, ANameThatIsNoFileGivesNoTree)
{
    // Reading a folder used to throw out of the reader; a device could be read without end.
    CTemporaryFolder folder(true);
    folder.Write("data/gui/panel.xml/inner.xml", "<Inner/>");
    for (const char* name : {"data/gui/panel.xml", "/", "/dev/zero"})
    {
        test::CLogCapture log;
        EXPECT_EQ(ReadXmlFile(name), nullptr) << name;
        EXPECT_TRUE(log.Has("is not a file")) << name;
    }
}

TEST(XmlReader, PackedFoldersReadOnlyFromPacks)
{
    CTemporaryFolder folder(true);
    folder.Write("data/gfx/sprite.xml", "<Loose/>");
    folder.Write("data/levels/only_loose.xml", "<Loose/>");
    folder.Write("gfx.rmd", MakePackBytes({{"data/gfx/sprite.xml", "<Packed>\n  <Frame/>\n</Packed>\n"}}));
    folder.Write("levels.rmd", MakePackBytes({}));

    EXPECT_EQ(DescribeTree(ReadXmlFile("data/gfx/sprite.xml").get()), "Packed{Frame}");
    EXPECT_EQ(DescribeTree(ReadXmlFile("DATA\\GFX\\Sprite.XML").get()), "Packed{Frame}");
    EXPECT_EQ(ReadXmlFile("data/levels/only_loose.xml"), nullptr);
    EXPECT_EQ(ReadXmlFile("data/map/no_pack_at_all.xml"), nullptr);
}

TEST(XmlReader, MapFilesWrittenByTheGameShadowTheMapPack)
{
    CTemporaryFolder folder(true);
    folder.Write("map.rmd", MakePackBytes({{"data/map/map_data.xml", "<Packed/>"}, {"data/map/colors.xml", "<Packed/>"}}));
    folder.Write("data/map/map_data.xml", "<Loose/>");
    EXPECT_EQ(DescribeTree(ReadXmlFile("data/map/map_data.xml").get()), "Loose");
    EXPECT_EQ(DescribeTree(ReadXmlFile("data/map/colors.xml").get()), "Packed");
    EXPECT_TRUE(IsLooseFirstDataPath("Data\\Map\\x.xml"));
    EXPECT_FALSE(IsLooseFirstDataPath("data/gfx/x.xml"));
}

TEST(XmlReader, PackEntryCutShortIsReadAsFarAsItGoes)
{
    CTemporaryFolder folder(true);
    std::string pack = MakePackBytes({{"data/map/map.xml", "<Map>\n<Island/>\n<Island/>\n</Map>\n"}});
    folder.Write("map.rmd", pack);
    std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open("data/map/map.xml");
    ASSERT_NE(stream, nullptr);
    // The pack shrinks after its index was read: only the bytes still there are parsed.
    folder.Write("map.rmd", pack.substr(0, pack.size() - 17));
    EXPECT_EQ(DescribeTree(ReadXmlFile("data/map/map.xml").get()), "Map{Island}");
}
} // namespace
} // namespace tulk
