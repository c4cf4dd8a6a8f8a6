/*
 * Tests the SDL graphics task. They cover its registration through the sdl task library, Init
 * installing the factory, screen and screen layer, and Exit removing them. They also follow screen
 * size changes from the input dispatcher and a screen fade that freezes drawing and tweens.
 * CErrorLines gathers error-level log lines so that a test can see which image files a load tried,
 * and CRecordingTarget records each value a tween applies. TearDown clears the language source and
 * the tween updater singleton after every test.
 */
#include "tulk/gfx/cgfxtasksdl.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxscreensdl.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritetween.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/sdl/tasklibrary.h"
#include "tulk/util/clogger.h"
#include "tulk/util/languagesetting.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tulk::test
{
namespace
{
// It listens to the logger from construction to destruction and keeps only LogError lines.
class CErrorLines : public ILogListener
{
public:
    CErrorLines() { GetLogger().AddListener(this); }
    ~CErrorLines() override { GetLogger().RemoveListener(this); }
    void OnLogLine(const std::string& line, int level) override
    {
        if (level == LogError)
            lines.push_back(line);
    }
    bool Mentions(const std::string& text) const
    {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;
};

class CRecordingTarget : public ITweenTarget
{
public:
    // It holds a reference to the caller's vector, which must outlive the target.
    CRecordingTarget(CSprite* sprite, std::vector<float>& values) : ITweenTarget(sprite), myValues(values) {}
    void Apply(float value) override { myValues.push_back(value); }

private:
    std::vector<float>& myValues;
};

class GfxTaskSDL : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetLanguageSource(nullptr);
        CTweenUpdater::DeleteSingleton();
    }

    CGfxScreenSDL& Screen() { return *static_cast<CGfxScreenSDL*>(Gfx::GetScreen()); }
};

TEST_F(GfxTaskSDL, TheSdlLibraryRegistersIt)
{
    // The library singleton is deleted before and after, so this test's registration neither meets
    // nor leaves behind other state.
    CTaskLibraries::DeleteSingleton();
    RegisterSdlTaskLibrary();
    LoadTaskLibrary("sdl");
    std::unique_ptr<CTask> task(GetTaskFactory().CreateTask("gfx"));
    EXPECT_NE(dynamic_cast<CGfxTaskSDL*>(task.get()), nullptr);
    EXPECT_TRUE(task->PausesOnFocusLoss());
    CTaskLibraries::DeleteSingleton();
}

TEST_F(GfxTaskSDL, InitInstallsTheGraphicsAndLoadsTheLoadingScreen)
{
    for (int language : {0, 5})
    {
        // Language 5 is expected to pick the -ru loading screen, and any other language the plain
        // one.
        SetLanguageSource([language] { return language; });
        // The file a load chose shows up only through the path it logs when that load fails.
        CErrorLines errors; // no packs here: every load fails and names its file
        {
            CGfxTaskSDL task;
            ASSERT_TRUE(task.Init());
            ASSERT_NE(Gfx::GetFactory(), nullptr);
            ASSERT_NE(Gfx::GetScreen(), nullptr);
            EXPECT_EQ(CGfxTaskSDL::GetScreenRect(), CRect(0, 0, 800, 480));
            EXPECT_EQ(Gfx::GetScreen()->GetWidth(), 800);
            EXPECT_NE(dynamic_cast<CLayerImpl*>(&GetScreenLayer()->GetContainer()), nullptr);
            task.Exit();
            EXPECT_FALSE(CScreenLayer::SingletonExists());
        }
        // Once the task is destroyed, the factory and screen pointers are back to null.
        EXPECT_EQ(Gfx::GetFactory(), nullptr);
        EXPECT_EQ(Gfx::GetScreen(), nullptr);
        EXPECT_TRUE(errors.Mentions("data/gfx/etc/bar.png"));
        EXPECT_EQ(errors.Mentions("data/gfx/etc/loading-ru.png"), language == 5) << language;
        EXPECT_EQ(errors.Mentions("data/gfx/etc/loading.png"), language != 5) << language;
    }
}

TEST_F(GfxTaskSDL, AResizeReachesTheScreenRectangle)
{
    CGfxTaskSDL task;
    task.Init();
    // The dispatcher's size change reaches the task's rectangle while the task runs. After Exit it
    // no longer does, and the rectangle keeps its last 800 x 480.
    GetInputDispatcher().SetScreenSize(480, 800);
    EXPECT_EQ(CGfxTaskSDL::GetScreenRect(), CRect(0, 0, 480, 800));
    GetInputDispatcher().SetScreenSize(800, 480);
    EXPECT_EQ(CGfxTaskSDL::GetScreenRect(), CRect(0, 0, 800, 480));
    task.Exit();
    GetInputDispatcher().SetScreenSize(320, 240); // no handler of the task is left
    EXPECT_EQ(CGfxTaskSDL::GetScreenRect(), CRect(0, 0, 800, 480));
}

TEST_F(GfxTaskSDL, AFadeHoldsTheLastFrameDarkenedAndStopsTheTweens)
{
    CFakeGameClock clock(1000);
    CGfxTaskSDL task;
    task.Init();
    SdlSurfacePtr red = MakeSurface(10, 10);
    FillSurface(red.get(), CColor(255, 0, 0, 255));
    FillSurface(SDL_GetVideoSurface(), CColor(0, 0, 0, 255));
    CSprite sprite(new CGfxSurfaceSDL(red.release()));
    sprite.SetParent(GetScreenLayer());
    std::vector<float> values;
    // The tween runs over 1000 units, so one step of 100 is expected to apply 0.1.
    new CExpressionTween(new CRecordingTarget(&sprite, values), 1000, "", false);

    clock.Advance(100);
    task.Update();
    EXPECT_EQ(Screen().GetPixel(5, 5), CColor(255, 0, 0, 255));
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values.back(), 0.1f);

    // During the fade the task keeps the old frame darkened: (5, 5) falls to about 127 of 255 at
    // level 128. The moved sprite does not appear at (205, 205), and no tween value is added.
    Screen().BeginFade(128, 0);
    sprite.MoveTo(200, 200);
    for (int frame = 0; frame < 3; ++frame)
    {
        clock.Advance(100);
        task.Update();
    }
    const CColor darkened = Screen().GetPixel(5, 5);
    EXPECT_NEAR(darkened.r, 127, 4);
    EXPECT_EQ(Screen().GetPixel(205, 205), CColor(0, 0, 0, 255));
    EXPECT_EQ(values.size(), 1u);

    Screen().EndFade();
    // After EndFade a single step draws the sprite at its new place. The tween reaches 0.5 because
    // 100 + 300 + 100 of its 1000 units have passed.
    clock.Advance(100);
    task.Update();
    EXPECT_EQ(Screen().GetPixel(205, 205), CColor(255, 0, 0, 255));
    EXPECT_FLOAT_EQ(values.back(), 0.5f); // the task's time ran on through the fade
    task.Exit();
}
} // namespace
} // namespace tulk::test
