/*
 * Tests UpdatePlayerLevelList, which brings map_data.xml, the shipped level_list.xml and the
 * player's player_level_list.xml into step. Levels on the map but missing from the lists are added
 * to both lists, levels only in the lists join the map, and gaps in map ids are filled. The
 * player's progress is kept in the player's copy and in the live list. The fixture points the
 * working folder at an empty folder and checks that it stays empty.
 */
#include "skribo_full/map/levellistupdate.h"

#include "skribo_full/map/clevelmapdata.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tests/skribo_full/store/levellisttext.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

namespace
{
using tulk::CTemporaryFolder;

/// The map's entries as "id:type:file@x,y" and its connections as "first-second".
std::string Describe(const CLevelMapData& map)
{
    // For example, "1:0:a.xml@50,60" is entry 1 of type 0 for a.xml at (50, 60), and "1-3" is a
    // connection.
    std::string text;
    for (const CLevelMapEntry& e : map.myEntries)
        text += (text.empty() ? "" : " ") + std::to_string(e.myId) + ":" + std::to_string(e.myType) + ":" +
                e.myLevelFile + "@" + std::to_string(e.myPosition.x) + "," + std::to_string(e.myPosition.y);
    for (const CLevelMapConnection& c : map.myConnections)
        text += " " + std::to_string(c.myFirstId) + "-" + std::to_string(c.mySecondId);
    return text;
}

CSkriboLevelList ReadList(const std::string& file)
{
    CSkriboLevelList list;
    tulk::LoadXmlFile(list, file);
    return list;
}

CLevelMapData ReadMap()
{
    CLevelMapData map;
    // Load takes its file name from CLevelMapData itself, so this reads the copy the update wrote
    // into the program folder.
    map.Load();
    return map;
}

/// Runs the update in a program folder of its own while the working folder is another one,
/// which must stay empty.
class LevelListUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // getcwd with a null buffer allocates the string, which is copied and then freed.
        char* saved = getcwd(nullptr, 0);
        mySavedWorkingFolder = saved;
        free(saved);
        ASSERT_EQ(chdir(myWorkingFolder.Path().c_str()), 0);
    }
    void TearDown() override
    {
        // The list is freed while the empty working folder is still current, so any file it writes
        // would break the emptiness check.
        DeleteLevelList();
        chdir(mySavedWorkingFolder.c_str());
        EXPECT_TRUE(std::filesystem::is_empty(myWorkingFolder.Path()));
    }

    std::string Read(const std::string& name) const { return CTemporaryFolder::Read(myFolder.Path(name)); }

    CTemporaryFolder myWorkingFolder;
    // myFolder is the program folder the update reads and writes.
    CTemporaryFolder myFolder{true};
    std::string mySavedWorkingFolder;
};

TEST_F(LevelListUpdateTest, MapAndListsAreBroughtInStepAndProgressIsKept)
{
    myFolder.Write("level_list.xml",
                   "<LevelList version=\"3\">"
                   "<Level position=\"1\" filename=\"a.xml\"/><Level position=\"2\" filename=\"b.xml\"/>"
                   "<Level position=\"4\" filename=\"c.xml\"/></LevelList>");
    myFolder.Write("player_level_list.xml",
                   "<LevelList version=\"3\"><LastPlayedLevel>b.xml</LastPlayedLevel>"
                   "<Level position=\"1\" filename=\"a.xml\" completed=\"1\"/>"
                   "<Level position=\"2\" filename=\"b.xml\"/><Level position=\"4\" filename=\"c.xml\"/>"
                   "<StarManager><StarData id=\"a.xml_s0\" value=\"1\"/></StarManager></LevelList>");
    // A harbour without a level at 0, a gap at 2, and a level the list lacks.
    // The program folder's copy shadows the shipped one in the pack.
    myFolder.Write("map.rmd",
                   tulk::MakePackBytes({{"data/map/map_data.xml", "<MapData><LevelEntry id=\"0\">"
                                                                  "<LevelFilename>packed.xml</LevelFilename>"
                                                                  "</LevelEntry></MapData>"}}));
    myFolder.Write("data/map/map_data.xml",
                   "<MapData><LevelEntry id=\"0\" type=\"2\"><GfxPosition x=\"5\" y=\"6\"/></LevelEntry>"
                   "<LevelEntry id=\"1\"><LevelFilename>a.xml</LevelFilename><GfxPosition x=\"50\" y=\"60\"/>"
                   "</LevelEntry><LevelEntry id=\"3\"><LevelFilename>d.xml</LevelFilename></LevelEntry>"
                   "<Connection id_first=\"1\" id_second=\"3\"/></MapData>");

    UpdatePlayerLevelList();

    // The harbour at id 0 keeps its type and place with no file. The gap at id 2 gets an empty
    // entry, and d.xml keeps id 3; both take the default place (512, 384). b.xml and c.xml, which
    // only the list holds, join as ids 4 and 5.
    EXPECT_EQ(
        Describe(ReadMap()),
        "0:2:@5,6 1:0:a.xml@50,60 2:0:@512,384 3:0:d.xml@512,384 4:0:b.xml@512,384 5:0:c.xml@512,384 1-3");
    const CSkriboLevelList player = ReadList("player_level_list.xml");
    // d.xml joins at position 5, after the highest existing position 4, and the gap at 3 stays.
    // The star marks a.xml as completed for the player.
    EXPECT_EQ(DescribeLevelList(player), "|a.xml*|b.xml||c.xml|d.xml");
    EXPECT_TRUE(player.GetStarManager().IsCollected("a.xml", 0));
    EXPECT_EQ(player.GetLastPlayedLevel(), "b.xml");
    const CSkriboLevelList shipped = ReadList("level_list.xml");
    EXPECT_EQ(DescribeLevelList(shipped), "|a.xml|b.xml||c.xml|d.xml");
    // The shipped list carries no stars and keeps version 3.
    EXPECT_EQ(shipped.GetStarManager().CountCollected(), 0);
    EXPECT_EQ(shipped.GetVersion(), 3);
    // The live list keeps the player's progress.
    EXPECT_EQ(DescribeLevelList(GetLevelList()), "|a.xml*|b.xml||c.xml|d.xml");
    EXPECT_EQ(GetLevelList().GetStarManager().CountCollected(), 1);

    // A second run finds everything in step.
    const std::string files[] = {"level_list.xml", "player_level_list.xml", "data/map/map_data.xml"};
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(Read(file));
    UpdatePlayerLevelList();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Read(files[i]), before[i]) << files[i];
    // And so does the next start, which reads the lists again.
    DeleteLevelList();
    UpdatePlayerLevelList();
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Read(files[i]), before[i]) << files[i];
}

TEST_F(LevelListUpdateTest, MapLevelsStartAnEmptyListAtPositionOne)
{
    // Only the pack holds the map data; the update writes the program folder's copy.
    myFolder.Write("map.rmd", tulk::MakePackBytes({{"data/map/map_data.xml",
                                                    "<MapData><LevelEntry id=\"1\"><LevelFilename>x.xml"
                                                    "</LevelFilename></LevelEntry></MapData>"}}));
    // The map exists only in the pack. Its one level starts both lists at position 1, and the
    // written map gains an empty entry 0 at the default place.
    UpdatePlayerLevelList();
    EXPECT_EQ(DescribeLevelList(ReadList("level_list.xml")), "|x.xml");
    EXPECT_EQ(DescribeLevelList(ReadList("player_level_list.xml")), "|x.xml");
    EXPECT_EQ(Describe(ReadMap()), "0:0:@512,384 1:0:x.xml@512,384");
}

TEST_F(LevelListUpdateTest, WithoutAnyFileEveryFileIsWrittenEmpty)
{
    // With no files at all, the update still writes an empty map and two empty lists.
    UpdatePlayerLevelList();
    EXPECT_EQ(Read("data/map/map_data.xml"), "<MapData>\n</MapData>\n");
    EXPECT_EQ(ReadList("level_list.xml").GetEntryCount(), 0);
    EXPECT_EQ(ReadList("player_level_list.xml").GetEntryCount(), 0);
}

TEST_F(LevelListUpdateTest, TheThumbnailsAreBuiltFirst)
{
    myFolder.Write("level_list.xml", "<LevelList><Level position=\"1\" filename=\"a.xml\"/></LevelList>");
    // Starts true, so a builder that is never called fails the last check.
    bool mapWritten = true;
    int built = 0;
    SetLevelThumbnailBuilder(
        [&]
        {
            ++built;
            mapWritten = std::filesystem::exists(myFolder.Path("data/map/map_data.xml"));
        });
    UpdatePlayerLevelList();
    // Cleared so later tests do not call a builder that captures this test's locals.
    SetLevelThumbnailBuilder(nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(mapWritten);
}
} // namespace
