/*
 * Tests the SDL screen on the display panel's 800 x 480 surface, which is filled black before
 * every test. A new screen starts with a full flip pending. Dirty rectangles are clipped to the
 * screen and turn into a full flip once they pass the static cap ourFlipRectsSize, which the
 * console variable gfx_flip_rects_size sets directly. The loading screen draws a picture with a
 * progress bar inside it, and fades keep an overlay and a snapshot until EndFade. TearDown
 * restores the cap to 75 because one test changes it through the console.
 */
#include "tulk/gfx/cgfxscreensdl.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/platform/cdisplaypanel.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
class GfxScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Precondition: the display panel already provides a screen surface.
        ASSERT_TRUE(GetDisplayPanel().GetScreenSurface());
        myScreen.SetVideoSurface(GetDisplayPanel().GetScreenSurface());
        test::FillSurface(myScreen.GetSDLSurface(), CColor(0, 0, 0));
    }
    void TearDown() override { CGfxScreenSDL::ourFlipRectsSize = 75; }

    // Makes an SDL-backed image of the given size filled with one colour.
    static CGfxSurfaceSDL* Filled(int width, int height, const CColor& color)
    {
        auto* image = new CGfxSurfaceSDL(test::MakeSurface(width, height).release());
        test::FillSurface(image->GetSDLSurface(), color);
        return image;
    }
    CColor At(int x, int y) const { return myScreen.GetPixel(x, y); }

    CGfxScreenSDL myScreen;
};

TEST_F(GfxScreenTest, TakesTheVideoSurfaceAndFlipsItWhole)
{
    // A new screen has a full flip pending, and Flip clears it.
    EXPECT_EQ(myScreen.GetScreenRect(), CRect(0, 0, 800, 480));
    EXPECT_TRUE(myScreen.IsFullFlip());
    myScreen.Flip();
    EXPECT_FALSE(myScreen.IsFullFlip());
}

TEST_F(GfxScreenTest, DirtyRectanglesAreClippedAndCappedByTheConsoleSetting)
{
    myScreen.Flip();
    // The rectangle is clipped to the screen: 790 + 20 runs past 800, so it keeps a width of 10,
    // and its height is cut to 10 the same way.
    myScreen.AddDirtyRect(CRect(790, 470, 20, 20));
    ASSERT_EQ(myScreen.GetDirtyRects().size(), 1u);
    EXPECT_EQ(myScreen.GetDirtyRects()[0], CRect(790, 470, 10, 10));
    // One rectangle plus 74 more exactly fills the cap of 75 without a full flip.
    for (int i = 1; i < 75; ++i)
        myScreen.AddDirtyRect(CRect(i, i, 5, 5));
    EXPECT_EQ(myScreen.GetDirtyRects().size(), 75u);
    EXPECT_FALSE(myScreen.IsFullFlip());
    myScreen.AddDirtyRect(CRect(100, 100, 5, 5));
    EXPECT_TRUE(myScreen.IsFullFlip()) << "the 76th rectangle turns into a full flip";
    EXPECT_EQ(myScreen.GetDirtyRects().size(), 75u);

    // Flip empties the list. A rectangle covering the whole screen becomes a full flip without
    // being listed.
    myScreen.Flip();
    EXPECT_TRUE(myScreen.GetDirtyRects().empty());
    myScreen.AddDirtyRect(CRect(0, 0, 800, 480));
    EXPECT_TRUE(myScreen.IsFullFlip());
    EXPECT_TRUE(myScreen.GetDirtyRects().empty());

    EXPECT_EQ(GetProgramConsole().RunStatement("gfx_flip_rects_size"), "75");
    GetProgramConsole().RunStatement("gfx_flip_rects_size = 0");
    EXPECT_EQ(CGfxScreenSDL::ourFlipRectsSize, 0) << "the console variable is the setting";
    myScreen.Flip();
    for (int i = 0; i < 200; ++i)
        myScreen.AddDirtyRect(CRect(i, 0, 1, 1));
    EXPECT_FALSE(myScreen.IsFullFlip()) << "0 means no limit";
    EXPECT_EQ(myScreen.GetDirtyRects().size(), 200u);
}

TEST_F(GfxScreenTest, LoadingScreenDrawsPictureAndBarInProportion)
{
    myScreen.SetLoadingImages(Filled(100, 80, CColor(255, 0, 0)), Filled(200, 10, CColor(0, 255, 0)));
    // The bar's length is its width times the percentage over 100: 200 * 33 / 100 = 66. Pixels 358
    // to 423 are green, and 424 shows the picture behind the bar.
    myScreen.SetLoadingProgress(33);
    myScreen.DrawLoadingScreen(true);
    // Picture centred 100 pixels above the bottom; bar 8 right and 64 down inside it.
    EXPECT_EQ(At(350, 380), CColor(255, 0, 0, 255));
    EXPECT_EQ(At(349, 380), CColor(0, 0, 0, 255));
    EXPECT_EQ(At(358, 444), CColor(0, 255, 0, 255));
    EXPECT_EQ(At(358 + 65, 444), CColor(0, 255, 0, 255));
    EXPECT_EQ(At(358 + 66, 444), CColor(255, 0, 0, 255)) << "200 wide at 33 % is 66 long";
    EXPECT_EQ(myScreen.GetLoadingProgress(), 33);
}

// Progress above 100 is drawn as a full bar: a 50-wide bar is green up to 358 + 49. Drawing the
// finished bar sets the progress to -1, and a second draw after that is accepted.
TEST_F(GfxScreenTest, ProgressPastTheEndIsDrawnFullAndEndsTheLoadingScreen)
{
    myScreen.SetLoadingImages(Filled(100, 80, CColor(255, 0, 0)), Filled(50, 10, CColor(0, 255, 0)));
    myScreen.SetLoadingProgress(150);
    myScreen.DrawLoadingScreen(false);
    EXPECT_EQ(At(358 + 49, 444), CColor(0, 255, 0, 255));
    EXPECT_EQ(myScreen.GetLoadingProgress(), -1);
    myScreen.DrawLoadingScreen(false);
}

// A quit request waiting in the queue does not stop the finished bar from ending the loading
// screen. The event stays queued for the event task.
TEST_F(GfxScreenTest, AQuitRequestEndsTheFinishedBarAndStaysForTheEventTask)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    myScreen.SetLoadingProgress(100);
    myScreen.DrawLoadingScreen(true);
    EXPECT_EQ(myScreen.GetLoadingProgress(), -1);
    SDL_Event polled{};
    ASSERT_EQ(SDL_PollEvent(&polled), 1);
    EXPECT_EQ(polled.type, SDL_QUIT);
}

// Progress 0 blanks the whole screen to black, even with null images for the picture and the bar.
TEST_F(GfxScreenTest, LoadingAtZeroBlanksTheWholeScreen)
{
    test::FillSurface(myScreen.GetSDLSurface(), CColor(9, 9, 9));
    myScreen.SetLoadingImages(GetNullImage(), GetNullImage());
    myScreen.SetLoadingProgress(0);
    myScreen.DrawLoadingScreen(false);
    EXPECT_EQ(At(0, 0), CColor(0, 0, 0, 255));
    EXPECT_EQ(At(799, 479), CColor(0, 0, 0, 255));
}

// BeginFade with a different alpha drops the overlay, and the same alpha keeps it. EndFade clears
// both the overlay and the snapshot and ends the fade.
TEST_F(GfxScreenTest, AnotherFadeAlphaDropsTheOverlay)
{
    myScreen.BeginFade(100, 0);
    myScreen.SetFadeOverlay(Filled(2, 2, CColor(0, 0, 0, 100)));
    myScreen.BeginFade(100, 1);
    EXPECT_NE(myScreen.GetFadeOverlay(), nullptr) << "same alpha keeps it";
    myScreen.BeginFade(120, 1);
    EXPECT_EQ(myScreen.GetFadeOverlay(), nullptr);
    myScreen.SetFadeOverlay(Filled(2, 2, CColor(0, 0, 0, 120)));
    myScreen.SetFadeSnapshot(myScreen.Clone());
    EXPECT_TRUE(myScreen.IsFadeActive());
    myScreen.EndFade();
    EXPECT_FALSE(myScreen.IsFadeActive());
    EXPECT_EQ(myScreen.GetFadeOverlay(), nullptr);
    EXPECT_EQ(myScreen.GetFadeSnapshot(), nullptr);
}
} // namespace
} // namespace tulk
