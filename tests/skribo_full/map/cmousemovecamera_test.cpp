/*
 * Tests a map camera that scrolls when the pointer nears a window edge, glides to a given view,
 * and clamps its offset inside a rectangle. OnMouseMove records the pointer. Update, driven by a
 * fake game clock in 16 ms steps, turns the pointer's depth into an edge zone into a speed limit.
 * It then eases the velocity toward that limit and moves the shared camera from GetCamera, which
 * the fixture resets before and after each test.
 */
#include "skribo_full/map/cmousemovecamera.h"

#include "skribo_full/world/ccamera.h"
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using tulk::CVector2;

class MouseMoveCameraTest : public ::testing::Test
{
protected:
    void SetUp() override { GetCamera().ResetCameraTransform(); }
    void TearDown() override { GetCamera().ResetCameraTransform(); }
    /// One update 16 ms after the last.
    void Step(CMouseMoveCamera& camera)
    {
        // Sixteen milliseconds is the smallest gap at which Update acts, as the 5 ms test shows.
        clock.Advance(16);
        camera.Update();
    }

    tulk::CFakeGameClock clock{1000};
};

TEST_F(MouseMoveCameraTest, ZonesAndSpeedLimits)
{
    // The limit grows with the square of the pointer's depth into a zone. At x 40, half way into
    // the 80-wide left zone, it is 3 * 0.5² = 0.75. At x 1000, 56 pixels past the zone start at
    // 944, it is 3 * 0.7² = 1.47. It is 0 at a zone's inner edge.
    struct Case
    {
        CVector2 pointer;
        float limitX;
        float limitY;
    };
    // Default window 1024 x 768, zones 80 wide and 65 high, top speed 3.
    const std::vector<Case> cases = {
        {{0, 384}, 3.0f, 0.0f},   {{40, 384}, 0.75f, 0.0f},   {{80, 384}, 0.0f, 0.0f},
        {{944, 384}, 0.0f, 0.0f}, {{1000, 400}, 1.47f, 0.0f}, {{512, 0}, 0.0f, 3.0f},
        {{512, 768}, 0.0f, 3.0f}, {{512, 384}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        CMouseMoveCamera camera;
        camera.OnMouseMove(static_cast<int>(c.pointer.x), static_cast<int>(c.pointer.y));
        Step(camera);
        EXPECT_NEAR(camera.GetSpeedLimit().x, c.limitX, 1e-4f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(camera.GetSpeedLimit().y, c.limitY, 1e-4f) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST_F(MouseMoveCameraTest, SpeedBuildsUpAtTheEdgeAndGlidesToAStop)
{
    CMouseMoveCamera camera;
    camera.CameraRectLow = CVector2(0, 0);
    camera.CameraRectHigh = CVector2(2000, 2000);
    camera.OnMouseMove(0, 384);
    std::vector<float> speeds;
    for (int i = 0; i < 11; ++i)
    {
        Step(camera);
        speeds.push_back(camera.GetVelocity().x);
    }
    // The velocity gains 0.3 per step until the tenth step reaches -3, then holds there.
    EXPECT_NEAR(speeds[0], -0.3f, 1e-5f);
    EXPECT_NEAR(speeds[1], -0.6f, 1e-5f);
    EXPECT_NEAR(speeds[9], -3.0f, 1e-4f);
    EXPECT_NEAR(speeds[10], -3.0f, 1e-4f);
    // A negative velocity moves the view's position up: 0.3 + 0.6 + ... + 3 + 3 so far.
    EXPECT_NEAR(GetCamera().GetPosition().x, 512.0f + 16.5f + 3.0f, 1e-3f);

    // Back in the middle the limit is 0, and the velocity shrinks to a quarter each step: -3,
    // -0.75, -0.1875, -0.046875.
    camera.OnMouseMove(512, 384);
    const float expected[] = {-0.75f, -0.1875f, -0.046875f};
    for (float e : expected)
    {
        Step(camera);
        EXPECT_NEAR(camera.GetVelocity().x, e, 1e-5f);
    }
}

TEST_F(MouseMoveCameraTest, PartWayIntoAZoneTheSpeedSettlesAboveTheLimit)
{
    CMouseMoveCamera camera;
    camera.OnMouseMove(40, 384);
    for (int i = 0; i < 40; ++i)
        Step(camera);
    EXPECT_NEAR(camera.GetVelocity().x, -0.85f, 1e-3f);
}

TEST_F(MouseMoveCameraTest, UpdatesCloserThan16MsDoNothing)
{
    CMouseMoveCamera camera;
    camera.OnMouseMove(0, 384);
    Step(camera);
    // Five milliseconds is under the step, so the velocity keeps the first step's value.
    clock.Advance(5);
    camera.Update();
    EXPECT_NEAR(camera.GetVelocity().x, -0.3f, 1e-5f);
}

TEST_F(MouseMoveCameraTest, OffsetsStayInTheRectangle)
{
    CMouseMoveCamera camera;
    camera.CameraRectLow = CVector2(100, 200);
    camera.CameraRectHigh = CVector2(300, 400);
    // Each axis is clamped on its own: x 1000 goes to the high x of 300, and y -50 goes to the low
    // y of 200.
    camera.SetOffset(1000, -50);
    EXPECT_EQ(GetCamera().GetPosition(), CVector2(300, 200));
    // A rectangle turned inside out pins the view to its low corner.
    camera.CameraRectHigh = CVector2(50, 50);
    camera.SetOffset(70, 70);
    EXPECT_EQ(GetCamera().GetPosition(), CVector2(100, 200));
    // The centre of the rectangle shows the window's far corner minus the point.
    camera.CameraRectHigh = CVector2(300, 400);
    // With the default 1024 x 768 window, (1024, 768) - (824, 468) gives (200, 300), which is also
    // the rectangle's centre that the home view uses.
    EXPECT_EQ(camera.OffsetToCenter(CVector2(824, 468)), CVector2(200, 300));
    EXPECT_EQ(camera.GetHomeView().position, CVector2(200, 300));
}

TEST_F(MouseMoveCameraTest, NoScrollingWhileAGlideRunsThenScrollsAtOnce)
{
    CMouseMoveCamera camera;
    camera.CameraRectHigh = CVector2(2000, 2000);
    CMapCameraView view;
    view.position = CVector2(600, 384);
    view.scale = 1.5f;
    // The glide starts from the rest view at x 512 and scale 1, so half way is x 556 and scale
    // 1.25. The pointer at the edge is held back until the glide ends, which keeps the velocity at
    // 0.
    camera.StartMove(view, 64);
    EXPECT_TRUE(camera.IsMoving());
    camera.OnMouseMove(0, 384);
    // The glide is a camera animation: it advances at most once per 17 ms, so the first
    // 16 ms step leaves the view, and the next one moves it half way.
    Step(camera);
    EXPECT_EQ(camera.GetMode(), CMouseMoveCamera::ModeAnimating);
    EXPECT_EQ(GetCamera().GetPosition().x, 512.0f);
    Step(camera);
    EXPECT_EQ(camera.GetVelocity().x, 0.0f);
    EXPECT_NEAR(GetCamera().GetPosition().x, 556.0f, 1e-3f);
    EXPECT_NEAR(GetCamera().GetTransform().GetScale().x, 1.25f, 1e-5f);
    // The step that ends the glide reaches the target, returns to scrolling and scrolls.
    Step(camera);
    Step(camera);
    EXPECT_FALSE(camera.IsMoving());
    EXPECT_EQ(camera.GetMode(), CMouseMoveCamera::ModeScrolling);
    EXPECT_NEAR(camera.GetVelocity().x, -0.3f, 1e-5f);
    EXPECT_NEAR(GetCamera().GetPosition().x, 600.3f, 1e-3f);
    EXPECT_FLOAT_EQ(GetCamera().GetTransform().GetScale().x, 1.5f);
}

TEST_F(MouseMoveCameraTest, TheViewIsAtRestAgainOnceTheCameraGoes)
{
    {
        CMouseMoveCamera camera;
        camera.CameraRectHigh = CVector2(2000, 2000);
        camera.SetOffset(700, 500);
        ASSERT_EQ(GetCamera().GetPosition(), CVector2(700, 500));
    }
    EXPECT_EQ(GetCamera().GetPosition(), CVector2(512, 384));
}

TEST_F(MouseMoveCameraTest, SettingsFileOverridesOnlyWhatItNames)
{
    tulk::CTemporaryFolder folder(true);
    folder.Write("cam.xml", "<MouseMoveCamera><WindowSize x=\"800\" y=\"480\"/><CameraScale>2</CameraScale>"
                            "</MouseMoveCamera>");
    // A missing file and an empty name both leave the settings as they were. The named file
    // changes only the window size and the scale, and MoveBuffer keeps its default of 80 by 65.
    CMouseMoveCamera camera;
    camera.LoadSettings("cam.xml");
    camera.LoadSettings("missing.xml");
    camera.LoadSettings("");
    EXPECT_EQ(camera.WindowSize, CVector2(800, 480));
    EXPECT_EQ(camera.CameraScale, 2.0f);
    EXPECT_EQ(camera.MoveBuffer, CVector2(80, 65));
}
} // namespace
