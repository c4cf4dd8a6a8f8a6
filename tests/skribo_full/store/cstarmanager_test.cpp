/*
 * Checks CStarManager, which records collected stars under keys built from a level file name and a
 * star index. MakeStarKey builds each key, and SetCollected, IsCollected and the counting methods
 * all go through it, so names that differ only in ASCII case share one entry. Counting per level
 * list, reading from a StarManager XML node and writing one back are checked against ids that only
 * resemble keys, repeated ids, foreign elements and records without an id.
 */
#include "skribo_full/store/cstarmanager.h"

#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Only ASCII letters are lowered, and "_s" plus the index is appended: "A.xml" with star 2 gives
// "a.xml_s2", an empty name gives "_s4", and the two non-ASCII bytes pass through unchanged.
TEST(StarManager, KeysLowerCaseOnlyAsciiLettersAndAppendTheIndex)
{
    const struct
    {
        const char* levelFile;
        int star;
        const char* key;
    } cases[] = {
        {"data/levels/A.xml", 2, "data/levels/a.xml_s2"},
        {"Data/Levels/Tutorial_Box.XML", 0, "data/levels/tutorial_box.xml_s0"},
        {"", 4, "_s4"},
        {"data/levels/\xC3\x84rger.xml", 12, "data/levels/\xC3\x84rger.xml_s12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStarManager::MakeStarKey(c.levelFile, c.star), c.key) << c.levelFile;
}

// The first two calls map to the same key, so three calls leave two stars; Clear then empties the
// record.
TEST(StarManager, AStarCountsOnceWhateverTheCaseOfItsLevelName)
{
    CStarManager stars;
    stars.SetCollected("data/levels/a.xml", 2);
    stars.SetCollected("data/levels/A.xml", 2);
    stars.SetCollected("data/levels/a.xml", 3);
    EXPECT_TRUE(stars.IsCollected("data/levels/A.xml", 2));
    EXPECT_FALSE(stars.IsCollected("data/levels/a.xml", 1));
    EXPECT_EQ(stars.CountCollected(), 2);
    stars.Clear();
    EXPECT_EQ(stars.CountCollected(), 0);
}

// Counting must not match by prefix. The level "data/levels/a.xml_s1.xml" has the key
// "data/levels/a.xml_s1.xml_s0", which begins like a key of a.xml but counts only for its own
// name. So a.xml alone gives 2, and the three levels together give 2 + 1 + 1 = 4.
TEST(StarManager, CountsOfSomeLevelsTakeOnlyTheirOwnCollectedStars)
{
    CStarManager stars;
    stars.SetCollected("data/levels/A.xml", 0);
    stars.SetCollected("data/levels/a.xml", 1);
    stars.SetCollected("data/levels/a.xml_s1.xml", 0); // a name that looks like a key of a.xml
    stars.SetCollected("my_levels/own.xml", 0);
    // Of the b.xml records only b.xml_s1 counts: value 0 is not a collected star, and the ids
    // ending in "_sx" or lacking the suffix are not taken as keys of b.xml.
    const tulk::CXmlNodePtr root = tulk::ReadXmlString("<StarManager>"
                                                       "<StarData id=\"data/levels/b.xml_s0\" value=\"0\"/>"
                                                       "<StarData id=\"data/levels/b.xml_s1\" value=\"1\"/>"
                                                       "<StarData id=\"data/levels/b.xml_sx\" value=\"1\"/>"
                                                       "<StarData id=\"data/levels/b.xml\" value=\"1\"/>"
                                                       "</StarManager>");
    CStarManager read;
    tulk::XmlReadNode(root.get(), read);
    const struct
    {
        std::vector<std::string> levels;
        int fromSet;
        int fromFile;
    } cases[] = {
        {{"data/levels/a.xml"}, 2, 0},
        {{"Data/Levels/A.XML", "data/levels/b.xml"}, 2, 1},
        {{"data/levels/a.xml_s1.xml"}, 1, 0},
        {{}, 0, 0},
        {{"data/levels/a.xml", "data/levels/a.xml_s1.xml", "my_levels/own.xml"}, 4, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(stars.CountCollectedOf(c.levels), c.fromSet) << c.levels.size();
        EXPECT_EQ(read.CountCollectedOf(c.levels), c.fromFile) << c.levels.size();
    }
}

// Reading replaces what the manager held and keeps the first of two equal ids, here value 0, so
// x.xml_s1 stays uncollected. It skips elements not named StarData and keeps a StarData without an
// id as a record whose value still counts.
TEST(StarManager, ReadingKeepsTheFirstOfEqualIdsAndCountsOnlySetFlags)
{
    CStarManager stars;
    stars.SetCollected("data/levels/old.xml", 0); // replaced by what the file holds
    const tulk::CXmlNodePtr root = tulk::ReadXmlString("<StarManager>"
                                                       "<StarData id=\"x.xml_s1\" value=\"0\"/>"
                                                       "<StarData id=\"x.xml_s1\" value=\"1\"/>"
                                                       "<StarData id=\"x.xml_s2\" value=\"1\"/>"
                                                       "<Other id=\"x.xml_s3\" value=\"1\"/>"
                                                       "<StarData value=\"1\"/>"
                                                       "</StarManager>");
    tulk::XmlReadNode(root.get(), stars);
    EXPECT_FALSE(stars.IsCollected("data/levels/old.xml", 0));
    EXPECT_FALSE(stars.IsCollected("x.xml", 1));
    EXPECT_TRUE(stars.IsCollected("x.xml", 2));
    EXPECT_FALSE(stars.IsCollected("x.xml", 3));
    EXPECT_EQ(stars.CountCollected(), 2); // x.xml_s2 and the record with the empty id

    // Writing stars, reading that node into a fresh manager and writing again must give the same
    // XML text, so the round trip neither loses nor adds an entry.
    CStarManager copy;
    tulk::XmlReadNode(tulk::XmlWriteNode(stars, "StarManager").get(), copy);
    EXPECT_EQ(tulk::WriteXmlString(*tulk::XmlWriteNode(copy, "StarManager")),
              tulk::WriteXmlString(*tulk::XmlWriteNode(stars, "StarManager")));
    EXPECT_EQ(copy.CountCollected(), 2);
}
} // namespace
