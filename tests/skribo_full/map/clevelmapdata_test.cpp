/*
 * Tests the level map read from a MapData element. Level entries are stored in a vector indexed by
 * id, with default entries filling any gaps. Connections keep their file order, and completion
 * comes from the level list rather than from the map file. The fixture writes a level list in
 * which done.xml is completed. The helpers turn a map into one compact string, so each case
 * compares a single line. Saving, loading, and falling back to the pack when the loose file is
 * damaged are covered too.
 */
#include "skribo_full/map/clevelmapdata.h"

#include "skribo_full/store/cskribolevellist.h"
#include "tests/support/capturedlog.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

namespace
{
/// One entry as "id:type:island:file@x,y#stars" plus "+" when completed.
std::string Describe(const CLevelMapEntry& e)
{
    return std::to_string(e.myId) + ":" + std::to_string(e.myType) + ":" + std::to_string(e.myIslandId) +
           ":" + e.myLevelFile + "@" + std::to_string(e.myPosition.x) + "," + std::to_string(e.myPosition.y) +
           "#" + std::to_string(e.myStarAmount) + (e.myCompleted ? "+" : "");
}

// Entries are joined by single spaces, then each connection is appended as " first-second".
std::string Describe(const CLevelMapData& map)
{
    std::string text;
    for (const CLevelMapEntry& entry : map.myEntries)
        text += (text.empty() ? "" : " ") + Describe(entry);
    for (const CLevelMapConnection& connection : map.myConnections)
        text += " " + std::to_string(connection.myFirstId) + "-" + std::to_string(connection.mySecondId);
    return text;
}

CLevelMapData Read(const std::string& children)
{
    CLevelMapData map;
    map.myEntries.resize(3); // reading starts afresh
    map.myConnections.resize(1);
    // The three stale entries and the stale connection must be gone after reading, as the empty
    // input's empty description shows.
    tulk::XmlReadNode(tulk::ReadXmlString("<MapData>" + children + "</MapData>").get(), map);
    return map;
}

// Builds a LevelEntry with an id, an optional attribute text `more` that must begin with a space,
// and a LevelFilename child.
std::string Entry(int id, const std::string& file, const std::string& more = std::string())
{
    return "<LevelEntry id=\"" + std::to_string(id) + "\"" + more + "><LevelFilename>" + file +
           "</LevelFilename></LevelEntry>";
}

/// A program folder with a level list in which "done.xml" is completed.
class MapDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        myFolder.Write(CSkriboLevelList::ShippedFileName,
                       "<LevelList><Level position=\"1\" filename=\"done.xml\" completed=\"1\"/>"
                       "<Level position=\"2\" filename=\"open.xml\"/></LevelList>");
    }
    void TearDown() override { DeleteLevelList(); }

    tulk::CTemporaryFolder myFolder{true};
};

TEST_F(MapDataTest, EntriesArePlacedByTheirIds)
{
    // A missing GfxPosition gives 512,384, and other missing parts give 0 or an empty name. A gap
    // is filled by a default entry carrying the gap's id, and a repeated id keeps the later entry.
    // Types 1 and 3 read as completed whatever the list says, while type 2 does not. A Connection
    // without id_first reads it as 0.
    const struct
    {
        const char* name;
        std::string children;
        const char* expected;
    } cases[] = {
        {"nothing", "", ""},
        {"every part",
         "<LevelEntry id=\"0\" type=\"2\" island_id=\"3\"><LevelFilename>a.xml</LevelFilename>"
         "<GfxPosition x=\"10\" y=\"-20\"/><StarAmount>4</StarAmount></LevelEntry>",
         "0:2:3:a.xml@10,-20#4"},
        {"no parts at all", "<LevelEntry/>", "0:0:0:@512,384#0"},
        {"a gap holds a default entry with its own id", Entry(0, "a.xml") + Entry(2, "c.xml"),
         "0:0:0:a.xml@512,384#0 1:0:0:@512,384#0 2:0:0:c.xml@512,384#0"},
        {"the later of two equal ids wins", Entry(1, "x.xml") + Entry(1, "y.xml"),
         "0:0:0:@512,384#0 1:0:0:y.xml@512,384#0"},
        {"completed from the level list, always for the sea gates",
         Entry(0, "done.xml") + Entry(1, "open.xml") + Entry(2, "", " type=\"1\"") +
             Entry(3, "", " type=\"3\"") + Entry(4, "", " type=\"2\""),
         "0:0:0:done.xml@512,384#0+ 1:0:0:open.xml@512,384#0 2:1:0:@512,384#0+ 3:3:0:@512,384#0+ "
         "4:2:0:@512,384#0"},
        {"connections in file order, other children ignored",
         Entry(0, "a.xml") +
             "<Connection id_first=\"0\" id_second=\"7\"/><Island/><Connection id_second=\"3\"/>",
         "0:0:0:a.xml@512,384#0 0-7 0-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Describe(Read(c.children)), c.expected) << c.name;
}

TEST_F(MapDataTest, IdsOutsideTheRangeAreSkippedWithAWarningNamingThem)
{
    tulk::CCapturedLog log;
    // The ids below 0 and above 9999 are dropped, including one near the int minimum. Id 1 alone
    // still creates a default entry 0 before it.
    const CLevelMapData map = Read(Entry(-1, "minus.xml") + Entry(1, "one.xml") + Entry(10000, "far.xml") +
                                   Entry(-2147483647, "min.xml"));
    EXPECT_EQ(Describe(map), "0:0:0:@512,384#0 1:0:0:one.xml@512,384#0");
    for (const std::string id : {"-1", "10000", "-2147483647"})
        EXPECT_TRUE(log.Contains("[WARNING] map data: level entry id " + id + " is outside 0 to 9999"))
            << log.myText;

    // Placing an entry with MaxMapEntryId grows the vector to 10000 entries. This shows that the
    // largest allowed id is 9999 and that the gap entries take their indexes as ids.
    std::vector<CLevelMapEntry> entries;
    CLevelMapEntry last;
    last.myId = MaxMapEntryId;
    EXPECT_TRUE(PlaceMapEntry(entries, last));
    EXPECT_EQ(entries.size(), 10000u);
    EXPECT_EQ(entries[9998].myId, 9998);
}

TEST_F(MapDataTest, WrittenFileReadsBackTheSameEntriesAndConnections)
{
    // The filename with an ampersand must survive the write and the read back. Id 2 is absent, so
    // the saved map holds a gap entry.
    CLevelMapData map = Read(Entry(0, "done.xml") + Entry(1, "a & b.xml", " type=\"2\" island_id=\"5\"") +
                             Entry(3, "d.xml") + "<Connection id_first=\"1\" id_second=\"3\"/>");
    map.myEntries[3].myPosition = {100, 200};
    map.myEntries[3].myStarAmount = 3;
    ASSERT_TRUE(map.Save());
    const std::string text = tulk::CTemporaryFolder::Read(myFolder.Path(CLevelMapData::FileName));
    // Every entry is written with id, island_id and type, a filename, a position and a star count,
    // even when these hold defaults. No completed flag is written; the + on entry 0 after loading
    // comes from the level list.
    EXPECT_EQ(text.rfind("<MapData>\n"
                         "  <LevelEntry id=\"0\" island_id=\"0\" type=\"0\" >\n"
                         "    <LevelFilename>\n"
                         "      done.xml\n"
                         "    </LevelFilename>\n"
                         "    <GfxPosition x=\"512\" y=\"384\" >\n"
                         "    </GfxPosition>\n"
                         "    <StarAmount>\n"
                         "      0\n"
                         "    </StarAmount>\n"
                         "  </LevelEntry>\n",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("completed"), std::string::npos);

    CLevelMapData copy;
    ASSERT_TRUE(copy.Load());
    EXPECT_EQ(Describe(copy), Describe(map));
    EXPECT_EQ(Describe(copy), "0:0:0:done.xml@512,384#0+ 1:2:5:a & b.xml@512,384#0 2:0:0:@512,384#0 "
                              "3:0:0:d.xml@100,200#3 1-3");
}

TEST_F(MapDataTest, LevelFilesAreMatchedExactly)
{
    // HasLevelFile compares case-sensitively and never matches an empty name. On an empty map,
    // AppendLevel adds entry 0 at the default position.
    CLevelMapData map;
    EXPECT_FALSE(map.HasLevelFile(""));
    EXPECT_TRUE(map.AppendLevel("data/levels/a.xml"));
    EXPECT_TRUE(map.HasLevelFile("data/levels/a.xml"));
    EXPECT_FALSE(map.HasLevelFile("data/levels/A.xml"));
    EXPECT_EQ(Describe(map), "0:0:0:data/levels/a.xml@512,384#0");
}

TEST_F(MapDataTest, ADamagedLooseFileIsKeptBesideAndGivesWayToThePackedMap)
{
    // The pack holds a valid map, and the loose copy is cut to 30 characters so it cannot parse.
    // Load logs an error, keeps the damaged text in a .damaged file and reads the packed map. A
    // later save and load then round-trip cleanly.
    myFolder.Write("map.rmd", tulk::MakePackBytes({{"data/map/map_data.xml",
                                                    "<MapData>" + Entry(0, "done.xml") + Entry(1, "open.xml") +
                                                        "</MapData>"}}));
    const std::string damaged = "<MapData>" + Entry(0, "mine.xml").substr(0, 30);
    myFolder.Write("data/map/map_data.xml", damaged);
    tulk::CCapturedLog log;
    CLevelMapData map;
    EXPECT_TRUE(map.Load());
    EXPECT_EQ(Describe(map), "0:0:0:done.xml@512,384#0+ 1:0:0:open.xml@512,384#0");
    EXPECT_TRUE(log.Contains("[ERROR] 'data/map/map_data.xml' in the program folder is damaged")) << log.myText;
    EXPECT_EQ(tulk::CTemporaryFolder::Read(myFolder.Path("data/map/map_data.xml.damaged")), damaged);
    // The map goes on: its next save writes a whole file, the copy stays.
    EXPECT_TRUE(map.Save());
    map.myEntries.clear();
    EXPECT_TRUE(map.Load());
    EXPECT_EQ(Describe(map), "0:0:0:done.xml@512,384#0+ 1:0:0:open.xml@512,384#0");
    EXPECT_EQ(tulk::CTemporaryFolder::Read(myFolder.Path("data/map/map_data.xml.damaged")), damaged);
}

TEST_F(MapDataTest, AMissingFileReadsNothing)
{
    // With no map file anywhere, Load returns false and leaves the entries already in the map
    // untouched.
    CLevelMapData map = Read(Entry(0, "a.xml"));
    EXPECT_FALSE(map.Load());
    EXPECT_EQ(Describe(map), "0:0:0:a.xml@512,384#0");
}
} // namespace
