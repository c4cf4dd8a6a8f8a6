/*
 * Tests for the title fade. CTitleFadeState drives the screen's fade overlay from the game clock,
 * and CTitleFader runs that state as a timed task that fires at most every IntervalMs and removes
 * itself after its lifetime. A recording screen turns the overlay calls into strings, and the fake
 * clock together with RunDueTimedTasks decides which firings happen. Title images are preloaded
 * and unloaded through the graphics factory, which a recording factory or the log observes.
 */
#include "skribo_full/flow/ctitlefader.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/util/clogger.h"

#include "tests/tulk/gfx/spritetestsupport.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// A screen that records its fade overlay: "alpha" while on, "end" when switched off.
class CFadeRecordingScreen : public tulk::CGfxSurfaceSDL
{
public:
    void BeginFade(int alpha, int mode) override
    {
        // Mode 1 is recorded as the alpha alone, and any other mode is appended, so the usual case
        // reads simply as "140".
        calls.push_back(std::to_string(alpha) + (mode == 1 ? "" : " mode " + std::to_string(mode)));
    }
    void EndFade() override { calls.push_back("end"); }

    std::vector<std::string> calls;
};

class TitleFaderTest : public ::testing::Test
{
protected:
    void SetUp() override { tulk::Gfx::SetScreen(&screen); }
    void TearDown() override
    {
        // A fader still running goes with the next firing after its end.
        clock.Advance(10000);
        tulk::RunDueTimedTasks();
        tulk::Gfx::SetScreen(nullptr);
    }
    /// Moves the clock to `time` and lets the scheduler fire; answers what reached the screen.
    std::vector<std::string> At(uint32_t time)
    {
        screen.calls.clear();
        clock.Set(time);
        tulk::RunDueTimedTasks();
        return screen.calls;
    }

    // The clock starts at 1000, which is why the times below are written as 1000 plus an offset.
    tulk::CFakeGameClock clock{1000};
    CFadeRecordingScreen screen;
};

using Calls = std::vector<std::string>;

TEST_F(TitleFaderTest, TheOverlayDarkensOver1275MsHoldsAndEndsAt1400)
{
    CTitleFadeState state;
    // Constructing the state switches the overlay off once.
    EXPECT_EQ(screen.calls, Calls{"end"});
    state.Start();
    const struct
    {
        uint32_t time;
        const char* call;
    } steps[] = {{0, "0"}, {700, "140"}, {1274, "254"}, {1275, "255"}, {1399, "255"}, {1400, "end"}};
    for (const auto& step : steps)
    {
        screen.calls.clear();
        clock.Set(1000 + step.time);
        state.Update();
        EXPECT_EQ(screen.calls, Calls{step.call}) << step.time;
    }
    EXPECT_TRUE(state.IsFinished());
    screen.calls.clear();
    // Once the fade is finished, Update sends nothing more to the screen.
    state.Update();
    EXPECT_EQ(screen.calls, Calls{});
}

TEST_F(TitleFaderTest, TheFaderRunsTheFadeEvery17MsAndEndsAfter1650)
{
    // Creating the fader first ends any overlay, then starts the fade at alpha 0.
    CreateTitleFader();
    EXPECT_EQ(screen.calls, (Calls{"end", "0"}));
    ASSERT_NE(GetTitleFader(), nullptr);
    EXPECT_EQ(At(1000 + 700), Calls{"140"});
    EXPECT_EQ(At(1000 + 710), Calls{}); // not due before 17 ms after the last firing
    EXPECT_EQ(At(1000 + 1400), Calls{"end"});
    EXPECT_TRUE(GetTitleFader()->GetState().IsFinished());
    // At 1649 the fader is still there. It goes only on the first firing after its end, one
    // interval later.
    EXPECT_EQ(At(1000 + 1649), Calls{});
    ASSERT_NE(GetTitleFader(), nullptr);
    At(1000 + 1649 + CTitleFader::IntervalMs);
    EXPECT_EQ(GetTitleFader(), nullptr);
}

TEST_F(TitleFaderTest, ASecondStartRestartsTheOneFaderAndMovesItsEnd)
{
    CreateTitleFader();
    At(1000 + 500);
    CTitleFader* fader = GetTitleFader();
    screen.calls.clear();
    // A second create restarts the same fader at alpha 0 and moves its end time by the 500 ms
    // already passed.
    CreateTitleFader();
    EXPECT_EQ(GetTitleFader(), fader);
    EXPECT_EQ(screen.calls, Calls{"0"});
    EXPECT_EQ(fader->GetEndTime(), 500u + CTitleFader::LifetimeMs);
    EXPECT_EQ(At(1000 + 500 + 700), Calls{"140"});
    EXPECT_EQ(At(1000 + 500 + 1400), Calls{"end"});
    At(1000 + 500 + 1649);
    EXPECT_EQ(GetTitleFader(), fader);
    At(1000 + 500 + 1649 + CTitleFader::IntervalMs);
    EXPECT_EQ(GetTitleFader(), nullptr);
}

/// Records the names handed to preload and unload.
class CPreloadRecorder : public tulk::test::CTestGfxFactory
{
public:
    void PreloadImage(const std::string& name) override { calls.push_back("+" + name); }
    void UnloadImage(const std::string& name) override { calls.push_back("-" + name); }

    std::vector<std::string> calls;
};

TEST(TitleImages, PreloadTakesFaderFramesAndBrushesUnloadOnlyTheFrames)
{
    CPreloadRecorder factory;
    tulk::Gfx::SetFactory(&factory);
    PreloadTitleImages();
    UnloadTitleImages();
    tulk::Gfx::SetFactory(nullptr);
    // Eight fader frames and six brushes are preloaded, then only the eight frames are unloaded,
    // so the brushes stay loaded.
    ASSERT_EQ(factory.calls.size(), 8u + 6u + 8u);
    EXPECT_EQ(factory.calls[0], "+data/gfx/title_fader_00.png");
    EXPECT_EQ(factory.calls[7], "+data/gfx/title_fader_07.png");
    EXPECT_EQ(factory.calls[8], "+data/gfx/skribo_brush_01.png");
    EXPECT_EQ(factory.calls[13], "+data/gfx/skribo_brush_06.png");
    EXPECT_EQ(factory.calls[14], "-data/gfx/title_fader_00.png");
    EXPECT_EQ(factory.calls[21], "-data/gfx/title_fader_07.png");
}

TEST(TitleImages, WithoutAFactoryEachNameIsLogged)
{
    tulk::test::CLogLevelCapture warnings(tulk::LogWarning);
    PreloadTitleImages();
    // With no factory, each name logs one warning: 14 on preload, and 8 on unload.
    ASSERT_EQ(warnings.lines.size(), 14u);
    EXPECT_EQ(warnings.lines[0],
              "Gfx::PreloadImage() - no GFXFactory given, cannot preload graphics surface.\n");
    warnings.lines.clear();
    UnloadTitleImages();
    ASSERT_EQ(warnings.lines.size(), 8u);
    EXPECT_EQ(warnings.lines[0],
              "Gfx::UnloadImage() - no GFXFactory given, cannot preload graphics surface.\n");
}
} // namespace
