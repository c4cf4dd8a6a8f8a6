/*
 * Tests route finding across the level map and the ball that rolls along a route. CMapPathFinder
 * takes a target, the entries and the connections, and FindRoute gives the ids to pass through
 * from a start, ending at the target. TravelTo on the ball sets its waypoints, and each Update
 * moves it toward the next waypoint by game-clock time. The ball's level advances when it sets off
 * for the next waypoint.
 */
#include "skribo_full/map/cmapball.h"

#include "tests/support/temporaryfolder.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{
/// A chain 0 - 1 - 2 - ... of levels on one island, 100 map units apart, the first `completed`
/// of them completed.
std::vector<CLevelMapEntry> Chain(int count, int completed)
{
    // Each level i stands at map x = 100 * i, and levels below `completed` are marked completed.
    std::vector<CLevelMapEntry> entries(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        entries[static_cast<size_t>(i)].myId = i;
        entries[static_cast<size_t>(i)].myPosition = tulk::CPoint(100 * i, 0);
        entries[static_cast<size_t>(i)].myCompleted = i < completed;
    }
    return entries;
}

std::vector<CLevelMapConnection> ChainConnections(int count)
{
    std::vector<CLevelMapConnection> connections;
    for (int i = 0; i + 1 < count; ++i)
        connections.push_back({i, i + 1});
    return connections;
}

TEST(MapPathFinder, Routes)
{
    struct Case
    {
        const char* what;
        int count;
        int completed;
        std::vector<CLevelMapConnection> connections;
        int start;
        int target;
        std::list<int> route;
    };
    // A neighbouring target gives start and target. A longer route lists only the levels after the
    // start, and every level in between must be completed. A disconnected target, or one outside
    // the entries, gives an empty route.
    const std::vector<Case> cases = {
        {"neighbour: the start leads", 3, 1, ChainConnections(3), 0, 1, {0, 1}},
        {"two steps via a completed level", 3, 2, ChainConnections(3), 0, 2, {1, 2}},
        {"back over completed levels", 4, 4, ChainConnections(4), 3, 0, {2, 1, 0}},
        {"target borders no completed level", 3, 1, ChainConnections(3), 0, 2, {}},
        {"cut graph", 4, 4, {{0, 1}, {2, 3}}, 0, 3, {}},
        {"target outside the entries", 3, 3, {{0, 1}, {1, 9}}, 0, 9, {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<CLevelMapEntry> entries = Chain(c.count, c.completed);
        CMapPathFinder finder(c.target, entries, c.connections);
        EXPECT_EQ(finder.FindRoute(c.start), c.route) << c.what;
    }
}

TEST(MapPathFinder, ALongChainIsCutAtTheRouteLimit)
{
    // The 1500-level chain is longer than MaxRoute allows: the route holds MaxRoute + 1 ids and
    // still ends at the target.
    const int count = 1500;
    const std::vector<CLevelMapEntry> entries = Chain(count, count);
    const std::vector<CLevelMapConnection> connections = ChainConnections(count);
    CMapPathFinder finder(count - 1, entries, connections);
    const std::list<int> route = finder.FindRoute(0);
    ASSERT_EQ(route.size(), 1u + static_cast<size_t>(CMapPathFinder::MaxRoute));
    EXPECT_EQ(route.back(), count - 1);
}

class MapBallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three levels with only 0 completed, and the ball resting at level 0 with its timer
        // marked at the clock's 1000 ms.
        ball.myEntries = Chain(3, 1);
        ball.myConnections = ChainConnections(3);
        ball.SetLevel(0);
        ball.myTimer.SetMark();
    }
    tulk::CTemporaryFolder folder{true};
    tulk::CFakeGameClock clock{1000};
    CMapBall ball;
};

TEST_F(MapBallTest, ClickingTheLevelTheBallIsAtArrivesAtOnce)
{
    EXPECT_TRUE(ball.TravelTo(0));
    EXPECT_TRUE(ball.myArrived);
    EXPECT_FALSE(ball.myMoving);
}

TEST_F(MapBallTest, RollsWithoutSnappingAndAFrameCountsAtMostHalfASecond)
{
    // The levels stand at x 200, 400 and 600 on the screen.
    ASSERT_TRUE(ball.TravelTo(1));
    // Level 1 is not completed, so level 2 cannot be reached. The test then sets up a one-waypoint
    // trip directly at speed factor 1.
    EXPECT_FALSE(ball.TravelTo(2));
    ball.mySpeedFactor = 1.0f;
    ball.myWaypoints = {1};
    ball.myTarget = ball.LevelScreenPosition(1);
    clock.Advance(2000);
    ball.Update();
    // 0.5 s at 150 pixels per second.
    EXPECT_NEAR(ball.myPosition.x, 200.0f + 75.0f, 1e-3f);
    EXPECT_FALSE(ball.myArrived);

    // 3.4 pixels short of the target: the next step arrives, and the ball is not snapped.
    ball.myPosition = tulk::CVector2(ball.myTarget.x - 3.4f, ball.myTarget.y);
    clock.Advance(10);
    ball.Update();
    EXPECT_TRUE(ball.myArrived);
    EXPECT_TRUE(ball.myMoving);
    EXPECT_NE(ball.myPosition.x, ball.myTarget.x);
    // 3.5 pixels short is not yet there.
    ball.myArrived = false;
    ball.myWaypoints = {1};
    ball.myPosition = tulk::CVector2(ball.myTarget.x - 3.6f, ball.myTarget.y);
    // A speed factor of 0 keeps the ball still for this step, so only the distance check decides
    // arrival.
    ball.mySpeedFactor = 0.0f;
    clock.Advance(1);
    ball.Update();
    EXPECT_FALSE(ball.myArrived);
}

TEST_F(MapBallTest, TheLevelAdvancesWhenTheBallSetsOffForTheNextWaypoint)
{
    // With levels 0 and 1 completed, the route to 2 runs through 1. The level still reads 0 at
    // departure, and it reads 2 once only one waypoint is left.
    ball.myEntries = Chain(3, 2);
    ASSERT_TRUE(ball.TravelTo(2));
    EXPECT_EQ(ball.myWaypoints, (std::list<int>{1, 2}));
    EXPECT_EQ(ball.myLevel, 0);
    for (int i = 0; i < 100 && !ball.myArrived; ++i)
    {
        clock.Advance(100);
        ball.Update();
        if (ball.myWaypoints.size() == 1)
        {
            EXPECT_EQ(ball.myLevel, 2);
        }
    }
    EXPECT_TRUE(ball.myArrived);
    EXPECT_EQ(ball.myLevel, 2);
}
} // namespace
