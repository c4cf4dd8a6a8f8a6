/*
 * Tests the map geometry helpers: where an island's entries fall on screen, whether a level is
 * reachable through its connected neighbours, and the points of the path drawn between two
 * buttons.
 */
#include "skribo_full/map/mapgeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using tulk::CPoint;
using tulk::CVector2;

CLevelMapEntry Entry(int island, CPoint position, int type = CLevelMapEntry::TypeLevel,
                     bool completed = false)
{
    CLevelMapEntry entry;
    entry.myIslandId = island;
    entry.myPosition = position;
    entry.myType = type;
    entry.myCompleted = completed;
    // Every entry names a level file, so only the island, place, type and completion differ
    // between entries.
    entry.myLevelFile = "x.xml";
    return entry;
}

TEST(IslandScreenPosition, TheIslandsBoxFillsTheScreen)
{
    const std::vector<CLevelMapEntry> entries = {Entry(1, {0, 100}), Entry(1, {1000, 300}),
                                                 Entry(2, {5000, 5000})};
    // Island 1's box spans x 0 to 1000 and y 100 to 300; its corners map to (66, 80) and (733,
    // 400), and island 2's distant entry does not widen the box.
    EXPECT_EQ(IslandScreenPosition(entries, 1, {0, 100}), CPoint(66, 80));
    EXPECT_EQ(IslandScreenPosition(entries, 1, {1000, 300}), CPoint(733, 400));
    // An island of one entry shows it in the middle.
    EXPECT_EQ(IslandScreenPosition(entries, 2, {5000, 5000}), CPoint(400, 240));
}

TEST(LevelReachability, CompletedNeighboursOpenALevelExceptTheSeaExitAndIslandOnesHarbour)
{
    struct Case
    {
        const char* what;
        CLevelMapEntry neighbour;
        bool reachable;
    };
    // Only the neighbour varies from case to case, so each expectation tests one rule. The first
    // entry is reachable only through a completed level or another island's harbour.
    const std::vector<Case> cases = {
        {"completed level", Entry(1, {}, CLevelMapEntry::TypeLevel, true), true},
        {"open level", Entry(1, {}, CLevelMapEntry::TypeLevel, false), false},
        {"island 1 harbour", Entry(1, {}, CLevelMapEntry::TypeSeaGate, true), false},
        {"island 2 harbour", Entry(2, {}, CLevelMapEntry::TypeSeaGate, true), true},
        {"sea exit", Entry(2, {}, CLevelMapEntry::TypeSeaExit, true), false},
    };
    for (const Case& c : cases)
    {
        const std::vector<CLevelMapEntry> entries = {Entry(1, {}), c.neighbour};
        const std::vector<CLevelMapConnection> connections = {{1, 0}, {0, 7}};
        EXPECT_EQ(IsLevelReachable(0, entries, connections), c.reachable) << c.what;
    }
}

TEST(WobblyPath, OnePointEveryTwoPixelsBetweenEndsInsideTheButtons)
{
    const std::vector<CVector2> path = MakeWobblyPath({100, 100}, {300, 100});
    // The ends sit 32.5 pixels inside each button, 135 pixels apart, and a point every two pixels
    // gives 67 points between them.
    ASSERT_EQ(path.size(), 1u + 67u + 1u);
    EXPECT_EQ(path.front(), CVector2(132.5f, 100.0f));
    EXPECT_EQ(path.back(), CVector2(267.5f, 100.0f));
    for (const CVector2& p : path)
        EXPECT_LT(std::abs(p.y - 100.0f), 8.0f);

    // Exactly 65 pixels apart: no steps between the two ends.
    EXPECT_EQ(MakeWobblyPath({0, 0}, {65, 0}).size(), 2u);
    // Closer: the path runs back from the start to the end.
    const std::vector<CVector2> back = MakeWobblyPath({0, 0}, {40, 0});
    // At 40 pixels apart the inset ends cross, so the start lies at 32.5 and the end at 7.5.
    EXPECT_EQ(back.front(), CVector2(32.5f, 0.0f));
    EXPECT_EQ(back.back(), CVector2(7.5f, 0.0f));
}
} // namespace
