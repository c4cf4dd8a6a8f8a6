#include "skribo_full/popup/cpopupmanager.h"

#include "skribo_full/options/cplaystatistics.h"
#include "skribo_full/popup/cloginbox.h"
#include "skribo_full/popup/cmessagebox.h"
#include "skribo_full/popup/cpopup.h"
#include "tulk/input/cmouselistenerregistry.h"

#include "tests/skribo_full/popup/popuptestsupport.h"
#include "tests/support/capturedlog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace popuptest
{
namespace
{
using tulk::CVector2;

/// A manager stepped on the fake game clock: each Step moves the clock on by 17 ms first.
class PopUpManagerTest : public PopUpTest
{
protected:
    /// The manager comes onto the test's own desktop.
    void SetUp() override
    {
        PopUpTest::SetUp();
        manager = std::make_unique<CPopUpManager>(web);
    }
    void TearDown() override
    {
        manager.reset();
        PopUpTest::TearDown();
    }
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            clock.Advance(CPopUpManager::StepMs);
            manager->Update();
        }
    }
    /// Steps until the current pop-up has arrived (at most two seconds of steps).
    void Arrive()
    {
        for (int i = 0; i < 120 && manager->GetCurrent() && manager->GetCurrent()->IsMoving(); ++i)
            Step();
    }
    static float Distance(const CVector2& a, const CVector2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

    std::unique_ptr<CPopUpManager> manager;
};

/// A game object of the mouse listener registry that notes what it hears.
class CJournalGameObject : public tulk::CMouseListener
{
public:
    CJournalGameObject() { tulk::GetMouseListenerRegistry().AddGlobalListener(this); }
    void OnMouseMove(int x, int y) override
    {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnButtonDown(int mask) override { calls.push_back("down " + std::to_string(mask)); }
    void OnButtonUp(int mask) override { calls.push_back("up " + std::to_string(mask)); }

    std::vector<std::string> calls;
};

/// The registry's move, press and release, as the dispatcher hands them on.
void ClickGameObjects(int x, int y, int button)
{
    tulk::CMouseListenerRegistry& registry = tulk::GetMouseListenerRegistry();
    registry.OnMouseMove(x, y);
    registry.OnButtonDown(button);
    registry.OnButtonUp(button);
}

TEST_F(PopUpManagerTest, APopUpSlides35PercentAStepAndSnapsOntoItsPlace)
{
    // The message box waits 550 units above where it shows.
    CMessageBox box("Hello", "", "Error:");
    EXPECT_EQ(box.GetPosition(), CVector2(251.0f, -300.0f));
    EXPECT_FALSE(box.IsMoving());
    EXPECT_EQ(box.GetRoot()->GetRect(), tulk::CRect(196, -187, 406, 106));
    box.SlideIn();
    const CVector2 shown(251.0f, 250.0f);
    const struct
    {
        int steps;
        float distance;
    } table[] = {{1, 357.5f}, {2, 232.375f}, {17, 0.363f}, {18, 0.236f}};
    int done = 0;
    for (const auto& row : table)
    {
        for (; done < row.steps; ++done)
            box.Slide();
        EXPECT_NEAR(Distance(box.GetPosition(), shown), row.distance, 0.01f) << row.steps;
    }
    // Within 0.32 the pop-up counts as arrived; the next step snaps it onto its place, and
    // its widgets onto the pixels its rectangle gives (design y 249.76 would truncate to 155).
    EXPECT_FALSE(box.IsMoving());
    EXPECT_EQ(box.GetRoot()->GetRect(), tulk::CRect(196, 155, 406, 106));
    box.Slide();
    EXPECT_EQ(box.GetPosition(), shown);
    EXPECT_EQ(box.GetRoot()->GetRect(), tulk::CRect(196, 156, 406, 106));
}

TEST_F(PopUpManagerTest, StepsComeAtMostOnceEvery17MsOfGameTime)
{
    manager->Open(2, "Hello", "");
    CPopUp* box = manager->GetCurrent();
    ASSERT_NE(box, nullptr);
    clock.Advance(17);
    manager->Update();
    const CVector2 first = box->GetPosition();
    EXPECT_NE(first, CVector2(251.0f, -300.0f));
    for (const uint32_t wait : {5u, 11u})
    {
        clock.Advance(wait);
        manager->Update();
        EXPECT_EQ(box->GetPosition(), first) << wait;
    }
    clock.Advance(1);
    manager->Update();
    EXPECT_NE(box->GetPosition(), first);
}

TEST_F(PopUpManagerTest, ASecondPopUpSwapsWithTheFirstAndAThirdRemovesTheFirstAtOnce)
{
    manager->Open(2, "first", "");
    Arrive();
    CPopUp* first = manager->GetCurrent();
    manager->Open(1, "second", "");
    CPopUp* second = manager->GetCurrent();
    EXPECT_EQ(manager->GetLeaving(), first);
    EXPECT_EQ(first->GetTarget(), CVector2(251.0f, -300.0f));
    EXPECT_EQ(second->GetTarget(), CVector2(251.0f, 250.0f));
    Step(3);
    // Both move at once: one out, one in.
    EXPECT_LT(first->GetPosition().y, 250.0f);
    EXPECT_GT(second->GetPosition().y, -300.0f);
    const size_t desktopChildren = tulk::GetDesktopWidget().GetChildren().size();
    manager->Open(3, "level.xml", "");
    EXPECT_EQ(manager->GetLeaving(), second);
    EXPECT_EQ(tulk::GetDesktopWidget().GetChildren().size(), desktopChildren);
    Arrive();
    Step(40);
    EXPECT_EQ(manager->GetLeaving(), nullptr);
    EXPECT_FALSE(manager->IsFinished());
}

TEST_F(PopUpManagerTest, EscapeWaitsForTheArrivalAndTheManagerFinishesOnceTheSlideOutIsOver)
{
    manager->Open(4, "", "");
    Step(2);
    manager->Close();
    manager->Close();
    ASSERT_NE(manager->GetCurrent(), nullptr);
    EXPECT_EQ(manager->GetLeaving(), nullptr);
    Arrive();
    manager->Close();
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    ASSERT_NE(manager->GetLeaving(), nullptr);
    int steps = 0;
    while (!manager->IsFinished() && steps < 100)
    {
        EXPECT_NE(manager->GetLeaving(), nullptr) << steps;
        Step();
        ++steps;
    }
    EXPECT_TRUE(manager->IsFinished());
    EXPECT_GE(steps, 18);
    // The pop-up's widgets went with it; the shield stays as long as the manager does.
    const std::list<tulk::CWidget*>& left = tulk::GetDesktopWidget().GetChildren();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), manager->GetShield());
    manager.reset();
    EXPECT_TRUE(tulk::GetDesktopWidget().GetChildren().empty());
}

TEST_F(PopUpManagerTest, AKindOutsideTheTableOpensNothingAndLeavesTheCurrentPopUp)
{
    manager->Open(2, "kept", "");
    CPopUp* kept = manager->GetCurrent();
    for (const int kind : {-1, 6, 1000})
    {
        manager->Open(kind, "x", "y");
        EXPECT_EQ(manager->GetCurrent(), kept) << kind;
        EXPECT_EQ(manager->GetLeaving(), nullptr) << kind;
    }
}

TEST_F(PopUpManagerTest, AnOpenWhileClosingKeepsTheManager)
{
    manager->Open(2, "first", "");
    Arrive();
    manager->Close();
    // Even a kind that opens nothing forgets the close.
    manager->Open(7, "", "");
    Step(60);
    EXPECT_FALSE(manager->IsFinished());
    manager->Open(2, "second", "");
    Arrive();
    EXPECT_NE(manager->GetCurrent(), nullptr);
    EXPECT_FALSE(manager->IsFinished());
}

TEST_F(PopUpManagerTest, AClosingPopUpClosesTheManagerOnceItStandsStill)
{
    manager->Open(2, "Hello", "");
    CPopUp* box = manager->GetCurrent();
    box->Close();
    Step();
    EXPECT_EQ(manager->GetCurrent(), box);
    Arrive();
    Step();
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    Step(40);
    EXPECT_TRUE(manager->IsFinished());
}

TEST_F(PopUpManagerTest, TheVeilDarkensAsThePopUpComesOutAndLiesJustBehindIt)
{
    tulk::CSprite* veil = manager->GetBackdrop();
    ASSERT_NE(veil, nullptr);
    EXPECT_EQ(veil->GetAlpha(), 0);
    manager->Open(2, "Hello", "");
    Step();
    const int early = veil->GetAlpha();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 255);
    Arrive();
    EXPECT_EQ(veil->GetAlpha(), 255);
    const tulk::CWidget* root = manager->GetCurrent()->GetRoot();
    EXPECT_EQ(veil->GetZ(), root->GetDepthRecord().GetDepth() + 1);
    manager->Close();
    Step(3);
    EXPECT_LT(veil->GetAlpha(), 255);
}

TEST_F(PopUpManagerTest, NothingBeneathThePopUpsTakesThePointerOrTheKeysUntilTheManagerHasGone)
{
    // The screen beneath: a widget over the whole desktop that holds the keys, and a game
    // object; the manager comes over them.
    manager.reset();
    new tulk::test::CRecordingWidget(&tulk::GetDesktopWidget(), tulk::CRect(0, 0, 1024, 768), "beneath",
                                     journal, true);
    Tap(5, 5);
    CJournalGameObject game;
    journal.clear();
    manager = std::make_unique<CPopUpManager>(web);
    EXPECT_EQ(journal, std::vector<std::string>{"beneath lost"});
    manager->Open(2, "Hello", "");
    Arrive();
    journal.clear();

    // Beside the box, on its background, with the wheel; a key; the game objects' click.
    Tap(5, 5);
    Tap(200, 160);
    Tap(700, 400, 8);
    Press('a');
    SendKey(tulk::EventKeyUp, 'a');
    ClickGameObjects(5, 5, 1);
    // Only told that the pointer left it, so a button beneath stops showing the pointer over it.
    EXPECT_EQ(journal, std::vector<std::string>{"beneath out"});
    EXPECT_EQ(game.calls, (std::vector<std::string>{"move 5,5", "up 1"})) << "a release still ends a press";
    EXPECT_EQ(tulk::GetKeyboardWidget(), manager->GetShield());

    // Escape and Return reach the pop-up as their key bindings would.
    journal.clear();
    Press(KeyEscape);
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    manager->Open(2, "Again", "");
    Arrive();
    Press(KeyReturn);
    EXPECT_TRUE(manager->GetCurrent()->IsClosing());
    for (int step = 0; step < 100 && !manager->IsFinished(); ++step)
        Step();
    ASSERT_TRUE(manager->IsFinished());
    EXPECT_EQ(journal, std::vector<std::string>{}) << "nothing beneath while the box slides away";

    // Once the manager has gone the screen beneath takes everything again.
    manager.reset();
    game.calls.clear();
    Tap(5, 5);
    ClickGameObjects(5, 5, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"beneath over", "beneath move", "beneath down",
                                                 "beneath gained", "beneath up"}));
    EXPECT_EQ(game.calls, (std::vector<std::string>{"move 5,5", "down 1", "up 1"}));
}

TEST_F(PopUpManagerTest, AFieldKeepsTheKeysThroughATapBesideItAndTheShieldTakesThemBackWhenItGoes)
{
    manager->Open(0, "", "");
    Arrive();
    auto* login = dynamic_cast<CLoginBox*>(manager->GetCurrent());
    ASSERT_NE(login, nullptr);
    Tap(5, 5);
    Type("ann");
    EXPECT_EQ(tulk::GetKeyboardWidget(), login->GetEmailField());
    EXPECT_EQ(login->GetEmailField()->GetText(), "ann");
    // The connecting notice takes the login box's place; its field goes with it.
    manager->Open(1, "Connecting to...", "ann");
    for (int step = 0; step < 100 && manager->GetLeaving() != nullptr; ++step)
        Step();
    EXPECT_EQ(tulk::GetKeyboardWidget(), manager->GetShield());
}

TEST(FormatPlayTime, MinutesSecondsAndHundredthsWithTwoDigitsAtLeast)
{
    const struct
    {
        uint32_t milliseconds;
        const char* text;
    } table[] = {
        {0, "00:00:00"},     {9, "00:00:00"},     {10, "00:00:01"},       {59999, "00:59:99"},
        {60000, "01:00:00"}, {83456, "01:23:45"}, {6000000, "100:00:00"}, {4294967295u, "71582:47:29"}};
    for (const auto& row : table)
        EXPECT_EQ(FormatPlayTime(row.milliseconds), row.text) << row.milliseconds;
}

TEST_F(PopUpManagerTest, TheTimePlayedBoxShowsAndLogsThePlayTime)
{
    GetSharedRecord20().Reset();
    GetSharedRecord20().AddPlayTimeMs(83456);
    tulk::CCapturedLog log;
    manager->Open(4, "ignored", "ignored");
    EXPECT_TRUE(log.Contains("Time: 83456"));
    auto* box = dynamic_cast<CMessageBox*>(manager->GetCurrent());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCloseLine(), "Game::ClosePopUp()");
    GetSharedRecord20().Reset();
}
} // namespace
} // namespace popuptest
