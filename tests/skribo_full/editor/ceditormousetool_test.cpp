/*
 * Drives the editor's mouse tool the way input events would, and checks what each press, move,
 * release and wheel step does to the world. The fixture builds a physics facade, then a background
 * handler, then the tool, which takes raw pointers to both. The fixture also counts every undo
 * snapshot the tool asks for. Tests place bodies, pins and force objects in world units and turn
 * those spots into screen pixels with the shared camera. A press acts at the last position given
 * by OnMouseMove, so each test moves the pointer before it presses.
 */
#include "skribo_full/editor/ceditormousetool.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/level/cbackgroundhandler.h"
#include "skribo_full/level/idraggable.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cphysicstaskfacade.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tests/skribo_full/menu/menutestsupport.h"
#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/strokepath.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using tulk::CPoint;
using tulk::CVector2;
using world_test::CBodyRecipe;

// Button masks as OnMouseButtonDown and OnMouseButtonUp take them: Main drags or draws, and Second
// erases.
constexpr int Main = 1;
constexpr int Second = 4;

class EditorMouseToolTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The camera is reset so that ScreenOf and the tool share one transform, whatever an
        // earlier test left behind.
        GetCamera().ResetCameraTransform();
        facade = std::make_unique<CPhysicsTaskFacade>();
        // Each snapshot the tool asks for increments undoStates, so tests can count how many
        // states a gesture pushes.
        facade->SetUndoSnapshot(
            [this]
            {
                ++undoStates;
                return true;
            });
        background = std::make_unique<CBackgroundHandler>();
        tool = std::make_unique<CEditorMouseTool>(facade.get(), background.get());
        clock.Advance(10000);
    }
    void TearDown() override
    {
        // The tool goes first because it holds raw pointers to the background and the facade;
        // resetting those first would leave it pointing at freed objects.
        tool.reset();
        background.reset();
        facade.reset();
        // Drops the cursor manager singleton so that no cursor state carries into the next test.
        CCursorManager::DeleteSingleton();
        MenuTest::TearDown();
    }

    b2World& World() { return *facade->GetTask().GetWorld(); }
    /// A body at a world point (a box of half size 1), tagged.
    b2Body* AddBody(const CVector2& at, const std::string& tag, float radius = 0.0f)
    {
        return world_test::MakeBody(World(),
                                    CBodyRecipe(at, CVector2(1.0f, 1.0f), radius, b2_dynamicBody, tag));
    }
    static CPoint ScreenOf(const CVector2& world) { return GetCamera().WorldToScreen(world); }
    void MoveTo(const CPoint& p) { tool->OnMouseMove(float(p.x), float(p.y)); }
    /// A stroke along the screen points, a move every 3 pixels.
    void Stroke(std::vector<CVector2> points, int mask = Main)
    {
        const std::vector<CVector2> path = StrokePath(points);
        // The first point is reached before the press, so the stroke starts there rather than at
        // the previous pointer position.
        tool->OnMouseMove(path.front().x, path.front().y);
        tool->OnMouseButtonDown(mask);
        for (size_t i = 1; i < path.size(); ++i)
            tool->OnMouseMove(path[i].x, path[i].y);
        tool->OnMouseButtonUp(mask);
    }

    std::unique_ptr<CPhysicsTaskFacade> facade;
    std::unique_ptr<CBackgroundHandler> background;
    std::unique_ptr<CEditorMouseTool> tool;
    int undoStates = 0;
};

TEST_F(EditorMouseToolTest, TheBallIsDraggedKeepingTheGrabOffsetAndTheReleasePushesOneState)
{
    b2Body* ball = AddBody(CVector2(1.0f, -2.0f), CSkriboGraphicsBridge::BallTag, 0.75f);
    const CPoint centre = ScreenOf(CVector2(1.0f, -2.0f));
    // Grabbing 5 pixels right of and 4 below the centre gives a grab offset of (-5, -4), which is
    // the object's screen position minus the pointer.
    MoveTo(CPoint(centre.x + 5, centre.y + 4));
    tool->OnMouseButtonDown(Main);
    ASSERT_TRUE(tool->IsDragging());
    EXPECT_TRUE(tool->IsBusy());
    EXPECT_FALSE(tool->IsDrawing());
    EXPECT_EQ(CPoint(-5, -4), tool->GetGrabOffset());
    // With that offset kept, a pointer at (500, 200) puts the body's centre at (495, 196).
    MoveTo(CPoint(500, 200));
    // Screen to world and back may lose a pixel to truncation.
    const CPoint moved = ScreenOf(GetBodyPosition(ball));
    EXPECT_NEAR(495, moved.x, 1);
    EXPECT_NEAR(196, moved.y, 1);
    // Moves during a drag push no state; only the release pushes one.
    EXPECT_EQ(0, undoStates);
    tool->OnMouseButtonUp(Main);
    EXPECT_FALSE(tool->IsDragging());
    EXPECT_EQ(nullptr, tool->GetDragged());
    EXPECT_EQ(1, undoStates);
}

TEST_F(EditorMouseToolTest, WhatAPressDragsDependsOnTheObjectAndTheModes)
{
    struct Case
    {
        const char* name;
        const char* tag;
        bool everybody;
        bool rope;
        // By default only the ball drags; any body drags when drag-everybody is on; rope mode
        // turns a press on the ball into a stroke.
        bool drags;
    } cases[] = {
        {"the ball", CSkriboGraphicsBridge::BallTag, false, false, true},
        {"an ordinary body", "", false, false, false},
        {"an ordinary body, anything draggable", "", true, false, true},
        {"the ball in rope mode", CSkriboGraphicsBridge::BallTag, false, true, false},
    };
    // Each case clears the level and makes a fresh tool, so no drag, stroke or mode from the
    // previous case carries over.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        facade->GetTask().ClearLevel();
        tool = std::make_unique<CEditorMouseTool>(facade.get(), background.get());
        tool->SetDragEverybody(c.everybody);
        tool->SetRopeDrawings(c.rope);
        AddBody(CVector2(0.0f, 0.0f), c.tag);
        MoveTo(ScreenOf(CVector2(0.0f, 0.0f)));
        tool->OnMouseButtonDown(Main);
        EXPECT_EQ(c.drags, tool->IsDragging());
        EXPECT_EQ(!c.drags, tool->IsDrawing()) << "otherwise a stroke begins";
        EXPECT_TRUE(tool->IsBusy());
    }
}

TEST_F(EditorMouseToolTest, AWallPinIsDraggedBeforeTheBodyUnderIt)
{
    AddBody(CVector2(0.0f, 0.0f), CSkriboGraphicsBridge::BallTag);
    const CPoint at = ScreenOf(CVector2(0.0f, 0.0f));
    // The pin sits exactly on the ball's centre, so the press hits both and the pin must be the
    // one taken.
    facade->GetTask().AddWallPin(std::make_unique<CWallPin>(at, 3));
    MoveTo(at);
    tool->OnMouseButtonDown(Main);
    ASSERT_NE(nullptr, tool->GetDragged());
    EXPECT_EQ(IDraggable::WallPin, tool->GetDragged()->GetType());
}

TEST_F(EditorMouseToolTest, ARocketIsGrabbedByItsArrowBeyondTheWallPinOnItsTail)
{
    // Arrows are shown so the rocket can be hit through its arrow; the flag is switched off again
    // at the end.
    SetForceArrowsVisible(true);
    auto made = std::make_unique<CForceObject>();
    made->SetDirection(CVector2(0.6f, 0.0f));
    made->UpdateArrow();
    CForceObject* rocket = made.get();
    facade->GetTask().AddForceObject(std::move(made));
    const CPoint tail = ScreenOf(CVector2(0.0f, 0.0f));
    // The push is 0.6 units long, wholly under its wall pin; its arrow is 160 pixels long.
    facade->GetTask().AddWallPin(std::make_unique<CWallPin>(tail, 3));
    // 170 pixels to the right is past the end of the 160-pixel arrow, so this press hits nothing.
    MoveTo(CPoint(tail.x + 170, tail.y));
    tool->OnMouseButtonDown(Main);
    EXPECT_TRUE(tool->IsDrawing()) << "beyond the arrow a stroke begins";
    // A fresh tool drops the stroke begun by the press that had no release.
    tool = std::make_unique<CEditorMouseTool>(facade.get(), background.get());
    // 100 pixels along the arrow and 5 below it hits the arrow, well clear of the pin at the tail.
    MoveTo(CPoint(tail.x + 100, tail.y + 5));
    tool->OnMouseButtonDown(Main);
    ASSERT_NE(nullptr, tool->GetDragged());
    EXPECT_EQ(IDraggable::ForceObject, tool->GetDragged()->GetType());
    // Grabbed at (tail + 100, tail + 5), the offset is (-100, -5). Releasing at (tail + 100, tail
    // - 95) therefore puts the rocket at (tail.x, tail.y - 100), and the checks below allow a
    // pixel of rounding.
    MoveTo(CPoint(tail.x + 100, tail.y - 95));
    tool->OnMouseButtonUp(Main);
    EXPECT_NEAR(float(ScreenOf(rocket->GetPosition()).y), float(tail.y - 100), 1.0f);
    EXPECT_NEAR(float(ScreenOf(rocket->GetPosition()).x), float(tail.x), 1.0f);
    SetForceArrowsVisible(false);
}

TEST_F(EditorMouseToolTest, TheSecondButtonErasesAnyBodyButNotWhileDragging)
{
    AddBody(CVector2(3.0f, 0.0f), "");
    AddBody(CVector2(-3.0f, 0.0f), CSkriboGraphicsBridge::BallTag);
    const size_t bodies = world_test::Bodies(World()).size();
    MoveTo(ScreenOf(CVector2(-3.0f, 0.0f)));
    tool->OnMouseButtonDown(Main);
    ASSERT_TRUE(tool->IsDragging());
    // A second-button press while the ball is being dragged must erase nothing.
    tool->OnMouseButtonDown(Second);
    EXPECT_EQ(bodies, world_test::Bodies(World()).size()) << "nothing while dragging";
    tool->OnMouseButtonUp(Main);
    // Reset so that the drag's release state is not counted with the erase.
    undoStates = 0;
    MoveTo(ScreenOf(CVector2(3.0f, 0.0f)));
    // The erase takes the untagged body under the pointer and pushes exactly one state.
    tool->OnMouseButtonDown(Second);
    EXPECT_EQ(bodies - 1, world_test::Bodies(World()).size());
    EXPECT_EQ(1, undoStates);
}

TEST_F(EditorMouseToolTest, AWheelStepTurnsTheDraggedObjectAboutThePointerWithOneState)
{
    b2Body* ball = AddBody(CVector2(0.0f, 0.0f), CSkriboGraphicsBridge::BallTag, 0.75f);
    // Without a drag the turn is ignored and pushes no state.
    tool->RotateDragged(CEditorMouseTool::WheelTurn);
    EXPECT_EQ(0, undoStates) << "nothing without a drag";
    const CPoint centre = ScreenOf(CVector2(0.0f, 0.0f));
    // Grabbing 10 pixels right of the centre makes the pointer the pivot of the turn.
    MoveTo(CPoint(centre.x + 10, centre.y));
    tool->OnMouseButtonDown(Main);
    ASSERT_TRUE(tool->IsDragging());
    tool->RotateDragged(CEditorMouseTool::WheelTurn);
    // One WheelTurn step turns the ball by 0.1 and pushes one state at once, with no release
    // needed.
    EXPECT_NEAR(0.1f, ball->GetAngle(), 1e-5f);
    EXPECT_EQ(1, undoStates);
    // The grab offset follows the turned object: the next move keeps it under the pointer.
    const CPoint turned = ScreenOf(GetBodyPosition(ball));
    // The offset is still the object's screen position minus the pointer, now measured from the
    // turned centre.
    EXPECT_EQ(CPoint(turned.x - centre.x - 10, turned.y - centre.y), tool->GetGrabOffset());
    // Turning by 0.1 about a pivot 10 pixels away moves the centre by about 10 × sin 0.1, roughly
    // one pixel, across the line to the pivot.
    EXPECT_LT(std::abs(turned.y - centre.y + 1), 2) << "turned by 0.1 about a point 10 pixels right";
}

TEST_F(EditorMouseToolTest, BodiesDrawnInTheEditorAreNotRemoveable)
{
    // A closed square with 64-pixel sides, ending 2 pixels from its start, turns into a body with
    // a graphics bridge.
    Stroke({{300, 150}, {364, 150}, {364, 214}, {300, 214}, {300, 152}});
    std::vector<b2Body*> bodies = world_test::Bodies(World());
    b2Body* made = nullptr;
    for (b2Body* body : bodies)
        if (GetBridge(body) != nullptr)
            made = body;
    ASSERT_NE(nullptr, made);
    EXPECT_NE("removeable", GetBridge(made)->GetTag());
    // After the release the tool is idle again.
    EXPECT_FALSE(tool->IsBusy());
}

TEST_F(EditorMouseToolTest, BackgroundStrokesGoOntoTheBodyUnderTheirStartOrTheBackground)
{
    tool->SetDrawToBackground(true);
    b2Body* body = AddBody(CVector2(0.0f, 0.0f), "");
    const size_t bodies = world_test::Bodies(World()).size();
    const CPoint on = ScreenOf(CVector2(0.0f, 0.0f));
    // This stroke starts on the body, so its picture joins that body's drawing and sprites. It
    // pushes no undo state and leaves the background empty.
    Stroke({CVector2(float(on.x), float(on.y)), CVector2(float(on.x + 60), float(on.y + 20))});
    ASSERT_NE(nullptr, GetBridge(body)->GetDrawing());
    EXPECT_EQ(1u, GetBridge(body)->GetDrawing()->children.size());
    EXPECT_EQ(2u, GetBridge(body)->GetSprites().size()) << "the painted picture moves with the body";
    EXPECT_EQ(0, undoStates);
    EXPECT_EQ(nullptr, background->GetDrawing());

    // This stroke starts on empty space, so it lands in the background handler's drawing and
    // pushes one state.
    Stroke({{100, 100}, {160, 120}, {200, 100}});
    ASSERT_NE(nullptr, background->GetDrawing());
    ASSERT_EQ(1u, background->GetDrawing()->children.size());
    EXPECT_EQ(1, undoStates);
    EXPECT_EQ(bodies, world_test::Bodies(World()).size()) << "no stroke became a body";
    const CSkriboDrawingData& stroke = *background->GetDrawing()->children.front();
    // The stroke keeps the screen points it was drawn through, beginning at (100, 100).
    EXPECT_EQ(CVector2(100, 100), stroke.Points.front());
    EXPECT_FALSE(stroke.Brush.GetImages().empty()) << "the drawing carries the tool's brush";
    EXPECT_FALSE(tool->IsBackgroundStroke());

    // Switching the mode off drops a pending background stroke.
    tool->OnMouseMove(300, 300);
    tool->OnMouseButtonDown(Main);
    EXPECT_TRUE(tool->IsBackgroundStroke());
    tool->SetDrawToBackground(false);
    EXPECT_FALSE(tool->IsBackgroundStroke());
}

TEST_F(EditorMouseToolTest, TheBackgroundEraserRubsOutTheBackgroundsStrokes)
{
    tool->SetDrawToBackground(true);
    Stroke({{100, 100}, {200, 100}});
    ASSERT_NE(nullptr, background->GetDrawing());
    const size_t before = background->GetDrawing()->children.front()->Points.size();
    ASSERT_GT(before, 0u);
    // Across the whole stroke and back: every stamp goes, and with them the stroke.
    tool->OnMouseMove(90, 100);
    // In background mode the second button takes the background's drawings as the eraser's
    // targets.
    tool->OnMouseButtonDown(Second);
    EXPECT_TRUE(tool->IsBackgroundErase());
    EXPECT_FALSE(tool->GetEraser().GetTargetDrawings().empty());
    for (int x = 90; x <= 212; x += 3)
        tool->OnMouseMove(float(x), 100);
    EXPECT_EQ(CVector2(90, 100), tool->GetPosition()) << "erasing leaves the pointer where it was";
    // The release clears both target lists; the stroke stays in the drawing but with no points
    // left.
    tool->OnMouseButtonUp(Second);
    EXPECT_FALSE(tool->IsBackgroundErase());
    EXPECT_TRUE(tool->GetEraser().GetTargets().empty());
    EXPECT_TRUE(tool->GetEraser().GetTargetDrawings().empty());
    EXPECT_TRUE(background->GetDrawing()->children.front()->Points.empty());
}

TEST_F(EditorMouseToolTest, ThePinGestureFixesTheBodyWithAWallPin)
{
    // With no body at the point there is nothing to pin, and no state is pushed.
    EXPECT_FALSE(tool->AddGamePin(CVector2(5.0f, 5.0f)));
    AddBody(CVector2(5.0f, 5.0f), "");
    EXPECT_EQ(0, undoStates);
    // The pin lands on the body's screen point, pushes one state, and is added to the wall pins
    // rather than the user pins.
    EXPECT_TRUE(tool->AddGamePin(CVector2(5.0f, 5.0f)));
    ASSERT_EQ(1u, facade->GetTask().GetWallPins().size());
    EXPECT_EQ(ScreenOf(CVector2(5.0f, 5.0f)), facade->GetTask().GetWallPins().front()->GetScreenPosition());
    EXPECT_EQ(1, undoStates);
    EXPECT_TRUE(facade->GetTask().GetUserPins().GetPins().empty()) << "no game pin";
}

TEST_F(EditorMouseToolTest, AToolWithoutAWorldDoesNothingHarmful)
{
    // Only a null facade is given; every call below must return without crashing, and the test
    // checks nothing beyond that.
    CEditorMouseTool lonely(nullptr);
    lonely.OnMouseMove(10, 10);
    lonely.OnMouseButtonDown(Main);
    lonely.OnMouseButtonDown(Second);
    lonely.RotateDragged(0.1f);
    lonely.OnMouseButtonUp(Main);
    // Pinning fails when there is no world.
    EXPECT_FALSE(lonely.AddGamePin(CVector2()));
    lonely.SetDrawToBackground(true);
    lonely.OnMouseButtonDown(Second);
    lonely.OnMouseMove(40, 10);
    lonely.OnMouseButtonUp(Second);
}
} // namespace
