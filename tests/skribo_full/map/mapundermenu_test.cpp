// The island map under the in-game menu, as the running game shows them: a game session on
// the shipped map, with the real menu and its button; the pointer reaches the widgets and the
// game objects of the mouse listener registry as the input dispatcher hands it to both.
#include "skribo_full/flow/cskribogamesession.h"

#include "skribo_full/flow/clevelmapcontroller.h"
#include "skribo_full/map/cislandselector.h"
#include "skribo_full/map/clevelmapwidget.h"
#include "skribo_full/map/cmapball.h"
#include "skribo_full/map/cskribolevelmap.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/popup/cpopupmanager.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/widgets/cinputevent.h"

#include "tests/skribo_full/flow/fakegameplaycore.h"
#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/skribo_full/popup/popuptestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using gametest::Journal;
using menutest::ScreenRect;
using tulk::CRect;

const char* const Tutorial = "data/levels/tutorial_draw_a_box.xml";
const char* const SecondLevel = "data/levels/tutorial_draw_a_line.xml";
/// The second level's button on island 1, screen pixels: open, not yet completed, so a click
/// starts it at once.
constexpr int SecondLevelX = 400;
constexpr int SecondLevelY = 48;
/// Island 1's harbour, the way to the sea view.
constexpr int HarbourX = 66;
constexpr int HarbourY = 432;
/// The small menu's continue button and the button that opens the menu, design rectangles.
constexpr CRect ContinueButton(365, 496, 296, 64);
constexpr CRect MenuButton(931, 0, 94, 100);

class MapUnderMenuTest : public gametest::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        SetGameplayCoreFactory([this](CSkriboGameSession&)
                               { return std::make_unique<gametest::CFakeGameplayCore>(journal); });
        RegisterIslandMap();
        UseLevelList({std::string(Tutorial) + "*", SecondLevel, "data/levels/tutorial_kick_the_ball.xml"});
        GetLevelList().SetLastPlayedLevel(Tutorial);
        session = std::make_unique<CSkriboGameSession>(CSkriboGameSession::OpenMapName);
        ASSERT_NE(Map(), nullptr);
        Frames(2);
    }
    void TearDown() override
    {
        session.reset();
        SetGameplayCoreFactory(nullptr);
        SetLevelMapFactory(nullptr);
        CCursorManager::DeleteSingleton();
        GameTest::TearDown();
    }

    CSkriboLevelMap* Map() const
    {
        return dynamic_cast<CSkriboLevelMap*>(session->GetMapController().myMap.get());
    }
    /// Passes of the application task, 17 ms of game time apart.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            clock.Advance(17);
            session->Update();
        }
    }
    /// A pointer event at the screen pixel (a move, or a press or release of the left button),
    /// to the widgets and to the game objects.
    static void Send(int type, int x, int y)
    {
        tulk::CInputEvent event =
            tulk::CInputEvent::MakePointer(type, x, y, type == tulk::EventMove ? 0 : 1, nullptr);
        tulk::GetDesktopWidget().HandleEvent(event);
        tulk::CMouseListenerRegistry& registry = tulk::GetMouseListenerRegistry();
        if (type == tulk::EventMove)
            registry.OnMouseMove(x, y);
        else if (type == tulk::EventButtonDown)
            registry.OnButtonDown(1);
        else
            registry.OnButtonUp(1);
    }
    /// A move, a press and a release, all between two passes.
    static void Click(int x, int y)
    {
        for (const int type : {tulk::EventMove, tulk::EventButtonDown, tulk::EventButtonUp})
            Send(type, x, y);
    }
    static void ClickAt(const CRect& design)
    {
        const CRect rect = ScreenRect(design);
        Click(rect.x + rect.w / 2, rect.y + rect.h / 2);
    }
    std::vector<std::string> LevelsLoaded() const
    {
        std::vector<std::string> levels;
        for (const std::string& line : journal)
            if (line.rfind("LoadLevel ", 0) == 0)
                levels.push_back(line.substr(10));
        return levels;
    }

    Journal journal;
    std::unique_ptr<CSkriboGameSession> session;
};

TEST_F(MapUnderMenuTest, ALevelClickedBesideTheMenuStartsNothingOnceItHasGone)
{
    const struct
    {
        const char* name;
        bool openedByItsButton;
        bool closedByContinue;
        /// The level's button was pressed before the menu opened and is released under it.
        bool pressedBefore;
    } cases[] = {
        {"opened and closed with escape", false, false, false},
        {"opened by its button, closed with escape", true, false, false},
        {"opened by its button, closed by continue", true, true, false},
        {"pressed before the menu opened, released under it", false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.pressedBefore)
        {
            Send(tulk::EventMove, SecondLevelX, SecondLevelY);
            Send(tulk::EventButtonDown, SecondLevelX, SecondLevelY);
            Frames(3);
            ASSERT_NE(Map()->myWidget->myButtons.myPressed, nullptr);
        }
        if (c.openedByItsButton)
        {
            ClickAt(MenuButton);
            Frames(1);
        }
        else
            session->RunStatement("EscPressed()");
        ASSERT_NE(session->GetMenu(), nullptr);
        Frames(3);
        if (c.pressedBefore)
            Send(tulk::EventButtonUp, SecondLevelX, SecondLevelY);
        Click(SecondLevelX, SecondLevelY);
        Frames(3);
        Click(SecondLevelX, SecondLevelY);
        if (c.closedByContinue)
            ClickAt(ContinueButton);
        else
            session->RunStatement("EscPressed()");
        Frames(10);
        EXPECT_EQ(session->GetMenu(), nullptr);
        EXPECT_TRUE(LevelsLoaded().empty());
        ASSERT_NE(Map(), nullptr) << "the map is still shown";
        EXPECT_EQ(Map()->myOwner, session.get()) << "and has reported no pick";
        EXPECT_EQ(Map()->myWidget->myButtons.myPressed, nullptr);
    }

    // With the menu gone a click starts the level.
    Click(SecondLevelX, SecondLevelY);
    Frames(5);
    EXPECT_EQ(LevelsLoaded(), std::vector<std::string>{SecondLevel});
    EXPECT_FALSE(session->IsMapShown());
}

TEST_F(MapUnderMenuTest, AnIslandClickedBesideTheMenuOnTheSeaViewOpensNothingOnceItHasGone)
{
    Click(HarbourX, HarbourY);
    Frames(200);
    CIslandSelector& sea = *Map()->myIslandSelector;
    ASSERT_FALSE(sea.myInactive);
    ASSERT_FALSE(sea.myButtons.GetButtons().empty());
    const CRect island = sea.myButtons.GetButtons().front()->myButtonSprite->GetRect();
    const int x = island.x + island.w / 2;
    const int y = island.y + island.h / 2;

    // No stroke starts on the sea view: the tap on the menu's button stays with the islands.
    ClickAt(MenuButton);
    Frames(1);
    ASSERT_NE(session->GetMenu(), nullptr);
    Click(x, y);
    session->RunStatement("EscPressed()");
    Frames(10);
    EXPECT_FALSE(sea.myInactive) << "the sea view is still shown";
    EXPECT_TRUE(Map()->myWidget->myInactive);

    Click(x, y);
    Frames(5);
    EXPECT_TRUE(sea.myInactive) << "with the menu gone the island opens";
    EXPECT_FALSE(Map()->myWidget->myInactive);
    EXPECT_TRUE(LevelsLoaded().empty());
}

TEST_F(MapUnderMenuTest, TheStarCounterLiesUnderThePopUpsVeilWithTheRestOfTheMap)
{
    // The box the map shows over a level that cannot be read (lower depths are nearer).
    popuptest::CFakeWebInterface web;
    CPopUpManager popUps(web);
    popUps.Open(2, "This level cannot be read: broken.xml", "Game::ClosePopUp()");
    for (int step = 0; step < 60; ++step)
    {
        clock.Advance(CPopUpManager::StepMs);
        popUps.Update();
    }
    ASSERT_NE(popUps.GetBackdrop(), nullptr);
    const int veil = popUps.GetBackdrop()->GetZ();
    const CStarDisplay& counter = *Map()->myStarDisplay;
    ASSERT_NE(counter.GetStarIcon(), nullptr);
    ASSERT_NE(counter.GetCountText(), nullptr);
    EXPECT_GT(counter.GetStarIcon()->GetZ(), veil);
    EXPECT_GT(counter.GetCountText()->GetZ(), veil);
    // Still over the map's pictures, the ball being the nearest of them.
    ASSERT_TRUE(Map()->myBall);
    EXPECT_LT(counter.GetStarIcon()->GetZ(), Map()->myBall->myBallSprite->GetZ());
    for (const std::unique_ptr<CMapButton>& button : Map()->myWidget->myButtons.GetButtons())
        EXPECT_LT(counter.GetStarIcon()->GetZ(), button->myButtonSprite->GetZ());
}
} // namespace
