/*
 * Tests of the level list, which merges a shipped list file with the player's copy, each case
 * running in a temporary program folder of its own. LoadFrom writes whichever of the two files a
 * case gives, then loads a fresh list. Expected DescribeLevelList strings list the entries from
 * index 0 separated by '|', with '*' after a completed one, so "|a|b" is an empty entry 0 followed
 * by a and b. The cases cover merging by version, logged skips, damaged copies kept beside, saving
 * and its failure, and saving through the process-wide list on deletion and shutdown.
 */
#include "skribo_full/store/cskribolevellist.h"

#include "skribo_full/app/gamestartup.h"
#include "tests/skribo_full/store/levellisttext.h"
#include "tests/support/capturedlog.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/app/cshutdownsequence.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>

namespace
{
// The attributes go straight after the element name, so empty attributes give "<LevelList >".
std::string ListFile(const std::string& attributes, const std::string& children)
{
    return "<LevelList " + attributes + ">\n" + children + "</LevelList>\n";
}

// Level(2, "b", true) gives <Level position="2" filename="b" completed="1"/> on one line.
std::string Level(int position, const std::string& filename, bool completed = false)
{
    return "<Level position=\"" + std::to_string(position) + "\" filename=\"" + filename + "\" completed=\"" +
           (completed ? "1" : "0") + "\"/>\n";
}

/// Every case runs in a program folder of its own; the process-wide list goes with it.
class LevelListTest : public ::testing::Test
{
protected:
    // TearDown runs before the folder member is destroyed, so if deleting the process-wide list
    // writes the player's copy, it lands in this case's folder, and no list is carried into the
    // next case.
    void TearDown() override { DeleteLevelList(); }

    // nullopt means the file is not written at all, which is not the same as writing an empty
    // string.
    CSkriboLevelList LoadFrom(const std::optional<std::string>& shipped,
                              const std::optional<std::string>& player)
    {
        if (shipped)
            myFolder.Write(CSkriboLevelList::ShippedFileName, *shipped);
        if (player)
            myFolder.Write(CSkriboLevelList::PlayerFileName, *player);
        CSkriboLevelList list;
        list.Load();
        return list;
    }
    std::string PlayerFile() const
    {
        return tulk::CTemporaryFolder::Read(myFolder.Path(CSkriboLevelList::PlayerFileName));
    }

    tulk::CTemporaryFolder myFolder{true};
};

TEST_F(LevelListTest, ReadingBothFiles)
{
    const std::string abc = Level(1, "a") + Level(2, "b") + Level(3, "c");
    // Each row gives the expected entries and version. For example, positions 1 and 5 give entries
    // 0 to 5 with 2, 3 and 4 empty, so "|a||||e". With no version attribute the version is 2. An
    // older player's copy (2 against 3) only marks names: c and a get '*', "new" is not added, and
    // the version reported is the player's 2.
    const struct
    {
        const char* name;
        std::optional<std::string> shipped;
        std::optional<std::string> player;
        const char* entries;
        int version;
    } cases[] = {
        {"no files at all", std::nullopt, std::nullopt, "", 2},
        {"positions 1 to 3", ListFile("", abc), std::nullopt, "|a|b|c", 2},
        {"gaps stay empty entries", ListFile("", Level(1, "a") + Level(5, "e")), std::nullopt, "|a||||e", 2},
        {"the later of two equal positions wins", ListFile("", Level(1, "a") + Level(1, "z")), std::nullopt,
         "|z", 2},
        {"broken Level elements are skipped",
         ListFile("", "<Level position=\"1\"/>\n<Level filename=\"x\"/>\n" + Level(0, "zero") +
                          Level(-1, "minus") + Level(10000, "far") + Level(0, "")),
         std::nullopt, "", 2},
        {"Level elements are found wherever they stand",
         ListFile("", "<StarManager>\n</StarManager>\n" + Level(2, "b") + "<Other/>\n" + Level(1, "a")),
         std::nullopt, "|a|b", 2},
        {"a player's copy of the same version replaces by position", ListFile("version=\"3\"", abc),
         ListFile("version=\"3\"", Level(2, "B", true)), "|a|B*|c", 3},
        {"a newer player's copy replaces by position", ListFile("version=\"3\"", abc),
         ListFile("version=\"4\"", Level(1, "x") + Level(4, "d", true)), "|x|b|c|d*", 4},
        {"an older player's copy gives completed flags by name only", ListFile("version=\"3\"", abc),
         ListFile("version=\"2\"", Level(1, "c", true) + Level(2, "a", true) + Level(3, "new", true)),
         "|a*|b|c*", 2},
        {"only the player's copy", std::nullopt, ListFile("", Level(1, "a", true)), "|a*", 2},
        {"an unreadable player's copy changes nothing", ListFile("", abc), std::string("no xml here"),
         "|a|b|c", 2},
    };
    // All rows share one folder, so both files are removed first; otherwise a row with nullopt
    // would read the previous row's file. Removing a missing file just fails and does nothing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::remove(myFolder.Path(CSkriboLevelList::ShippedFileName).c_str());
        std::remove(myFolder.Path(CSkriboLevelList::PlayerFileName).c_str());
        const CSkriboLevelList list = LoadFrom(c.shipped, c.player);
        EXPECT_EQ(DescribeLevelList(list), c.entries);
        EXPECT_EQ(list.GetVersion(), c.version);
    }
}

TEST_F(LevelListTest, SkippedLevelElementsAreLoggedButTheWrittenEntryZeroIsNot)
{
    tulk::CCapturedLog log;
    // The empty entry at position 0 is what the writer itself puts out, so it is skipped silently,
    // while position -3 and a Level without a filename are warned about.
    const CSkriboLevelList list = LoadFrom(
        ListFile("", Level(0, "") + Level(-3, "minus") + "<Level position=\"2\"/>\n" + Level(1, "a")),
        std::nullopt);
    EXPECT_EQ(DescribeLevelList(list), "|a");
    EXPECT_TRUE(log.Contains("[WARNING] level list: 'minus' stands at position -3")) << log.myText;
    EXPECT_TRUE(log.Contains("[WARNING] level list: a Level element lacks its position or filename"))
        << log.myText;
    // "position 0" must appear nowhere in the log.
    EXPECT_EQ(log.myText.find("position 0"), std::string::npos) << log.myText;
}

TEST_F(LevelListTest, StarsLastPlayedAndShowMapComeFromThePlayersCopyWhateverItsVersion)
{
    // The player's copy is at version 1, older than the shipped 5, yet its last-played level,
    // show_map and stars replace the shipped ones.
    CSkriboLevelList list =
        LoadFrom(ListFile("version=\"5\" show_map=\"1\"",
                          Level(1, "a") + Level(2, "mine") + "<LastPlayedLevel>\na\n</LastPlayedLevel>\n" +
                              "<StarManager><StarData id=\"a_s0\" value=\"1\"/></StarManager>\n"),
                 ListFile("version=\"1\" show_map=\"0\"",
                          "<LastPlayedLevel>\nmine\n</LastPlayedLevel>\n<StarManager>\n"
                          "<StarData id=\"a_s1\" value=\"1\"/><StarData id=\"a_s2\" value=\"1\"/>"
                          "</StarManager>\n"));
    EXPECT_EQ(list.GetLastPlayedLevel(), "mine");
    EXPECT_FALSE(list.GetShowMap());
    // Two stars, a_s1 and a_s2 from the player's copy; the shipped a_s0 is not taken, so star 0 of
    // a is not collected.
    EXPECT_EQ(list.GetStarManager().CountCollected(), 2);
    EXPECT_FALSE(list.GetStarManager().IsCollected("a", 0));
    EXPECT_EQ(list.GetVersion(), 1);
}

TEST_F(LevelListTest, WrittenListHasEveryEntryAndReadsBackTheSame)
{
    CSkriboLevelList list = LoadFrom(
        ListFile("version=\"3\"", Level(1, "data/levels/A.xml", true) + Level(3, "data/levels/c & d.xml")),
        std::nullopt);
    // The '&' in a name checks escaping to &amp; in both element text and attributes.
    list.SetLastPlayedLevel("data/levels/c & d.xml");
    // The expected file stores this star under the lowercased name "data/levels/a.xml_s1", and the
    // read-back check uses the lowercase name.
    list.GetStarManager().SetCollected("data/levels/A.xml", 1);
    ASSERT_TRUE(list.SavePlayerCopy());
    // The expected layout puts attributes in alphabetical order with two-space indents,
    // LastPlayedLevel before the entries, every position from 0 to 3 including the empty ones, and
    // StarManager last.
    EXPECT_EQ(PlayerFile(),
              "<LevelList show_map=\"1\" version=\"3\" >\n"
              "  <LastPlayedLevel>\n"
              "    data/levels/c &amp; d.xml\n"
              "  </LastPlayedLevel>\n"
              "  <Level completed=\"0\" filename=\"\" position=\"0\" >\n"
              "  </Level>\n"
              "  <Level completed=\"1\" filename=\"data/levels/A.xml\" position=\"1\" >\n"
              "  </Level>\n"
              "  <Level completed=\"0\" filename=\"\" position=\"2\" >\n"
              "  </Level>\n"
              "  <Level completed=\"0\" filename=\"data/levels/c &amp; d.xml\" position=\"3\" >\n"
              "  </Level>\n"
              "  <StarManager>\n"
              "    <StarData id=\"data/levels/a.xml_s1\" value=\"1\" >\n"
              "    </StarData>\n"
              "  </StarManager>\n"
              "</LevelList>\n");
    CSkriboLevelList copy;
    // Only the player's copy exists here, so the new list is read from what was just written.
    copy.Load();
    EXPECT_EQ(DescribeLevelList(copy), DescribeLevelList(list));
    EXPECT_EQ(copy.GetLastPlayedLevel(), list.GetLastPlayedLevel());
    EXPECT_TRUE(copy.GetStarManager().IsCollected("data/levels/a.xml", 1));
}

TEST_F(LevelListTest, CompletingWalksTheListAndStopsAtItsEnd)
{
    CSkriboLevelList list = LoadFrom(ListFile("", Level(1, "a") + Level(2, "b")), std::nullopt);
    // The index starts at 0, the empty entry.
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "a"); // entry 0 is empty: only the index moves on
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "b");
    // Completing the last entry returns "" and moves the index to 3, one past the end; a further
    // call returns "" and leaves it at 3.
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "");
    EXPECT_EQ(DescribeLevelList(list), "*|a*|b*");
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "");
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    // Indices outside 0 to 2 give an empty name.
    EXPECT_EQ(list.GetFilename(-1), "");
    EXPECT_EQ(list.GetFilename(3), "");
}

TEST_F(LevelListTest, ACompletedLevelIsOnDiskBeforeAnyExit)
{
    myFolder.Write(CSkriboLevelList::ShippedFileName, ListFile("", Level(1, "a") + Level(2, "b")));
    // GetLevelList gives the process-wide list; completing a level is expected to save the
    // player's copy at once, so a fresh list loaded from disk already sees a completed and its
    // star 3 without any delete or shutdown.
    CSkriboLevelList& loaded = GetLevelList();
    loaded.SetCurrentLevel("a");
    loaded.GetStarManager().SetCollected("a", 3);
    EXPECT_EQ(loaded.CompleteCurrentAndAdvance(), "b");

    CSkriboLevelList onDisk;
    onDisk.Load();
    EXPECT_EQ(DescribeLevelList(onDisk), "|a*|b");
    EXPECT_TRUE(onDisk.GetStarManager().IsCollected("a", 3));
}

TEST_F(LevelListTest, ADamagedPlayersCopyIsKeptBesideBeforeTheNextSaveWritesOverIt)
{
    const std::string whole = ListFile(
        "", Level(1, "a", true) + Level(2, "b", true) + Level(3, "c") +
                "<StarManager>\n<StarData id=\"a_s0\" value=\"1\"/>\n<StarData id=\"b_s0\" value=\"1\"/>\n"
                "</StarManager>\n");
    // Half the text cuts the file mid-way, so the player's copy stops being valid XML past that
    // point.
    const std::string cut = whole.substr(0, whole.size() / 2);
    tulk::CCapturedLog log;
    CSkriboLevelList list = LoadFrom(ListFile("", Level(1, "a") + Level(2, "b") + Level(3, "c")), cut);
    EXPECT_TRUE(log.Contains("[ERROR] 'player_level_list.xml' is damaged")) << log.myText;
    // The .damaged copy holds the cut bytes exactly.
    EXPECT_EQ(tulk::CTemporaryFolder::Read(myFolder.Path("player_level_list.xml.damaged")), cut);
    // The game goes on with what could be read; its next save keeps the copy.
    EXPECT_TRUE(list.IsCompleted("a"));
    list.SetCurrentLevel("b");
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "c");
    // The save after completing b writes a whole file with its closing tag, while the .damaged
    // copy keeps the cut text.
    EXPECT_NE(PlayerFile().find("</LevelList>"), std::string::npos);
    EXPECT_EQ(tulk::CTemporaryFolder::Read(myFolder.Path("player_level_list.xml.damaged")), cut);
}

TEST_F(LevelListTest, AValueOfTheWrongTypeInThePlayersCopyIsDamageKeptBeside)
{
    const std::string stars = "<StarManager>\n<StarData id=\"a_s0\" value=\"1\"/>\n</StarManager>\n";
    const std::string levels = Level(1, "a", true) + Level(2, "b");
    // A row with an empty fault must load silently; otherwise the error line must begin with that
    // text in parentheses. Spaces around " 2 " are accepted, and 99999999999 is refused because it
    // is past 2147483647, the largest 32-bit int.
    const struct
    {
        const char* name;
        std::string player;
        const char* fault; // empty: a whole file, read without a word
    } cases[] = {
        {"whole", ListFile("version=\"2\" show_map=\"0\"", levels + stars), ""},
        {"white space around a value", ListFile("version=\" 2 \"", levels + stars), ""},
        {"completed yes", ListFile("", levels + "<Level position=\"3\" filename=\"c\" completed=\"yes\"/>\n"),
         "completed=\"yes\" is not 0 or 1 for 'c'"},
        {"a star of no number",
         ListFile("", levels + "<StarManager><StarData id=\"b_s1\" value=\"nan\"/></StarManager>"),
         "value=\"nan\" is not 0 or 1 for the star 'b_s1'"},
        {"a position with a fraction", ListFile("", levels + "<Level position=\"3.5\" filename=\"c\"/>\n"),
         "position=\"3.5\" is not a whole number for 'c'"},
        {"a version past int", ListFile("version=\"99999999999\"", levels), "version=\"99999999999\" is not"},
        {"show_map 2", ListFile("show_map=\"2\"", levels), "show_map=\"2\" is not 0 or 1"},
        {"a second star record",
         ListFile("", levels + stars + "<StarManager><StarData id=\"b_s2\" value=\"1\"/></StarManager>\n"),
         "a second StarManager element"},
    };
    for (const auto& c : cases)
    {
        // The rows share one folder, so the .damaged file is removed first; otherwise the
        // existence check would see the previous row's copy.
        std::filesystem::remove(myFolder.Path("player_level_list.xml.damaged"));
        tulk::CCapturedLog log;
        CSkriboLevelList list =
            LoadFrom(ListFile("", Level(1, "a") + Level(2, "b") + Level(3, "c")), c.player);
        const bool damaged = *c.fault != '\0';
        EXPECT_EQ(log.Contains("[ERROR] 'player_level_list.xml' is damaged (" + std::string(c.fault)),
                  damaged)
            << c.name << ": " << log.myText;
        EXPECT_EQ(log.Contains("kept as 'player_level_list.xml.damaged'"), damaged) << c.name;
        EXPECT_EQ(std::filesystem::exists(myFolder.Path("player_level_list.xml.damaged")), damaged) << c.name;
        if (damaged)
        {
            // The kept copy is the player's file byte for byte.
            EXPECT_EQ(tulk::CTemporaryFolder::Read(myFolder.Path("player_level_list.xml.damaged")), c.player);
        }
        // The rest of the progress is read all the same.
        EXPECT_TRUE(list.IsCompleted("a")) << c.name;
    }
}

TEST_F(LevelListTest, ALastPlayedLevelTheListDoesNotHoldIsIgnoredWithALine)
{
    // Only a name the list holds is kept, and matching is by exact case: "B" does not match b. An
    // empty name stays empty and draws no warning, since expected equals given.
    const struct
    {
        const char* lastPlayed;
        const char* expected;
    } cases[] = {{"b", "b"}, {"", ""}, {"data/levels/gone.xml", ""}, {"B", ""}};
    for (const auto& c : cases)
    {
        tulk::CCapturedLog log;
        const CSkriboLevelList list = LoadFrom(ListFile("", Level(1, "a") + Level(2, "b")),
                                               ListFile("", Level(1, "a", true) + "<LastPlayedLevel>\n" +
                                                                c.lastPlayed + "\n</LastPlayedLevel>\n"));
        EXPECT_EQ(list.GetLastPlayedLevel(), c.expected) << c.lastPlayed;
        const bool ignored = std::string(c.lastPlayed) != c.expected;
        EXPECT_EQ(log.Contains(std::string("[WARNING] level list: LastPlayedLevel '") + c.lastPlayed +
                               "' is no level of the list; it is ignored"),
                  ignored)
            << log.myText;
        // The log is empty exactly when nothing was ignored, so a whole file loads without any
        // other line.
        EXPECT_EQ(log.myText.empty(), !ignored) << log.myText;
        EXPECT_TRUE(list.IsCompleted("a")) << "the rest of the progress is read";
    }
}

TEST_F(LevelListTest, AnUnknownCurrentLevelMarksAndAdvancesNothing)
{
    CSkriboLevelList list = LoadFrom(ListFile("", Level(1, "a") + Level(2, "b")), std::nullopt);
    list.SetCurrentLevel("a");
    // Naming an unknown level after a known one sets the index to -1 rather than keeping a's 1, so
    // completing changes nothing and returns "".
    list.SetCurrentLevel("data/levels/my_own.xml");
    EXPECT_EQ(list.GetCurrentIndex(), -1);
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "");
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "");
    EXPECT_EQ(DescribeLevelList(list), "|a|b");
    list.SetCurrentLevel("b");
    EXPECT_EQ(list.GetCurrentIndex(), 2);
}

TEST_F(LevelListTest, AFailedWriteKeepsTheOldFileAndIsLogged)
{
    CSkriboLevelList list =
        LoadFrom(ListFile("", Level(1, "a") + Level(2, "b")), ListFile("", Level(1, "a")));
    const std::string before = PlayerFile();
    list.SetCurrentLevel("a");

    // A file-size limit below the list's size makes every write fail, as a full disk would.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &limited);
    tulk::CCapturedLog log;
    EXPECT_EQ(list.CompleteCurrentAndAdvance(), "b");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedHandler);

    EXPECT_TRUE(log.Contains("[ERROR] cannot save 'player_level_list.xml'")) << log.myText;
    // The player's file keeps its earlier bytes although the write failed.
    EXPECT_EQ(PlayerFile(), before);
    EXPECT_TRUE(list.IsCompleted("a")); // kept in memory for the next save
}

TEST_F(LevelListTest, ClearingAndCompletingEverything)
{
    CSkriboLevelList list =
        LoadFrom(ListFile("version=\"4\" show_map=\"0\"", Level(1, "a") + Level(3, "c")), std::nullopt);
    list.SetLastPlayedLevel("c");
    // CompleteAll marks every entry, the empty ones 0 and 2 included, and five stars for each
    // distinct name; a, c and "" give 15.
    list.CompleteAll();
    EXPECT_EQ(DescribeLevelList(list), "*|a*|*|c*");
    EXPECT_EQ(list.GetStarManager().CountCollected(), 15); // five each for a, c and the empty name
    for (int star = 0; star < 5; ++star)
        EXPECT_TRUE(list.GetStarManager().IsCollected("", star));

    list.SetCurrentLevel("c");
    // ClearCompleted drops the flags and stars but keeps the last-played level, the current index,
    // the version and show_map.
    list.ClearCompleted();
    EXPECT_EQ(DescribeLevelList(list), "|a||c");
    EXPECT_EQ(list.GetStarManager().CountCollected(), 0);
    EXPECT_EQ(list.GetLastPlayedLevel(), "c");
    EXPECT_EQ(list.GetCurrentIndex(), 3);
    EXPECT_EQ(list.GetVersion(), 4);
    EXPECT_FALSE(list.GetShowMap());
}

TEST_F(LevelListTest, AnEntrysFlagByIndexIsItsOwnEvenForEmptyNames)
{
    CSkriboLevelList list = LoadFrom(ListFile("", Level(1, "a") + Level(3, "c", true)), std::nullopt);
    list.SetCompletedByName("", true); // the first empty entry: 0, not 2
    // Entry 0 is set by the call above, entry 3 by the file; the empty entry 2 stays unset.
    const bool expected[] = {true, false, false, true};
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(list.IsCompletedAt(index), expected[index]) << index;
    EXPECT_FALSE(list.IsCompletedAt(-1));
    EXPECT_FALSE(list.IsCompletedAt(4));
}

TEST_F(LevelListTest, AddingLevels)
{
    CSkriboLevelList list;
    // An empty name is not added, and no entry 0 is made for it either.
    list.AddLevelIfAbsent("");
    EXPECT_EQ(list.GetEntryCount(), 0);
    list.AddLevelIfAbsent("a"); // the first level of an empty list goes to position 1
    list.AddLevelIfAbsent("a");
    // "A" is a different name from "a", so it is added at position 2.
    list.AddLevelIfAbsent("A");
    EXPECT_EQ(DescribeLevelList(list), "|a|A");
    ASSERT_TRUE(list.SavePlayerCopy());
    CSkriboLevelList copy;
    copy.Load();
    EXPECT_EQ(DescribeLevelList(copy), "|a|A");

    list.SetCompletedByName("A", true);
    // An unknown name changes nothing.
    list.SetCompletedByName("missing", true);
    EXPECT_EQ(DescribeLevelList(list), "|a|A*");
}

TEST_F(LevelListTest, NoLevelIsAddedPastTheLastPosition)
{
    // Position 9999 is the last one read (10000 is skipped on loading), so entries 0 to 9999 make
    // 10000 and none can follow.
    CSkriboLevelList list = LoadFrom(ListFile("", Level(9999, "last")), std::nullopt);
    tulk::CCapturedLog log;
    list.AddLevelIfAbsent("one too many");
    EXPECT_EQ(list.GetEntryCount(), 10000);
    EXPECT_TRUE(log.Contains("[WARNING] level list: no position left for 'one too many'")) << log.myText;
}

TEST_F(LevelListTest, DeletingTheProcessWideListWritesThePlayersCopy)
{
    myFolder.Write(CSkriboLevelList::ShippedFileName, ListFile("", Level(1, "a")));
    GetLevelList().GetStarManager().SetCollected("a", 0);
    // Deleting the list writes the star to disk; the next GetLevelList builds a new list and reads
    // it back, so the count is 1.
    DeleteLevelList();
    CSkriboLevelList onDisk;
    onDisk.Load();
    EXPECT_TRUE(onDisk.GetStarManager().IsCollected("a", 0));
    EXPECT_EQ(GetLevelList().GetStarManager().CountCollected(), 1); // read again from the files
}

TEST_F(LevelListTest, TheStatementRunnersDeletionWritesThePlayersCopyOnlyWhenTheListChanged)
{
    // Laid out by hand, as the writer never does.
    const std::string player =
        "<LevelList><Level position=\"1\" filename=\"a\" completed=\"1\"/></LevelList>";
    myFolder.Write(CSkriboLevelList::ShippedFileName, ListFile("", Level(1, "a") + Level(2, "b")));
    myFolder.Write(CSkriboLevelList::PlayerFileName, player);
    EXPECT_TRUE(GetLevelList().IsCompleted("a"));
    // With true, an unchanged list leaves the hand-laid file byte for byte rather than rewriting
    // it in the writer's layout.
    DeleteLevelList(true);
    EXPECT_EQ(PlayerFile(), player);
    // Without a player's copy, none is made.
    std::filesystem::remove(myFolder.Path(CSkriboLevelList::PlayerFileName));
    GetLevelList();
    DeleteLevelList(true);
    EXPECT_FALSE(std::filesystem::exists(myFolder.Path(CSkriboLevelList::PlayerFileName)));
    // A star taken is written.
    GetLevelList().GetStarManager().SetCollected("b", 1);
    DeleteLevelList(true);
    CSkriboLevelList onDisk;
    onDisk.Load();
    EXPECT_TRUE(onDisk.GetStarManager().IsCollected("b", 1));
}

TEST(LevelListShutdown, TheGamesShutdownWritesThePlayersCopy)
{
    // No fixture here, so the test makes its own folder and deletes the process-wide list itself
    // at the end.
    tulk::CTemporaryFolder folder(true);
    folder.Write(CSkriboLevelList::ShippedFileName,
                 "<LevelList><Level position=\"1\" filename=\"a\"/></LevelList>");
    RegisterGameStartup();
    GetLevelList().GetStarManager().SetCollected("a", 4);
    // Running the shutdown sequence after RegisterGameStartup is expected to save the list, so
    // star 4 is found on disk.
    tulk::CShutdownSequence::GetSingleton().Run();
    CSkriboLevelList onDisk;
    onDisk.Load();
    EXPECT_TRUE(onDisk.GetStarManager().IsCollected("a", 4));
    DeleteLevelList();
}
} // namespace
