#pragma once

#include "skribo_full/drawing/cdrawingbrush.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/ccollectable.h"
#include "tests/skribo_full/menu/menutestsupport.h"
#include "tests/skribo_full/play/fakedrawingworld.h"
#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/strokepath.h"

#include <cmath>
#include <memory>
#include <vector>

namespace play_test
{
/// A gameplay core on the game's own physics world that reads levels the way the running game
/// reads them, headless (no tool button), over the menus' world; no level loaded.
class CGameplayTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        GetCamera().ResetCameraTransform();
        gameplay = MakeGameplay();
        gameplay->SetShowToolButton(false);
    }
    void TearDown() override
    {
        gameplay.reset();
        CCursorManager::DeleteSingleton();
        MenuTest::TearDown();
    }
    virtual std::unique_ptr<skribo::CSkriboGameplay> MakeGameplay()
    {
        return std::make_unique<skribo::CSkriboGameplay>();
    }

    CMouseDrawer& Drawer() { return *gameplay->GetMouseDrawer(); }
    void Move(float x, float y) { Drawer().OnMouseMove(x, y); }
    /// Presses on the first screen point and draws through the others, a move every 3 pixels
    /// between them; the stylus stays down.
    void DrawWithoutLifting(const std::vector<tulk::CVector2>& points)
    {
        const std::vector<tulk::CVector2> path = StrokePath(points);
        Move(path.front().x, path.front().y);
        gameplay->OnMouseButtonDown(1);
        for (size_t i = 1; i < path.size(); ++i)
            Move(path[i].x, path[i].y);
    }
    /// A stroke through the screen points, with a move every 3 pixels between them.
    void Stroke(const std::vector<tulk::CVector2>& points)
    {
        DrawWithoutLifting(points);
        Drawer().OnMouseButtonUp(1);
    }

    std::unique_ptr<skribo::CSkriboGameplay> gameplay;
};

/// A game without a window: the menus' world (program folder packs, screen, desktop, fake
/// clock) and a gameplay core on the fake drawing world, no level loaded.
class CPlayTest : public CGameplayTest
{
protected:
    void SetUp() override
    {
        CGameplayTest::SetUp();
        // Far from game time 0, so that the first tap of a test is no double tap.
        clock.Advance(10000);
    }
    std::unique_ptr<skribo::CSkriboGameplay> MakeGameplay() override
    {
        auto world = std::make_unique<CFakeDrawingWorld>();
        myWorld = world.get();
        return std::make_unique<skribo::CSkriboGameplay>(std::move(world));
    }

    CFakeDrawingWorld& World() { return *myWorld; }
    CPhysicsTask& Task() { return myWorld->GetTask(); }

    void Tap(float x, float y, int mask = 1)
    {
        Move(x, y);
        gameplay->OnMouseButtonDown(mask);
        Drawer().OnMouseButtonUp(mask);
    }
    /// A closed rectangle stroke between the screen corners.
    static std::vector<tulk::CVector2> Rectangle(float left, float top, float right, float bottom)
    {
        return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top + 2}};
    }
    /// The ball (radius 0.75) at a world point.
    b2Body* AddBall(const tulk::CVector2& at)
    {
        return world_test::MakeBody(*Task().GetWorld(),
                                    world_test::CBodyRecipe(at, tulk::CVector2(), 0.75f, b2_dynamicBody,
                                                            CSkriboGraphicsBridge::BallTag));
    }
    /// Frames of the given length until the time has passed.
    void RunFrames(uint32_t frameMs, uint32_t totalMs)
    {
        for (uint32_t t = 0; t < totalMs; t += frameMs)
        {
            clock.Advance(frameMs);
            gameplay->UpdateFrame();
        }
    }

private:
    CFakeDrawingWorld* myWorld = nullptr;
};
} // namespace play_test
