/*
 * Drives CSkriboGameplay and CStepAccumulator through the CPlayTest fixture and checks what a
 * frame, a level load and a script each change. The accumulator turns the frame clock into whole
 * 17 ms world steps, with at most MaxStepsPerFrame in one frame, and UpdateFrame uses it so level
 * time only grows by whole steps. PrepareLevel resets the cursor and the drawing tool and pops any
 * cursors that scripts pushed. SetRecorder gives a player or recorder the core's drawing tool.
 * LoadLevel and ReadLevel feed a level file's events and background to the core, and their result
 * tells whether the file could be read.
 */
#include "skribo_full/play/cskribogameplay.h"

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/cgamecommands.h"
#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/cstepaccumulator.h"
#include "tests/skribo_full/play/playtestsupport.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/gfx/canimatedsprite.h"
#include "tulk/widgets/cbuttonwidget.h"

#include <gtest/gtest.h>

namespace
{
using play_test::CPlayTest;
using tulk::CVector2;

TEST(StepAccumulator, RunsTheWorldAtRealSpeedWhateverTheFrameLength)
{
    struct Case
    {
        uint32_t frameMs;
        uint32_t totalMs;
    };
    // Each case runs 3400 ms of frames, and the frame lengths are picked so that some divide it
    // and some leave a remainder.
    for (const Case c : {Case{1, 3400}, Case{50, 3400}, Case{17, 3400}, Case{16, 3400}, Case{33, 3400}})
    {
        CStepAccumulator steps;
        steps.Reset(0);
        int total = 0;
        for (uint32_t t = c.frameMs; t <= c.totalMs; t += c.frameMs)
        {
            const int now = steps.Advance(t);
            // No frame may run more steps than the cap, not even the 50 ms frames, which hold
            // almost three steps each.
            EXPECT_LE(now, CStepAccumulator::MaxStepsPerFrame);
            total += now;
        }
        // Only the time that whole frames covered counts. For 16 ms frames that is 3400 / 16 = 212
        // frames, or 3392 ms, so 3392 / 17 = 199 steps; for 33 ms frames it is 103 frames, 3399 ms
        // and again 199 steps; for 17 and 50 ms frames it is the full 3400 ms, or 200 steps.
        const uint32_t elapsed = c.totalMs / c.frameMs * c.frameMs;
        EXPECT_EQ(static_cast<uint32_t>(total), elapsed / 17) << c.frameMs << " ms frames";
    }
}

TEST(StepAccumulator, AStallRunsFourStepsAndDropsTheRest)
{
    CStepAccumulator steps;
    steps.Reset(1000);
    // A reading at the reset time has no elapsed time, so it runs nothing.
    EXPECT_EQ(steps.Advance(1000), 0);
    // 2000 ms late would be 117 steps; only four run and the rest is dropped, which is why the
    // next 17 ms gives just one step.
    EXPECT_EQ(steps.Advance(3000), 4);
    EXPECT_EQ(steps.Advance(3017), 1);
    EXPECT_LT(steps.GetPending(), CStepAccumulator::StepMs);
    // A clock that goes back counts as no time.
    EXPECT_EQ(steps.Advance(2000), 0);
    // After the backward reading, 2000 becomes the base, so 17 ms later one step runs again.
    EXPECT_EQ(steps.Advance(2017), 1);
}

TEST_F(CPlayTest, UpdateFrameStepsTheWorldOnGameTimeAndRunsTheStartEventOnce)
{
    // Event 1 is the start event, as the level-file test below shows when event_startup lands in
    // that slot.
    gameplay->GetScriptedEvents()->SetEventScript(1, "Game::MousePushCursor( cursor_kickball_icon )");
    CScriptedEvents& events = *gameplay->GetScriptedEvents();
    gameplay->PrepareLevel();
    // The first frame after PrepareLevel runs the start event but no world step, so level time is
    // still 0.
    gameplay->UpdateFrame();
    EXPECT_EQ(gameplay->GetLastStepCount(), 0);
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::KickBall);
    EXPECT_EQ(CGameCommands::GetScriptCursorCount(), 1);
    EXPECT_EQ(events.GetLevelTime(), 0u);
    // 170 ms is exactly ten 17 ms steps, so level time lands on 170.
    RunFrames(1, 170);
    EXPECT_EQ(events.GetLevelTime(), 170u);
    RunFrames(50, 1000);
    // 1000 ms holds 58 whole steps, or 986 ms; the other 14 ms wait in the accumulator.
    EXPECT_EQ(events.GetLevelTime(), 170u + 1000u / 17u * 17u);
    clock.Advance(5000);
    gameplay->UpdateFrame();
    // A 5000 ms jump is cut to four steps, which adds 4 × 17 = 68 ms of level time.
    EXPECT_EQ(gameplay->GetLastStepCount(), 4);
    EXPECT_EQ(events.GetLevelTime(), 170u + 1000u / 17u * 17u + 68u);
    // The start event has not run again, so the script cursor count is unchanged.
    EXPECT_EQ(CGameCommands::GetScriptCursorCount(), 1);
    gameplay->PrepareLevel();
    // Preparing the level again pops the cursor that the start script pushed.
    EXPECT_EQ(CGameCommands::GetScriptCursorCount(), 0);
}

TEST_F(CPlayTest, PrepareLevelPicksAColourOnceAndPopsScriptCursors)
{
    gameplay->RunScript("MousePushCursor( cursor_hidden_cursor )");
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::Hidden);
    EXPECT_FALSE(Drawer().GetCustomCursors());
    // PrepareLevel replaces the hidden script cursor with the draw cursor and turns on custom
    // cursors and the random colour.
    gameplay->PrepareLevel();
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::Draw);
    EXPECT_TRUE(Drawer().GetCustomCursors());
    EXPECT_TRUE(Drawer().GetRandomColor());
    ASSERT_EQ(Drawer().GetColorList().size(), 3u);
    EXPECT_EQ(Drawer().GetColorList()[1], tulk::CColor(221, 107, 23, 0));
    // Whatever colour is picked at random, the brush must hold one that is in the list.
    const tulk::CColor picked = Drawer().GetBrush()->GetColor();
    EXPECT_NE(std::find(Drawer().GetColorList().begin(), Drawer().GetColorList().end(), picked),
              Drawer().GetColorList().end());
}

TEST_F(CPlayTest, ToolButtonCyclesPenPinRopeEraseAndSwallowsPresses)
{
    gameplay->SetShowToolButton(true);
    gameplay->UpdateFrame();
    tulk::CButtonWidget* button = gameplay->GetToolButton();
    ASSERT_NE(button, nullptr);
    auto* sprite = dynamic_cast<tulk::CAnimatedSprite*>(button->GetSprite().Get());
    ASSERT_NE(sprite, nullptr);
    const struct
    {
        const char* animation;
        DrawingMode mode;
    } cycle[] = {{"pin", DrawingMode::Pin},
                 {"rope", DrawingMode::Rope},
                 {"erase", DrawingMode::Erase},
                 {"pen", DrawingMode::Pen}};
    // The tool starts on pen, so four clicks go through pin, rope, erase and back to pen, and the
    // sprite's animation names each mode.
    for (const auto& step : cycle)
    {
        button->Clicked.Emit();
        EXPECT_EQ(sprite->GetCurrentAnimationName(), step.animation);
        EXPECT_EQ(Drawer().GetMode(), step.mode);
    }
    // A press on the button never starts a stroke; one beside it does.
    const tulk::CRect rect = button->GetRect();
    // One pixel inside the button's top-left corner.
    Move(static_cast<float>(rect.x + 1), static_cast<float>(rect.y + 1));
    gameplay->OnMouseButtonDown(1);
    EXPECT_FALSE(Drawer().IsDrawing());
    // One pixel to the left of the button, so outside it, at the same height.
    Move(static_cast<float>(rect.x - 1), static_cast<float>(rect.y + 1));
    gameplay->OnMouseButtonDown(1);
    EXPECT_TRUE(Drawer().IsDrawing());
    // Ends the stroke that the second press began.
    Drawer().OnMouseButtonUp(1);
}

TEST_F(CPlayTest, APlayerDrivesTheDrawingToolAndStepsWithTheWorld)
{
    auto player = std::make_unique<CPlaybackPlayer>();
    CPlaybackPlayer* kept = player.get();
    // The core takes ownership; kept is only a raw view used for the checks.
    gameplay->SetRecorder(std::move(player));
    EXPECT_EQ(gameplay->GetRecorder(), kept);
    // Setting the recorder binds it to the core's drawing tool.
    EXPECT_EQ(kept->GetDrawer(), &Drawer());
    RunFrames(17, 170);
    // Ten 17 ms frames make ten world steps, and the player counts one frame per step.
    EXPECT_EQ(kept->GetFrame(), 10u);
    gameplay->SetRecorder(nullptr);
    EXPECT_EQ(gameplay->GetRecorder(), nullptr);
}

// A core that owns its world reads levels through its level file: the events reach the core's
// scripted events, the scripts' background commands the level's background. A core on a lent
// world (the editor's run) reads no level and changes the background it is given.
TEST_F(CPlayTest, TheLevelFileFeedsTheCoresEventsAndBackground)
{
    tulk::CTemporaryFolder folder;
    const std::string file = folder.Write(
        "level.xml",
        "<Level><Events><OnEvent event=\"event_startup\"><ExecuteScript>Go()</ExecuteScript></OnEvent>"
        "</Events><Background><BackgroundHandler><BackgroundElement id=\"sign\" type=\"show_after_userpin\"/>"
        "</BackgroundHandler></Background></Level>");
    ASSERT_TRUE(gameplay->LoadLevel(file));
    // The event_startup handler lands in slot 1 of the event scripts.
    EXPECT_EQ(gameplay->GetScriptedEvents()->GetEventScripts().at(1), "Go()");
    ASSERT_NE(gameplay->GetLevel(), nullptr);
    CBackgroundHandler& background = gameplay->GetLevel()->GetBackground();
    // The core's background handler is the one inside the loaded level, not a separate one.
    ASSERT_EQ(gameplay->GetBackgroundHandler(), &background);
    CBackgroundElement* sign = background.FindElementById("sign");
    ASSERT_NE(sign, nullptr);
    // An element of type show_after_userpin starts hidden.
    EXPECT_TRUE(sign->IsHidden());
    gameplay->RunScript("BackgroundShowElement( \"sign\" )");
    EXPECT_FALSE(sign->IsHidden());
    gameplay->RunScript("BackgroundHideElement( \"sign\" )");
    EXPECT_TRUE(sign->IsHidden());
    // An id with no element is run with no expectation; the script only has to run without
    // stopping the test.
    gameplay->RunScript("BackgroundShowElement( \"nobody\" )");

    // A core built on World() borrows the fixture's world instead of owning one.
    skribo::CSkriboGameplay lent(World());
    EXPECT_EQ(lent.GetLevel(), nullptr);
    EXPECT_EQ(lent.GetBackgroundHandler(), nullptr);
    EXPECT_FALSE(lent.ReadLevel(file)) << "a lent world's level is read by its owner";
    // Once it is given a handler, the lent core's scripts act on that handler directly.
    lent.SetBackgroundHandler(&background);
    lent.RunScript("BackgroundShowElement( \"sign\" )");
    EXPECT_FALSE(sign->IsHidden());

    // Clearing the task's level also empties the level background the core pointed at.
    Task().ClearLevel();
    EXPECT_TRUE(background.GetElements().empty()) << "cleared with the task";
}
TEST_F(CPlayTest, ALevelFileThatCannotBeReadIsAnsweredSoTheGameCanSaySo)
{
    tulk::CTemporaryFolder folder;
    const struct
    {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", false},
        {"random bytes", std::string("\x8f\x12 q\xff<\x01\x02", 8), false},
        {"UTF-16", std::string("\xff\xfe<\0L\0e\0v\0e\0l\0/\0>\0", 18), false},
        {"cut short: read as far as it goes", "<Level version=\"1.7.0\"><Events/><World>", true},
    };
    for (const auto& c : cases)
    {
        // The missing case only forms a path in the folder and writes nothing, so the file does
        // not exist; the empty case writes zero bytes.
        const std::string file = std::string(c.name) == "missing" ? folder.Path("missing.xml")
                                                                  : folder.Write("level.xml", c.bytes);
        // A file cut off in the middle of an element still loads as far as it goes; every other
        // case is refused.
        EXPECT_EQ(gameplay->LoadLevel(file), c.read) << c.name;
    }
}
} // namespace
