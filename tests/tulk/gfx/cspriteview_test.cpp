/*
 * Tests sprites drawn through a screen transform. CTestView pans, zooms and turns rectangles. The
 * fixture installs it as the global transform before each test and removes it after. Each test
 * loads 10 x 10 sprites, changes the view, draws one frame and reads screen pixels. Sprites
 * switched to follow the view are drawn through it while their own rectangle stays put, and the
 * others are drawn where they stand. The tests also check that scaled copies are remade when the
 * image changes or is marked dirty, that an invalid mapping or zero alpha draws nothing, and that
 * collections pass the switch to members.
 */
#include "tulk/gfx/csprite.h"

#include "tulk/gfx/cscreentransform.h"
#include "tulk/gfx/cspritecollection.h"
#include "tulk/gfx/ctextsprite.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
const CColor Red(255, 0, 0, 255);
const CColor Blue(0, 0, 255, 255);
const CColor Black(0, 0, 0, 255);

/// Pans by (dx, dy) and zooms by `zoom` about the origin: a rectangle's corner and size are
/// multiplied by the zoom, then moved; the view's turn is added to the angle.
class CTestView : public CScreenTransform
{
public:
    bool IsIdentity() const override { return false; }
    CTransformedRect TransformRect(float x, float y, float w, float h, float angle) const override
    {
        // Example: the sprite at (20, 30) with zoom 2 maps to (40, 60, 20, 20), so it covers x
        // 40..59 and y 60..79, the pixels the zoom test checks.
        return CTransformedRect{x * zoom + dx, y * zoom + dy, w * zoom, h * zoom, angle + turn, valid};
    }

    float dx = 0.0f;
    float dy = 0.0f;
    float zoom = 1.0f;
    float turn = 0.0f;
    // Passed as the result's last field; the invalid-sprite test sets it to 0 to make the mapping
    // unusable.
    int valid = 1;
};

class SpriteView : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        // The transform is held by pointer, so TearDown must clear it before the fixture, and with
        // it `view`, goes away.
        Gfx::SetScreenTransform(&view);
        factory.AddPicture("red.png", 10, 10, Red);
        factory.AddPicture("blue.png", 10, 10, Blue);
    }
    void TearDown() override
    {
        Gfx::SetScreenTransform(nullptr);
        CSpriteTest::TearDown();
    }
    std::unique_ptr<CSprite> Load(const std::string& name, int x, int y)
    {
        std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite(name));
        sprite->MoveTo(x, y);
        return sprite;
    }
    void Frame()
    {
        // Clearing first makes every pixel not drawn in this frame read Black.
        ClearScreen();
        GetScreenLayer()->Update();
    }

    CTestView view;
};

TEST_F(SpriteView, OnlySpritesThatFollowTheViewArePanned)
{
    auto scene = Load("red.png", 20, 30);
    auto widget = Load("blue.png", 100, 100);
    scene->SetFollowsView(true);
    view.dx = 15.0f;
    view.dy = -10.0f;
    Frame();
    // A pan of (15, -10) moves (20, 30) to (35, 20), so red covers x 35..44 and y 20..29, and the
    // unpanned corner stays black.
    EXPECT_EQ(ScreenPixel(35, 20), Red);
    EXPECT_EQ(ScreenPixel(44, 29), Red);
    EXPECT_EQ(ScreenPixel(34, 20), Black);
    EXPECT_EQ(ScreenPixel(20, 30), Black);
    // The widget was never switched on, so the pan leaves it at (100, 100).
    EXPECT_EQ(ScreenPixel(100, 100), Blue);
    // The sprite's own place is untouched; the view moves it only while it is drawn.
    EXPECT_EQ(scene->GetRect(), CRect(20, 30, 10, 10));

    scene->SetFollowsView(false);
    Frame();
    EXPECT_EQ(ScreenPixel(20, 30), Red);
    EXPECT_EQ(ScreenPixel(35, 20), Black);
}

TEST_F(SpriteView, WithoutATransformOrAtRestSceneSpritesStandWhereTheyAre)
{
    auto scene = Load("red.png", 20, 30);
    scene->SetFollowsView(true);
    // The view is at rest (no pan, zoom 1, no turn), though IsIdentity reports false, so the
    // sprite draws at its own place.
    Frame();
    EXPECT_EQ(ScreenPixel(20, 30), Red);
    EXPECT_EQ(ScreenPixel(29, 39), Red);
    // With no transform installed, the pan of 40 set next has no effect.
    Gfx::SetScreenTransform(nullptr);
    view.dx = 40.0f;
    Frame();
    EXPECT_EQ(ScreenPixel(20, 30), Red);
}

TEST_F(SpriteView, AZoomedViewDrawsAScaledCopyAndKeepsItWhileNothingChanges)
{
    auto scene = Load("red.png", 20, 30);
    scene->SetFollowsView(true);
    view.zoom = 2.0f;
    Frame();
    EXPECT_EQ(ScreenPixel(40, 60), Red);
    EXPECT_EQ(ScreenPixel(59, 79), Red);
    EXPECT_EQ(ScreenPixel(60, 60), Black);
    EXPECT_EQ(ScreenPixel(39, 60), Black);

    // A new image shows at once, though size and zoom are the same.
    factory.AddPicture("blue_too.png", 10, 10, Blue);
    scene->SetImage(factory.LoadImage("blue_too.png", Gfx::ColorKey));
    Frame();
    // (50, 70) lies inside the 20 x 20 copy at (40, 60).
    EXPECT_EQ(ScreenPixel(50, 70), Blue);
    // Drawn on in place (as a brush does, which marks the sprite dirty): the copy is remade.
    FillSurface(static_cast<CGfxSurfaceSDL*>(scene->GetImage())->GetSDLSurface(), Red);
    scene->MarkDirty();
    Frame();
    EXPECT_EQ(ScreenPixel(50, 70), Red);
}

TEST_F(SpriteView, ATurnedViewTurnsTheImageAboutItsMappedCentre)
{
    factory.AddPicture("bar.png", 40, 4, Red);
    auto scene = Load("bar.png", 100, 100);
    scene->SetFollowsView(true);
    // A quarter turn, about pi / 2 radians.
    view.turn = 1.5707964f;
    Frame();
    // The 40 x 4 bar centred on (120, 102) now stands upright.
    EXPECT_EQ(ScreenPixel(120, 85), Red);
    EXPECT_EQ(ScreenPixel(120, 118), Red);
    EXPECT_EQ(ScreenPixel(105, 102), Black);
    EXPECT_EQ(ScreenPixel(135, 102), Black);
}

TEST_F(SpriteView, AnInvalidOrFadedOutSpriteDrawsNothingAndStaysClean)
{
    auto scene = Load("red.png", 20, 30);
    scene->SetFollowsView(true);
    view.valid = 0;
    Frame();
    EXPECT_EQ(ScreenPixel(20, 30), Black);
    // Even when nothing can be drawn, the sprite ends the frame in StateDrawn.
    EXPECT_EQ(scene->GetRedrawState(), CSprite::StateDrawn);
    view.valid = 1;
    view.zoom = 2.0f;
    scene->SetAlpha(0);
    Frame();
    // (45, 65) would lie inside the zoomed copy, but alpha 0 draws nothing and the sprite is not
    // left dirty.
    EXPECT_EQ(ScreenPixel(45, 65), Black);
    EXPECT_FALSE(scene->IsDirty());
}

TEST_F(SpriteView, CollectionsPassTheSwitchOnAndTextIsOnlyMoved)
{
    CSpriteCollection group;
    CSharedPtr<CSprite> member(GetSpriteFactory().LoadSprite("red.png"));
    group.AddSprite(member);
    group.SetFollowsView(true);
    EXPECT_TRUE(member->FollowsView());
    CSharedPtr<CSprite> later(GetSpriteFactory().LoadSprite("blue.png"));
    group.AddSprite(later);
    // A sprite added after the switch is turned on takes the group's setting.
    EXPECT_TRUE(later->FollowsView());
    group.SetFollowsView(false);
    EXPECT_FALSE(later->FollowsView());

    EXPECT_TRUE(member->ResamplesInView());
    // Image sprites resample under the view, while a text sprite does not.
    EXPECT_FALSE(CTextSprite().ResamplesInView());
}
} // namespace
} // namespace tulk::test
