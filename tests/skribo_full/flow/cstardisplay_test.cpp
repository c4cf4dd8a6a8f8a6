/*
 * Tests for the star counter on the level map. The display starts from the collected count, and
 * the controller passes each collected star to it. Each star rises as a big-star effect, while the
 * shown number waits about a second before it catches up. Time is driven by a fake game clock
 * through RunUntil, and the tests check the text, the effects list and the refresh timers. Each
 * edge case builds its own controller, which registers itself as the star listener. The last tests
 * cover opening the island map with and without a map maker.
 */
#include "skribo_full/flow/cstardisplay.h"

#include "skribo_full/flow/clevelmapcontroller.h"
#include "skribo_full/flow/ilevelmap.h"
#include "skribo_full/store/cskribolevellist.h"
#include "skribo_full/world/istarlistener.h"

#include "tests/skribo_full/flow/fakegameplaycore.h"
#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/support/capturedlog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
/// Moves the clock to `until`, updating the display every `every` ms on the way.
void RunUntil(tulk::CFakeGameClock& clock, CStarDisplay& display, uint32_t until, uint32_t every = 5)
{
    // The loop never overshoots `until`. With Now 1000, until 1012 and every 5, it stops at 1010,
    // so a remainder shorter than one step is left unrun.
    while (clock.Now() + every <= until)
    {
        clock.Advance(every);
        // Update runs after each advance, so the display sees every intermediate time the way a
        // frame loop would.
        display.Update();
    }
}

class StarDisplayTest : public gametest::GameTest
{
};

TEST_F(StarDisplayTest, StartsWithTheCollectedCountAndShowsItOnce)
{
    // The display reads its starting count when it is constructed, so the text is already there
    // before any Create.
    UseLevelList({"a.xml", "b.xml"}, true, 3);
    CStarDisplay display;
    EXPECT_EQ(3, display.myCount);
    EXPECT_EQ("x 3", CountText(display));
    ASSERT_NE(nullptr, display.GetStarIcon());
    EXPECT_EQ(0u, display.GetEffects().GetCount()) << "nothing fades before Create";
}

TEST_F(StarDisplayTest, HiddenItLeavesNothingOnTheScreenAndComesBackWithTheNewCount)
{
    UseLevelList({"a.xml"}, true, 3);
    CLevelMapController controller;
    controller.myCurrentLevel = "a.xml";
    CStarDisplay& display = *controller.myStarDisplay;
    display.Create();
    // Star 4 is new in a.xml, so the count will become 4, but the text must keep showing the old
    // value until the delayed refresh.
    controller.OnStarCollected(4, tulk::CVector2(300.0f, 200.0f));
    ASSERT_EQ(1, BigStars(display));
    // The test holds its own reference to the count sprite, so the holder count can be checked
    // after Hide releases the display's reference.
    const tulk::CSharedPtr<tulk::CSprite> count(display.GetCountText());
    EXPECT_EQ("x 3", CountText(display)) << "the new number waits a second";

    display.Hide();
    EXPECT_EQ(nullptr, display.GetCountText());
    EXPECT_EQ(nullptr, display.GetStarIcon());
    EXPECT_EQ(0u, display.GetEffects().GetCount()) << "no big star rises on";
    // This test's pointer is the only holder left, which shows that Hide dropped the display's
    // reference to the sprite.
    EXPECT_EQ(1u, tulk::CSharedPtrRegistry<tulk::CSprite>::GetSingleton().GetHolderCount(count.Get()));
    display.Update();
    EXPECT_EQ(nullptr, display.GetCountText()) << "an update brings nothing back";

    // Create after Hide shows the new count at once instead of finishing the refresh that was
    // pending when the display was hidden.
    display.Create();
    EXPECT_EQ("x 4", CountText(display)) << "back at once with the count";
    EXPECT_NE(nullptr, display.GetStarIcon());
}

// One named scenario. SCOPED_TRACE labels its failures, and each run gets a fresh controller over
// a one-level list.
struct StarCase
{
    const char* name;
    /// Runs the case on the controller's display, the clock and the fixture.
    std::function<void(CLevelMapController&, tulk::CFakeGameClock&, StarDisplayTest&)> run;
};

TEST_F(StarDisplayTest, EdgeCases)
{
    const tulk::CVector2 at(300.0f, 200.0f);
    const std::vector<StarCase> cases = {
        {"two stars 200 ms apart: two big stars, the number jumps once, 1 s after the second",
         [&](CLevelMapController& controller, tulk::CFakeGameClock& clock, StarDisplayTest&)
         {
             CStarDisplay& display = *controller.myStarDisplay;
             controller.OnStarCollected(0, at);
             // A step of 200 moves the clock exactly 200 ms in a single Update.
             RunUntil(clock, display, clock.Now() + 200, 200);
             controller.OnStarCollected(1, at);
             // The refresh is rescheduled 1000 ms after the latest star. If the second star comes
             // at time T, the first star's refresh is dropped and the number changes only at T +
             // 1000.
             const uint32_t second = display.GetTime();
             EXPECT_EQ(2, BigStars(display));
             EXPECT_EQ(second + 1000, display.myCountRefreshTime);
             EXPECT_EQ("x 0", CountText(display));
             // 990 ms in 5 ms steps stays 10 ms short of the refresh, so the old text must remain.
             RunUntil(clock, display, clock.Now() + 990);
             EXPECT_EQ("x 0", CountText(display)) << "never x 1 on the way";
             // 40 more ms passes the refresh time. The refresh then clears myCountRefreshTime back
             // to 0, and the 150 ms rises have long ended.
             RunUntil(clock, display, clock.Now() + 40);
             EXPECT_EQ("x 2", CountText(display));
             EXPECT_EQ(0u, display.myCountRefreshTime);
             EXPECT_EQ(0, BigStars(display)) << "the risen stars are gone";
         }},
        {"a star taken before shows the big star and keeps the number",
         [&](CLevelMapController& controller, tulk::CFakeGameClock& clock, StarDisplayTest&)
         {
             // The controller, and with it the display's count of 0, was built before this mark.
             // Collecting a star already taken still shows the effect but schedules no refresh, so
             // myCount stays 0 while the manager counts 1.
             GetLevelList().GetStarManager().SetCollected("level.xml", 0);
             CStarDisplay& display = *controller.myStarDisplay;
             controller.OnStarCollected(0, at);
             EXPECT_EQ(1, BigStars(display));
             EXPECT_EQ(0u, display.myCountRefreshTime);
             RunUntil(clock, display, clock.Now() + 1200);
             EXPECT_EQ(0, display.myCount);
             EXPECT_EQ(1, GetLevelList().GetStarManager().CountCollected());
         }},
        {"the same star twice counts once",
         [&](CLevelMapController& controller, tulk::CFakeGameClock& clock, StarDisplayTest&)
         {
             CStarDisplay& display = *controller.myStarDisplay;
             // Each call raises its own big star, but the manager records star 2 once, so the text
             // settles on "x 1".
             controller.OnStarCollected(2, at);
             controller.OnStarCollected(2, at);
             EXPECT_EQ(2, BigStars(display));
             RunUntil(clock, display, clock.Now() + 1100);
             EXPECT_EQ("x 1", CountText(display));
             EXPECT_TRUE(GetLevelList().GetStarManager().IsCollected("level.xml", 2));
         }},
        {"Create twice fades in once; the second only refreshes the text",
         [&](CLevelMapController& controller, tulk::CFakeGameClock&, StarDisplayTest&)
         {
             CStarDisplay& display = *controller.myStarDisplay;
             // The first Create adds two fade-in effects. The later Creates must reuse those same
             // objects.
             display.Create();
             ASSERT_EQ(2u, display.GetEffects().GetCount());
             const CMenuEffect* first = display.GetEffects().GetEffects().front().get();
             display.myCount = 7;
             display.Create();
             EXPECT_EQ(2u, display.GetEffects().GetCount());
             EXPECT_EQ(first, display.GetEffects().GetEffects().front().get());
             EXPECT_EQ(0, first->GetTime()) << "the fade was not started again";
             EXPECT_EQ("x 7", CountText(display));
             // A refresh time 500 ms ahead counts as pending, and Create then leaves the text
             // alone even though myCount has changed.
             display.myCountRefreshTime = display.GetTime() + 500;
             display.myCount = 8;
             display.Create();
             EXPECT_EQ("x 7", CountText(display)) << "a pending refresh keeps the text";
         }},
        {"a paused display stands still",
         [&](CLevelMapController& controller, tulk::CFakeGameClock& clock, StarDisplayTest&)
         {
             CStarDisplay& display = *controller.myStarDisplay;
             controller.OnStarCollected(0, at);
             // While paused, the 2000 ms of updates neither finish the rise nor run the refresh.
             // After Resume, 1100 ms is enough for both.
             display.Pause();
             RunUntil(clock, display, clock.Now() + 2000);
             EXPECT_EQ(1, BigStars(display));
             EXPECT_EQ("x 0", CountText(display));
             display.Resume();
             RunUntil(clock, display, clock.Now() + 1100);
             EXPECT_EQ(0, BigStars(display));
             EXPECT_EQ("x 1", CountText(display));
         }},
        {"updates every 5 ms step the effects by 16 ms about every fourth call",
         [&](CLevelMapController& controller, tulk::CFakeGameClock& clock, StarDisplayTest&)
         {
             // Create queues the fade first, so front() is the effect whose time is measured.
             CStarDisplay& display = *controller.myStarDisplay;
             display.Create();
             const CMenuEffect* fade = display.GetEffects().GetEffects().front().get();
             RunUntil(clock, display, clock.Now() + 100);
             // 20 calls over 100 ms: a step once more than 16 ms have passed, so every 20 ms.
             EXPECT_EQ(5 * 16, fade->GetTime());
         }},
        {"the big star rises 15 pixels in ten steps and sets the end time",
         [&](CLevelMapController& controller, tulk::CFakeGameClock& clock, StarDisplayTest&)
         {
             CStarDisplay& display = *controller.myStarDisplay;
             controller.OnStarCollected(0, at);
             // The rise is timed to end 150 ms after the star is collected.
             EXPECT_EQ(display.GetTime() + 150, display.myBigStarEndTime);
             tulk::CSprite* star = display.GetEffects().GetEffects().front()->GetSprite();
             ASSERT_NE(nullptr, star);
             // Any image names the fixture's factory could not find fail the test here, before the
             // sprite sizes are checked.
             for (const std::string& name : factory.missing)
                 ADD_FAILURE() << name;
             EXPECT_EQ(66, star->GetRect().w);
             EXPECT_EQ(63, star->GetRect().h);
             const tulk::CVector2 start = star->GetCenterPosition();
             // Nine 17 ms steps pass the 150 ms end time. Each update steps the effect once, so
             // the star is still one step short of its ten.
             for (int step = 0; step < 9; ++step)
                 RunUntil(clock, display, clock.Now() + 17, 17);
             EXPECT_EQ(1, BigStars(display)) << "still rising after nine steps";
             const tulk::CVector2 end = star->GetCenterPosition();
             EXPECT_NEAR(end.y, start.y - 15.0f - 24.5f, 1.5f);
             // Two more 17 ms steps complete the tenth step, and the effect is removed.
             RunUntil(clock, display, clock.Now() + 34, 17);
             EXPECT_EQ(0, BigStars(display));
         }},
    };
    for (const StarCase& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // The level name matches myCurrentLevel below, so stars are recorded under "level.xml".
        UseLevelList({"level.xml"});
        CLevelMapController controller;
        controller.myCurrentLevel = "level.xml";
        // Constructing the controller registers it as the star listener. The check after the loop
        // expects the listener cleared once the controllers are gone.
        EXPECT_EQ(&controller, GetStarListener());
        testCase.run(controller, clock, *this);
    }
    EXPECT_EQ(nullptr, GetStarListener()) << "the controller clears the listener it set";
}

TEST_F(StarDisplayTest, WithoutTheIslandMapsMakerNoMapOpensAndTheLogSaysSo)
{
    tulk::CCapturedLog log;
    CLevelMapController controller;
    controller.myLevelToShow = "data/levels/b.xml";
    controller.OpenMap();
    EXPECT_EQ(nullptr, controller.myMap);
    EXPECT_TRUE(log.Contains("[ERROR] no island map to open at data/levels/b.xml"));
}

/// A controller over the fake maps.
class MapControllerTest : public StarDisplayTest
{
protected:
    void SetUp() override
    {
        // Fake maps are installed after the base setup, and TearDown clears the factory before the
        // base teardown, so later tests see no map maker.
        StarDisplayTest::SetUp();
        gametest::UseFakeLevelMaps();
    }
    void TearDown() override
    {
        SetLevelMapFactory(nullptr);
        StarDisplayTest::TearDown();
    }
};

TEST_F(MapControllerTest, ControllerOpensOneMapAtTheLevelToShow)
{
    CLevelMapController controller;
    controller.myLevelToShow = "data/levels/b.xml";
    // Making the map consumes myLevelToShow. A second OpenMap while a map is shown keeps that map
    // and leaves the new request untouched.
    controller.OpenMap();
    ASSERT_NE(nullptr, controller.myMap);
    EXPECT_TRUE(controller.myLevelToShow.empty());
    const ILevelMap* first = controller.myMap.get();
    controller.myLevelToShow = "data/levels/c.xml";
    controller.OpenMap();
    EXPECT_EQ(first, controller.myMap.get()) << "a shown map stays";
    EXPECT_EQ("data/levels/c.xml", controller.myLevelToShow);
}

// With no current level set, the star is still recorded, keyed by the empty name.
TEST_F(StarDisplayTest, StarWithEmptyCurrentLevelIsKeyedByTheEmptyName)
{
    CLevelMapController controller;
    controller.OnStarCollected(4, tulk::CVector2(10.0f, 10.0f));
    EXPECT_TRUE(GetLevelList().GetStarManager().IsCollected("", 4));
}
} // namespace
