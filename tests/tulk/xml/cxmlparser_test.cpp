#include "tulk/xml/cxmlparser.h"

#include "tests/support/logcapture.h"
#include "tests/support/packbytes.h"
#include "tests/support/stoppedwork.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlhandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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
    CXmlTreeReader reader;
    ParseXmlBuffer(reader.parser, "test", text);
    return DescribeTree(reader.builder.GetRoot());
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

/// A long document in the writer's form whose tags keep changing what they hold: same-named
/// tags with other attributes (fewer, more, unsorted, repeated, with long names and values),
/// element names that share beginnings or pass 16 characters, end tags that close another
/// name than the open one, and nesting deeper than the scanner remembers. With `split`, every
/// tag's ">" stands on the next line, which sends each tag through the general rule.
std::string MakeShiftingDocument(bool split)
{
    const char* const elements[] = {"Body", "Bo", "Point", "P", "GameSpecificDataOfLength24", "Color", "Pointy", "Item"};
    const char* const names[] = {"a", "b", "x", "y", "id", "angle", "a_very_long_attribute_name", "shape_type"};
    const char* const values[] = {"1", "0.25", "-12.125", "a value of more than twenty-two bytes", "&lt;x&gt;", "",
                                  "removeable_da_rope_1"};
    uint32_t seed = 12345;
    const auto pick = [&seed](uint32_t count)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % count;
    };
    const std::string close = split ? "\n>\n" : ">\n";
    std::string out = "<Root" + close;
    std::vector<std::string> open;
    const auto startTag = [&](const std::string& element, bool selfClosing)
    {
        std::vector<std::string> attributes;
        for (uint32_t count = pick(5); count > 0; --count)
            attributes.push_back(std::string(names[pick(8)]) + "=\"" + values[pick(7)] + "\"");
        if (pick(4) != 0)
            std::sort(attributes.begin(), attributes.end()); // mostly in the writer's order
        out += std::string(open.size() * 2, ' ') + "<" + element;
        for (const std::string& attribute : attributes)
            out += " " + attribute;
        out += (selfClosing ? " /" : "") + close;
        if (!selfClosing)
            open.push_back(element);
    };
    const auto endTag = [&](bool other)
    {
        const std::string element = other ? elements[pick(8)] : open.back();
        open.pop_back();
        out += std::string(open.size() * 2, ' ') + "</" + element + close;
    };
    for (int step = 0; step < 3000; ++step)
    {
        if (step == 1500)
        {
            for (int deep = 0; deep < 80; ++deep)
                startTag(elements[pick(8)], false);
            for (int deep = 0; deep < 80; ++deep)
                endTag(false);
        }
        const uint32_t choice = pick(10);
        if (choice < 3 && !open.empty())
            endTag(pick(8) == 0);
        else if (choice == 3)
            out += std::string(open.size() * 2, ' ') + "some text\n";
        else
            startTag(elements[pick(8)], pick(3) == 0);
    }
    while (!open.empty())
        endTag(false);
    return out + "</Root" + close;
}

// The scanner guesses the names it expects from the tags it read before; no guess, right or
// wrong, may change what is read.
TEST(XmlReader, ATagOfManyAttributesOutOfOrderIsSortedInWorkOfTheirNumberTimesALogarithm)
{
    // Each name after the first sorts before it: a sorted list would be walked to its end for
    // every one of them.
    constexpr size_t Count = 20000;
    std::string attributes = " z=\"last\"";
    std::string expected = "E(";
    for (size_t i = 0; i < Count; ++i)
    {
        const std::string name = "a" + std::to_string(100000 + i);
        attributes += " " + name + "=\"" + std::to_string(i) + "\"";
        expected += name + "=" + std::to_string(i) + ",";
    }
    attributes += " a100005=\"second\""; // the first value of a name counts
    expected += "z=last)";
    const double bound = 8.0 * Count * std::log2(double(Count)); // a sorted list: Count * Count / 2
    for (const char* close : {"/>", "\n/>"}) // the written form, and a tag left to the general rule
    {
        const size_t before = CXmlAttributeMap::GetComparisonCount();
        EXPECT_EQ(ReadAsFile("<E" + attributes + close), expected) << close;
        EXPECT_LE(double(CXmlAttributeMap::GetComparisonCount() - before), bound) << close;
    }
}

TEST(XmlReader, RepeatedTagsReadAsTheGeneralRule)
{
    const std::string written = MakeShiftingDocument(false);
    const std::string expected = ReadAsFile(MakeShiftingDocument(true));
    EXPECT_GT(expected.size(), 50000u);
    EXPECT_EQ(ReadAsFile(written), expected);

    // A parser keeps what it learnt for its next document.
    CXmlTreeReader reader;
    ParseXmlBuffer(reader.parser, "first", written);
    ParseXmlBuffer(reader.parser, "second", "<Item id=\"7\"><Body><Bo a=\"x\"/></Body></Item>\n");
    EXPECT_EQ(DescribeTree(reader.builder.GetRoot()), "Item(id=7){Body{Bo(a=x)}}");
    ParseXmlBuffer(reader.parser, "third", written);
    EXPECT_EQ(DescribeTree(reader.builder.GetRoot()), expected);
}

// A zero byte ends the data wherever it stands: in a name, a value, text, indentation, an end
// tag, a comment, a split tag or the last line.
TEST(XmlReader, ZeroByteAnywhereReadsAsTheDataBeforeIt)
{
    for (const bool split : {false, true})
    {
        const std::string document = MakeShiftingDocument(split).substr(0, 6000) +
                                     "<!-- a comment -->\n<Item v=\"a\nb\" />\r\n<Tail x=\"1\"/>";
        for (size_t at = 0; at < document.size(); at += 1 + at % 97)
        {
            std::string cut = document;
            cut[at] = '\0';
            ASSERT_EQ(ReadAsFile(cut), ReadAsFile(document.substr(0, at))) << "zero at " << at;
        }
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
    CXmlTreeReader reader;
    ParseXmlString(reader.parser, "<A><B x=\"half");
    ParseXmlString(reader.parser, "<C/>");
    EXPECT_EQ(DescribeTree(reader.builder.GetRoot()), "C");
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

TEST(XmlReader, ADocumentPastTheItemBoundGivesNoTreeAndOneWarning)
{
    // Three elements and two attributes: five items.
    const std::string text = "<A x=\"1\"><B y=\"2\"/><C/></A>";
    {
        const CXmlItemBound bound(5);
        EXPECT_EQ(DescribeTree(ReadXmlString(text).get()), "A(x=1){B(y=2) C}") << "at the bound";
    }
    ::test::CLogCapture log;
    {
        const CXmlItemBound bound(4);
        CXmlTreeReader reader;
        ParseXmlString(reader.parser, text + "<D/>");
        EXPECT_EQ(reader.builder.GetRoot(), nullptr) << "nothing of it is kept";
        EXPECT_TRUE(reader.builder.IsPastItemBound());
        EXPECT_FALSE(reader.builder.IsRootClosed());
        {
            const CXmlItemBound looser(100);
            EXPECT_NE(ReadXmlString(text), nullptr) << "a bound inside another takes its place";
        }
        ParseXmlString(reader.parser, "<E/>");
        EXPECT_FALSE(reader.builder.IsPastItemBound()) << "each document is counted afresh";
    }
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("more than 4 elements and attributes; it is not read") !=
                                     std::string::npos; }),
              1);
    EXPECT_EQ(DescribeTree(ReadXmlString(text + text).get()), "A(x=1){B(y=2) C}") << "without a bound";
}

TEST(XmlReader, ATreeReadForAnOwnerWhoseWorkWasStoppedBuildsNothing)
{
    {
        const ::test::CStoppedWork stopped;
        EXPECT_EQ(ReadXmlString("<Level><World/><Events>x</Events></Level>"), nullptr);
    }
    EXPECT_NE(ReadXmlString("<Level><World/></Level>"), nullptr) << "outside every window";
}
} // namespace
} // namespace tulk
