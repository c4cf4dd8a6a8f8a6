/*
 * Tests the game session that plays levels from a level list: how it starts, finishes levels,
 * shows the map and star display, and counts pauses through pause, menu and map. Further tests
 * cover the in-game menu, load window and menu button, script statements, a self-reset guard,
 * unreadable and stopped levels, tutorials, movie bars and picture accounting. The fixture
 * installs factories that make CFakeGameplayCore and CFakeLevelMap objects writing their calls
 * into a journal and keeping a pointer to the newest one. Tests drive the session by setting flags
 * on core and reading map. Frame moves the test clock 17 ms and updates the session, and Noted
 * filters the journal by prefix. GameTaskTest runs the session as the "Game" sub-task of the real
 * application task, with journaling Menu and Editor screens.
 */
#include "skribo_full/flow/cskribogamesession.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cbuiltintutorial.h"
#include "skribo_full/flow/ctutorialgeneric.h"
#include "skribo_full/play/cballkickbar.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/cgametask.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/menu/cgamemenu.h"
#include "skribo_full/menu/cloadlevelwidget.h"
#include "skribo_full/menu/cmenubutton.h"
#include "skribo_full/menu/copenmenubutton.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/platform/cworkguard.h"

#include "tests/skribo_full/flow/journalscreen.h"
#include "tests/tulk/widgets/boundkeys.h"
#include "tests/skribo_full/flow/fakegameplaycore.h"
#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/support/capturedlog.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using gametest::CFakeGameplayCore;
using gametest::CFakeLevelMap;
using gametest::Journal;
using tulk::CRect;

// Screen rectangles of the in-game menu's Continue, Restart, Map and Quit buttons and of the
// corner menu button; TapAt taps inside them, so they have to match where the menu lays its
// buttons out.
constexpr CRect ContinueButton(281, 352, 464, 64);
constexpr CRect RestartButton(267, 424, 492, 64);
constexpr CRect MapButton(365, 496, 296, 64);
constexpr CRect QuitButton(301, 568, 423, 64);
constexpr CRect MenuButtonRect(931, 0, 94, 100);

class GameSessionTest : public gametest::GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        // Runs each time the session makes a core; it copies levelsUnreadable into readFails and
        // points core at the newest core, while the session owns it.
        SetGameplayCoreFactory(
            [this](CSkriboGameSession&)
            {
                auto made = std::make_unique<CFakeGameplayCore>(journal);
                made->readFails = levelsUnreadable;
                core = made.get();
                return made;
            });
        // Likewise for level maps: map points at the newest one, owned by whoever the factory
        // returns it to.
        gametest::UseFakeLevelMaps(
            [this]
            {
                auto made = std::make_unique<CFakeLevelMap>();
                map = made.get();
                return made;
            });
    }
    void TearDown() override
    {
        // The session goes before its factories are cleared and the singletons deleted.
        session.reset();
        SetGameplayCoreFactory(nullptr);
        SetLevelMapFactory(nullptr);
        CCursorManager::DeleteSingleton();
        GameTest::TearDown();
    }

    void Start(const std::string& name)
    {
        // The old session is destroyed before the journal is cleared, so lines from its teardown
        // (such as "core deleted") do not appear among the new start's lines.
        session.reset();
        journal.clear();
        session = std::make_unique<CSkriboGameSession>(name);
    }
    /// One pass of the application task, 17 ms of game time later.
    void Frame()
    {
        clock.Advance(17);
        session->Update();
    }
    /// The noted calls that begin with the text.
    std::vector<std::string> Noted(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : journal)
            if (line.compare(0, prefix.size(), prefix) == 0)
                lines.push_back(line);
        return lines;
    }
    // Null while no map is shown.
    ILevelMap* ShownMap() const { return session->GetMapController().myMap.get(); }
    /// The in-game menu the session shows, as the menu part made it.
    CGameMenu* Menu() const { return dynamic_cast<CGameMenu*>(session->GetMenu()); }

    Journal journal;
    /// The cores made from here on read no level.
    bool levelsUnreadable = false;
    CFakeGameplayCore* core = nullptr;
    CFakeLevelMap* map = nullptr;
    std::unique_ptr<CSkriboGameSession> session;
};

TEST_F(GameSessionTest, StartsWithTheNamedLevel)
{
    UseLevelList({"a.xml", "b.xml"});
    Start("b.xml");
    // A start installs commands, loads the level, then resets the camera animator, in that order.
    EXPECT_EQ((Journal{"InstallCommands", "LoadLevel b.xml", "ResetCameraAnimator"}), journal);
    // The index counts from 1, so b.xml, second in the list, gives 2; a level outside the list
    // gives -1.
    EXPECT_EQ(2, GetLevelList().GetCurrentIndex());
    EXPECT_EQ("b.xml", GetLevelList().GetLastPlayedLevel());
    EXPECT_EQ("b.xml", session->GetMapController().myCurrentLevel);
    EXPECT_EQ(0, session->GetPauseCounter());
    EXPECT_FALSE(session->IsMapShown());
    EXPECT_TRUE(session->GetMapController().myStarDisplay->myFadeStarted)
        << "the counter shows with the level";

    Start("elsewhere.xml");
    EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel elsewhere.xml"})
        << "a level not in the list still loads";
    EXPECT_EQ(-1, GetLevelList().GetCurrentIndex());
}

TEST_F(GameSessionTest, StartsOnTheMapOrAlongTheList)
{
    UseLevelList({"a.xml", "b.xml"});
    GetLevelList().SetLastPlayedLevel("a.xml");
    // OpenMapName loads no level and opens the map on the last played level, holding one pause.
    Start(CSkriboGameSession::OpenMapName);
    ASSERT_NE(nullptr, ShownMap());
    EXPECT_EQ("a.xml", map->openedAt);
    EXPECT_EQ(1, session->GetPauseCounter());
    EXPECT_TRUE(Noted("LoadLevel").empty());

    for (const bool showMap : {true, false})
    {
        SCOPED_TRACE(showMap);
        UseLevelList({"a.xml", "b.xml"});
        GetGameOptions().GetGameplay().showMapAfterLevelFinish = showMap;
        GetLevelList().SetCurrentLevel("a.xml");
        GetLevelList().SetLastPlayedLevel("a.xml");
        // An empty name marks the current level completed and moves the list on to b.xml. With the
        // option, the map then opens on the last played level; without it, b.xml loads.
        Start("");
        EXPECT_TRUE(GetLevelList().IsCompleted("a.xml"));
        EXPECT_EQ(2, GetLevelList().GetCurrentIndex());
        if (showMap)
        {
            ASSERT_NE(nullptr, ShownMap());
            EXPECT_EQ("a.xml", map->openedAt) << "the last played level";
        }
        else
        {
            EXPECT_EQ(nullptr, ShownMap());
            EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel b.xml"});
        }
    }
}

// One finish scenario: the option's value, the level started, and either the map's level or the
// level that loads next.
struct FinishCase
{
    const char* name;
    bool showMap;
    const char* start;
    /// The map's level after the finish; empty when the next level loads.
    const char* mapAt;
    const char* nextLoaded;
};

TEST_F(GameSessionTest, FinishingALevelMovesOnAlongTheList)
{
    const FinishCase cases[] = {
        {"the map opens on the finished level", true, "a.xml", "a.xml", ""},
        {"the next level loads at once", false, "a.xml", "", "b.xml"},
        {"after the last level the map opens whatever the option", false, "b.xml", "b.xml", ""},
        {"a level outside the list opens the map on it", false, "other.xml", "other.xml", ""},
    };
    for (const FinishCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLevelList({"a.xml", "b.xml"});
        GetGameOptions().GetGameplay().showMapAfterLevelFinish = c.showMap;
        Start(c.start);
        journal.clear();
        core->complete = true;
        Frame();
        // other.xml is outside the list, so it is never marked completed.
        EXPECT_EQ(std::string(c.start) != "other.xml", GetLevelList().IsCompleted(c.start));
        // A non-empty mapAt means the map is expected.
        if (*c.mapAt != '\0')
        {
            ASSERT_NE(nullptr, ShownMap());
            EXPECT_EQ(c.mapAt, map->openedAt);
            EXPECT_EQ(1, session->GetPauseCounter());
            EXPECT_TRUE(Noted("LoadLevel").empty());
        }
        else
        {
            EXPECT_EQ(nullptr, ShownMap());
            EXPECT_EQ(Noted("LoadLevel"), Journal{std::string("LoadLevel ") + c.nextLoaded});
            EXPECT_FALSE(session->IsLevelFinished());
        }
        // Nothing finishes again while the map is shown.
        const size_t noted = journal.size();
        for (int frame = 0; frame < 5; ++frame)
            Frame();
        EXPECT_EQ(noted, journal.size());
    }
}

TEST_F(GameSessionTest, NoFinishBeforeTheLastBigStarHasRisen)
{
    UseLevelList({"a.xml", "b.xml"});
    Start("a.xml");
    CStarDisplay& display = *session->GetMapController().myStarDisplay;
    // Taking star 0 makes the big star, whose rise ends 150 ms after the display's current time.
    GetStarListener()->OnStarCollected(0, tulk::CVector2(400.0f, 200.0f));
    const uint32_t end = display.myBigStarEndTime;
    EXPECT_EQ(display.GetTime() + 150, end);
    core->complete = true;
    // The loop stops while one more 17 ms frame would still end before the rise does. For example,
    // from 0 with an end at 150 it stops at 136, and the last frame reaches 153. Meanwhile
    // complete stays set and no frame may open the map.
    while (display.GetTime() + 17 < end)
    {
        Frame();
        EXPECT_FALSE(session->IsMapShown()) << "finished at " << display.GetTime() << " before " << end;
    }
    Frame();
    EXPECT_GE(display.GetTime(), end);
    EXPECT_TRUE(session->IsMapShown());
    EXPECT_TRUE(GetLevelList().GetStarManager().IsCollected("a.xml", 0));
}

TEST_F(GameSessionTest, TheLevelsCounterAndBigStarLeaveWithTheLevel)
{
    UseLevelList({"a.xml", "b.xml"});
    Start("a.xml");
    CStarDisplay& display = *session->GetMapController().myStarDisplay;
    GetStarListener()->OnStarCollected(0, tulk::CVector2(400.0f, 200.0f));
    core->complete = true;
    // At most 20 frames wait for the finish to open the map.
    for (int frame = 0; frame < 20 && !session->IsMapShown(); ++frame)
        Frame();
    ASSERT_TRUE(session->IsMapShown());
    // Once the map shows, the display has dropped its count text, its icon and all its effects.
    EXPECT_EQ(nullptr, display.GetCountText()) << "the map shows its own counter";
    EXPECT_EQ(nullptr, display.GetStarIcon());
    EXPECT_EQ(0u, display.GetEffects().GetCount());
    session->PlayLevelFromMap("b.xml");
    // Back on a level, the count shows the one star taken on a.xml.
    EXPECT_EQ("x 1", CountText(display));
}

TEST_F(GameSessionTest, TheEditorsTestPlayIsNoProgress)
{
    UseLevelList({"a.xml", "b.xml"});
    Start("a.xml");
    // A play of the editor's test file changes neither the last played level nor the stars taken,
    // though the big star still rises.
    Start(CSkriboLevelList::EditorTestPlayFile);
    EXPECT_EQ("a.xml", GetLevelList().GetLastPlayedLevel())
        << "Continue goes on with the level played before";
    CStarDisplay& display = *session->GetMapController().myStarDisplay;
    GetStarListener()->OnStarCollected(0, tulk::CVector2(400.0f, 200.0f));
    EXPECT_EQ(0, GetLevelList().GetStarManager().CountCollected());
    EXPECT_EQ(display.GetTime() + 150, display.myBigStarEndTime) << "the star still rises";
    EXPECT_EQ("x 0", CountText(display));
}

TEST_F(GameSessionTest, ALevelRefusedOrEndedAtItsStartIsNeverTheLastPlayed)
{
    const struct
    {
        const char* name;
        bool refused;
    } cases[] = {{"refused at its load", true}, {"ended by the backstop at its start", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLevelList({"a.xml", "b.xml"});
        Start("a.xml");
        ASSERT_EQ(GetLevelList().GetLastPlayedLevel(), "a.xml");
        // Either the load is refused, or the level loads and workStopped makes the next frame end
        // it; both ways the map opens and a.xml stays last played.
        core->readFails = c.refused;
        session->LoadLevelByName("hostile.xml");
        core->workStopped = !c.refused;
        Frame();
        ASSERT_TRUE(session->IsMapShown());
        EXPECT_EQ(GetLevelList().GetLastPlayedLevel(), "a.xml") << "Continue goes on with a.xml";
        // Reset so the next case starts with a core that reads.
        core->readFails = false;
    }
}

TEST_F(GameSessionTest, ALevelPickedOnTheMapStartsWithTheToolWhereThePointerIs)
{
    UseLevelList({"a.xml", "b.xml"});
    Start(CSkriboGameSession::OpenMapName);
    // While the map is shown, pointer moves go to the map, not to the core.
    session->OnMouseMove(300, 200);
    EXPECT_TRUE(Noted("Move").empty()) << "the map has the pointer";
    session->PlayLevelFromMap("b.xml");
    // PlayLevelFromMap passes the pointer's last screen point to the tool, turned into world
    // coordinates by the camera.
    const tulk::CVector2 at = GetCamera().UntransformPoint(tulk::CPoint(300, 200));
    EXPECT_EQ(Noted("Move"), Journal{"Move " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y))})
        << "the tool learns where the pointer is with the level";
}

TEST_F(GameSessionTest, PauseCounterThroughPauseMenuAndMap)
{
    UseLevelList({"a.xml", "b.xml"});
    Start("a.xml");
    session->Pause();
    EXPECT_EQ(1, session->GetPauseCounter());
    Frame();
    // While paused, Update runs no core frame and button and move events are dropped.
    session->OnButtonDown(1);
    session->OnMouseMove(10, 10);
    EXPECT_EQ(0, core->frames) << "no frames and no stylus while paused";
    EXPECT_TRUE(Noted("Button").empty());
    session->Resume();
    Frame();
    EXPECT_EQ(1, core->frames);

    // EscPressed opens the menu, which holds the one pause; a second EscPressed starts it closing.
    // The frame after that releases the menu and the pause, and already runs a core frame, so
    // frames goes to 2.
    session->RunStatement("EscPressed()");
    ASSERT_NE(nullptr, session->GetMenu());
    EXPECT_EQ(1, session->GetPauseCounter());
    Frame();
    EXPECT_EQ(1, core->frames);
    session->RunStatement("EscPressed()");
    EXPECT_TRUE(session->GetMenu()->IsClosing());
    Frame();
    EXPECT_EQ(nullptr, session->GetMenu());
    EXPECT_EQ(0, session->GetPauseCounter());
    EXPECT_EQ(2, core->frames);

    // The map holds one pause; the menu opened over it adds a second and turns the map's pen off.
    session->OpenMap("a.xml");
    EXPECT_EQ(1, session->GetPauseCounter());
    session->RunStatement("EscPressed()");
    EXPECT_EQ(2, session->GetPauseCounter());
    EXPECT_FALSE(map->pen) << "the pen rests under the menu";
    // Over the map, the Map choice closes the menu and keeps the map, giving back the pen and the
    // menu's pause.
    TapAt(MapButton);
    Frame();
    EXPECT_TRUE(map->pen) << "continue turns the pen on again";
    EXPECT_EQ(1, session->GetPauseCounter());
    EXPECT_NE(nullptr, ShownMap());
    Frame();
    EXPECT_GT(map->updates, 0);

    journal.clear();
    // Picking a level releases the map and its pause, then loads the level.
    session->PlayLevelFromMap("b.xml");
    EXPECT_EQ(0, session->GetPauseCounter());
    EXPECT_EQ(nullptr, ShownMap());
    EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel b.xml"});
    EXPECT_EQ("b.xml", session->GetMapController().myCurrentLevel);
}

TEST_F(GameSessionTest, DrawingUnderTheMenuOverALevelDrawsNothingAndAfterItDoes)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    // Events go through the mouse listener registry, as from the platform, not straight to the
    // session.
    tulk::CMouseListenerRegistry& registry = tulk::GetMouseListenerRegistry();
    session->RunStatement("EscPressed()");
    Frame();
    journal.clear();
    // A stroke beside the menu, then escape: neither it nor its end reaches the tool.
    registry.OnMouseMove(50, 300);
    registry.OnButtonDown(1);
    registry.OnMouseMove(150, 300);
    registry.OnButtonUp(1);
    session->RunStatement("EscPressed()");
    Frame();
    ASSERT_EQ(nullptr, session->GetMenu());
    Frame();
    EXPECT_TRUE(Noted("Button").empty());
    EXPECT_TRUE(Noted("Move").empty());

    // With the menu gone, clicks reach the tool again.
    registry.OnButtonDown(1);
    registry.OnButtonUp(1);
    EXPECT_EQ(Noted("Button"), (Journal{"ButtonDown 1", "ButtonUp 1"}));
}

TEST_F(GameSessionTest, UnderTheMenuTheGamesKeysDoNothingAndEscapeClosesIt)
{
    using tulk::test::KeyEscape;
    using tulk::test::KeyF6;
    using tulk::test::KeySpace;
    UseLevelList({"a.xml"});
    Start("a.xml");
    // The keys as the start-up script binds them. A pass of the main loop: the event task
    // delivers the key, the game runs, and the keyboard task handles the key in the next pass.
    tulk::test::CBoundKeys keys;
    keys.Bind(KeyEscape, [this] { session->RunStatement("EscPressed()"); });
    keys.Bind(KeySpace, [this] { session->RunStatement("Reset()"); });
    keys.Bind(KeyF6, [this] { session->RunStatement("SwapToBetweenEditorAndGame()"); });
    const auto press = [&](int key)
    {
        keys.Press(key);
        Frame();
        keys.Handle();
        Frame();
    };
    for (const bool overTheMap : {false, true})
    {
        SCOPED_TRACE(overTheMap ? "over the map" : "over a level");
        if (overTheMap)
            session->OpenMap("a.xml");
        journal.clear();
        // Runs counts calls of the Escape binding; while the menu is open it handles Escape
        // itself, so only the press that opened it adds to the count.
        const int escapes = keys.Runs(KeyEscape);
        press(KeyEscape);
        ASSERT_NE(session->GetMenu(), nullptr);
        press(KeySpace);
        press(KeyF6);
        EXPECT_TRUE(Noted("LoadLevel").empty()) << "space reloads nothing";
        EXPECT_FALSE(session->IsEditRequested()) << "F6 opens no editor";
        press(KeyEscape);
        EXPECT_EQ(keys.Runs(KeyEscape), escapes + 1) << "the menu's own Escape, not the binding's";
        EXPECT_EQ(session->GetMenu(), nullptr) << "closed, and not opened again";
        if (overTheMap)
            EXPECT_TRUE(map->pen) << "the pen is back";
        else
        {
            press(KeySpace);
            EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel a.xml"}) << "with the menu gone space reloads";
        }
    }
    // After the loop the menu over the map is closed, so F6 now asks for the editor.
    press(KeyF6);
    EXPECT_TRUE(session->IsEditRequested());
}

TEST_F(GameSessionTest, MenuChoices)
{
    UseLevelList({"a.xml", "b.xml"}, true, 1);
    Start("a.xml");

    // Restart pressed twice reloads once.
    session->OpenMenu();
    journal.clear();
    // The second tap falls on a menu that is already closing, so the level loads once.
    TapAt(RestartButton);
    TapAt(RestartButton);
    Frame();
    EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel a.xml"});
    EXPECT_EQ(nullptr, session->GetMenu());

    // The map choice opens the map on the current level.
    session->OpenMenu();
    TapAt(MapButton);
    Frame();
    ASSERT_NE(nullptr, ShownMap());
    EXPECT_EQ("a.xml", map->openedAt);
    EXPECT_EQ(1, session->GetPauseCounter());

    // Quit over the map.
    session->OpenMenu();
    TapAt(QuitButton);
    // Quit over the map sets the request; the map's pause remains.
    Frame();
    EXPECT_TRUE(session->IsQuitRequested());
    EXPECT_EQ(1, session->GetPauseCounter());
}

TEST_F(GameSessionTest, LoadMenuStatementOpensTheLevelWindowAndLoadsTheChosenEntry)
{
    UseLevelList({"a.xml", "b.xml", "c.xml", "d.xml"});
    Start("a.xml");
    session->RunStatement("OpenLoadMenu()");
    ASSERT_NE(nullptr, session->GetMenu());
    // OpenLoadMenu opens the menu and starts fading its buttons at once; the load window follows
    // some frames later.
    EXPECT_TRUE(session->GetMenu()->IsClosing()) << "the menu's own buttons fade out";
    EXPECT_EQ(1, session->GetPauseCounter());
    // The session keeps the closing menu while its request waits.
    for (int frame = 0; frame < 120 && session->GetMenu() && !Menu()->GetLoadWindow(); ++frame)
        Frame();
    ASSERT_NE(nullptr, session->GetMenu());
    CLoadLevelWidget* window = Menu()->GetLoadWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, FindWidget(CGameMenu::LoadWindowName));
    ASSERT_GE(window->GetLevelButtons().size(), 2u);

    journal.clear();
    // Two picks in a row; only the first counts, and nothing loads until the window has faded.
    window->OnLevelButton(2);
    window->OnLevelButton(1);
    Frame();
    ASSERT_NE(nullptr, session->GetMenu()) << "kept while the window fades";
    EXPECT_TRUE(Noted("LoadLevel").empty());
    for (int frame = 0; frame < 100 && session->GetMenu() != nullptr; ++frame)
        Frame();
    EXPECT_EQ(nullptr, session->GetMenu());
    EXPECT_EQ(nullptr, FindWidget(CGameMenu::LoadWindowName));
    // GetFilename(2) is the level of the first pick.
    EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel " + GetLevelList().GetFilename(2)})
        << "the first choice counts";
    EXPECT_EQ(0, session->GetPauseCounter());
    // The title fader goes with its last firing.
    clock.Advance(10000);
    // Running the timers 10 s later lets the title fader's last firing happen inside the test.
    tulk::RunDueTimedTasks();
}

TEST_F(GameSessionTest, ALevelChosenInTheLoadMenuOverTheMapClosesTheMapAndLoads)
{
    UseLevelList({"a.xml", "b.xml", "c.xml"});
    Start(CSkriboGameSession::OpenMapName);
    session->RunStatement("OpenLoadMenu()");
    for (int frame = 0; frame < 120 && session->GetMenu() && !Menu()->GetLoadWindow(); ++frame)
        Frame();
    ASSERT_NE(nullptr, session->GetMenu());
    CLoadLevelWidget* window = Menu()->GetLoadWindow();
    ASSERT_NE(nullptr, window);
    journal.clear();
    window->OnLevelButton(2);
    for (int frame = 0; frame < 100 && session->GetMenu() != nullptr; ++frame)
        Frame();
    EXPECT_EQ(nullptr, session->GetMenu());
    EXPECT_FALSE(session->IsMapShown());
    EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel " + GetLevelList().GetFilename(2)});
    // The picked level replaces the map, and neither the menu's nor the map's pause remains.
    EXPECT_EQ(0, session->GetPauseCounter()) << "neither the menu nor the map holds the level";
    clock.Advance(10000);
    tulk::RunDueTimedTasks();
}

TEST_F(GameSessionTest, EscapeClosesTheLevelWindowFirstAndLoadsNothing)
{
    UseLevelList({"a.xml", "b.xml", "c.xml"});
    Start("a.xml");
    session->RunStatement("EscPressed()");
    session->RunStatement("OpenLoadMenu()");
    for (int frame = 0; frame < 120 && session->GetMenu() && !Menu()->GetLoadWindow(); ++frame)
        Frame();
    CLoadLevelWidget* window = Menu()->GetLoadWindow();
    ASSERT_NE(nullptr, window);
    journal.clear();
    // With the window open, Escape closes the window first and the menu goes with it, loading
    // nothing.
    session->RunStatement("EscPressed()");
    EXPECT_TRUE(window->IsClosing());
    for (int frame = 0; frame < 100 && session->GetMenu() != nullptr; ++frame)
        Frame();
    EXPECT_EQ(nullptr, session->GetMenu());
    EXPECT_TRUE(Noted("LoadLevel").empty());
    EXPECT_EQ(0, session->GetPauseCounter());
    // The title fader goes with its last firing.
    clock.Advance(10000);
    tulk::RunDueTimedTasks();
}

TEST_F(GameSessionTest, MenuButtonOpensTheMenuAndComesBackToTheFront)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    auto* button = dynamic_cast<COpenMenuButton*>(session->GetMenuButton());
    ASSERT_NE(nullptr, button);
    ASSERT_NE(nullptr, button->GetButton());
    TapAt(MenuButtonRect);
    Frame();
    ASSERT_NE(nullptr, session->GetMenu());
    EXPECT_TRUE(button->myMenuOpen);
    // Exactly one window with this name is among the desktop's children, so the tap opened one
    // menu.
    EXPECT_EQ(std::size_t(1),
              std::count_if(tulk::GetDesktopWidget().GetChildren().begin(),
                            tulk::GetDesktopWidget().GetChildren().end(),
                            [](const tulk::CWidget* w) { return w->GetName() == "mainmenu Window"; }));
    TapAt(ContinueButton);
    Frame();
    EXPECT_EQ(nullptr, session->GetMenu());
    EXPECT_FALSE(button->myMenuOpen);
    // After the menu closes, the menu button is the desktop's first child again.
    EXPECT_EQ(button->GetButton(), tulk::GetDesktopWidget().GetChildren().front());

    // With this option at 0, a new session makes no menu button.
    GetGameOptions().GetGameplay().mouseOnlyMenu = 0;
    Start("a.xml");
    EXPECT_EQ(nullptr, session->GetMenuButton());
}

TEST_F(GameSessionTest, WithoutTheMenuPartNoMenuOpensAndPlayGoesOn)
{
    // An empty menu factory leaves the session without the menu part.
    GetGameMenuFactory() = CGameMenuFactory();
    UseLevelList({"a.xml"});
    tulk::CCapturedLog log;
    Start("a.xml");
    EXPECT_EQ(nullptr, session->GetMenuButton());
    session->RunStatement("EscPressed()");
    session->RunStatement("OpenLoadMenu()");
    EXPECT_EQ(nullptr, session->GetMenu());
    EXPECT_EQ(0, session->GetPauseCounter());
    // Neither statement opens a menu or takes a pause; the session logs an error instead.
    EXPECT_TRUE(log.Contains("[ERROR] Game: no in-game menu to open"));
}

TEST_F(GameSessionTest, Statements)
{
    UseLevelList({"a.xml", "b.xml"});
    Start("a.xml");

    journal.clear();
    EXPECT_TRUE(session->OnCommand("Reset()"));
    EXPECT_EQ(Noted("LoadLevel"), Journal{"LoadLevel a.xml"});

    // LoadNextLevel only marks the level finished; the list records completion at the next update.
    EXPECT_TRUE(session->OnCommand("LoadNextLevel()"));
    EXPECT_TRUE(session->IsLevelFinished());
    EXPECT_FALSE(GetLevelList().IsCompleted("a.xml")) << "the next update moves on";
    session->OnCommand("Reset()");

    journal.clear();
    EXPECT_TRUE(session->OnCommand("LoadLevel()"));
    // With no argument, LoadLevel reads temp/temp_crap.xml, the file SaveLevel writes.
    EXPECT_EQ(Noted("ReadLevel"), Journal{"ReadLevel temp/temp_crap.xml"});

    core->pointer = tulk::CVector2(431.9f, 397.5f);
    journal.clear();
    EXPECT_TRUE(session->OnCommand("AddAGamePin()"));
    EXPECT_TRUE(session->OnCommand("DebugExplosion()"));
    const std::string pin = "AddUserPin 0.972750 1.000000 data/gfx/game_pin_01.xml";
    // The pointer is cut to whole numbers (431, 397), giving (431 - 399.872) / 32 = 0.97275 and
    // (397 - 365) / 32 = 1; both commands add the same pin.
    EXPECT_EQ(journal, (Journal{pin, pin})) << "((431 - 399.872) / 32, (397 - 365) / 32)";

    const bool wireframe = GetGameOptions().GetDebugFlag(DebugFlag::PhysicsShowWireframeCollisions);
    EXPECT_TRUE(session->OnCommand("TogglePhysicsCollisions()"));
    EXPECT_NE(wireframe, GetGameOptions().GetDebugFlag(DebugFlag::PhysicsShowWireframeCollisions));
    // The second toggle restores the flag for later tests.
    session->OnCommand("TogglePhysicsCollisions()");

    EXPECT_TRUE(session->OnCommand("CheatAllStars()"));
    EXPECT_TRUE(GetLevelList().IsCompleted("b.xml"));

    EXPECT_TRUE(session->OnCommand("SwapToBetweenEditorAndGame()"));
    EXPECT_TRUE(session->IsEditRequested());

    journal.clear();
    // Lower-case text is not a statement, so the call answers false.
    EXPECT_FALSE(session->OnCommand("reset()")) << "statements are whole texts, with case";
    // A statement the session does not know goes to the core's RunScript.
    session->RunStatement("MenuOpen()");
    EXPECT_EQ(journal, Journal{"RunScript MenuOpen()"});
}

TEST_F(GameSessionTest, ALevelThatResetsItselfOverAndOverIsLeftAsItIs)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    journal.clear();
    tulk::CCapturedLog log;
    {
        // The level's start script asks for a reset at each of its first frames.
        CLevelScriptScope level;
        for (int frame = 0; frame < 6; ++frame)
        {
            EXPECT_TRUE(session->OnCommand("Reset()"));
            clock.Advance(17);
        }
    }
    // Of six scripted resets only MaxResets load, though each call still answers true; the rest
    // are logged.
    EXPECT_EQ(Noted("LoadLevel").size(), size_t(CSelfResetGuard::MaxResets));
    EXPECT_TRUE(log.Contains("[WARNING] level 'a.xml' resets itself from its own scripts"));
    // The player's resets always work, and the level's own ones again once it has played a
    // second.
    EXPECT_TRUE(session->OnCommand("Reset()"));
    EXPECT_EQ(Noted("LoadLevel").size(), size_t(CSelfResetGuard::MaxResets) + 1);
    clock.Advance(CSelfResetGuard::WindowMs);
    CLevelScriptScope level;
    EXPECT_TRUE(session->OnCommand("Reset()"));
    EXPECT_EQ(Noted("LoadLevel").size(), size_t(CSelfResetGuard::MaxResets) + 2);
}

/// The program's "Game" task as far as the session's own statements go: it notes them.
class CNotingGameTask : public tulk::CTask
{
public:
    void Update() override {}
    bool RunStatement(const std::string& statement) override
    {
        statements.push_back(statement);
        return true;
    }
    // Static, so the test reads the statements while the task factory owns the task.
    static inline std::vector<std::string> statements;
};

TEST_F(GameSessionTest, AnUnreadableLevelReturnsToTheMapWithAMessage)
{
    // A fresh factory, so the name "Game" belongs to this noting task.
    tulk::CTaskFactory::DeleteSingleton();
    tulk::RegisterTaskType<CNotingGameTask>("gamesessiontestgame");
    ASSERT_TRUE(tulk::GetTaskFactory().StartTask("gamesessiontestgame", "Game", 10, nullptr));
    CNotingGameTask::statements.clear();
    UseLevelList({"a.xml"});
    levelsUnreadable = true;
    // The name's quotes cannot end the message's argument.
    Start("data/levels/broken \"x\".xml");
    // The box says which bound, as the core tells it.
    core->endReason = "more than 500 \"bodies\"";
    EXPECT_FALSE(session->IsMapShown()) << "the session is made first";
    Frame();
    ASSERT_TRUE(session->IsMapShown());
    EXPECT_EQ(map->openedAt, "data/levels/broken \"x\".xml");
    EXPECT_EQ(CNotingGameTask::statements,
              std::vector<std::string>{
                  "OpenPopUp( popup_messagebox, \"Cannot be read: more than 500 'bodies'\nbroken 'x'.xml\", "
                  "\"Game::ClosePopUp()\" )"});
    // The refused level played no frame.
    EXPECT_EQ(core->frames, 0);

    // A level that reads is played from the map as ever.
    core->readFails = false;
    session->PlayLevelFromMap("a.xml");
    Frame();
    EXPECT_FALSE(session->IsMapShown());
    EXPECT_EQ(core->frames, 1);
    // Playing a readable level sends no further message.
    EXPECT_EQ(CNotingGameTask::statements.size(), 1u);
    tulk::CTaskFactory::DeleteSingleton();
}

TEST_F(GameSessionTest, ALevelWhoseWorkPassedTheBackstopIsEndedToTheMapWithAMessage)
{
    tulk::CTaskFactory::DeleteSingleton();
    tulk::RegisterTaskType<CNotingGameTask>("gamesessiontestgame");
    ASSERT_TRUE(tulk::GetTaskFactory().StartTask("gamesessiontestgame", "Game", 10, nullptr));
    CNotingGameTask::statements.clear();
    UseLevelList({"a.xml", "b.xml"});
    Start("a.xml");
    Frame();
    // Stopped while the menu is open: the level is ended once the menu closes.
    session->OpenMenu();
    core->workStopped = true;
    core->endReason = "too much memory";
    Frame();
    // With the menu open the level is not ended yet.
    EXPECT_FALSE(session->IsMapShown());
    // Closing the menu lets the stop take effect; at most 60 frames wait for the map.
    session->OnCommand("EscPressed()");
    for (int i = 0; i < 60 && !session->IsMapShown(); ++i)
        Frame();
    ASSERT_TRUE(session->IsMapShown());
    EXPECT_EQ(map->openedAt, "a.xml");
    EXPECT_EQ(CNotingGameTask::statements,
              std::vector<std::string>{
                  "OpenPopUp( popup_messagebox, \"Stopped: too much memory\na.xml\", \"Game::ClosePopUp()\" )"});
    const int frames = core->frames;
    Frame();
    EXPECT_EQ(core->frames, frames) << "the ended level plays no more";
    // The next level is played as ever.
    session->PlayLevelFromMap("b.xml");
    Frame();
    EXPECT_FALSE(session->IsMapShown());
    EXPECT_EQ(CNotingGameTask::statements.size(), 1u);
    tulk::CTaskFactory::DeleteSingleton();
}

TEST_F(GameSessionTest, SaveLevelWritesTheTemporaryLevelMakingItsFolder)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    // SaveLevel writes under this folder, where the test reads the file back.
    tulk::CTemporaryFolder folder(true);
    EXPECT_TRUE(session->OnCommand("SaveLevel()"));
    const std::string written = tulk::CTemporaryFolder::Read(folder.Path("temp/temp_crap.xml"));
    EXPECT_NE(std::string::npos, written.find("<Level")) << written;

    // A folder that cannot be made: logged, nothing written.
    folder.Write("blocked", "");
    tulk::SetProgramFolder(folder.Path("blocked"));
    tulk::CCapturedLog log;
    session->OnCommand("SaveLevel()");
    EXPECT_TRUE(log.Contains("[ERROR] SaveLevel")) << "a file where the folder should be";
    // The program folder goes back to the temporary folder.
    tulk::SetProgramFolder(folder.Path());
}

TEST_F(GameSessionTest, Tutorials)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    session->StartBuiltInTutorial();
    ITutorial* builtIn = session->GetTutorial().Get();
    ASSERT_NE(nullptr, builtIn);
    EXPECT_FALSE(builtIn->IsGeneric());
    // The session hands its tutorial to the core as well.
    EXPECT_EQ(builtIn, core->tutorial) << "the world tells the same tutorial its events";
    session->StartBuiltInTutorial();
    // Starting the built-in tutorial again keeps the running one.
    EXPECT_EQ(builtIn, session->GetTutorial().Get()) << "a running tutorial stays";

    // A generic tutorial from a file replaces the built-in one, in the core too.
    session->StartTutorial("data/tutorials/tutorial_two_pages.xml");
    ITutorial* generic = session->GetTutorial().Get();
    ASSERT_NE(nullptr, generic);
    EXPECT_TRUE(generic->IsGeneric());
    EXPECT_EQ(generic, core->tutorial);
    EXPECT_EQ(2u, static_cast<CTutorialGeneric*>(generic)->GetPages().size());

    // EscPressed and Reset() reach the tutorial: pages waiting for them would change.
    session->StartTutorial("data/tutorials/missing.xml");
    Frame();
    // A file without pages is dropped at the next frame, and the core's pointer is cleared.
    EXPECT_FALSE(session->GetTutorial().IsValid()) << "a tutorial without pages is dropped";
    EXPECT_EQ(nullptr, core->tutorial);
}

TEST_F(GameSessionTest, ATutorialAndItsPictureEndWithTheirLevelButNotWithItsReload)
{
    // For each change: whether it runs over the map option, and whether the tutorial survives it;
    // only a reset or a reload of the same level keeps it.
    const struct
    {
        const char* name;
        std::function<void(CSkriboGameSession&)> change;
        bool showMap;
        bool kept;
    } changes[] = {
        {"the level reset", [](CSkriboGameSession& s) { s.RunStatement("Reset()"); }, false, true},
        {"the level reloaded", [](CSkriboGameSession& s) { s.LoadLevel(); }, false, true},
        {"the next level loaded", [](CSkriboGameSession& s) { s.LoadNextLevel(); }, false, false},
        {"the next level's map opened", [](CSkriboGameSession& s) { s.LoadNextLevel(); }, true, false},
        {"the map opened", [](CSkriboGameSession& s) { s.OpenMap("a.xml"); }, false, false},
        {"another level loaded by name", [](CSkriboGameSession& s) { s.LoadLevelByName("b.xml"); }, false,
         false},
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE(c.name);
        GetGameOptions().GetGameplay().showMapAfterLevelFinish = c.showMap;
        UseLevelList({"a.xml", "b.xml"});
        Start("a.xml");
        session->StartTutorial("data/tutorials/tutorial_two_pages.xml");
        auto* tutorial = static_cast<CTutorialGeneric*>(session->GetTutorial().Get());
        // Frames run until the pager shows its picture, so a release of that picture can be
        // checked.
        while (!tutorial->GetPager().HasPicture())
            Frame();
        const tulk::CSharedPtr<tulk::CSprite> picture(tutorial->GetPager().GetPicture());
        c.change(*session);
        if (c.kept)
        {
            EXPECT_EQ(tutorial, session->GetTutorial().Get());
            EXPECT_EQ(tutorial, core->tutorial) << "the world still tells it the player's actions";
            EXPECT_EQ(picture.Get(), tutorial->GetPager().GetPicture()) << "its card stays";
            continue;
        }
        EXPECT_FALSE(session->GetTutorial().IsValid());
        EXPECT_EQ(nullptr, core->tutorial) << "the world lets go too";
        // A holder count of one means the tutorial and session let go of the picture.
        EXPECT_EQ(1u, tulk::CSharedPtrRegistry<tulk::CSprite>::GetSingleton().GetHolderCount(picture.Get()))
            << "only the test holds the card";
    }

    // A tutorial started over the map goes with the map's pick.
    Start(CSkriboGameSession::OpenMapName);
    session->StartTutorial("data/tutorials/tutorial_two_pages.xml");
    session->PlayLevelFromMap("b.xml");
    EXPECT_FALSE(session->GetTutorial().IsValid());
    EXPECT_EQ(nullptr, core->tutorial);
}

TEST_F(GameSessionTest, BuiltInTutorialFollowsTheSessionsEvents)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    session->StartBuiltInTutorial();
    auto* tutorial = static_cast<CBuiltInTutorial*>(session->GetTutorial().Get());
    // Waits frames until the current page has been shown for 3600 ms.
    const auto waitForText = [&]
    {
        while (tutorial->GetPager().GetPageTime() < 3600)
            Frame();
    };
    waitForText();
    tutorial->OnDrawObject();
    waitForText();
    tutorial->OnEraseObject();
    waitForText();
    session->RunStatement("EscPressed()");
    // Drawing, erasing and opening the menu are the first three steps.
    EXPECT_EQ(3, tutorial->GetStep()) << "opening the menu is the third step";
    session->RunStatement("EscPressed()");
    Frame();
    waitForText();
    session->RunStatement("Reset()");
    ASSERT_EQ(tutorial, session->GetTutorial().Get()) << "the reset keeps it and tells it";
    EXPECT_EQ(4, tutorial->GetStep()) << "the reset is the fourth step";
    Frame();
    EXPECT_FALSE(session->GetTutorial().IsValid()) << "finished after the fourth text";
}

TEST_F(GameSessionTest, MovieBars)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    session->MovieBarsOpen();
    ASSERT_EQ(2u, session->GetMovieBars().size());
    tulk::CSharedPtr<tulk::CSprite> top = session->GetMovieBars()[0];
    tulk::CSharedPtr<tulk::CSprite> bottom = session->GetMovieBars()[1];
    ASSERT_TRUE(top.IsValid());
    // Each bar is 806 wide starting at x -3; the top one sits just above y 0 and the bottom one
    // starts at y 480, both 81 high.
    EXPECT_EQ(CRect(-3, -81, 806, 81), top->GetRect());
    EXPECT_EQ(CRect(-3, 480, 806, 81), bottom->GetRect());
    const auto holders = [](const tulk::CSharedPtr<tulk::CSprite>& bar)
    { return tulk::CSharedPtrRegistry<tulk::CSprite>::GetSingleton().GetHolderCount(bar.Get()); };
    session->MovieBarsClose();
    EXPECT_TRUE(session->GetMovieBars().empty());
    // Closing empties the list, but the session still holds each bar while it slides away.
    EXPECT_EQ(2u, holders(top)) << "ours and the session's, while it slides away";
    // Asked for again while they slide away, the same bars come back.
    session->MovieBarsOpen();
    ASSERT_EQ(2u, session->GetMovieBars().size());
    EXPECT_EQ(top.Get(), session->GetMovieBars()[0].Get());
    EXPECT_EQ(bottom.Get(), session->GetMovieBars()[1].Get());
    session->MovieBarsClose();
    for (int i = 0; i < 150; ++i)
        Frame();
    // 150 frames of 17 ms are 2550 ms, past the 2500 ms slide.
    EXPECT_EQ(1u, holders(top)) << "2500 ms after the closing, the session lets go";
    EXPECT_EQ(1u, holders(bottom));
    session->MovieBarsOpen();
    session->RunStatement("Reset()");
    EXPECT_TRUE(session->GetMovieBars().empty()) << "a level load releases the bars";
}

TEST_F(GameSessionTest, TheGamesScreensAreMadeOutsideTheAccountOfTheLevelThatOpensThem)
{
    UseLevelList({"a.xml"});
    Start("a.xml");
    // Deleted so GetCursorManager inside the scope below builds a new one, and its cursor sprite
    // is among the things checked.
    CCursorManager::DeleteSingleton();
    // A level's account without room for a pixel, current as while the level's frame runs
    // its scripts (a star taken makes the big star there, a kick the recharge bar).
    const auto level =
        std::make_shared<tulk::CPictureAccount>("level 'a.xml'", tulk::CPictureAccount::CLimits{});
    CStarDisplay& display = *session->GetMapController().myStarDisplay;
    {
        // While this scope lives, the level's account is the current one.
        const tulk::CPictureScope levelFrame(level);
        session->OpenMenu();
        session->MovieBarsOpen();
        display.ShowBigStar(100, 100);
        display.CreateSmallDisplay();
        GetCursorManager().PushCursor(CCursorManager::Draw);
        // One 17 ms update makes the bar's sprite and places it under a parent.
        CBallKickBar kick(1000);
        kick.Update(17);
        ASSERT_NE(kick.GetSprite(), nullptr);
        EXPECT_NE(kick.GetSprite()->GetParent(), nullptr);
    }
    // No meter of the level's account has a peak or a refusal, so nothing built inside the scope
    // was charged to the level.
    for (const tulk::CPictureAccount::Meter meter :
         {tulk::CPictureAccount::Held, tulk::CPictureAccount::Shown, tulk::CPictureAccount::Painted})
    {
        EXPECT_EQ(level->GetPeak(meter), 0) << "meter " << meter;
        EXPECT_FALSE(level->HasRefused(meter)) << "meter " << meter;
    }
    ASSERT_NE(Menu(), nullptr);
    // Each screen built inside the scope is still shown afterwards.
    EXPECT_NE(Menu()->GetWindow()->GetButton(0)->GetSprite()->GetParent(), nullptr);
    for (const tulk::CSharedPtr<tulk::CSprite>& bar : session->GetMovieBars())
        EXPECT_NE(bar->GetParent(), nullptr);
    EXPECT_EQ(BigStars(display), 1);
    ASSERT_NE(display.GetCountText(), nullptr);
    EXPECT_NE(display.GetCountText()->GetParent(), nullptr);
    ASSERT_NE(GetCursorManager().GetCursorSprite(), nullptr);
    EXPECT_NE(GetCursorManager().GetCursorSprite()->GetParent(), nullptr);
}

/// The game task under the real application task, started as "Game" with fake menu and editor
/// screens.
class GameTaskTest : public GameSessionTest
{
protected:
    void SetUp() override
    {
        GameSessionTest::SetUp();
        RegisterAppTaskFactory(CSkriboTaskManager::TypeName);
        RegisterGameTask();
        CAppTaskPlugins& plugins = GetAppTaskPlugins();
        for (const char* name : {"Menu", "Editor"})
        {
            // Menu and Editor sub-tasks become journal screens that note their Init and its
            // arguments.
            plugins.subTasks[name] = [this, name]
            {
                auto task = std::make_unique<gametest::CJournalScreen>(journal, name);
                return task;
            };
        }
        // The "Game" task is started only if it is not running already.
        if (tulk::GetTaskFactory().FindTask("Game") == nullptr)
            tulk::GetTaskFactory().StartTask(CSkriboTaskManager::TypeName, "Game", 50, nullptr);
        app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask("Game"));
        ASSERT_NE(nullptr, app);
    }
    void TearDown() override
    {
        // An empty name ends the current sub-task before its screens' factories are erased.
        app->StartSubTask("", nullptr);
        GetAppTaskPlugins().subTasks.erase("Menu");
        GetAppTaskPlugins().subTasks.erase("Editor");
        GameSessionTest::TearDown();
    }
    CGameTask* StartGame(const std::string& level)
    {
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, level);
        app->StartSubTask("Game", &arguments);
        return dynamic_cast<CGameTask*>(app->GetSubTask());
    }

    CSkriboTaskManager* app = nullptr;
};

TEST_F(GameTaskTest, QuitReturnsToTheMenuAndLeavesNoButton)
{
    UseLevelList({"a.xml"});
    CGameTask* game = StartGame("a.xml");
    ASSERT_NE(nullptr, game);
    ASSERT_NE(nullptr, game->GetSession());
    EXPECT_NE(nullptr, FindWidget(COpenMenuButton::WidgetName));
    app->RunStatement("EscPressed()");
    TapAt(QuitButton);
    journal.clear();
    clock.Advance(17);
    app->Update();
    // Quitting removes the drawing button, deletes the core, then starts the Menu screen, in that
    // order.
    EXPECT_EQ(journal, (Journal{"RemoveDrawingButton", "core deleted", "Menu Init"}));
    EXPECT_EQ(nullptr, FindWidget(COpenMenuButton::WidgetName));
    EXPECT_EQ(nullptr, FindWidget(CGameMenu::WindowName));
    EXPECT_EQ(nullptr, GetStarListener());
}

TEST_F(GameTaskTest, EditorSwitchCarriesTheNameAsAnArgument)
{
    // A name full of quotes, commas and statement text.
    const std::string name = "data/levels/x\", 2 ); Game::StartSubTask( Menu ); // (y)=z.xml";
    UseLevelList({name});
    CGameTask* game = StartGame(name);
    ASSERT_NE(nullptr, game);
    app->RunStatement("SwapToBetweenEditorAndGame()");
    journal.clear();
    clock.Advance(17);
    app->Update();
    // The name reaches the editor whole, as the first and fourth arguments, with 1 second.
    EXPECT_EQ(journal, (Journal{"RemoveDrawingButton", "core deleted",
                                "Editor Init [" + name + "] [1] [] [" + name + "]"}));
    EXPECT_EQ(nullptr, FindWidget(COpenMenuButton::WidgetName));
}

TEST_F(GameTaskTest, ALevelPlayedForTheEditorGoesBackUnderTheNameItStandsFor)
{
    const std::string edits = "data/editor/current_edit.tmp";
    UseLevelList({"a.xml"});
    tulk::CScriptArgumentList arguments;
    tulk::AddStringArgument(arguments, edits);
    // The arguments: the edits file, the number 1, and the file the edits stand for.
    arguments.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(arguments, "data/editor/level_01.xml");
    app->StartSubTask("Game", &arguments);
    app->RunStatement("SwapToBetweenEditorAndGame()");
    journal.clear();
    clock.Advance(17);
    app->Update();
    // The editor gets back the edits file, 1 and level_01.xml, with the fourth argument empty.
    EXPECT_EQ(journal, (Journal{"RemoveDrawingButton", "core deleted",
                                "Editor Init [" + edits + "] [1] [data/editor/level_01.xml] []"}));
}

TEST_F(GameTaskTest, ATestPlayWhoseWorkPassedTheBackstopGoesBackToTheEditorWithItsEdits)
{
    const std::string edits = CSkriboLevelList::EditorTestPlayFile;
    UseLevelList({"a.xml"});
    for (const bool refusedAtLoad : {false, true})
    {
        SCOPED_TRACE(refusedAtLoad ? "refused at its load" : "ended at play");
        levelsUnreadable = refusedAtLoad;
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, edits);
        arguments.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
        tulk::AddStringArgument(arguments, "data/editor/level_01.xml");
        app->StartSubTask("Game", &arguments);
        core->endReason = "too much memory";
        // For the play case, one update loads and plays the level before its work is stopped.
        if (!refusedAtLoad)
        {
            clock.Advance(17);
            app->Update();
            core->workStopped = true;
        }
        journal.clear();
        clock.Advance(17);
        app->Update();
        // The editor tells the author why, as after a run of its own.
        EXPECT_EQ(journal, (Journal{"ClearLevel", "RemoveDrawingButton", "core deleted",
                                    "Editor Init [" + edits + "] [1] [data/editor/level_01.xml] [] "
                                    "[The test play was stopped: too much memory.]"}));
    }
}

TEST_F(GameTaskTest, ATestPlayEndsOnTheMapWhereThePlayerWasAndF6BringsTheEditsBack)
{
    const std::string edits = CSkriboLevelList::EditorTestPlayFile;
    const std::string backToEditor = "Editor Init [" + edits + "] [1] [data/editor/level_01.xml] [b.xml]";
    const struct
    {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"completed", [this] { core->complete = true; }},
        {"the map chosen in its menu",
         [this]
         {
             app->RunStatement("EscPressed()");
             TapAt(MapButton);
         }},
    };
    for (const auto& end : ends)
    {
        SCOPED_TRACE(end.name);
        UseLevelList({"a.xml", "b.xml"}, true, 1);
        GetLevelList().SetLastPlayedLevel("a.xml");
        // The editor plays its edits of level_01.xml, opened from the map's ball on b.xml.
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, edits);
        arguments.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
        tulk::AddStringArgument(arguments, "data/editor/level_01.xml");
        // The fourth argument is the level the map was on, b.xml.
        tulk::AddStringArgument(arguments, "b.xml");
        app->StartSubTask("Game", &arguments);
        auto* game = dynamic_cast<CGameTask*>(app->GetSubTask());
        ASSERT_NE(nullptr, game);
        end.end();
        clock.Advance(17);
        app->Update();
        ASSERT_TRUE(game->GetSession()->IsMapShown());
        EXPECT_EQ(map->openedAt, "b.xml") << "the level the player was on before the editor";

        app->RunStatement("SwapToBetweenEditorAndGame()");
        journal.clear();
        clock.Advance(17);
        app->Update();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back(), backToEditor) << "the edits just played";
    }

    // Once another level is played, F6 edits that level.
    tulk::CScriptArgumentList arguments;
    tulk::AddStringArgument(arguments, edits);
    arguments.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(arguments, "data/editor/level_01.xml");
    app->StartSubTask("Game", &arguments);
    core->complete = true;
    clock.Advance(17);
    app->Update();
    // Without a fourth argument the map opens on the last played level, a.xml.
    EXPECT_EQ(map->openedAt, "a.xml") << "without a level to go back to, the last played one";
    dynamic_cast<CGameTask*>(app->GetSubTask())->GetSession()->PlayLevelFromMap("b.xml");
    app->RunStatement("SwapToBetweenEditorAndGame()");
    journal.clear();
    clock.Advance(17);
    app->Update();
    ASSERT_FALSE(journal.empty());
    // After b.xml is played from the map, F6 edits b.xml and no longer the edits.
    EXPECT_EQ(journal.back(), "Editor Init [b.xml] [1] [] [b.xml]");
}

TEST_F(GameTaskTest, EditorFromTheMapOpensTheLevelTheMapShows)
{
    struct CMapCase
    {
        const char* name;
        const char* start;
        const char* edited;
    };
    const CMapCase cases[] = {
        // The list has moved on to b.xml, but the map shows the finished level.
        {"the map after a finish", "a.xml", "a.xml"},
        // Continue: the map opens on the last played level, and no level is loaded.
        {"the map opened by Continue", CSkriboGameSession::OpenMapName, "a.xml"},
    };
    for (const CMapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLevelList({"a.xml", "b.xml"});
        GetLevelList().SetLastPlayedLevel("a.xml");
        CGameTask* game = StartGame(c.start);
        ASSERT_NE(nullptr, game);
        // A game started on a level is finished first, so the map shows the finished level.
        if (!game->GetSession()->IsMapShown())
        {
            core->complete = true;
            clock.Advance(17);
            app->Update();
        }
        ASSERT_TRUE(game->GetSession()->IsMapShown());
        app->RunStatement("SwapToBetweenEditorAndGame()");
        journal.clear();
        clock.Advance(17);
        app->Update();
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back(), std::string("Editor Init [") + c.edited + "] [1] [] [" + c.edited + "]");
    }

    // A map that shows no level leaves the game where it is.
    UseLevelList({"a.xml"});
    CGameTask* game = StartGame(CSkriboGameSession::OpenMapName);
    // With an empty openedAt the map shows no level, so F6 keeps the game sub-task and logs.
    map->openedAt.clear();
    tulk::CCapturedLog log;
    app->RunStatement("SwapToBetweenEditorAndGame()");
    clock.Advance(17);
    app->Update();
    EXPECT_EQ(app->GetSubTask(), game);
    EXPECT_TRUE(log.Contains("no level to open in the editor"));
}

TEST_F(GameTaskTest, PausesReachTheSessionAndExitTwiceIsHarmless)
{
    UseLevelList({"a.xml"});
    CGameTask* game = StartGame("a.xml");
    ASSERT_NE(nullptr, game);
    app->OnPause();
    EXPECT_EQ(1, game->GetSession()->GetPauseCounter());
    app->OnResume();
    EXPECT_EQ(0, game->GetSession()->GetPauseCounter());
    // Exit releases the session; a second Exit and a later statement still work, the statement
    // answering true.
    game->Exit();
    EXPECT_EQ(nullptr, game->GetSession());
    game->Exit();
    EXPECT_TRUE(game->RunStatement("Reset()"));
}

using GameTaskDeathTest = GameTaskTest;

// EXPECT_EXIT runs the block in a child process and expects exit code 0. Each thing built after
// the stop request sets one bit of the code; for example, a menu and a map opening give 4 | 8 =
// 12.
TEST_F(GameTaskDeathTest, OnTheProgramsWayOutNothingNewIsBuilt)
{
    UseLevelList({"a.xml", "b.xml"});
    // In a child process: the request stays for the rest of the process. Each thing built
    // on the way out is a bit of the status.
    EXPECT_EXIT(
        {
            CGameTask* game = StartGame("a.xml");
            CSkriboGameSession& playing = *game->GetSession();
            core->readFails = true;
            playing.LoadLevelByName("b.xml");
            tulk::RequestWorkStop();
            journal.clear();
            int built = 0;
            // The refused level: no map, no box.
            playing.Update();
            built |= playing.IsMapShown() ? 1 : 0;
            // No reset, no next level, no menu, no map.
            playing.OnCommand("Reset()");
            playing.LoadNextLevel();
            built |= !Noted("LoadLevel").empty() ? 2 : 0;
            playing.OpenMenu();
            built |= playing.GetMenu() ? 4 : 0;
            playing.OpenMap("a.xml");
            built |= playing.IsMapShown() ? 8 : 0;
            // No next screen: the game goes, and nothing comes in its place.
            app->StartSubTask("Editor", nullptr);
            built |= app->GetSubTask() || !Noted("Editor").empty() ? 16 : 0;
            std::exit(built);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
