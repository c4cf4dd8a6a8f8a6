/*
 * Checks the shipped level map, island data and level files against each other and against the
 * island screens. SetUp reads everything once into shared fields: the map with only its sea gates
 * marked completed, each island's star lock and sea-view picture, the level list, and each level's
 * star count. The tests then check that list and map agree, that each island's buttons fit its 800
 * by 480 screen and that its paths don't cross, that drawings and locks exist, and that every
 * level opens in turn. A final test checks that each island picture is large enough and is not cut
 * off at its edges.
 */
#include "skribo_full/map/cislandselector.h"
#include "skribo_full/map/clevelmapdata.h"
#include "skribo_full/map/clevelmapwidget.h"
#include "skribo_full/map/mapgeometry.h"
#include "skribo_full/share/pngcodec.h"
#include "tests/content/contenttestsupport.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
using content_test::ListedLevels;
using content_test::SourceFile;
using content_test::SpriteImageOf;

/// The diameter of a level button on the screen, pixels.
constexpr int ButtonPixels = 48;
/// The island view's star counter and menu button, screen pixels, and how far a button keeps
/// off them: its radius and the camera's scroll.
const tulk::CRect StarCounter(0, 0, 176, 48);
const tulk::CRect MenuButton(728, 0, 72, 60);
// Example: 48 / 2 + 30 gives 54 pixels kept between a button's centre and either HUD rectangle.
constexpr int HudKeepOff = ButtonPixels / 2 + 30;

// True when p lies strictly inside rect grown by margin on every side; with StarCounter and a
// margin of 54 that is x in (-54, 230) and y in (-54, 102).
bool Near(const tulk::CRect& rect, const tulk::CPoint& p, int margin)
{
    return p.x > rect.x - margin && p.x < rect.x + rect.w + margin && p.y > rect.y - margin &&
           p.y < rect.y + rect.h + margin;
}

/// Whether the segments a-b and c-d cross at a point inside both.
bool Cross(const tulk::CPoint& a, const tulk::CPoint& b, const tulk::CPoint& c, const tulk::CPoint& d)
{
    // Returns the sign (-1, 0 or 1) of the cross product of q-p and r-p, computed in long long so
    // that products of large pixel coordinates cannot overflow int.
    const auto side = [](const tulk::CPoint& p, const tulk::CPoint& q, const tulk::CPoint& r)
    {
        const long long turn =
            static_cast<long long>(q.x - p.x) * (r.y - p.y) - static_cast<long long>(q.y - p.y) * (r.x - p.x);
        return (turn > 0) - (turn < 0);
    };
    // Both products must be strictly negative, so segments that only touch, share an end point or
    // lie on one line do not count as crossing; paths meeting at a common button therefore pass.
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

// Counts node itself and all its descendants whose element name equals name, by depth-first
// recursion.
int CountElements(const tulk::CXmlNode* node, const std::string& name)
{
    int count = node->GetName() == name ? 1 : 0;
    for (const tulk::CXmlNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        count += CountElements(child, name);
    return count;
}

/// The shipped map and islands as the game reads them, and the stars of every level.
class ContentMapTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const tulk::CXmlNodePtr mapRoot = tulk::ReadXmlFile(SourceFile(CLevelMapData::FileName));
        ASSERT_TRUE(mapRoot);
        // Sea gates count as completed as the map reads them.
        tulk::XmlReadNode(mapRoot.get(), map);
        // The assignment also clears myCompleted on every other entry, so the opening-order test
        // starts with no level played, whatever the file holds.
        for (CLevelMapEntry& entry : map.myEntries)
            entry.myCompleted = entry.myType == CLevelMapEntry::TypeSeaGate;
        const tulk::CXmlNodePtr islandRoot = tulk::ReadXmlFile(SourceFile("data/map/island_data.xml"));
        ASSERT_TRUE(islandRoot);
        for (const tulk::CXmlNode* child = islandRoot->GetFirstChild(); child;
             child = child->GetNextSibling())
        {
            IslandEntry island;
            // Every child of the root is read as an island, whatever its element name; a repeated
            // island id overwrites the earlier one in both maps.
            tulk::CXmlSerializer reader(const_cast<tulk::CXmlNode*>(child),
                                        tulk::CXmlSerializer::Mode::Reading);
            island.Serialize(reader);
            islandLocks[island.myIslandId] = island.myStarAmount;
            islandPictures[island.myIslandId] = island.myImageFile;
        }
        levels = ListedLevels();
        for (const std::string& level : levels)
        {
            const tulk::CXmlNodePtr root = tulk::ReadXmlFile(SourceFile(level));
            // A level file that cannot be read counts as zero stars, which the harbour test then
            // reports as a level with no star.
            starsOf[level] = root ? CountElements(root.get(), "Collectable") : 0;
        }
    }

    CLevelMapData map;
    // Island id to the stars needed to open it; 0 means the island is open from the start.
    std::map<int, int> islandLocks;
    /// The sea view's picture of each island (a sprite description).
    std::map<int, std::string> islandPictures;
    std::vector<std::string> levels;
    // Level path to the number of Collectable elements anywhere in its file.
    std::map<std::string, int> starsOf;
};

TEST_F(ContentMapTest, EveryListedLevelStandsOnceOnTheMapAndEveryMapLevelIsListed)
{
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels)
    {
        int found = 0;
        for (const CLevelMapEntry& entry : map.myEntries)
            found += entry.myType == CLevelMapEntry::TypeLevel && entry.myLevelFile == level ? 1 : 0;
        EXPECT_EQ(found, 1) << level << " stands " << found << " times on the map";
    }
    const std::set<std::string> listed(levels.begin(), levels.end());
    for (const CLevelMapEntry& entry : map.myEntries)
    {
        // Level entries with no file are skipped here, and they can never match a listed level in
        // the loop above either.
        if (entry.myType == CLevelMapEntry::TypeLevel && !entry.myLevelFile.empty())
        {
            EXPECT_EQ(listed.count(entry.myLevelFile), 1u)
                << entry.myLevelFile << " is on the map, not in the list";
        }
    }
}

TEST_F(ContentMapTest, ThreeIslandsEachWithAHarbourSixLevelsAndRoomForTheirButtons)
{
    std::map<int, int> harbours;
    std::map<int, int> levelCount;
    for (const CLevelMapEntry& entry : map.myEntries)
    {
        if (entry.myType == CLevelMapEntry::TypeSeaGate)
            ++harbours[entry.myIslandId];
        if (entry.myType == CLevelMapEntry::TypeLevel && !entry.myLevelFile.empty())
        {
            ++levelCount[entry.myIslandId];
            // operator[] gives 0 for a map level missing from the list, so such a level fails both
            // of these checks.
            EXPECT_EQ(entry.myStarAmount, starsOf[entry.myLevelFile]) << entry.myLevelFile;
            EXPECT_GE(starsOf[entry.myLevelFile], 1) << entry.myLevelFile << " has no star";
        }
    }
    // The island ids 1 to 3 are fixed here; operator[] gives 0 for an island with no entries,
    // which fails both counts.
    for (int island = 1; island <= 3; ++island)
    {
        EXPECT_EQ(harbours[island], 1) << "island " << island;
        EXPECT_GE(levelCount[island], 6) << "island " << island;
        EXPECT_EQ(islandLocks.count(island), 1u) << "island " << island << " has no island data";
    }
    EXPECT_EQ(islandLocks[1], 0) << "the first island must be open from the start";
    // Every button of an island on its screen, apart from the others.
    for (size_t a = 0; a < map.myEntries.size(); ++a)
    {
        const CLevelMapEntry& first = map.myEntries[a];
        if (first.myIslandId == 0)
            continue;
        const tulk::CPoint p = IslandScreenPosition(map.myEntries, first.myIslandId, first.myPosition);
        // A button's centre must stay at least its radius, 24 pixels, inside the 800 by 480 screen
        // so the whole circle shows.
        EXPECT_TRUE(p.x >= ButtonPixels / 2 && p.x <= 800 - ButtonPixels / 2 && p.y >= ButtonPixels / 2 &&
                    p.y <= 480 - ButtonPixels / 2)
            << "entry " << a << " stands at " << p.x << "," << p.y;
        EXPECT_FALSE(Near(StarCounter, p, HudKeepOff) || Near(MenuButton, p, HudKeepOff))
            << "entry " << a << " at " << p.x << "," << p.y
            << " hides under the star counter or the menu button";
        // Only entries with the same island id are compared, each pair once with b after a;
        // centres 48 or more pixels apart mean two 48-pixel buttons do not overlap.
        for (size_t b = a + 1; b < map.myEntries.size(); ++b)
        {
            const CLevelMapEntry& second = map.myEntries[b];
            if (second.myIslandId != first.myIslandId)
                continue;
            const tulk::CPoint q = IslandScreenPosition(map.myEntries, second.myIslandId, second.myPosition);
            EXPECT_GE(std::hypot(p.x - q.x, p.y - q.y), ButtonPixels)
                << "entries " << a << " and " << b << " overlap";
        }
    }
}

TEST_F(ContentMapTest, EachIslandsPathsNeverCrossSoTheOrderReads)
{
    for (size_t i = 0; i < map.myConnections.size(); ++i)
    {
        for (size_t j = i + 1; j < map.myConnections.size(); ++j)
        {
            const CLevelMapConnection& first = map.myConnections[i];
            const CLevelMapConnection& second = map.myConnections[j];
            // at() throws when a connection names an entry index outside myEntries, which fails
            // the test instead of reading past the vector.
            const CLevelMapEntry& a = map.myEntries.at(size_t(first.myFirstId));
            const CLevelMapEntry& b = map.myEntries.at(size_t(first.mySecondId));
            const CLevelMapEntry& c = map.myEntries.at(size_t(second.myFirstId));
            const CLevelMapEntry& d = map.myEntries.at(size_t(second.mySecondId));
            // Only the first end of each connection decides the island; paths on different islands
            // are on different screens and cannot cross.
            if (a.myIslandId != c.myIslandId)
                continue;
            const auto place = [this](const CLevelMapEntry& entry)
            { return IslandScreenPosition(map.myEntries, entry.myIslandId, entry.myPosition); };
            EXPECT_FALSE(Cross(place(a), place(b), place(c), place(d)))
                << "on island " << a.myIslandId << " the path " << first.myFirstId << "-" << first.mySecondId
                << " crosses " << second.myFirstId << "-" << second.mySecondId;
        }
    }
}

TEST_F(ContentMapTest, EveryIslandHasItsDrawingAndEveryLockedOneALockWithItsNumber)
{
    std::set<int> islands;
    for (const CLevelMapEntry& entry : map.myEntries)
        islands.insert(entry.myIslandId);
    // The set holds every distinct island id of the entries, so an entry with id 0 would also
    // count towards the three.
    ASSERT_EQ(islands.size(), 3u);
    for (int island : islands)
    {
        const std::string file = CLevelMapWidget::IslandDrawingFile(island);
        const tulk::CXmlNodePtr root = tulk::ReadXmlFile(SourceFile(file));
        ASSERT_TRUE(root) << "island " << island << " has no drawing: " << file;
        // Fewer than 20 DrawData elements anywhere in the file counts as an unfinished island
        // drawing.
        EXPECT_GE(CountElements(root.get(), "DrawData"), 20) << file << " draws too little of the island";
    }
    for (const auto& [island, stars] : islandLocks)
    {
        if (stars > 0)
        {
            const std::string lock = CIslandSelector::NumberedLockStem + std::to_string(stars) + ".xml";
            EXPECT_TRUE(tulk::ReadXmlFile(SourceFile(lock)))
                << "island " << island << " has no lock showing " << stars;
        }
    }
}

TEST_F(ContentMapTest, FromTheStartEveryLevelOpensInTurnUnderTheMapsRulesAndLocks)
{
    ASSERT_FALSE(levels.empty());
    const std::string start = levels.front();
    int stars = 0;
    std::vector<std::string> order;
    // Runs passes until one opens nothing. Each pass opens every unplayed level whose island lock
    // is met by the stars gathered so far and that IsLevelReachable accepts on the updated
    // entries; the first listed level needs no path. Example: an island locked at 5 stars opens on
    // the pass after the levels already played bring 5 stars. The loop ends because each entry can
    // be completed only once.
    for (bool progress = true; progress;)
    {
        progress = false;
        for (size_t i = 0; i < map.myEntries.size(); ++i)
        {
            CLevelMapEntry& entry = map.myEntries[i];
            if (entry.myType != CLevelMapEntry::TypeLevel || entry.myLevelFile.empty() || entry.myCompleted)
                continue;
            const auto lock = islandLocks.find(entry.myIslandId);
            // An island missing from the island data never opens, so its levels are reported as
            // never opening.
            if (lock == islandLocks.end() || stars < lock->second)
                continue;
            if (entry.myLevelFile != start &&
                !IsLevelReachable(static_cast<int>(i), map.myEntries, map.myConnections))
                continue;
            entry.myCompleted = true;
            stars += starsOf[entry.myLevelFile];
            order.push_back(entry.myLevelFile);
            progress = true;
        }
    }
    std::set<std::string> played(order.begin(), order.end());
    for (const std::string& level : levels)
        EXPECT_EQ(played.count(level), 1u) << level << " never opens (" << stars << " stars collected)";
}
TEST_F(ContentMapTest, TheSeaViewDrawsEachIslandWholeWithAClearBorder)
{
    ASSERT_EQ(islandPictures.size(), 3u);
    for (const auto& [island, description] : islandPictures)
    {
        const std::string image = SpriteImageOf(description);
        CPngPicture picture;
        ASSERT_EQ(DecodePngFile(SourceFile(image), picture), PngError::None) << description << " shows no picture";
        // Reads the alpha byte, the fourth of each RGBA pixel, with rows stored one after another.
        const auto alpha = [&picture](int x, int y) { return picture.rgba[(size_t(y) * picture.width + x) * 4 + 3]; };
        int shown = 0;
        int onBorder = 0;
        for (int y = 0; y < picture.height; ++y)
        {
            for (int x = 0; x < picture.width; ++x)
            {
                const bool border = x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
                shown += alpha(x, y) > 0 ? 1 : 0;
                onBorder += border && alpha(x, y) > 0 ? 1 : 0;
            }
        }
        // More than a quarter of the canvas must be non-transparent; for a 200 by 100 picture that
        // is more than 5000 pixels.
        EXPECT_GT(shown, picture.width * picture.height / 4) << image << " shows little of island " << island;
        // Any visible pixel in the outermost row or column means the island drawing reaches the
        // canvas edge.
        EXPECT_EQ(onBorder, 0) << image << " runs off its canvas: island " << island << " is cut";
    }
}
} // namespace
