/*
 * Tests the in-game menu and its open-menu button against the desktop through the MenuTest
 * fixture. It checks which button pictures a full or map-only menu shows for a given star count,
 * and how each tapped choice sets one public flag and starts the closing. It also covers the
 * delayed opening and later dropping of the level window, the once-only level choice, the cursor
 * push and pop, and the shield that keeps global mouse listeners from hearing presses. Taps go
 * through TapAt on design rectangles, and time moves only through the fixture clock, so each delay
 * is stepped to the millisecond.
 */
#include "skribo_full/menu/cgamemenu.h"
#include "skribo_full/menu/cloadlevelwidget.h"

#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/menu/cmenubutton.h"
#include "skribo_full/menu/copenmenubutton.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/kernel/ctimedtask.h"

#include "tests/skribo_full/menu/menutestsupport.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using menutest::PictureOf;
using tulk::CRect;

// Design rectangles (x, y, width, height) of the full menu's buttons; they equal the rectangles
// the menu button test plans for the pictures openmenu_button0 to openmenu_button3.
constexpr CRect ContinueButton(281, 352, 464, 64);
constexpr CRect RestartButton(267, 424, 492, 64);
constexpr CRect MapButton(365, 496, 296, 64);
constexpr CRect QuitButton(301, 568, 423, 64);
// A design rectangle at the top right, turned into screen pixels by ScreenRect when the button's
// placement is checked.
constexpr CRect MenuButtonRect(931, 0, 94, 100);

class GameMenuTest : public menutest::MenuTest
{
protected:
    void TearDown() override
    {
        // The menus push onto this singleton's cursor stack; deleting it before the base teardown
        // keeps its state out of the next test.
        CCursorManager::DeleteSingleton();
        MenuTest::TearDown();
    }

    /// The pictures of the menu window's buttons, in the order they lie on the desktop.
    static std::vector<std::string> Pictures(const CGameMenu& menu)
    {
        std::vector<std::string> pictures;
        for (const tulk::CWidget* button : menu.GetWindow()->GetChildren())
            pictures.push_back(PictureOf(button));
        // Sorting makes the result independent of child order, so the expected lists below are
        // written in picture-name order.
        std::sort(pictures.begin(), pictures.end());
        return pictures;
    }
};

TEST_F(GameMenuTest, ButtonSets)
{
    const std::string picture = "data/gfx/ui/openmenu_button";
    // Each case picks the full or the map-only menu and a star count; over a level the map picture
    // (2) appears only once a star is collected, and over the map only pictures 2 and 3 are shown.
    struct Case
    {
        const char* name;
        bool full;
        int stars;
        std::vector<std::string> pictures;
    } cases[] = {
        {"over a level, no star yet", true, 0, {picture + "0.xml", picture + "1.xml", picture + "3.xml"}},
        {"over a level, a star",
         true,
         1,
         {picture + "0.xml", picture + "1.xml", picture + "2.xml", picture + "3.xml"}},
        {"over the map", false, 1, {picture + "2.xml", picture + "3.xml"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLevelList({"a.xml"}, true, c.stars);
        CGameMenu menu(c.full);
        EXPECT_EQ(CGameMenu::WindowName, menu.GetWindow()->GetName());
        EXPECT_EQ(c.pictures, Pictures(menu));
        // While the menu lives its window is the one the desktop finds by that name; each menu is
        // destroyed at the end of its iteration.
        EXPECT_EQ(menu.GetWindow(), FindWidget(CGameMenu::WindowName));
    }
    // By now all three menus are destroyed, so the lookup must fail.
    EXPECT_EQ(nullptr, FindWidget(CGameMenu::WindowName)) << "a deleted menu leaves the desktop";
}

TEST_F(GameMenuTest, EachChoiceSetsItsFlagAndCloses)
{
    UseLevelList({"a.xml"}, true, 1);
    // At most one flag is expected per case; a continue choice sets none of them but still starts
    // the closing.
    struct Case
    {
        const char* name;
        bool full;
        CRect button;
        bool restart, map, quit;
    } cases[] = {
        {"continue", true, ContinueButton, false, false, false},
        {"restart", true, RestartButton, true, false, false},
        {"map", true, MapButton, false, true, false},
        {"quit", true, QuitButton, false, false, true},
        {"continue over the map", false, MapButton, false, false, false},
        {"quit over the map", false, QuitButton, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameMenu menu(c.full);
        EXPECT_FALSE(menu.IsClosing());
        TapAt(c.button);
        EXPECT_TRUE(menu.IsClosing());
        EXPECT_EQ(c.restart, menu.myRestart);
        EXPECT_EQ(c.map, menu.myMap);
        EXPECT_EQ(c.quit, menu.myQuit);
    }
}

TEST_F(GameMenuTest, ChoicesAfterTheClosingStartedAreIgnored)
{
    UseLevelList({"a.xml"}, true, 1);
    CGameMenu menu(true);
    TapAt(RestartButton);
    ASSERT_TRUE(menu.myRestart);
    // The session takes the flag; a second press finds the menu closing.
    menu.myRestart = false;
    TapAt(RestartButton);
    EXPECT_FALSE(menu.myRestart);
    TapAt(QuitButton);
    EXPECT_FALSE(menu.myQuit);
    // Unlike restart and quit, this press is still taken although the menu is already closing.
    TapAt(MapButton);
    EXPECT_TRUE(menu.myMap) << "the map choice is ignored only while its flag is set";
}

TEST_F(GameMenuTest, LoadRequestOpensTheLevelWindowAfterTheClosingHasRun)
{
    UseLevelList({"a.xml", "b.xml", "c.xml"}, true, 1);
    CGameMenu menu(true);
    menu.myLoadRequest = true;
    // A request alone opens nothing; the window waits for Close and then for the delay.
    menu.Update();
    EXPECT_EQ(nullptr, menu.GetLoadWindow()) << "not before the closing";
    menu.Close();
    // At exactly LoadWindowDelayMs after the close the menu holds the window but has not built it;
    // one more millisecond is needed.
    clock.Advance(CGameMenu::LoadWindowDelayMs);
    menu.Update();
    EXPECT_EQ(nullptr, menu.GetLoadWindow());
    EXPECT_TRUE(menu.HoldsLoadWindow());
    clock.Advance(1);
    menu.Update();
    ASSERT_NE(nullptr, menu.GetLoadWindow());
    // Building the window consumes the request, so a later Update does not build a second one.
    EXPECT_FALSE(menu.myLoadRequest);
    EXPECT_EQ(menu.GetLoadWindow(), FindWidget(CGameMenu::LoadWindowName));

    // Close reaches the window first; the menu drops it once its fade has run.
    menu.Close();
    EXPECT_TRUE(menu.GetLoadWindow()->IsClosing());
    // The second Close finds the window already closing; after its fade plus one millisecond,
    // Update drops it.
    menu.Close();
    clock.Advance(CLoadLevelWidget::CloseDelayMs + 1);
    menu.Update();
    EXPECT_EQ(nullptr, menu.GetLoadWindow());
    EXPECT_FALSE(menu.HoldsLoadWindow());
    // Leaving the level window through its own close chooses no level.
    EXPECT_FALSE(menu.myLevelChosen);
    // The title fader goes with its last firing.
    clock.Advance(10000);
    tulk::RunDueTimedTasks();
}

TEST_F(GameMenuTest, LevelChoiceSetsTheResultOnceAndCloses)
{
    UseLevelList({"a.xml", "b.xml", "c.xml"}, true, 1);
    CGameMenu menu(true);
    test::CLogCapture log;
    // The second choice comes while the menu is closing and is dropped, so index 3 stays and only
    // one load line is logged.
    menu.OnLevelChosen(3);
    menu.OnLevelChosen(5);
    EXPECT_TRUE(menu.IsClosing());
    EXPECT_TRUE(menu.myLevelChosen);
    EXPECT_EQ(3, menu.myLevelIndex);
    int logged = 0;
    for (const std::string& line : log.myLines)
        logged += line.find("Loaded level: ") != std::string::npos;
    EXPECT_EQ(1, logged);
    // The title fader goes with its last firing.
    clock.Advance(10000);
    tulk::RunDueTimedTasks();
}

TEST_F(GameMenuTest, EachMenuPushesOneCursorAndPopsIt)
{
    // Taken as a baseline, because the fixture may already have cursors on the stack.
    const size_t before = GetCursorManager().GetStackSize();
    {
        CGameMenu first(true);
        EXPECT_EQ(before + 1, GetCursorManager().GetStackSize());
        EXPECT_EQ(CCursorManager::NormalArrow, GetCursorManager().GetCursorId());
    }
    // The destructor pops exactly the cursor its constructor pushed; the map-only menu does the
    // same.
    EXPECT_EQ(before, GetCursorManager().GetStackSize());
    {
        CGameMenu small(false);
        EXPECT_EQ(before + 1, GetCursorManager().GetStackSize());
    }
    EXPECT_EQ(before, GetCursorManager().GetStackSize());
}

/// A game object of the mouse listener registry that notes what it hears.
class CJournalGameObject : public tulk::CMouseListener
{
public:
    // Registers itself as a global listener on construction and records each call by name, with
    // the button mask for presses and releases.
    CJournalGameObject() { tulk::GetMouseListenerRegistry().AddGlobalListener(this); }
    void OnMouseMove(int, int) override { calls.push_back("move"); }
    void OnButtonDown(int mask) override { calls.push_back("down " + std::to_string(mask)); }
    void OnButtonUp(int mask) override { calls.push_back("up " + std::to_string(mask)); }

    std::vector<std::string> calls;
};

TEST_F(GameMenuTest, TheGameObjectsBeneathHearNoPressWhileTheMenuLives)
{
    tulk::CMouseListenerRegistry& registry = tulk::GetMouseListenerRegistry();
    const auto click = [&registry](int mask)
    {
        registry.OnMouseMove(5, 5);
        registry.OnButtonDown(mask);
        registry.OnButtonUp(mask);
    };
    CJournalGameObject game;
    // The map-only menu's shield holds the presses while it exists.
    auto menu = std::make_unique<CGameMenu>(false);
    // The wheel too; a release still ends a press made before.
    click(1);
    click(8);
    // Presses of button mask 1 and of mask 8 (the wheel) are held back, while moves and releases
    // still get through.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"move", "up 1", "move", "up 8"}));
    // A pop-up that came and went over the menu leaves them held, and its keyboard comes back
    // to the menu at its next update.
    std::make_unique<tulk::CModalShield>(tulk::CModalShield::CAction())->HoldKeyboard();
    ASSERT_EQ(tulk::GetKeyboardWidget(), nullptr);
    game.calls.clear();
    click(1);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"move", "up 1"}));
    menu->Update();
    // Update gives the keyboard back to the menu's shield.
    EXPECT_EQ(tulk::GetKeyboardWidget(), menu->GetShield());

    // The menu's own buttons are widgets and still answer.
    TapAt(MapButton);
    EXPECT_TRUE(menu->IsClosing());
    // Destroying the menu removes its shield, so the next press reaches the listener again.
    menu.reset();
    game.calls.clear();
    click(1);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"move", "down 1", "up 1"}));
}

TEST_F(GameMenuTest, MenuButtonTakesTapsOnceAndShowLogsOnce)
{
    // Set beforehand so the test can see that constructing the button clears it.
    tulk::GetDesktopWidget().SetKeepsChildrenInside(true);
    COpenMenuButton button;
    EXPECT_FALSE(tulk::GetDesktopWidget().KeepsChildrenInside());
    ASSERT_NE(nullptr, button.GetButton());
    EXPECT_EQ(COpenMenuButton::SpriteFile, PictureOf(button.GetButton()));
    EXPECT_EQ(menutest::ScreenRect(MenuButtonRect), button.GetButton()->GetRect());
    EXPECT_FALSE(button.TakePressed());
    TapAt(MenuButtonRect);
    TapAt(MenuButtonRect);
    // TakePressed returns whether a press happened since the last call and clears it, so two taps
    // between calls give one true.
    EXPECT_TRUE(button.TakePressed()) << "two taps between frames count once";
    EXPECT_FALSE(button.TakePressed());

    // Another window in front; Show brings the button back to the front, both times.
    auto* other = new tulk::CWidget(&tulk::GetDesktopWidget(), CRect(0, 0, 1024, 768), false, "other", "");
    button.myMenuOpen = true;
    test::CLogCapture log;
    button.Show();
    // The front of the desktop's children is the place the button must take, and it takes it again
    // after the other window was brought there.
    EXPECT_EQ(button.GetButton(), tulk::GetDesktopWidget().GetChildren().front());
    tulk::GetDesktopWidget().BringToFront(other);
    button.Show();
    EXPECT_EQ(button.GetButton(), tulk::GetDesktopWidget().GetChildren().front());
    // Show clears the open flag; of the two Show calls, only one logs the line counted below.
    EXPECT_FALSE(button.myMenuOpen);
    int shown = 0;
    for (const std::string& line : log.myLines)
        shown += line.find("Show called: 0") != std::string::npos;
    EXPECT_EQ(1, shown);
}

TEST_F(GameMenuTest, NoMenuButtonWithoutMouseOnlyMenu)
{
    // With this option off the constructor creates no widget, yet Show still clears the open flag.
    GetGameOptions().GetGameplay().mouseOnlyMenu = 0;
    COpenMenuButton button;
    EXPECT_EQ(nullptr, button.GetButton());
    EXPECT_EQ(nullptr, FindWidget(COpenMenuButton::WidgetName));
    button.myMenuOpen = true;
    button.Show();
    EXPECT_FALSE(button.myMenuOpen);
}

TEST_F(GameMenuTest, MenuButtonLeavesTheDesktopWithItsOwner)
{
    {
        COpenMenuButton button;
        EXPECT_NE(nullptr, FindWidget(COpenMenuButton::WidgetName));
    }
    // The button's widget is registered by name only while its owner lives.
    EXPECT_EQ(nullptr, FindWidget(COpenMenuButton::WidgetName));
}
} // namespace
