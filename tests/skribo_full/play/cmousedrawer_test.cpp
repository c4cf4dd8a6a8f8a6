/*
 * Tests the mouse drawing tool through the play fixture. Strokes are fed in as mouse moves and
 * turn into boxes, circles, ropes, pins or erasures on a fake drawing world, which notes its
 * calls, the records it was given and its undo states. A noting listener keeps each path and each
 * left and right click that the tool reports. Other cases cover the ball kick and its bar, strokes
 * under a hidden cursor, what EndLevel drops, and whether a drawn picture sits where it was
 * painted, both at once and after a save and reload. The last test calls the tool's static shape
 * helpers directly.
 */
#include "skribo_full/play/cmousedrawer.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/drawing/drawingsprite.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/cuserpincontainer.h"
#include "tests/skribo_full/play/playtestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using play_test::CPlayTest;
using tulk::CVector2;

/// Notes what the drawing tool tells its listener.
class CNotingListener : public IMouseDrawerListener
{
public:
    // Each callback appends one string, so a test can compare the whole sequence; for example, a
    // right click at (332, 232) is noted as "right 332,232".
    void OnMousePath(const CMousePath&) override { events.push_back("path"); }
    void OnRightClick(const tulk::CPoint& p) override
    {
        events.push_back("right " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void OnLeftClick(const tulk::CPoint& p) override
    {
        events.push_back("left " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    std::vector<std::string> events;
};

// Gives 37 points for k from 0 to 36 in steps of 2π/36, so the last point repeats the first and
// the stroke closes on itself.
std::vector<CVector2> Circle(float cx, float cy, float r)
{
    std::vector<CVector2> points;
    for (int k = 0; k <= 36; ++k)
    {
        const float a = static_cast<float>(k) * 6.2831853f / 36.0f;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

bool Called(const play_test::CFakeDrawingWorld& world, const std::string& prefix)
{
    // rfind with position 0 can only match at the start, so this tests whether some call begins
    // with the prefix; "object 0" matches whatever follows it.
    return std::any_of(world.calls.begin(), world.calls.end(),
                       [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; });
}

class MouseDrawerTest : public CPlayTest
{
protected:
    void SetUp() override
    {
        CPlayTest::SetUp();
        // The listener is set after the base setup and cleared before the base teardown, so the
        // drawer is not left pointing at this fixture's member.
        Drawer().SetListener(&listener);
    }
    void TearDown() override
    {
        Drawer().SetListener(nullptr);
        CPlayTest::TearDown();
    }
    CNotingListener listener;
};

TEST_F(MouseDrawerTest, ABoxStrokeBecomesABoxBodyWithItsDrawingAndAnUndoState)
{
    // The stroke is a 64-pixel square centred at screen (332, 232). The expected size of about 2
    // world units a side means roughly 32 pixels to a unit under this camera.
    Stroke(CPlayTest::Rectangle(300, 200, 364, 264));
    ASSERT_TRUE(Called(World(), "object 0")) << (World().calls.empty() ? "" : World().calls.back());
    const auto& box = World().records.back();
    EXPECT_NEAR(box.size.x, 2.0f, 0.25f);
    EXPECT_NEAR(box.size.y, 2.0f, 0.25f);
    EXPECT_NEAR(box.position.x, GetCamera().ScreenToWorld(tulk::CPoint(332, 232)).x, 0.2f);
    EXPECT_EQ(World().undoStates, 1);
    EXPECT_EQ(listener.events, std::vector<std::string>{"path"});
    // Once the stroke is turned into an object, the drawer's path is emptied.
    EXPECT_TRUE(Drawer().GetPath().PathPoints.empty());
    b2Body* made = nullptr;
    // This keeps the last body whose bridge is tagged "removeable" and skips bodies without a
    // bridge.
    for (b2Body* body : world_test::Bodies(*Task().GetWorld()))
        made = GetBridge(body) && GetBridge(body)->GetTag() == "removeable" ? body : made;
    ASSERT_NE(made, nullptr);
    EXPECT_NE(GetBridge(made)->GetDrawing(), nullptr);
}

TEST_F(MouseDrawerTest, ATurnedBoxTellsTheWorldItsPictureIsTurnedAlready)
{
    // A square of side 60 turned by 0.5 rad about (400, 240).
    std::vector<CVector2> corners;
    for (int k = 0; k < 4; ++k)
    {
        // Each corner lies 42.43 ≈ 30·√2 from the centre. The angles start at 0.5 + π/4 and step
        // by π/2, which gives sides of 60 turned by 0.5 rad.
        const float a = 0.5f + 0.7853982f + static_cast<float>(k) * 1.5707963f;
        corners.push_back({400.0f + 42.43f * std::cos(a), 240.0f + 42.43f * std::sin(a)});
    }
    // A fifth point 5% of the way along the first side closes the stroke just past its start.
    corners.push_back(corners.front() + (corners[1] - corners.front()) * 0.05f);
    Stroke(corners);
    ASSERT_TRUE(Called(World(), "object 0"));
    const auto& box = World().records.back();
    // The remainder against π/2 folds any of the square's four equivalent angles into ±π/4, so a
    // 0.5 rad turn reads as 0.5 whichever side was taken as first.
    EXPECT_NEAR(std::fabs(std::remainder(box.angle, 1.5707963f)), 0.5f, 0.15f) << box.angle;
    // Equal angles here mean the world is told that the picture already carries the turn.
    EXPECT_EQ(box.pictureAngle, box.angle);
}

TEST_F(MouseDrawerTest, ACircleStrokeBecomesACircle)
{
    Stroke(Circle(500, 200, 40));
    EXPECT_TRUE(Called(World(), "object 1"));
    // size.x is the diameter: 80 pixels at about 32 pixels a unit is 2.5.
    EXPECT_NEAR(World().records.back().size.x, 2.5f, 0.3f);
}

TEST_F(MouseDrawerTest, TapsAndShortStrokesMakeNothingAndADoubleTapErases)
{
    Tap(100, 100);
    EXPECT_TRUE(World().calls.empty());
    // Four moves are too few for an object, five are enough.
    Move(300, 300);
    // The press goes through the gameplay while the release goes straight to the drawer, as in the
    // other hand-made strokes below.
    gameplay->OnMouseButtonDown(1);
    for (int k = 1; k <= 4; ++k)
        Move(300.0f + 20.0f * static_cast<float>(k), 300.0f + 10.0f * static_cast<float>(k % 2));
    Drawer().OnMouseButtonUp(1);
    EXPECT_TRUE(World().calls.empty());

    Stroke(CPlayTest::Rectangle(300, 200, 364, 264));
    ASSERT_TRUE(Called(World(), "object 0"));
    World().calls.clear();
    // The first second keeps the taps apart from the stroke. The two taps on the box, 300 ms
    // apart, count as a double tap: they erase the box and report a right click at the tap point.
    clock.Advance(1000);
    Tap(332, 232);
    clock.Advance(300);
    Tap(332, 232);
    EXPECT_EQ(World().calls, std::vector<std::string>{"erase"});
    EXPECT_EQ(listener.events.back(), "right 332,232");
    EXPECT_EQ(Task().GetWorld()->GetBodyCount(), 1); // the ground body only
}

TEST_F(MouseDrawerTest, ASmallStrokeMakesNothingButTheColourStillChanges)
{
    gameplay->PrepareLevel();
    // With a limit of 3×3 world units, a circle of radius 20 pixels spans 40 pixels, about 1.25
    // units, so it counts as small and no object is made. The brush still takes the one colour in
    // the list.
    GetGameOptions().GetGameplay().userPinMaxWidths = CVector2(3.0f, 3.0f);
    Drawer().SetColorList({tulk::CColor(1, 2, 3, 0)});
    Stroke(Circle(500, 200, 20));
    EXPECT_TRUE(World().calls.empty());
    EXPECT_EQ(Drawer().GetBrush()->GetColor(), tulk::CColor(1, 2, 3, 0));
}

TEST_F(MouseDrawerTest, AStrokeFromPinToPinBecomesARope)
{
    CUserPinContainer& pins = Task().GetUserPins();
    // The pins sit at the stroke's first and last points, so the stroke runs from pin to pin.
    pins.AddPin(GetCamera().ScreenToWorld(tulk::CPoint(200, 100)), {});
    pins.AddPin(GetCamera().ScreenToWorld(tulk::CPoint(400, 140)), {});
    Stroke({{200, 100}, {260, 150}, {330, 160}, {400, 140}});
    EXPECT_TRUE(Called(World(), "rope")) << (World().calls.empty() ? "nothing" : World().calls.back());
    // The rope is drawn fully opaque.
    EXPECT_EQ(World().ropeColor.a, 255);
}

TEST_F(MouseDrawerTest, ModesPinRopeAndErase)
{
    Drawer().SetMode(DrawingMode::Rope);
    Move(100, 100);
    gameplay->OnMouseButtonDown(1);
    // Rope mode refuses to begin a stroke until there are two pins.
    EXPECT_FALSE(Drawer().IsDrawing()); // fewer than two pins

    Drawer().SetMode(DrawingMode::Pin);
    Tap(150, 150);
    EXPECT_EQ(World().calls, std::vector<std::string>{"pin"});

    Drawer().SetMode(DrawingMode::Pen);
    Stroke(CPlayTest::Rectangle(300, 200, 364, 264));
    Drawer().SetMode(DrawingMode::Erase);
    World().calls.clear();
    clock.Advance(1000);
    // Erasing goes by the corners of the stroke: the first one on something erases it.
    Stroke({{200, 150}, {320, 215}, {345, 250}, {320, 250}});
    // The erase stroke's corners pass over the box drawn above, so at least one erase call is
    // expected and nothing else.
    ASSERT_FALSE(World().calls.empty());
    EXPECT_TRUE(std::all_of(World().calls.begin(), World().calls.end(),
                            [](const std::string& call) { return call == "erase"; }));
    EXPECT_EQ(Task().GetWorld()->GetBodyCount(), 1);
}

TEST_F(MouseDrawerTest, ATapOnTheBallKicksItThenTheBarSwallowsTapsUntilItRunsOut)
{
    AddBall(CVector2(0.0f, 0.0f));
    const tulk::CPoint ball = GetCamera().WorldToScreen(CVector2(0.0f, 0.0f));
    const float x = static_cast<float>(ball.x);
    const float y = static_cast<float>(ball.y);
    Move(x, y);
    EXPECT_TRUE(Drawer().IsOverBall());
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::KickBall);
    gameplay->OnMouseButtonDown(1);
    EXPECT_EQ(World().calls, std::vector<std::string>{"kick"});
    // A press with mask 1 over the ball kicks it with +190 on x and a torque of 4.95. The last
    // press, with mask 4, is expected to kick with -190.
    EXPECT_EQ(World().kickForce.x, 190.0f);
    EXPECT_EQ(World().kickTorque, 4.95f);
    EXPECT_FALSE(Drawer().IsDrawing());
    ASSERT_NE(Drawer().GetKickBar(), nullptr);
    EXPECT_EQ(listener.events.back(), "left " + std::to_string(ball.x) + "," + std::to_string(ball.y));
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::CantKickBall);
    Drawer().OnMouseButtonUp(1);

    // While the bar is up, a further press neither kicks nor starts a stroke.
    gameplay->OnMouseButtonDown(4);
    EXPECT_EQ(World().calls.size(), 1u);
    EXPECT_FALSE(Drawer().IsDrawing());
    Drawer().OnMouseButtonUp(4);

    // The bar counts one 17 ms world step an update, however much the clock moved: 2500 ms
    // take 148 updates.
    for (int update = 0; update < 147; ++update)
    {
        clock.Advance(1000);
        Drawer().Update();
    }
    ASSERT_NE(Drawer().GetKickBar(), nullptr);
    EXPECT_TRUE(Drawer().GetKickBar()->IsFading());
    Drawer().Update();
    EXPECT_EQ(Drawer().GetKickBar(), nullptr);
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::KickBall);

    gameplay->OnMouseButtonDown(4);
    EXPECT_EQ(World().kickForce.x, -190.0f);
    EXPECT_EQ(World().kickTorque, 4.95f);
}

TEST_F(MouseDrawerTest, NothingOfALevelOutlivesIt)
{
    AddBall(CVector2(0.0f, 0.0f));
    const tulk::CPoint ball = GetCamera().WorldToScreen(CVector2(0.0f, 0.0f));
    Move(static_cast<float>(ball.x), static_cast<float>(ball.y));
    gameplay->OnMouseButtonDown(1);
    Drawer().OnMouseButtonUp(1);
    ASSERT_NE(Drawer().GetKickBar(), nullptr);
    // Holding a shared pointer to the bar's sprite lets the test count its holders after EndLevel;
    // a count of 1 means the drawer kept no reference.
    const tulk::CSharedPtr<tulk::CSprite> bar(Drawer().GetKickBar()->GetSprite());
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::CantKickBall);
    // A stroke begun elsewhere is still being drawn when the level ends.
    Move(100.0f, 100.0f);
    gameplay->OnMouseButtonDown(1);
    // Nine moves of 5 pixels leave a stroke in progress for EndLevel to drop.
    for (int step = 1; step < 10; ++step)
        Move(100.0f + 5.0f * static_cast<float>(step), 100.0f);
    ASSERT_TRUE(Drawer().IsDrawing());

    Drawer().EndLevel();
    EXPECT_EQ(Drawer().GetKickBar(), nullptr);
    EXPECT_EQ(tulk::CSharedPtrRegistry<tulk::CSprite>::GetSingleton().GetHolderCount(bar.Get()), 1u)
        << "only the test holds the bar";
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::Draw) << "the kick cursor went with its ball";
    EXPECT_FALSE(Drawer().IsOverBall());
    EXPECT_FALSE(Drawer().IsDrawing());
    EXPECT_FALSE(Drawer().GetBrush()->IsPainting()) << "the stroke's paint went too";
    // A release after EndLevel must not turn the dropped stroke into an object.
    Drawer().OnMouseButtonUp(1);
    EXPECT_EQ(World().calls, std::vector<std::string>{"kick"}) << "the dropped stroke makes nothing";
}

TEST_F(MouseDrawerTest, AHiddenCursorStopsStrokesButNotKicks)
{
    AddBall(CVector2(0.0f, 0.0f));
    GetCursorManager().PushCursor(CCursorManager::Hidden);
    Stroke(CPlayTest::Rectangle(100, 100, 164, 164));
    EXPECT_TRUE(World().calls.empty());
    const tulk::CPoint ball = GetCamera().WorldToScreen(CVector2(0.0f, 0.0f));
    // The move over the ball goes straight to the drawer, and under the hidden cursor it does not
    // mark the ball as hovered.
    Drawer().OnMouseMove(static_cast<float>(ball.x), static_cast<float>(ball.y));
    // The hover is not evaluated under a hidden cursor, so the press is a plain press.
    gameplay->OnMouseButtonDown(1);
    EXPECT_TRUE(World().calls.empty());
    // A direct TryKickBall at the ball's screen point still kicks, even with the hidden cursor
    // pushed.
    EXPECT_TRUE(Drawer().TryKickBall(CVector2(static_cast<float>(ball.x), static_cast<float>(ball.y)),
                                     CVector2(1.0f, 0.0f)));
    EXPECT_EQ(World().calls, std::vector<std::string>{"kick"});
}

/// The drawing tool on the game's own physics world, no level loaded.
using DrawnPictureTest = play_test::CGameplayTest;

TEST_F(DrawnPictureTest, WhatIsDrawnShowsWhereItWasDrawnAtOnceAndAfterARebuild)
{
    const struct
    {
        const char* name;
        std::vector<CVector2> stroke;
    } cases[] = {
        {"triangle", {{100, 300}, {220, 300}, {160, 165}, {102, 297}}},
        {"curved line", {{520, 150}, {540, 190}, {570, 220}, {600, 228}, {630, 220}, {660, 190}, {680, 150}}},
        {"circle", Circle(300, 200, 35)},
        {"box", {{300, 200}, {364, 200}, {364, 264}, {300, 264}, {300, 202}}},
    };
    // For each shape the level is cleared, the stroke is drawn without lifting, and two rects are
    // noted: the brush's painted box and the rect of a drawing built from the path points, which
    // is the rect a reload paints from.
    CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
    CSkriboLevel& level = *gameplay->GetLevel();
    for (const auto& drawn : cases)
    {
        // Clearing at the start of each case leaves a single bridged body to find.
        task.ClearLevel();
        DrawWithoutLifting(drawn.stroke);
        const tulk::CRect painted = Drawer().GetBrush()->GetPaintedBox();
        // Reading paints the picture again from the stroke's points.
        CSkriboDrawingData stroke(Drawer().GetPath().GetPathPoints(), tulk::CColor(0, 0, 0, 255), {});
        // This has to happen before OnMouseButtonUp, since the drawer empties its path once the
        // stroke becomes an object.
        const tulk::CRect read = CreateDrawing(&stroke)->GetRect();
        Drawer().OnMouseButtonUp(1);
        for (const std::string stage : {"as drawn", "rebuilt"})
        {
            if (stage == "rebuilt")
                level.LoadLevelFromXml(level.SaveLevelToXml().get());
            std::vector<b2Body*> bodies = world_test::Bodies(*task.GetWorld());
            // Bodies without a bridge are dropped, leaving only the drawn one.
            bodies.erase(
                std::remove_if(bodies.begin(), bodies.end(), [](b2Body* body) { return !GetBridge(body); }),
                bodies.end());
            ASSERT_EQ(bodies.size(), 1u) << drawn.name << ", " << stage;
            const tulk::CSprite* picture = GetBridge(bodies.front())->GetMainSprite();
            ASSERT_NE(picture, nullptr) << drawn.name << ", " << stage;
            const tulk::CRect place = picture->GetRect();
            const tulk::CRect& expected = stage == "as drawn" ? painted : read;
            EXPECT_LE(std::abs(place.x - expected.x), 1) << drawn.name << ", " << stage;
            EXPECT_LE(std::abs(place.y - expected.y), 1) << drawn.name << ", " << stage;
            // It turns with its body, about the body's centre of mass.
            const tulk::CPoint mass = GetCamera().WorldToScreen(GetBodyPosition(bodies.front()));
            EXPECT_NEAR(picture->GetCenterPosition().x, float(mass.x), 1.0f) << drawn.name << ", " << stage;
            EXPECT_NEAR(picture->GetCenterPosition().y, float(mass.y), 1.0f) << drawn.name << ", " << stage;
        }
    }
}

TEST(MouseDrawerShapes, BoundingBoxesAndSmallPaths)
{
    // Two points 2 apart on x and 0.01 apart on y make an upright box of 2 by 0.05 with weight
    // 0.91. The centre's y, 2.025, is the lower edge 2.0 plus half of 0.05, so the box grows up
    // from its lower edge.
    const CShapeRecord box = CMouseDrawer::GetBoundingBoxShape({{1.0f, 2.0f}, {3.0f, 2.01f}});
    EXPECT_EQ(box.type, ShapeType::Box);
    EXPECT_EQ(box.angle, 0.0f);
    EXPECT_EQ(box.weight, 0.91f);
    EXPECT_EQ(box.size.x, 2.0f);
    EXPECT_EQ(box.size.y, 0.05f);
    EXPECT_EQ(box.centre.x, 2.0f);
    EXPECT_NEAR(box.centre.y, 2.025f, 1e-6f);

    const CVector2 limit = GetGameOptions().GetGameplay().userPinMaxWidths;
    CShapeRecord record;
    record.boundsMin = CVector2(0.0f, 0.0f);
    record.boundsMax = CVector2(limit.x * 0.5f, limit.y * 0.5f);
    // A box half the limit on each axis counts as small.
    EXPECT_TRUE(CMouseDrawer::IsSmallPath(record));
    record.boundsMax = CVector2(limit.x, 0.0f);
    // A box reaching the full width limit, even with zero height, does not count as small.
    EXPECT_FALSE(CMouseDrawer::IsSmallPath(record));
    record.boundsMax = CVector2(-1.0f, 0.0f);
    // An inverted box, whose max lies below its min, does not count as small either.
    EXPECT_FALSE(CMouseDrawer::IsSmallPath(record));
}
} // namespace
