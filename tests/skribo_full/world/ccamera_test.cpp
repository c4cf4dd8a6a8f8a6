/*
 * These tests cover how the camera converts between world units and screen pixels, and how its
 * view transform (angle, scale and pivot) maps pointer pixels. Each test reaches the shared camera
 * through GetCamera, and TearDown deletes it so every test starts from the initial view. The cases
 * cover truncation, saturation and round trips, the rotated-rectangle mapping and its inverse, and
 * the rule that the camera's transform stands in as the graphics screen transform while the camera
 * exists.
 */
#include "skribo_full/world/ccamera.h"

#include "tulk/gfx/cgfxfactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using tulk::CPoint;
using tulk::CVector2;

class CameraTest : public ::testing::Test
{
protected:
    // GetCamera hands back one shared instance, so a view changed with SetView would otherwise
    // carry into the next test.
    void TearDown() override { CCamera::DeleteSingleton(); }
};

TEST_F(CameraTest, WorldToScreenTruncatesTowardZeroAndUsesTheTruncatedOffset)
{
    struct Case
    {
        CVector2 world;
        CPoint screen;
    };
    // The third case follows the same rule: -32 + 0.5 = -31.5 truncates to -31 and 32 + 0.5 = 32.5
    // truncates to 32, each added to the truncated origin 399, 365.
    const Case cases[] = {
        {{0.0f, 0.0f}, {399, 365}},
        // 32.5 truncates to 32; -16 + 0.5 = -15.5 truncates toward zero to -15.
        {{1.0f, -0.5f}, {431, 350}},
        {{-1.0f, 1.0f}, {399 - 31, 365 + 32}},
        // Far away points saturate instead of overflowing.
        {{1e30f, -1e30f}, {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}},
    };
    // The streamed world coordinates label whichever case fails.
    for (const Case& c : cases)
        EXPECT_EQ(GetCamera().WorldToScreen(c.world), c.screen) << c.world.x << ", " << c.world.y;
}

TEST_F(CameraTest, ScreenToWorldUsesTheUntruncatedOffset)
{
    // The untruncated origin lies 0.872 pixels right of 399, so pixel 399 is (399 - 399.872) / 32
    // = -0.02725 world units, while y has no fraction to lose.
    const CVector2 world = GetCamera().ScreenToWorld(CPoint(399, 365));
    EXPECT_NEAR(world.x, -0.02725f, 1e-6f);
    EXPECT_EQ(world.y, 0.0f);
    // Both directions agree on whole world units up to the 0.872-pixel offset difference.
    const CVector2 back = GetCamera().ScreenToWorld(GetCamera().WorldToScreen({2.0f, 3.0f}));
    // The tolerance is that offset difference expressed in world units (0.872 / 32 ≈ 0.027) plus a
    // float margin.
    EXPECT_NEAR(back.x, 2.0f, 0.872f / 32.0f + 1e-6f);
    EXPECT_FLOAT_EQ(back.y, 3.0f);
}

TEST_F(CameraTest, InitialViewMapsPointsUnchanged)
{
    const CCameraTransform& view = GetCamera().GetTransform();
    // The initial transform is not the identity, yet MapPixelCentre rounds its result so whole
    // pixels come back unchanged.
    EXPECT_FALSE(view.IsIdentity());
    for (const CPoint p : {CPoint(0, 0), CPoint(512, 384), CPoint(799, 479)})
        EXPECT_EQ(view.MapPixelCentre(p), p);
    // Rounding adds 0.5 and truncates toward zero, so negative coordinates move up by one.
    EXPECT_EQ(view.MapPixelCentre(CPoint(-20, 7)), CPoint(-19, 7));
    EXPECT_EQ(GetCamera().GetPosition(), CVector2(512.0f, 384.0f));
}

TEST_F(CameraTest, PointerMappingUndoesTheRectangleMappingAboutTheCentre)
{
    CCameraTransform& view = GetCamera().GetTransform();
    view.SetView(0.6f, {2.0f, 1.5f}, view.GetCentre());
    // Worked through: width 20 × 2 = 40, height 10 × 1.5 = 15 and angle 0.25 + 0.6 = 0.85, so the
    // mapped middle must untransform to 100 + 10 = 110 and 50 + 5 = 55.
    const tulk::CTransformedRect mapped = view.TransformRect(100.0f, 50.0f, 20.0f, 10.0f, 0.25f);
    EXPECT_EQ(mapped.valid, 1);
    EXPECT_FLOAT_EQ(mapped.w, 40.0f);
    EXPECT_FLOAT_EQ(mapped.h, 15.0f);
    EXPECT_FLOAT_EQ(mapped.angle, 0.85f);
    const CVector2 middle = view.Untransform({mapped.x + mapped.w / 2, mapped.y + mapped.h / 2});
    EXPECT_NEAR(middle.x, 110.0f, 1e-3f);
    EXPECT_NEAR(middle.y, 55.0f, 1e-3f);
}

TEST_F(CameraTest, PannedAndZoomedViewMapsPointersIntoTheView)
{
    CCamera& camera = GetCamera();
    camera.GetTransform().SetView(0.0f, {2.0f, 2.0f}, {612.0f, 384.0f});
    // 100 pixels right of the shown centre, at zoom 2, is 50 view pixels right of the pivot.
    EXPECT_EQ(camera.GetTransform().MapPixelCentre(CPoint(712, 384)), CPoint(562, 384));
    // (613 - 612) / 2 = 0.5 added to the pivot 512 gives 512.5, and y works the same way to 384.5;
    // the rounded mapping below then gives 513 and 385.
    const CVector2 unrounded = camera.UntransformPoint(CPoint(613, 385));
    EXPECT_FLOAT_EQ(unrounded.x, 512.5f);
    EXPECT_FLOAT_EQ(unrounded.y, 384.5f);
    EXPECT_EQ(camera.GetTransform().MapPixelCentre(CPoint(613, 385)), CPoint(513, 385));

    // A reset restores angle 0 and scale 1 about 512, 384, after which pixels again map to
    // themselves.
    camera.ResetCameraTransform();
    EXPECT_EQ(camera.GetTransform().GetAngle(), 0.0f);
    EXPECT_EQ(camera.GetTransform().GetScale(), CVector2(1.0f, 1.0f));
    EXPECT_EQ(camera.GetPosition(), CVector2(512.0f, 384.0f));
    EXPECT_EQ(camera.GetTransform().MapPixelCentre(CPoint(712, 384)), CPoint(712, 384));
}

TEST_F(CameraTest, IsTheScreenTransformWhileItExists)
{
    const CCameraTransform& view = GetCamera().GetTransform();
    // Comparing addresses shows the graphics layer hands out the camera's own transform object.
    EXPECT_EQ(&tulk::Gfx::GetScreenTransform(), &view);
    CCamera::DeleteSingleton();
    EXPECT_TRUE(tulk::Gfx::GetScreenTransform().IsIdentity());
}

TEST_F(CameraTest, ZeroZoomCollapsesOntoTheCentreInsteadOfDividingByZero)
{
    CCameraTransform& view = GetCamera().GetTransform();
    // With x scale 0, x collapses onto the centre's 512 while y keeps its scale of 1 and stays at
    // 100.
    view.SetView(0.0f, {0.0f, 1.0f}, view.GetCentre());
    EXPECT_EQ(view.MapPixelCentre(CPoint(100, 100)), CPoint(512, 100));
}
} // namespace
