/*
 * Tests CXmlSerializer by writing small records to XML trees and reading them back through one
 * Serialize method whose direction the serializer's mode decides. CTestPin and CTestLevel cover
 * attributes, typed elements, nested geometry objects, a repeated child list and an optional node.
 * The other tests check the cursor that finds children, missing or unreadable data, the exact
 * written shape, geometry helpers and whole-file save and load. CCapturedLog gathers logger text,
 * so the round trip can require that no warning was raised.
 */
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

#include <gtest/gtest.h>

#include <vector>

namespace tulk
{
namespace
{
// The same Serialize serves both directions: id goes to an attribute, the scalars to child
// elements, and offset and cell to nested nodes with x and y attributes.
struct CTestPin
{
    int id = 0;
    float radius = 1.0f;
    bool fixed = false;
    std::string label;
    CVector2 offset;
    CPoint cell;

    void Serialize(CXmlSerializer& serializer)
    {
        SerializeAttribute(serializer, "id", id);
        SerializeElement(serializer, "Radius", radius);
        SerializeElement(serializer, "Fixed", fixed);
        SerializeElement(serializer, "Label", label);
        SerializeObject(serializer, "Offset", offset);
        SerializeObject(serializer, "Cell", cell);
    }

    bool operator==(const CTestPin& o) const
    {
        return id == o.id && radius == o.radius && fixed == o.fixed && label == o.label &&
               offset == o.offset && cell == o.cell;
    }
};

struct CTestLevel
{
    std::string title;
    unsigned stars = 0;
    CColor tint;
    std::vector<CTestPin> pins;
    CTestPin special;

    void Serialize(CXmlSerializer& serializer)
    {
        SerializeAttribute(serializer, "title", title);
        SerializeAttribute(serializer, "tint", tint);
        SerializeElement(serializer, "Stars", stars);
        SerializePins(serializer);
        // Special is optional: if reading finds no such node, BeginNode fails, special keeps its
        // value and no EndNode is issued, so every EndNode pairs with a successful BeginNode.
        if (serializer.BeginNode("Special"))
        {
            special.Serialize(serializer);
            serializer.EndNode("Special");
        }
    }

    // Reading appends one pin for each child of Pins, so pins should start empty or the read pins
    // land after the old ones; repeated GetChild("Pin") calls give the Pin children in turn.
    void SerializePins(CXmlSerializer& serializer)
    {
        if (!serializer.BeginNode("Pins"))
            return;
        if (serializer.IsWriting())
            for (CTestPin& pin : pins)
                serializer.AddChild(XmlWriteNode(pin, "Pin"));
        else
            for (size_t i = 0; i < serializer.GetCurrent()->GetChildCount(); ++i)
                XmlReadNode(serializer.GetChild("Pin"), pins.emplace_back());
        serializer.EndNode("Pins");
    }
};

CTestLevel MakeLevel()
{
    CTestLevel level;
    // Markup characters and quotes in the title must survive escaping on write and decoding on
    // read.
    level.title = "a <tricky> & \"quoted\" title";
    level.stars = 3;
    level.tint = CColor(1, 2, 3, 4);
    level.pins.push_back({1, 0.5f, true, "first", {1.5f, -2.0f}, {3, 4}});
    // The label already looks like an entity and must come back literally, not as a bare
    // ampersand.
    level.pins.push_back({2, 12.25f, false, "&amp; stays", {0.1f, 100.0f}, {-5, 0}});
    level.special = {9, 3.0f, true, "special", {7.0f, 8.0f}, {9, 10}};
    return level;
}

// Registers with the logger for its lifetime and appends every line logged meanwhile.
class CCapturedLog : public ILogListener
{
public:
    CCapturedLog() { GetLogger().AddListener(this); }
    ~CCapturedLog() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int) override { myText += line; }
    std::string myText;
};

TEST(XmlSerializer, RecordSurvivesWriteAndRead)
{
    CTestLevel original = MakeLevel();
    const CXmlNodePtr written = XmlWriteNode(original, "Level");
    // Each pass reads back the indented text, then the compact text, so both must give the same
    // record.
    for (const bool compact : {false, true})
    {
        const CXmlNodePtr read = ReadXmlString(WriteXmlString(*written, compact));
        ASSERT_NE(read, nullptr);
        CTestLevel copy;
        // Built inside the loop so each pass starts with empty log text.
        CCapturedLog log;
        CXmlSerializer serializer(read.get(), CXmlSerializer::Mode::Reading);
        serializer.SetWarnings(true); // every child must be found at the cursor
        copy.Serialize(serializer);
        EXPECT_EQ(log.myText, "");
        // Matched BeginNode and EndNode pairs must leave the cursor on the root again.
        EXPECT_EQ(serializer.GetCurrent(), read.get());
        EXPECT_EQ(copy.title, original.title);
        EXPECT_EQ(copy.stars, original.stars);
        EXPECT_EQ(copy.tint, CColor(0, 0, 0, 255)); // colours have no text form
        EXPECT_EQ(copy.pins, original.pins);
        EXPECT_EQ(copy.special, original.special);
    }
}

TEST(XmlSerializer, WrittenShape)
{
    CTestPin pin{4, 0.5f, false, "p", {1.0f, 2.5f}, {3, -4}};
    // In this tree text, attributes sit in parentheses, element text in quotes and children in
    // braces; false is written as 0.
    EXPECT_EQ(DescribeTree(XmlWriteNode(pin, "Pin").get()),
              "Pin(id=4){Radius\"0.5\" Fixed\"0\" Label\"p\" Offset(x=1,y=2.5) Cell(x=3,y=-4)}");
}

TEST(XmlSerializer, MissingDataKeepsDefaults)
{
    const CXmlNodePtr node = ReadXmlString("<Pin><Radius>abc</Radius><Offset x=\"4\"/><Cell y=\"6\"/></Pin>");
    CTestPin pin{7, 2.0f, true, "keep", {1.0f, 2.0f}, {3, 4}};
    XmlReadNode(node.get(), pin);
    // Only values that parse change: Radius stays 2 after the text abc, Fixed and Label are absent
    // and keep theirs, offset becomes (4, 2) and cell (3, 6).
    EXPECT_EQ(pin, (CTestPin{7, 2.0f, true, "keep", {4.0f, 2.0f}, {3, 6}}));
    // A null node reads nothing, so the previous values stay.
    XmlReadNode(static_cast<const CXmlNode*>(nullptr), pin);
    EXPECT_EQ(pin.offset, CVector2(4.0f, 2.0f));

    int value = 5;
    GetXmlValue(nullptr, value);
    EXPECT_EQ(value, 5);
}

TEST(XmlSerializer, CursorRules)
{
    const CXmlNodePtr node = ReadXmlString("<R><A>1</A><B>2</B><C>3</C><P>4</P><P>5</P></R>");
    CXmlSerializer serializer(node.get(), CXmlSerializer::Mode::Reading);
    std::string order;
    // The children are A B C P P: after C is found, A is still found although it comes earlier,
    // the two P requests give 4 and then 5, and the absent Q gives a dash, making 31245-.
    for (const char* name : {"C", "A", "B", "P", "P", "Q"})
    {
        const CXmlNode* child = serializer.GetChild(name);
        order += child ? child->GetText() : "-";
    }
    EXPECT_EQ(order, "31245-");
    EXPECT_TRUE(serializer.HasChild("A")); // any child of the name counts
    // Names are matched case-sensitively.
    EXPECT_FALSE(serializer.HasChild("a"));
}

TEST(XmlSerializer, EndNodeNeverLeavesTheRoot)
{
    CXmlNodePtr root = MakeXmlNode("Root");
    CXmlSerializer serializer(root.get(), CXmlSerializer::Mode::Writing);
    ASSERT_TRUE(serializer.BeginNode("Child"));
    serializer.EndNode("Other"); // a wrong name still goes up
    EXPECT_EQ(serializer.GetCurrent(), root.get());
    serializer.EndNode("Root");
    EXPECT_EQ(serializer.GetCurrent(), root.get());
    // In reading mode BeginNode on an absent child fails rather than creating it.
    EXPECT_FALSE(CXmlSerializer(root.get(), CXmlSerializer::Mode::Reading).BeginNode("Missing"));
}

TEST(XmlSerializer, TypedElementsAndAttributes)
{
    EXPECT_EQ(MakeXmlElement(true, "B")->GetText(), "1");
    // Floats keep six significant digits, so 1234567 is written as 1.23457e+06.
    EXPECT_EQ(MakeXmlElement(1234567.0f, "F")->GetText(), "1.23457e+06");
    EXPECT_EQ(MakeXmlElement(4000000000u, "U")->GetText(), "4000000000");
    EXPECT_EQ(MakeXmlElement(std::string("&amp;"), "S")->GetText(), "&amp;"); // stored, not decoded

    CXmlNodePtr node = MakeXmlNode("N");
    CXmlSerializer writer(node.get(), CXmlSerializer::Mode::Writing);
    writer.SetAttribute("k", 1);
    writer.SetAttribute("k", 2);
    // A second SetAttribute with the same name leaves the first value in place.
    EXPECT_EQ(node->GetAttribute("k")->GetInt(), 1);

    bool flag = false;
    // Blanks around the boolean text are accepted, and string values below keep their inner space.
    GetXmlValue(ReadXmlString("<F> 1 </F>").get(), flag);
    EXPECT_TRUE(flag);
    std::string text;
    GetXmlValue(ReadXmlString("<T>two words</T>").get(), text);
    EXPECT_EQ(text, "two words");
}

TEST(XmlSerializer, GeometryAttributes)
{
    CXmlNodePtr node = XmlWriteNode(*std::make_unique<CVector2>(1.0f / 3.0f, -2.0f), "ScatterVector");
    EXPECT_EQ(DescribeTree(node.get()), "ScatterVector(x=0.333333,y=-2)");
    CVector2 vector(9.0f, 9.0f);
    // Only y is present, so x keeps 9.
    XmlReadNode(ReadXmlString("<V y=\"0.5\"/>").get(), vector);
    EXPECT_EQ(vector, CVector2(9.0f, 0.5f));

    CXmlNodePtr rectNode = MakeXmlNode("Rect");
    CXmlSerializer writer(rectNode.get(), CXmlSerializer::Mode::Writing);
    // The attributes are x, y, w and h, matching CRect's four constructor arguments in order.
    WriteRectAttributes(&writer, CRect(1, 2, 3, 4));
    EXPECT_EQ(DescribeTree(rectNode.get()), "Rect(x=1,y=2,w=3,h=4)");
    CRect rect(9, 9, 9, 9);
    const CXmlNodePtr partial = ReadXmlString("<Rect x=\"5\" h=\"6\"/>");
    CXmlSerializer reader(partial.get(), CXmlSerializer::Mode::Reading);
    ReadRectAttributes(&reader, rect);
    ReadRectAttributes(nullptr, rect);
    // x and h come from the node, y and w keep 9, and the null reader changes nothing.
    EXPECT_EQ(rect, CRect(5, 9, 9, 6));
}

TEST(XmlSerializer, WholeFiles)
{
    CTemporaryFolder folder(true);
    CTestLevel level = MakeLevel();
    ASSERT_TRUE(SaveXmlFile(level, "player_level.xml", "Level"));
    CTestLevel copy;
    ASSERT_TRUE(LoadXmlFile(copy, "player_level.xml"));
    EXPECT_EQ(copy.pins, level.pins);
    // Loading a file that does not exist reports false.
    EXPECT_FALSE(LoadXmlFile(copy, "absent.xml"));
}

TEST(PointInBox, MinInclusiveMaxExclusive)
{
    const CVector2 min(0.0f, 0.0f);
    const CVector2 max(10.0f, 5.0f);
    // The box includes min and excludes max: x of 10 or y of 5 lies on the far edge and is out, as
    // is any point below min.
    EXPECT_TRUE(PointInBox({0.0f, 0.0f}, min, max));
    EXPECT_TRUE(PointInBox({9.9f, 4.9f}, min, max));
    EXPECT_FALSE(PointInBox({10.0f, 1.0f}, min, max));
    EXPECT_FALSE(PointInBox({1.0f, 5.0f}, min, max));
    EXPECT_FALSE(PointInBox({-0.1f, 1.0f}, min, max));
}
} // namespace
} // namespace tulk
