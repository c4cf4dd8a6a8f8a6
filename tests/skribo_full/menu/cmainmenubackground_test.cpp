/*
 * Tests the main menu scene and the logo screen on the MenuTest fixture. For the scene it checks
 * that hiding zeroes the alpha of every sprite but the notice and showing restores it, that the
 * swing effects draw their durations from the seeded random generator in table order, and that
 * each update steps the swing by a fixed 15 ms. For the logo it steps a fake clock through the
 * title's fade in, fade out and release, and the logo's end. Sprites missing from the fixture's
 * factory would show up in factory.missing, which both constructors must leave empty.
 */
#include "skribo_full/menu/cmainmenubackground.h"

#include "skribo_full/menu/clogoscreen.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/util/random.h"

#include "tests/skribo_full/menu/menutestsupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SceneTest = menutest::MenuTest;

std::vector<tulk::CSprite*> SceneSprites(const CMainMenuBackground& scene)
{
    // Every scene sprite that hiding and showing must change; the notice is left out and checked
    // on its own.
    std::vector<tulk::CSprite*> sprites = {scene.GetBackground(), scene.GetApple(), scene.GetRippedEdge(0),
                                           scene.GetRippedEdge(1)};
    for (int i = 0; i < CMainMenuBackground::BranchCount; ++i)
        sprites.push_back(scene.GetBranch(i));
    return sprites;
}

std::vector<uint32_t> Durations(const CMainMenuBackground& scene)
{
    std::vector<uint32_t> durations;
    for (const std::unique_ptr<CMenuEffect>& effect : scene.GetEffects().GetEffects())
        durations.push_back(effect->GetDuration());
    return durations;
}

TEST_F(SceneTest, HidingTakesEverythingButTheNoticeAndShowingBringsItBack)
{
    CMainMenuBackground scene;
    EXPECT_EQ(factory.missing, std::vector<std::string>{});
    ASSERT_NE(scene.GetNotice(), nullptr);
    scene.HideMainMenuBackground();
    for (tulk::CSprite* sprite : SceneSprites(scene))
    {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetAlpha(), 0) << sprite->GetName();
    }
    EXPECT_EQ(scene.GetNotice()->GetAlpha(), 255);
    scene.ShowMainMenuBackground();
    for (tulk::CSprite* sprite : SceneSprites(scene))
        EXPECT_EQ(sprite->GetAlpha(), 255) << sprite->GetName();
    EXPECT_EQ(scene.GetNotice()->GetAlpha(), 255);
}

TEST_F(SceneTest, TheAppleAndThreeBranchesSwingWithRandomDurationsDrawnInTableOrder)
{
    // Reseeding with the same value before building the scene makes it draw the same numbers: the
    // apple's fixed 1000 ms first, then 2000 plus 0 to 3000 ms for each swinging branch.
    tulk::SeedRandom(4242);
    std::vector<uint32_t> expected = {1000};
    for (int i = 0; i < 3; ++i)
        expected.push_back(uint32_t(2000 + tulk::RandomInt(0, 3000)));
    tulk::SeedRandom(4242);
    CMainMenuBackground scene;
    EXPECT_EQ(Durations(scene), expected);
    std::vector<tulk::CSprite*> swinging;
    for (const std::unique_ptr<CMenuEffect>& effect : scene.GetEffects().GetEffects())
    {
        swinging.push_back(effect->GetSprite());
        EXPECT_TRUE(effect->IsPingPong());
    }
    // Branch 0 does not swing; only branches 1 to 3 follow the apple.
    EXPECT_EQ(swinging, (std::vector<tulk::CSprite*>{scene.GetApple(), scene.GetBranch(1), scene.GetBranch(2),
                                                     scene.GetBranch(3)}));
}

TEST_F(SceneTest, FramesFortyMsApartAdvanceTheSwingByFifteenMsEach)
{
    CMainMenuBackground scene;
    const CMenuEffect& apple = *scene.GetEffects().GetEffects().front();
    scene.UpdateMainMenuBackground();
    const int32_t start = apple.GetTime();
    // A 40 ms gap still moves the swing by one 15 ms step, so frame n sits at start + 15n.
    for (int frame = 1; frame <= 66; ++frame)
    {
        clock.Advance(40);
        scene.UpdateMainMenuBackground();
        ASSERT_EQ(apple.GetTime(), start + 15 * frame) << frame;
    }
    // 66 steps are 990 ms of the apple's 1000 ms swing: about 2.7 s of frames for one swing.
    EXPECT_FALSE(apple.IsReversed());
    // At the end of the 1000 ms swing the apple leans about 0.25 radians; the next step turns the
    // ping-pong back.
    EXPECT_NEAR(scene.GetApple()->GetRotationRadians(), 0.25f, 0.02f);
    clock.Advance(40);
    scene.UpdateMainMenuBackground();
    EXPECT_TRUE(apple.IsReversed());
}

TEST_F(SceneTest, FramesCloserThanFifteenMsWaitForTheNextStep)
{
    CMainMenuBackground scene;
    const CMenuEffect& apple = *scene.GetEffects().GetEffects().front();
    scene.UpdateMainMenuBackground();
    const int32_t start = apple.GetTime();
    const struct
    {
        uint32_t advance;
        int32_t steps;
    } frames[] = {{10, 0}, {5, 0}, {1, 1}, {15, 1}, {16, 2}, {200, 3}};
    for (const auto& frame : frames)
    {
        clock.Advance(frame.advance);
        scene.UpdateMainMenuBackground();
        EXPECT_EQ(apple.GetTime(), start + 15 * frame.steps) << frame.advance;
    }
}

using LogoTest = menutest::MenuTest;

TEST_F(LogoTest, TheTitleFadesInAfter500MsOutFrom4000MsAndTheLogoEndsAfter4500Ms)
{
    tulk::CTweenUpdater& tweens = tulk::GetTweenUpdater();
    CLogoScreen logo;
    EXPECT_EQ(factory.missing, std::vector<std::string>{});
    ASSERT_NE(logo.GetBackground(), nullptr);
    EXPECT_EQ(menutest::RectText(logo.GetBackground()->GetRect()), "0,0,800,480");
    tulk::CSprite* text = logo.GetText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetAlpha(), 0);
    // Tween time follows the clock; each moment runs the tweens, the logo, then the timed
    // tasks, as a pass of the main loop does.
    const auto at = [&](uint32_t ms)
    {
        clock.Set(1000 + ms);
        tweens.Update(1000 + ms);
        logo.Update();
        tulk::RunDueTimedTasks();
    };
    // The fade-in tween is created only after 500 ms, so at 500 none exists.
    at(500);
    EXPECT_EQ(tweens.GetTweenCount(), 0u);
    at(501);
    EXPECT_EQ(tweens.GetTweenCount(), 1u);
    EXPECT_EQ(text->GetAlpha(), 0);
    at(751);
    // Half of the fade that starts at 501 gives an alpha of about 127, and 1002 reaches 255, so
    // the fade takes about 500 ms.
    EXPECT_NEAR(text->GetAlpha(), 127, 2);
    at(1002);
    EXPECT_EQ(text->GetAlpha(), 255);
    at(4000);
    EXPECT_EQ(logo.GetText(), text);
    at(4001);
    // After 4000 ms the logo lets go of the title, while one timed holder keeps the sprite alive
    // for its fade out.
    EXPECT_EQ(logo.GetText(), nullptr);
    EXPECT_EQ(tulk::CSharedPtrRegistry<tulk::CSprite>::GetSingleton().GetHolderCount(text), 1u);
    EXPECT_FALSE(logo.IsDone());
    at(4500);
    // The logo ends only after 4500 ms have passed; 4502 is the first moment checked after that.
    EXPECT_FALSE(logo.IsDone());
    at(4502);
    EXPECT_TRUE(logo.IsDone());
    EXPECT_EQ(text->GetAlpha(), 0);
    // The timed holder lets go 550 ms after the fade-out began; the title is gone then.
    at(4001 + 560);
    EXPECT_EQ(tulk::CSharedPtrRegistry<tulk::CSprite>::GetSingleton().GetHolderCount(text), 0u);
}

TEST_F(LogoTest, MarkedDoneItStaysDone)
{
    CLogoScreen logo;
    logo.SetDone();
    logo.Update();
    EXPECT_TRUE(logo.IsDone());
}
} // namespace
