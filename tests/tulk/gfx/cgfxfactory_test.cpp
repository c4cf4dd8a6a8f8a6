/*
 * Tests the global Gfx functions, the SDL loading progress and the identity screen transform. With
 * no factory installed, every creation call returns the shared null image, and five of the seven
 * calls log a warning naming the missing factory. Loading progress goes through the screen set
 * with Gfx::SetScreen. It updates the percentage on every call but draws only when the bar moves,
 * and it leaves queued SDL events for the event task. Tests that set a screen put nullptr back
 * before they end, so later tests start without one.
 */
#include "tulk/gfx/cgfxfactory.h"

#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreentransform.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tulk
{
namespace
{
// Registers with the global logger in its constructor and unregisters in its destructor, so it
// collects warning lines only while it is in scope.
class CWarningCapture : public ILogListener
{
public:
    CWarningCapture() { GetLogger().AddListener(this); }
    ~CWarningCapture() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override
    {
        if (level == LogWarning)
            lines.push_back(line);
    }

    std::vector<std::string> lines;
};

TEST(GfxFunctions, WithoutAFactoryEverythingIsTheNullImageAndLogged)
{
    // Precondition: no earlier test has left a factory installed.
    ASSERT_EQ(Gfx::GetFactory(), nullptr);
    CWarningCapture log;
    EXPECT_EQ(Gfx::NewBuffer(4, 4, 255), GetNullImage());
    EXPECT_EQ(Gfx::NewBufferQuiet(4, 4, 255), GetNullImage());
    EXPECT_EQ(Gfx::NewColorKeyedBuffer(4, 4, Gfx::ColorKey), GetNullImage());
    EXPECT_EQ(Gfx::LoadImage("data/gfx/a.png"), GetNullImage());
    Gfx::FreeImage(GetNullImage());
    Gfx::PreloadImage("x");
    Gfx::UnloadImage("x");
    // NewBufferQuiet and NewColorKeyedBuffer log nothing, so seven calls give these five lines, in
    // call order.
    const std::vector<std::string> expected = {
        "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface.\n",
        "Gfx::LoadImage() - no GFXFactory given, cannot create graphics surface.\n",
        "Gfx::FreeImage() - no GFXFactory given, cannot free graphics surface.\n",
        "Gfx::PreloadImage() - no GFXFactory given, cannot preload graphics surface.\n",
        "Gfx::UnloadImage() - no GFXFactory given, cannot preload graphics surface.\n",
    };
    EXPECT_EQ(log.lines, expected);
}

// Updating progress may pump the window's events. The key press pushed here must still be in the
// queue afterwards for the event task to poll.
TEST(GfxFunctions, LoadingProgressLeavesWindowEventsToTheEventTask)
{
    CGfxScreenSDL screen;
    screen.SetVideoSurface(GetDisplayPanel().GetScreenSurface());
    Gfx::SetScreen(&screen);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_a;
    ASSERT_EQ(SDL_PushEvent(&event), 0);

    Gfx::UpdateLoadingProgress(40);
    EXPECT_EQ(screen.GetLoadingProgress(), 40);

    SDL_Event polled{};
    ASSERT_EQ(SDL_PollEvent(&polled), 1) << "the pumped event is still queued";
    EXPECT_EQ(polled.type, SDL_KEYDOWN);
    EXPECT_EQ(polled.key.keysym.sym, SDLK_a);
    // With the screen cleared, a further progress update has no screen to draw on, and the test
    // expects it to be accepted.
    Gfx::SetScreen(nullptr);
    Gfx::UpdateLoadingProgress(50);
}

/// A screen that counts the loading screens drawn on it.
class CCountingScreen : public CGfxScreenSDL
{
public:
    // Counts draws instead of drawing anything.
    void DrawLoadingScreen(bool) override { ++drawn; }
    int drawn = 0;
};

TEST(GfxFunctions, TheLoadingScreenIsDrawnWhenItsBarMovesNotForEveryElementRead)
{
    CCountingScreen screen;
    screen.SetVideoSurface(GetDisplayPanel().GetScreenSurface());
    Gfx::SetScreen(&screen);
    // The draw counts below assume that the application is active.
    ASSERT_TRUE(IsApplicationActive());
    Gfx::UpdateLoadingProgress(0);
    EXPECT_EQ(screen.drawn, 1) << "a load begins with the loading screen";
    // A level of 20,000 elements moves the bar through 40 places.
    constexpr int Elements = 20000;
    // For i from 0 to 19999, 10 + 40 * i / 20000 runs from 10 up to 49 (at i = 19999, 799960 /
    // 20000 is 39 by integer division). That makes 40 distinct bar values, so at most 40 draws
    // follow the first one.
    for (int i = 0; i < Elements; ++i)
        Gfx::UpdateLoadingProgress(10 + 40 * i / Elements);
    EXPECT_EQ(screen.GetLoadingProgress(), 49) << "the percentage follows every call";
    EXPECT_LE(screen.drawn, 1 + 40);
    const int before = screen.drawn;
    // 100 is a new value, so it causes exactly one more draw.
    Gfx::UpdateLoadingProgress(100);
    EXPECT_EQ(screen.drawn, before + 1) << "and ends with the finished bar";
    Gfx::SetScreen(nullptr);
}

// The identity transform maps every sampled pixel centre onto itself. TransformRect passes
// position, size and angle through unchanged and marks the result valid.
TEST(ScreenTransform, IdentityMapsPixelCentresOntoThemselves)
{
    const CScreenTransform& identity = Gfx::GetScreenTransform();
    EXPECT_TRUE(identity.IsIdentity());
    for (const CPoint point : {CPoint(0, 0), CPoint(17, 3), CPoint(799, 479)})
        EXPECT_EQ(identity.MapPixelCentre(point), point);
    const CTransformedRect rect = identity.TransformRect(1.5f, 2.0f, 3.0f, 4.0f, 0.25f);
    EXPECT_EQ(rect.x, 1.5f);
    EXPECT_EQ(rect.h, 4.0f);
    EXPECT_EQ(rect.angle, 0.25f);
    EXPECT_EQ(rect.valid, 1);
}
} // namespace
} // namespace tulk
