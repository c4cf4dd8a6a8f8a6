/*
 * Tests the island level map as built from the shipped map data in the program folder. The fixture
 * lists three tutorial levels, completes the first and opens a CSkriboLevelMap over shared XML and
 * drawing caches. It then drives the map through the mouse listener registry and a fake clock that
 * moves 20 ms per Update. Tests cover button looks and places, tap reports to the owner, the sea
 * view and its star locks, and star counting over listed levels only. They also cover pen and
 * eraser strokes, path removal, the camera dump, the controller's star listener chain and the map
 * task's camera key commands.
 */
#include "skribo_full/map/cskribolevelmap.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/flow/cstardisplay.h"
#include "skribo_full/map/cdrawingfilecache.h"
#include "skribo_full/map/cislandselector.h"
#include "skribo_full/flow/clevelmapcontroller.h"
#include "skribo_full/map/clevelmapwidget.h"
#include "skribo_full/map/cmapball.h"
#include "skribo_full/map/cmaptask.h"
#include "skribo_full/map/cxmlfilecache.h"
#include "skribo_full/menu/menulevellist.h"
#include "skribo_full/flow/ilevelmapowner.h"
#include "skribo_full/world/ccamera.h"
#include "tests/skribo_full/menu/menutestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"

#include <fstream>
#include <sstream>

namespace
{
using tulk::CVector2;

// Tutorial is the level SetUp completes and the ball's default; SecondLevel is map entry 2, joined
// to it by a path, and so open.
const char* const Tutorial = "data/levels/tutorial_draw_a_box.xml";
const char* const SecondLevel = "data/levels/tutorial_draw_a_line.xml";

/// Frees the level list (which writes its player's copy) in a folder of its own, so the next
/// test reads its files afresh.
void ForgetLevelList()
{
    // The folder is made before DeleteLevelList runs, so the write that the deletion performs goes
    // into this folder and not into the one the next test reads.
    tulk::CTemporaryFolder folder(true);
    DeleteLevelList();
}

// Records each level file the map reports as picked; an empty vector means no level was started.
class CNotedOwner : public ILevelMapOwner
{
public:
    void PlayLevelFromMap(std::string levelFile) override { picks.push_back(levelFile); }
    std::vector<std::string> picks;
};

/// The shipped map of the built program folder, with the tutorial completed.
class LevelMapTest : public menutest::MenuTest
{
protected:
    // Completing only the first of the three levels leaves entry 2 open and the later entries
    // closed, which the looks and tap tests depend on.
    void SetUp() override
    {
        MenuTest::SetUp();
        for (const char* level : {Tutorial, SecondLevel, "data/levels/tutorial_kick_the_ball.xml"})
            GetLevelList().AddLevelIfAbsent(level);
        GetLevelList().SetCompletedByName(Tutorial, true);
    }
    void TearDown() override
    {
        // The map goes first, while the caches it points into and the base fixture still exist.
        map.reset();
        // Nothing the tests change is written into the program folder.
        drawings.GetDrawing(CLevelMapWidget::IslandDrawingFile(1)).myModified = false;
        // Both flags are cleared before the fixture's caches are destroyed.
        drawings.GetDrawing(CIslandSelector::SeaDrawingFile).myModified = false;
        MenuTest::TearDown();
        // Runs after the base teardown so the level list it frees is not used again by that
        // teardown.
        ForgetLevelList();
    }
    void Open(ILevelMapOwner* owner, const std::string& level = std::string())
    {
        // Each call replaces any earlier map, so one test may open twice. The level to show is set
        // before LoadMapData so loading can place the ball on it, and an empty string leaves the
        // default.
        map = std::make_unique<CSkriboLevelMap>(owner, &documents, &drawings);
        map->myLevelToShow = level;
        map->LoadMapData(CLevelMapData::FileName);
    }
    /// A press and release of the left button at a screen point, over the frames the button
    /// input needs.
    void Tap(int x, int y)
    {
        // A frame follows each step so the button input sees the move, the press and the release
        // in separate updates.
        tulk::GetMouseListenerRegistry().OnMouseMove(x, y);
        Frames(1);
        tulk::GetMouseListenerRegistry().OnButtonDown(1);
        Frames(1);
        tulk::GetMouseListenerRegistry().OnButtonUp(1);
        Frames(1);
    }
    void Frames(int count)
    {
        // Stops early once the map is gone. At 20 ms per frame, Frames(200) gives four seconds of
        // game time, which the tests use as enough for the ball to finish travelling.
        for (int i = 0; i < count && map; ++i)
        {
            clock.Advance(20);
            map->Update();
        }
    }
    CMapButton* ButtonOf(int level) const
    {
        // Matches on myIndex, the map entry id (0 is island 1's harbour), and returns nullptr if
        // no button has that id.
        for (const auto& button : map->myWidget->myButtons.GetButtons())
            if (button->myIndex == level)
                return button.get();
        return nullptr;
    }

    // The fake clock starts at 5000 ms.
    tulk::CFakeGameClock clock{5000};
    CXmlFileCache documents;
    CDrawingFileCache drawings;
    std::unique_ptr<CSkriboLevelMap> map;
};

TEST_F(LevelMapTest, ButtonsStandAtTheirPlacesInTheirLooks)
{
    // Each look follows from progress: entry 0 is the harbour, 1 the completed tutorial, 2 open
    // because its neighbour is completed, and the rest closed.
    Open(nullptr);
    struct Case
    {
        int level;
        const char* look;
        int x;
        int y;
    };
    const std::vector<Case> cases = {
        {0, CLevelMapWidget::SeaLook, 66, 432},     {1, CLevelMapWidget::CompletedLook, 200, 144},
        {2, CLevelMapWidget::OpenLook, 400, 48},    {3, CLevelMapWidget::ClosedLook, 600, 192},
        {4, CLevelMapWidget::ClosedLook, 733, 307}, {5, CLevelMapWidget::ClosedLook, 600, 422},
        {6, CLevelMapWidget::ClosedLook, 433, 336}, {7, CLevelMapWidget::ClosedLook, 280, 422},
        {8, CLevelMapWidget::ClosedLook, 200, 307},
    };
    // Nine buttons: the harbour and the eight levels of island 1.
    ASSERT_EQ(map->myWidget->myButtons.GetButtons().size(), cases.size());
    for (const Case& c : cases)
    {
        const CMapButton* button = ButtonOf(c.level);
        ASSERT_NE(button, nullptr) << c.level;
        const tulk::CSprite& sprite = *button->myButtonSprite;
        EXPECT_EQ(sprite.GetName(), c.look) << c.level;
        const tulk::CRect rect = sprite.GetRect();
        // Centres are compared within one pixel because halving the rect's width and height can
        // round.
        EXPECT_NEAR(rect.x + rect.w / 2, c.x, 1) << c.level;
        EXPECT_NEAR(rect.y + rect.h / 2, c.y, 1) << c.level;
    }
    // The map's counter: the number nearer than the plate behind it.
    ASSERT_NE(map->myStarDisplay, nullptr);
    ASSERT_NE(map->myStarDisplay->GetCountText(), nullptr);
    EXPECT_EQ(map->myStarDisplay->GetStarIcon()->GetZ(), CSkriboLevelMap::StarIconDepth);
    // A lower depth is nearer, so the count text is drawn over its star icon.
    EXPECT_LT(map->myStarDisplay->GetCountText()->GetZ(), map->myStarDisplay->GetStarIcon()->GetZ());
    // The ball starts on the default level, the island's drawing is shown.
    ASSERT_TRUE(map->myBall);
    EXPECT_EQ(map->myBall->myLevel, 1);
    EXPECT_NE(map->myWidget->myIslandDrawing, nullptr);
    EXPECT_EQ(map->myWidget->myMapDrawings.size(), 1u);
}

// The tap at (600, 192) lands on closed level 3 and is ignored. The tap on open level 2 is
// reported within two frames. A later tap on the completed tutorial adds no second report, even
// after 200 frames.
TEST_F(LevelMapTest, ALevelNotOpenIgnoresATapAnOpenOneIsReportedOnce)
{
    CNotedOwner owner;
    Open(&owner);
    Tap(600, 192);
    Frames(5);
    EXPECT_TRUE(owner.picks.empty());
    Tap(400, 48);
    Frames(2);
    EXPECT_EQ(owner.picks, std::vector<std::string>{SecondLevel});
    Tap(200, 144);
    Frames(200);
    EXPECT_EQ(owner.picks.size(), 1u);
}

// The harbour tap sends the ball toward the sea. The tap on closed level 3 while the ball travels
// leaves that pick standing, so after 200 frames the sea view opens and no level starts.
TEST_F(LevelMapTest, ALevelWithoutARouteNeverTakesThePickOfABallOnItsWay)
{
    CNotedOwner owner;
    Open(&owner);
    Tap(66, 432);
    Tap(600, 192);
    EXPECT_EQ(map->myWidget->myPickedLevel, CLevelMapWidget::SeaMapTarget);
    Frames(200);
    EXPECT_TRUE(owner.picks.empty()) << "the grey level never starts";
    EXPECT_TRUE(map->myWidget->myInactive) << "the harbour's pick stood: the sea view opened";
}

TEST_F(LevelMapTest, TheHarbourLeadsToTheSeaViewAndALockedIslandWaitsForItsStar)
{
    CNotedOwner owner;
    Open(&owner);
    Tap(66, 432);
    // 200 frames let the ball reach the harbour, which opens the sea view in place of the island
    // widget.
    Frames(200);
    EXPECT_TRUE(owner.picks.empty());
    ASSERT_FALSE(map->myIslandSelector->myInactive);
    EXPECT_TRUE(map->myWidget->myInactive);
    // Island 2 needs six stars: its lock stands and a tap is ignored (island 3 is locked too).
    CIslandSelector& sea = *map->myIslandSelector;
    // Three island buttons and five sprites: a picture for each island plus a lock over islands 2
    // and 3.
    ASSERT_EQ(sea.myButtons.GetButtons().size(), 3u);
    EXPECT_EQ(sea.myIslandSprites.size(), 5u);
    ASSERT_EQ(sea.mySeaSprites.size(), 1u);
    for (const auto& island : sea.myIslandSprites)
        EXPECT_LT(island->GetZ(), sea.mySeaSprites.front()->GetZ()) << "the surf lies behind the islands";
    // Button index 1 is island 2; a locked island leaves the pick at -1, meaning none.
    sea.OnIslandButtonClicked(1);
    EXPECT_EQ(sea.myPickedIsland, -1);
    // Stars taken since the view was built open it at the next tap.
    for (int star = 0; star < 6; ++star)
        GetLevelList().GetStarManager().SetCollected(Tutorial, star);
    // The tap lands on island 2's button and opens that island's widget within two frames.
    Tap(580, 245);
    Frames(2);
    EXPECT_FALSE(map->myWidget->myInactive);
    EXPECT_EQ(map->myWidget->myIsland, 2);
    ASSERT_TRUE(map->myBall);
    // Island 2's harbour follows island 1's harbour and eight levels.
    EXPECT_EQ(map->myBall->myLevel, 9);
    EXPECT_EQ(map->GetCurrentLevel(), "") << "a harbour is no level";
    EXPECT_TRUE(owner.picks.empty());
}

// With one star collected, an island needing one star opens (equal counts suffice) and one needing
// two stays locked.
TEST_F(LevelMapTest, StarLocksAtTheCountAndOneAbove)
{
    GetLevelList().GetStarManager().SetCollected(Tutorial, 0);
    CIslandSelector sea(&documents, &drawings);
    IslandEntry entry;
    entry.myIslandId = 7;
    entry.myImageFile = "data/gfx/ui/map_island02.xml";
    entry.myStarAmount = 1;
    sea.myIslands = {entry, entry};
    sea.myIslands[1].myStarAmount = 2;
    // Both islands share the same picture file and id 7, and differ only in the stars they need.
    sea.BuildIslands();
    // A picture for each, a lock only over the second.
    EXPECT_EQ(sea.myIslandSprites.size(), 3u);
    // Show is called before each click so the selector accepts the tap; the pick holds the
    // island's myIslandId, 7, not its index.
    sea.Show();
    sea.OnIslandButtonClicked(1);
    EXPECT_EQ(sea.myPickedIsland, -1);
    sea.Show();
    sea.OnIslandButtonClicked(0);
    EXPECT_EQ(sea.myPickedIsland, 7);
}

// Four stars are stored, but only one belongs to a level in the list, so every counter starts at 1
// and the island needing two stars stays locked.
TEST_F(LevelMapTest, TheCounterTheMenuAndTheLocksCountOnlyTheStarsOfListedLevels)
{
    // Progress from an older list: one star of a listed level, three of levels it lacks.
    GetLevelList().GetStarManager().SetCollected(Tutorial, 0);
    for (const char* own : {"my_levels/one.xml", "my_levels/two.xml", "my_levels/three.xml"})
        GetLevelList().GetStarManager().SetCollected(own, 0);
    CLevelMapController controller;
    CIslandSelector sea(&documents, &drawings);
    IslandEntry entry;
    entry.myIslandId = 7;
    entry.myImageFile = "data/gfx/ui/map_island02.xml";
    entry.myStarAmount = 2;
    sea.myIslands = {entry};
    sea.BuildIslands();
    EXPECT_EQ(sea.myIslandSprites.size(), 2u) << "the lock stands";
    // Checks that the controller's counter, a freshly made map counter, the menus' count and the
    // locks' count agree. It then tries the island, which opens only at two stars, and resets the
    // pick to -1 so the next call starts fresh.
    const auto expectCount = [&](int stars, const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(controller.myStarDisplay->myCount, stars) << "the level's counter";
        // A new CStarDisplay takes its count when it is constructed, so it shows the map's counter
        // as opened at that moment.
        EXPECT_EQ(CStarDisplay().myCount, stars) << "the map's counter, made when it opens";
        EXPECT_EQ(CountCollectedStars(), stars) << "the menus";
        EXPECT_EQ(CIslandSelector::CountStars(), stars) << "the locks";
        sea.Show();
        sea.OnIslandButtonClicked(0);
        EXPECT_EQ(sea.myPickedIsland, stars >= 2 ? 7 : -1);
        sea.myPickedIsland = -1;
    };
    expectCount(1, "read from the file");
    // A star taken in a level outside the list is kept but counts nowhere.
    controller.myCurrentLevel = "my_levels/four.xml";
    controller.OnStarCollected(0, CVector2(100.0f, 100.0f));
    EXPECT_TRUE(GetLevelList().GetStarManager().IsCollected("my_levels/four.xml", 0));
    expectCount(1, "a star of a level of the player's own");
    // SecondLevel is listed, so its star raises every count to 2 and the island opens.
    controller.myCurrentLevel = SecondLevel;
    controller.OnStarCollected(0, CVector2(100.0f, 100.0f));
    expectCount(2, "a second star of a listed level opens the island");
}

TEST_F(LevelMapTest, NoDeadEndWhenTheLevelToShowIsNotOnTheMap)
{
    // A level missing from the map falls back to entry 1 on island 1, and GetCurrentLevel then
    // names DefaultLevel.
    Open(nullptr, "data/levels/not_on_the_map.xml");
    ASSERT_TRUE(map->myBall);
    EXPECT_EQ(map->myBall->myLevel, 1);
    EXPECT_EQ(map->myWidget->myIsland, 1);
    EXPECT_EQ(map->GetCurrentLevel(), CSkriboLevelMap::DefaultLevel) << "the level the ball stands on";
    Open(nullptr, SecondLevel);
    // A level that is on the map is reported as current.
    EXPECT_EQ(map->GetCurrentLevel(), SecondLevel);
}

TEST_F(LevelMapTest, PenStrokesStartOnlyOffTheButtons)
{
    Open(nullptr);
    auto& registry = tulk::GetMouseListenerRegistry();
    // (400, 48) is level 2's button, so a press there starts no stroke.
    registry.OnMouseMove(400, 48);
    registry.OnButtonDown(1);
    EXPECT_FALSE(map->myDrawing);
    registry.OnButtonUp(1);
    registry.OnMouseMove(400, 240);
    // A press on open ground starts a stroke and disables the widget's input until the release, so
    // the stroke cannot press a button on its way.
    registry.OnButtonDown(1);
    EXPECT_TRUE(map->myDrawing);
    EXPECT_FALSE(map->myWidget->myInput->myEnabled);
    // The right button does nothing while a left stroke runs.
    registry.OnButtonDown(4);
    EXPECT_FALSE(map->myErasing);
    registry.OnButtonUp(1);
    EXPECT_FALSE(map->myDrawing);
    EXPECT_TRUE(map->myWidget->myInput->myEnabled);
    // Wheel and middle button step through the colours.
    const int first = map->myColors.GetCurrentIndex();
    // The three presses together leave the index one step on, modulo the four colours.
    registry.OnButtonDown(8);
    registry.OnButtonDown(16);
    registry.OnButtonDown(2);
    EXPECT_EQ(map->myColors.GetCurrentIndex(), (first + 1) % 4);
}

TEST_F(LevelMapTest, ErasingTheIslandMarksItsDrawingForWriting)
{
    Open(nullptr);
    auto& registry = tulk::GetMouseListenerRegistry();
    // The island's drawing; the test expects erasing it to set the modified flag of island 1's
    // cache entry.
    CSkriboDrawingData* island = map->myWidget->myIslandDrawing;
    ASSERT_NE(island, nullptr);
    // A rubbed-out stamp lies on the one before it.
    const auto rubbed = [island]
    {
        size_t count = 0;
        // Counts, over every stroke of the island drawing, each point equal to the point before
        // it.
        for (const auto& child : static_cast<CSkriboDrawingGroup*>(island)->children)
            for (size_t i = 1; i < child->UncompressedPoints.size(); ++i)
                count += child->UncompressedPoints[i] == child->UncompressedPoints[i - 1] ? 1 : 0;
        return count;
    };
    EXPECT_EQ(rubbed(), 0u);
    // A right-button drag from (300, 235) down to (300, 345) in 5-pixel steps, over the island's
    // drawing.
    registry.OnMouseMove(300, 235);
    registry.OnButtonDown(4);
    for (int y = 240; y <= 345; y += 5)
        registry.OnMouseMove(300, y);
    registry.OnButtonUp(4);
    EXPECT_GT(rubbed(), 0u);
    // The erase sets the cache entry's flag; TearDown clears it again.
    EXPECT_TRUE(drawings.GetDrawing(CLevelMapWidget::IslandDrawingFile(1)).myModified);
}

TEST_F(LevelMapTest, RemovingAPathTakesItFromTheBallsRoutesToo)
{
    Open(nullptr);
    const size_t before = map->myWidget->myConnections.size();
    // Near the path from the tutorial (200, 144) to the next level (400, 48).
    tulk::GetMouseListenerRegistry().OnMouseMove(300, 100);
    // Exactly one connection is removed, and the ball's own copy of the routes loses it too, so
    // the ball can no longer travel to entry 2.
    map->RemovePathAtMousePos();
    ASSERT_EQ(map->myWidget->myConnections.size(), before - 1);
    for (const CLevelMapConnection& c : map->myBall->myConnections)
        EXPECT_FALSE(c.myFirstId == 1 && c.mySecondId == 2);
    EXPECT_FALSE(map->myBall->TravelTo(2));
}

TEST_F(LevelMapTest, CameraDumpHoldsNineIslands)
{
    Open(nullptr);
    // The dump is written under temp/ in this temporary folder.
    tulk::CTemporaryFolder folder(true);
    map->DumpCameraStuff();
    std::ifstream file(folder.Path("temp/map_camerastuff.txt"));
    std::stringstream text;
    text << file.rdbuf();
    const std::string dump = text.str();
    // Island 8 appears in the dump, so the dump goes up to island 8.
    EXPECT_NE(dump.find("island: 8\n"), std::string::npos);
    // Island 1's tutorial at (300, 300) bounds its camera: 512 - 300 - 150 + 1024.
    EXPECT_NE(dump.find("island: 1\ncamera_offset_min: x=\"286\" y=\"437\"\n"), std::string::npos) << dump;
    // Island 0 has no entries: its starting values.
    EXPECT_NE(dump.find("island: 0\ncamera_offset_min: x=\"101024\" y=\"100768\"\n"
                        "camera_offset_max: x=\"-100000\" y=\"-100000\"\n"),
              std::string::npos)
        << dump;
}

TEST_F(LevelMapTest, CameraDumpFailureIsLoggedAndTheMapStillOpens)
{
    // A file named temp blocks the folder the dump needs, so the write fails.
    tulk::CTemporaryFolder folder(true);
    folder.Write("temp", "a file where the folder should be");
    test::CLogCapture log;
    // The map is built but never loaded; the dump failure is only logged and DumpCameraStuff
    // returns normally.
    CSkriboLevelMap lonely(nullptr, &documents, &drawings);
    lonely.DumpCameraStuff();
    EXPECT_TRUE(log.Has("cannot write temp/map_camerastuff.txt"));
}

/// A listener that is not a controller.
class CNotedListener : public IStarListener
{
public:
    void OnStarCollected(int index, const CVector2&) override { stars.push_back(index); }
    std::vector<int> stars;
};

// Each controller sets itself as the star listener when made, and on destruction hands back the
// listener it replaced, even when the controllers go in the other order.
TEST_F(LevelMapTest, EachControllerGivesTheStarListenerBackToTheOneItReplaced)
{
    CNotedListener outside;
    SetStarListener(&outside);
    {
        auto first = std::make_unique<CLevelMapController>();
        auto second = std::make_unique<CLevelMapController>();
        EXPECT_EQ(GetStarListener(), second.get());
        // The first goes while the second listens: the second keeps its place ...
        first.reset();
        EXPECT_EQ(GetStarListener(), second.get());
        // ... and, going, gives it back to the listener before them both.
        second.reset();
        EXPECT_EQ(GetStarListener(), &outside);
    }
    {
        CLevelMapController only;
        only.myCurrentLevel = Tutorial;
        // The same star reported twice is stored once, so the counter shows 1.
        GetStarListener()->OnStarCollected(3, CVector2(10, 10));
        GetStarListener()->OnStarCollected(3, CVector2(10, 10));
        EXPECT_TRUE(GetLevelList().GetStarManager().IsCollected(Tutorial, 3));
        EXPECT_EQ(only.myStarDisplay->myCount, 1);
    }
    EXPECT_EQ(GetStarListener(), &outside);
    EXPECT_TRUE(outside.stars.empty());
    // Cleared so no later test reaches this local listener after it is gone.
    SetStarListener(nullptr);
}

TEST_F(LevelMapTest, TheControllerOpensThisMapAndItsTaskLoadsNothing)
{
    // RegisterIslandMap sets the level map factory, so OpenMap builds a CSkriboLevelMap; a
    // controller opened this way has no owner, and its ball starts on level 1.
    RegisterIslandMap();
    CLevelMapController controller;
    controller.OpenMap();
    auto* shown = dynamic_cast<CSkriboLevelMap*>(controller.myMap.get());
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->myBall);
    EXPECT_EQ(shown->myBall->myLevel, 1);
    EXPECT_EQ(shown->myOwner, nullptr);
    controller.myMap.reset();
    // The factory is cleared so later tests get whatever map the default factory makes.
    SetLevelMapFactory(nullptr);
}

TEST(MapTask, CameraKeyCommandsAndTheirErrors)
{
    CMapTask task;
    // Before Init a command returns an empty answer and holds no key.
    EXPECT_EQ(task.HandleCommand("CameraButtonDown( \"camera_left\" )"), "");
    // Before Init the commands do not exist.
    EXPECT_FALSE(task.GetCameraKeys().IsHeld(2));

    struct Case
    {
        const char* statement;
        const char* answer;
        int held;
    };
    // A held value of -1 means no key is held, since no button index is negative.
    const std::vector<Case> cases = {
        {"CameraButtonDown( \"camera_left\" )", "", 2},
        {"CameraButtonDown( camera_zoomin )", "", 4},
        {"CameraButtonDown( \"no_such_button\" )", "", 0},
        {"CameraButtonDown( 3 )", "Error, CameraButtonDown Couldn't figure out the given parameter.", -1},
        {"CameraButtonDown()", "Error, CameraButtonDown Couldn't figure out the given parameter.", -1},
        {"CameraButtonDown", "Error, CameraButtonDown needs a parameter", -1},
        {"CameraButtonUp", "Error, CameraButtonUp needs a parameter", -1},
    };
    for (const Case& c : cases)
    {
        // Each case gets a new folder and a new task, so no held key carries over from one case to
        // the next.
        tulk::CTemporaryFolder folder(true);
        CMapTask fresh;
        ASSERT_TRUE(fresh.Init());
        EXPECT_EQ(fresh.HandleCommand(c.statement), c.answer) << c.statement;
        for (int b = 0; b < CCameraKeys::ButtonCount; ++b)
            EXPECT_EQ(fresh.GetCameraKeys().IsHeld(b), b == c.held) << c.statement << " button " << b;
        // Releasing camera_left clears button 2 in every case.
        fresh.HandleCommand("CameraButtonUp( \"camera_left\" )");
        EXPECT_FALSE(fresh.GetCameraKeys().IsHeld(2));
        fresh.Exit();
    }
    ForgetLevelList();
    // Names are matched after surrounding spaces are trimmed.
    EXPECT_EQ(CCameraKeys::ButtonFromName(" camera_slow_things "), 9);
    EXPECT_EQ(CCameraKeys::ButtonFromName("camera_count"), 10);
}

TEST(MapTask, HeldKeysMoveTheCameraEachStep)
{
    tulk::CFakeGameClock clock(100);
    // The camera is reset before and after, because it is shared with other tests. Held keys act
    // only through Update, which reads the fake clock.
    GetCamera().ResetCameraTransform();
    CCameraKeys keys;
    keys.SetHeld(0, true);
    keys.SetHeld(8, true);
    keys.SetHeld(9, true);
    clock.Advance(16);
    keys.Update();
    clock.Advance(10);
    keys.Update();
    EXPECT_NEAR(GetCamera().GetPosition().y, 384.25f, 1e-4f);
    GetCamera().ResetCameraTransform();
}
} // namespace
