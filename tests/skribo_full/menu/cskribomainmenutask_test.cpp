/*
 * Tests the main menu task by driving it through its screens and checking the results. Start
 * builds a fresh task over the recording console and passes it a number argument that turns the
 * logo on or off. Each test then acts with taps at design rectangles or with script statements and
 * advances the fake clock by 20 ms frames. It checks the current screen, the desktop widgets, the
 * background scene's visibility and the lines sent to the console. Expected widget lines come from
 * Widget, which goes through the same ScreenRect conversion as DesktopWidgets, so both sides
 * compare in screen pixels.
 */
#include "skribo_full/menu/cskribomainmenutask.h"

#include "skribo_full/menu/cmainmenubackground.h"
#include "skribo_full/menu/cskribomainmenutaskimpl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/util/languagesetting.h"

#include "tests/skribo_full/menu/menutestsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using menutest::PictureOf;
using menutest::RectText;
using menutest::ScreenRect;
using tulk::CRect;
using Impl = CSkriboMainMenuTask::CSkriboMainMenuTaskImpl;
using Lines = std::vector<std::string>;

// Rectangles in the 1024 x 768 design space; TapAt taps their centres. FirstPanel is where the
// menu panel stands when the menu first opens, and ReturnPanel is where it stands after coming
// back from options or how to play.
constexpr CRect FirstPanel(361, 280, 302, 392);
constexpr CRect ReturnPanel(323, 245, 377, 525);
constexpr CRect ContinueButton(372, 312, 282, 64);
constexpr CRect NewGameButton(379, 378, 268, 64);
constexpr CRect HowToButton(307, 444, 413, 64);
constexpr CRect OptionsButton(403, 509, 222, 64);
constexpr CRect QuitButton(418, 575, 190, 64);
constexpr CRect SoundButton(532, 207, 240, 69);
constexpr CRect LanguageButton(532, 314, 230, 61);
constexpr CRect CreditsButton(166, 415, 491, 64);
constexpr CRect BackButton(199, 472, 423, 64);
constexpr CRect FullScreen(0, 0, 1024, 768);

// Covers languages 0 to 9 in two columns of five: language / 5 picks the column and language % 5
// the row. For example, language 3 gives column 0 and row 3, so (155, 373), and language 6 gives
// column 1 and row 1, so (436, 242).
CRect LanguageListButton(int language)
{
    const int columns[2] = {155, 436};
    const int rows[5] = {176, 242, 308, 373, 439};
    return CRect(columns[language / 5], rows[language % 5], 230, 61);
}

// Builds one line in the exact form DesktopWidgets writes (indent, name, then the screen
// rectangle), so design rectangles can be compared with what the desktop reports.
std::string Widget(const std::string& name, const CRect& design, const std::string& indent = "")
{
    return indent + name + " " + RectText(ScreenRect(design));
}

// The panel window with its four fixed buttons indented as children. Continue is left out; tests
// that expect it insert it themselves.
Lines MainMenuWidgets(const CRect& panel)
{
    return {Widget("mainmenu Window", panel), Widget("budget_button", NewGameButton, "  "),
            Widget("budget_button", HowToButton, "  "), Widget("budget_button", OptionsButton, "  "),
            Widget("budget_button", QuitButton, "  ")};
}

Lines OptionsWidgets()
{
    return {Widget("option_sound", SoundButton), Widget("option_language", LanguageButton),
            Widget("budget_button", CreditsButton), Widget("to_the_main", BackButton)};
}

// Row in the outer loop and column in the inner loop match DesktopWidgets' sort by y, then x. Row
// 0 therefore yields language 0, then language 5.
Lines LanguageListWidgets()
{
    Lines lines;
    // Listed from the top down, left before right.
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 2; ++column)
            lines.push_back(Widget("lang_list", LanguageListButton(column * 5 + row)));
    return lines;
}

class MainMenuTest : public menutest::MenuTest
{
protected:
    // The task goes before the base TearDown, so it ends while the desktop, the options and the
    // level list it works on still exist.
    void TearDown() override
    {
        task.reset();
        MenuTest::TearDown();
    }

    // Each call replaces any earlier task, which the unique_ptr destroys. The number 1.0 asks for
    // the logo; 0.0 opens straight on the main menu.
    void Start(bool logo)
    {
        task = std::make_unique<CSkriboMainMenuTask>(&console);
        tulk::CScriptArgumentList arguments;
        arguments.push_back(std::make_unique<tulk::CScriptNumber>(logo ? 1.0 : 0.0));
        ASSERT_TRUE(task->Init(&arguments));
    }
    // Valid only while the task still has its implementation; after a leaving choice or Exit,
    // GetImpl is null and this must not be called.
    Impl& Menu() { return *task->GetImpl(); }
    /// One frame 20 ms after the last.
    void Frame()
    {
        clock.Advance(20);
        task->Update();
    }
    /// Two frames: enough for the menu to take away what the last screen left.
    void Settle()
    {
        Frame();
        Frame();
    }
    // Reports None once the implementation is gone, so steps after Quit can be checked without
    // dereferencing null.
    MainMenuScreen Screen() { return task->GetImpl() ? Menu().GetScreen() : MainMenuScreen::None; }
    /// -1 without a scene, else whether its picture shows.
    int SceneShown()
    {
        const CMainMenuBackground* scene = task->GetImpl() ? Menu().GetBackground() : nullptr;
        if (scene == nullptr)
            return -1;
        // Only full alpha counts as shown; a faded or hidden picture gives 0.
        return scene->GetBackground()->GetAlpha() == 255 ? 1 : 0;
    }

    std::unique_ptr<CSkriboMainMenuTask> task;
};

TEST_F(MainMenuTest, EachStepShowsItsScreenWithItsWidgetsAndNothingElse)
{
    // The steps run in order on one task, each built on the state the previous one left. Every
    // step acts, settles for two frames, then checks the screen, the widgets and the scene.
    const struct
    {
        const char* step;
        std::function<void()> act;
        MainMenuScreen screen;
        Lines widgets;
        int sceneShown;
    } steps[] = {
        {"start with the logo", [] {}, MainMenuScreen::Logo, {}, -1},
        {"Escape on the logo", [&] { task->RunStatement("EscPressed()"); }, MainMenuScreen::MainMenu,
         MainMenuWidgets(FirstPanel), 1},
        {"Escape on the main menu", [&] { task->RunStatement("EscPressed()"); }, MainMenuScreen::MainMenu,
         MainMenuWidgets(FirstPanel), 1},
        {"options", [&] { TapAt(OptionsButton); }, MainMenuScreen::Options, OptionsWidgets(), 1},
        {"language button", [&] { TapAt(LanguageButton); }, MainMenuScreen::LanguageList,
         LanguageListWidgets(), 1},
        {"a language", [&] { TapAt(LanguageListButton(3)); }, MainMenuScreen::Options, OptionsWidgets(), 1},
        {"credits",
         [&] { TapAt(CreditsButton); },
         MainMenuScreen::Credits,
         {Widget("budget_button", FullScreen)},
         0},
        {"first credits tap",
         [&] { Tap(400, 240); },
         MainMenuScreen::Credits,
         {Widget("budget_button", FullScreen)},
         0},
        {"second credits tap", [&] { Tap(400, 240); }, MainMenuScreen::Options, OptionsWidgets(), 1},
        {"back", [&] { TapAt(BackButton); }, MainMenuScreen::MainMenu, MainMenuWidgets(ReturnPanel), 1},
        {"how to play",
         [&] { TapAt(HowToButton); },
         MainMenuScreen::HowTo,
         {Widget("budget_button", FullScreen)},
         0},
        {"seven taps",
         [&]
         {
             // Seven taps reach the last how-to page; the next step's single tap then leaves it
             // for the main menu.
             for (int page = 1; page <= 7; ++page)
                 Tap(100, 100);
         },
         MainMenuScreen::HowTo,
         {Widget("budget_button", FullScreen)},
         0},
        {"tap on the last page", [&] { Tap(100, 100); }, MainMenuScreen::MainMenu,
         MainMenuWidgets(ReturnPanel), 1},
        {"quit", [&] { TapAt(QuitButton); }, MainMenuScreen::None, {}, -1},
    };
    // With the logo, the first step expects no widgets and no scene (-1).
    Start(true);
    for (const auto& step : steps)
    {
        step.act();
        Settle();
        EXPECT_EQ(Screen(), step.screen) << step.step;
        EXPECT_EQ(DesktopWidgets(), step.widgets) << step.step;
        EXPECT_EQ(SceneShown(), step.sceneShown) << step.step;
    }
    // Across the whole walk, only the quit choice reached the console, and language 3 from the
    // list was kept. Nothing is left on the screen layer, and every picture the menu asked for was
    // found in the data folder.
    EXPECT_EQ(console.lines, Lines{"Quit()"});
    EXPECT_EQ(GetGameOptions().GetGame().language, 3);
    EXPECT_TRUE(tulk::GetScreenLayer()->GetVisibleChildren().empty());
    EXPECT_EQ(factory.missing, Lines{});
}

TEST_F(MainMenuTest, TheLogoEndsAfter4500MsOrAtEscapeAndEscapeElsewhereDoesNothing)
{
    Start(true);
    // At exactly 4500 ms the logo still shows; one more millisecond ends it.
    clock.Advance(4500);
    task->Update();
    EXPECT_EQ(Screen(), MainMenuScreen::Logo);
    clock.Advance(1);
    task->Update();
    EXPECT_EQ(Screen(), MainMenuScreen::MainMenu);

    Start(true);
    // Escape is accepted at once, but the screen changes only at the next Update.
    EXPECT_TRUE(task->RunStatement("EscPressed()"));
    EXPECT_EQ(Screen(), MainMenuScreen::Logo);
    task->Update();
    EXPECT_EQ(Screen(), MainMenuScreen::MainMenu);
    // Every statement returns true here, whether it is Escape in another spelling, another key or
    // an unknown line, and none of them moves the main menu.
    for (const char* statement : {"EscPressed()", "escpressed()", "EnterPressed()", "Nonsense"})
    {
        EXPECT_TRUE(task->RunStatement(statement));
        Settle();
        EXPECT_EQ(Screen(), MainMenuScreen::MainMenu) << statement;
    }
    // Escape on the options screen does not go back; the options stay.
    TapAt(OptionsButton);
    task->RunStatement("EscPressed()");
    Settle();
    EXPECT_EQ(Screen(), MainMenuScreen::Options);
}

TEST_F(MainMenuTest, WithoutALogoTheMainMenuIsThereAtOnceWithTheFirstPanel)
{
    task = std::make_unique<CSkriboMainMenuTask>(&console);
    // A null argument list opens the main menu at once with the first panel.
    ASSERT_TRUE(task->Init(nullptr));
    EXPECT_EQ(Screen(), MainMenuScreen::MainMenu);
    EXPECT_EQ(DesktopWidgets(), MainMenuWidgets(FirstPanel));
    tulk::CScriptArgumentList text;
    tulk::AddStringArgument(text, "1");
    // A string "1" does not count as the logo flag; only a number argument was shown turning the
    // logo on.
    ASSERT_TRUE(task->Init(&text));
    EXPECT_EQ(Screen(), MainMenuScreen::MainMenu);
    EXPECT_EQ(DesktopWidgets(), MainMenuWidgets(FirstPanel));
}

TEST_F(MainMenuTest, ContinueIsOfferedOnlyOnceTheFirstLevelIsCompleted)
{
    const struct
    {
        const char* name;
        std::vector<std::string> levels;
        bool offered;
    } cases[] = {
        {"no list", {}, false},
        {"first level open", {"data/levels/a.xml", "data/levels/b.xml"}, false},
        {"first level completed", {"data/levels/a.xml*", "data/levels/b.xml"}, true},
        {"only the empty entry 0 completed", {"data/levels/a.xml", "*"}, false},
        {"only the second level completed", {"data/levels/a.xml", "data/levels/b.xml*"}, false},
    };
    // Each case starts a new task, so the panel is built from that case's list. Button 0 of the
    // panel is Continue, checked on the first panel and again on the return panel after Options
    // and Back.
    for (const auto& list : cases)
    {
        UseLevelList(list.levels);
        Start(false);
        EXPECT_EQ(Menu().GetPanel()->GetButton(0) != nullptr, list.offered) << list.name;
        TapAt(OptionsButton);
        Settle();
        TapAt(BackButton);
        Settle();
        ASSERT_NE(Menu().GetPanel(), nullptr);
        EXPECT_EQ(Menu().GetPanel()->GetButton(0) != nullptr, list.offered) << list.name << ", back";
    }
    Lines withContinue = MainMenuWidgets(FirstPanel);
    // Continue is the topmost button (design y 312), so its line goes right after the window line
    // and before New Game.
    withContinue.insert(withContinue.begin() + 1, Widget("budget_button", ContinueButton, "  "));
    UseLevelList({"data/levels/a.xml*"});
    Start(false);
    EXPECT_EQ(DesktopWidgets(), withContinue);
}

TEST_F(MainMenuTest, EachLeavingChoiceRunsItsLineOnceTheMenuIsDown)
{
    const struct
    {
        const char* choice;
        CRect button;
        const char* line;
    } choices[] = {
        {"continue", ContinueButton, "Game::StartSubTask( Game, \"?open_map?\");"},
        {"new game", NewGameButton, "Game::StartSubTask( Game, \"data/levels/a.xml\");"},
        {"quit", QuitButton, "Quit()"},
    };
    // A leaving tap only records the chosen line. The console gets it at the next Update, and in
    // the same Update the implementation, the widgets and the visible sprites all go.
    for (const auto& choice : choices)
    {
        UseLevelList({"data/levels/a.xml*", "data/levels/b.xml"});
        console.lines.clear();
        Start(false);
        TapAt(choice.button);
        // A new game over the completed level asks first; its YES chooses.
        if (choice.button == NewGameButton)
        {
            // Answering the question chooses New Game; clearing the console drops the question
            // line so only the start line is checked afterwards.
            task->RunStatement("NewGameConfirmed()");
            console.lines.clear();
        }
        EXPECT_EQ(console.lines, Lines{}) << choice.choice;
        // Until the next Update, the menu's widgets are still on the desktop.
        EXPECT_EQ(DesktopWidgets().empty(), false) << choice.choice;
        task->Update();
        EXPECT_EQ(console.lines, Lines{choice.line}) << choice.choice;
        EXPECT_EQ(task->GetImpl(), nullptr) << choice.choice;
        EXPECT_EQ(DesktopWidgets(), Lines{}) << choice.choice;
        EXPECT_TRUE(tulk::GetScreenLayer()->GetVisibleChildren().empty()) << choice.choice;
    }
}

TEST_F(MainMenuTest, ANewGameForgetsTheProgressAndPlayTimeAndTakesTheMapSettingFromTheList)
{
    // Both levels are completed, 2 stars are collected in level 1, and the file's show_map flag is
    // 0, which a new game copies into showMapAfterLevelFinish.
    UseLevelList({"data/levels/a.xml*", "data/levels/b.xml*"}, false, 2);
    GetGameOptions().GetGameplay().showMapAfterLevelFinish = true;
    GetSharedRecord20().AddPlayTimeMs(123456);
    GetSharedRecord20().myWords[3] = 9;
    Start(false);
    TapAt(NewGameButton);
    task->RunStatement("NewGameConfirmed()");
    const CSkriboLevelList& list = GetLevelList();
    EXPECT_FALSE(list.IsCompletedAt(1));
    EXPECT_FALSE(list.IsCompletedAt(2));
    EXPECT_EQ(list.GetStarManager().CountCollected(), 0);
    EXPECT_EQ(GetSharedRecord20().myWords, (std::array<uint32_t, 5>{}));
    EXPECT_FALSE(GetGameOptions().GetGameplay().showMapAfterLevelFinish);
    task->Update();
    EXPECT_EQ(console.lines.back(), "Game::StartSubTask( Game, \"data/levels/a.xml\");");

    // One open level and no stars means nothing to lose, so no question is asked and the tap alone
    // copies show_map 1 into the option.
    UseLevelList({"data/levels/a.xml"}, true);
    GetGameOptions().GetGameplay().showMapAfterLevelFinish = false;
    Start(false);
    TapAt(NewGameButton);
    EXPECT_TRUE(GetGameOptions().GetGameplay().showMapAfterLevelFinish);

    // Without any level the line names none; what that does is the game's business.
    UseLevelList({});
    console.lines.clear();
    Start(false);
    TapAt(NewGameButton);
    task->Update();
    // The empty level name goes into the start line as an empty string.
    EXPECT_EQ(console.lines, Lines{"Game::StartSubTask( Game, \"\");"});
}

TEST_F(MainMenuTest, ANewGameOverProgressAsksFirstAndOnlyItsYesForgetsTheProgress)
{
    const std::string question = "Game::OpenPopUp( popup_confirm, \"data/gfx/ui/confirm_new_game.xml\", "
                                 "\"Game::NewGameConfirmed()\" )";
    struct Case
    {
        const char* name;
        std::vector<std::string> levels;
        int stars;
        bool asks;
    } cases[] = {
        {"a completed level", {"data/levels/a.xml*", "data/levels/b.xml"}, 0, true},
        {"a star only", {"data/levels/a.xml", "data/levels/b.xml"}, 1, true},
        {"nothing to lose", {"data/levels/a.xml", "data/levels/b.xml"}, 0, false},
    };
    // The question is asked for a completed level or a collected star. The 500 ms of play time
    // added to every case does not cause it on its own, as the "nothing to lose" case shows.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UseLevelList(c.levels, true, c.stars);
        GetSharedRecord20().AddPlayTimeMs(500);
        console.lines.clear();
        Start(false);
        TapAt(NewGameButton);
        if (!c.asks)
        {
            task->Update();
            EXPECT_EQ(console.lines, Lines{"Game::StartSubTask( Game, \"data/levels/a.xml\");"});
            continue;
        }
        // The question is opened through the console with the confirm box description and the
        // statement its YES runs. Nothing is chosen or reset yet.
        EXPECT_EQ(console.lines, Lines{question});
        EXPECT_FALSE(Menu().IsChosen());
        EXPECT_EQ(GetLevelList().GetStarManager().CountCollected(), c.stars) << "nothing lost yet";
        EXPECT_NE(GetSharedRecord20().GetPlayTimeMs(), 0u);
        // NO or Escape closes the question: the menu goes on as it was.
        task->Update();
        EXPECT_EQ(Screen(), MainMenuScreen::MainMenu);
        // Its YES runs the statement the menu gave it.
        task->RunStatement("NewGameConfirmed()");
        // Only the YES statement resets stars and completion; the start line then follows at the
        // next Update.
        EXPECT_EQ(GetLevelList().GetStarManager().CountCollected(), 0);
        EXPECT_FALSE(GetLevelList().IsCompletedAt(1));
        task->Update();
        EXPECT_EQ(console.lines.back(), "Game::StartSubTask( Game, \"data/levels/a.xml\");");
    }
}

TEST_F(MainMenuTest, OfTwoLeavingTapsBeforeTheNextUpdateOnlyTheFirstCounts)
{
    // Only the first leaving tap before an Update counts. With no list, New Game asks no question.
    Start(false);
    GetSharedRecord20().AddPlayTimeMs(77);
    TapAt(QuitButton);
    TapAt(NewGameButton);
    // Quit came first, so the later New Game tap did not reset the play time.
    EXPECT_EQ(GetSharedRecord20().GetPlayTimeMs(), 77u);
    EXPECT_EQ(Menu().GetChosenLine(), "Quit()");
    EXPECT_EQ(console.lines, Lines{});
    task->Update();
    EXPECT_EQ(task->GetImpl(), nullptr);
    EXPECT_EQ(console.lines, Lines{"Quit()"});
    EXPECT_EQ(DesktopWidgets(), Lines{});
    // With the implementation gone, a further Update sends nothing again.
    task->Update();
    EXPECT_EQ(console.lines, Lines{"Quit()"});

    console.lines.clear();
    Start(false);
    TapAt(NewGameButton);
    TapAt(QuitButton);
    // New Game came first and reset the play time at the tap; the Quit tap after it is ignored.
    EXPECT_EQ(GetSharedRecord20().GetPlayTimeMs(), 0u);
    task->Update();
    ASSERT_EQ(console.lines.size(), 1u);
    // rfind with position 0 tests for the prefix only, since the level name here may vary.
    EXPECT_EQ(console.lines[0].rfind("Game::StartSubTask( Game, \"", 0), 0u) << console.lines[0];
}

TEST_F(MainMenuTest, AHowToTextReachingPast630IsMovedToEndThereAndTheNextOpeningStartsAfresh)
{
    // Wider than its description says: from x 30 it would end past 630.
    factory.AddPicture("data/tutorials/text_click_the_ball.png", 480, 46);
    Start(false);
    TapAt(HowToButton);
    for (int page = 1; page <= 5; ++page)
        Tap(50, 50);
    ASSERT_EQ(Menu().GetHowToPage(), 5);
    const tulk::CRect text = Menu().GetHowToText()->GetRect();
    // Converts the screen width back to design units at the test's 781/1000 scale, rounding up.
    // For example, w = 100 gives (100000 + 780) / 781 = 129, the smallest design width whose
    // screen width reaches 100.
    const int designWidth = (text.w * 1000 + 780) / 781;
    const tulk::CPoint position = Menu().GetHowToTextPositions()[5];
    // The text is moved left so that its right edge in design units is exactly 630, while its y
    // stays at the table's 32.
    EXPECT_EQ(position.x + designWidth, 630);
    EXPECT_EQ(position.y, 32);
    EXPECT_EQ(text.x, position.x * 781 / 1000);
    EXPECT_EQ(text.y, 20);
    EXPECT_LE(text.x + text.w, 630 * 781 / 1000);
    // The texts that fit stay where the table puts them.
    EXPECT_EQ(Menu().GetHowToTextPositions()[0].x, 334);
    // Pages 6 and 7, then the tap that leaves how to play.
    Tap(50, 50);
    Tap(50, 50);
    Tap(50, 50);
    Settle();
    ASSERT_EQ(Menu().GetScreen(), MainMenuScreen::MainMenu);
    TapAt(HowToButton);
    // Opening how to play again restores the table's x 30 instead of keeping the moved position.
    EXPECT_EQ(Menu().GetHowToTextPositions()[5].x, 30);
}

TEST_F(MainMenuTest, TheSoundSwitchStopsAndStartsTheMusicAndItsPictureFollows)
{
    // Any volume above zero counts as on. Turning it back on sets 1.0, not the earlier 0.35.
    GetGameOptions().GetGame().musicVolume = 0.35f;
    Start(false);
    TapAt(OptionsButton);
    Settle();
    EXPECT_EQ(PictureOf(FindWidget("option_sound")), "data/gfx/ui/option_sound_on.xml");
    TapAt(SoundButton);
    EXPECT_EQ(GetGameOptions().GetGame().musicVolume, 0.0f);
    // The statements build up across taps, so turning the music on adds only PlayMusic after the
    // earlier StopMusic.
    EXPECT_EQ(menutest::CFakeAudioTask::Statements(), Lines{"StopMusic()"});
    Frame();
    // The switch's picture changes only after a frame, not at the tap.
    EXPECT_EQ(PictureOf(FindWidget("option_sound")), "data/gfx/ui/option_sound_off.xml");
    TapAt(SoundButton);
    EXPECT_EQ(GetGameOptions().GetGame().musicVolume, 1.0f);
    EXPECT_EQ(menutest::CFakeAudioTask::Statements(),
              (Lines{"StopMusic()", "PlayMusic( \"skribo07.wav\" )"}));
    Frame();
    EXPECT_EQ(PictureOf(FindWidget("option_sound")), "data/gfx/ui/option_sound_on.xml");
    EXPECT_EQ(GetGameOptions().GetGame().soundFxVolume, 1.0f);
}

TEST_F(MainMenuTest, AChosenLanguageIsStoredShownAndPicksItsLoadingPictureAndNotice)
{
    const struct
    {
        int language;
        const char* picture;
        const char* notice;
    } cases[] = {{5, "data/gfx/etc/loading-ru.png", "data/gfx/ui/copyright-ru.png"},
                 {2, "data/gfx/etc/loading.png", "data/gfx/ui/copyright-fr.png"}};
    // The notice line under the menu, in the language its picture was loaded in; the pictures
    // follow the option as they do once the game has started.
    const auto notice = [&] { return Menu().GetBackground()->GetNotice()->GetImage()->GetName(); };
    // Makes the library's language follow the game option for this test; it is cleared at the end
    // so later tests are not affected.
    tulk::SetLanguageSource([] { return GetGameOptions().GetGame().language; });
    Start(false);
    EXPECT_EQ(notice(), "data/gfx/ui/copyright.png");
    TapAt(OptionsButton);
    Settle();
    EXPECT_EQ(PictureOf(FindWidget("option_language")), "data/gfx/ui/option_language0.xml");
    for (const auto& choice : cases)
    {
        TapAt(LanguageButton);
        Settle();
        ASSERT_EQ(Screen(), MainMenuScreen::LanguageList);
        // Cleared so that the last two loads are those caused by the language tap: the bar, then
        // the loading picture for that language.
        factory.loaded.clear();
        TapAt(LanguageListButton(choice.language));
        EXPECT_EQ(GetGameOptions().GetGame().language, choice.language);
        ASSERT_GE(factory.loaded.size(), 2u);
        EXPECT_EQ(Lines(factory.loaded.end() - 2, factory.loaded.end()),
                  (Lines{"data/gfx/etc/bar.png", choice.picture}));
        Settle();
        EXPECT_EQ(Screen(), MainMenuScreen::Options);
        EXPECT_EQ(PictureOf(FindWidget("option_language")),
                  "data/gfx/ui/option_language" + std::to_string(choice.language) + ".xml");
        EXPECT_EQ(notice(), choice.notice) << "shown beside the options at once";
        EXPECT_EQ(Menu().GetBackground()->GetNotice()->GetAlpha(), 255);
    }
    TapAt(BackButton);
    Settle();
    // The last choice, language 2, still shows the French notice after going back to the main
    // menu.
    EXPECT_EQ(notice(), "data/gfx/ui/copyright-fr.png") << "and under the main menu";
    tulk::SetLanguageSource(nullptr);
}

TEST_F(MainMenuTest, TheOptionsAreWrittenAsThePlayerLeavesTheirScreenSoAReloadKeepsThem)
{
    const std::string file = tulk::ResolveProgramPath(COptions::FileName);
    const auto written = [&file] { return tulk::CTemporaryFolder::Read(file); };
    COptions& options = GetGameOptions();
    // As the program starts: no options file yet.
    LoadGameOptions(options);
    Start(false);

    // Looked at and left unchanged: nothing to write.
    TapAt(OptionsButton);
    Settle();
    TapAt(BackButton);
    Settle();
    EXPECT_FALSE(std::filesystem::exists(file));

    // The music off, left by the back button.
    TapAt(OptionsButton);
    Settle();
    TapAt(SoundButton);
    Frame();
    EXPECT_FALSE(std::filesystem::exists(file)) << "written on leaving, not at each tap";
    TapAt(BackButton);
    Settle();
    // The test matches the serializer's layout of the value on its own indented line.
    EXPECT_NE(written().find("<musicVolume>\n    0\n"), std::string::npos) << written();
    ReloadGameOptions(options);
    EXPECT_EQ(options.GetGame().musicVolume, 0.0f) << "a level's Game::OptionsReload() keeps it";

    // A language, left by the credits.
    TapAt(OptionsButton);
    Settle();
    TapAt(LanguageButton);
    Settle();
    TapAt(LanguageListButton(6));
    Settle();
    // Leaving by Credits writes the file too; no Settle is needed before reading it.
    TapAt(CreditsButton);
    EXPECT_NE(written().find("<language>\n    6\n"), std::string::npos) << written();
    ReloadGameOptions(options);
    EXPECT_EQ(options.GetGame().language, 6);
}

TEST_F(MainMenuTest, ALanguageOutsideTheListShowsTheEnglishPicture)
{
    // 12 lies outside the ten-entry list.
    GetGameOptions().GetGame().language = 12;
    Start(false);
    TapAt(OptionsButton);
    EXPECT_EQ(PictureOf(FindWidget("option_language")), "data/gfx/ui/option_language0.xml");
}

TEST_F(MainMenuTest, HandlersThatDeleteTheButtonBeingClickedLeaveNothingBehind)
{
    Start(false);
    TapAt(OptionsButton);
    Settle();
    // The credits button's own click deletes it, and the last credits tap its tap button.
    TapAt(CreditsButton);
    // The options widgets are gone and only the full-screen tap button remains.
    EXPECT_EQ(DesktopWidgets(), Lines{Widget("budget_button", FullScreen)});
    EXPECT_TRUE(Menu().IsCreditsFirstPage());
    Tap(10, 10);
    EXPECT_FALSE(Menu().IsCreditsFirstPage());
    ASSERT_NE(Menu().GetCreditsSprite(), nullptr);
    Tap(10, 10);
    // The second tap deletes the credits sprite and its tap button from inside their own click and
    // brings back the options widgets.
    EXPECT_EQ(Menu().GetCreditsSprite(), nullptr);
    EXPECT_EQ(DesktopWidgets(), OptionsWidgets());
}

TEST_F(MainMenuTest, TheSceneStandsStillBehindTheOptionsAndSwingsBehindTheLanguageList)
{
    Start(false);
    // The first effect of the background scene; its time shows whether the scene is animating.
    const CMenuEffect& apple = *Menu().GetBackground()->GetEffects().GetEffects().front();
    TapAt(OptionsButton);
    Settle();
    const int32_t still = apple.GetTime();
    Settle();
    EXPECT_EQ(apple.GetTime(), still);
    TapAt(LanguageButton);
    Settle();
    const int32_t moving = apple.GetTime();
    Settle();
    // Behind the language list the effect advances by 30 over the two frames of a Settle.
    EXPECT_EQ(apple.GetTime(), moving + 30);
}

TEST_F(MainMenuTest, WhicheverWayTheMenuEndsNoneOfItsWidgetsOrSpritesStay)
{
    const struct
    {
        const char* screen;
        std::function<void()> reach;
    } screens[] = {
        {"logo", [&] { Start(true); }},
        {"main menu", [&] { Start(false); }},
        {"options",
         [&]
         {
             Start(false);
             TapAt(OptionsButton);
         }},
        {"language list",
         [&]
         {
             Start(false);
             TapAt(OptionsButton);
             TapAt(LanguageButton);
         }},
        {"credits",
         [&]
         {
             Start(false);
             TapAt(OptionsButton);
             TapAt(CreditsButton);
         }},
        {"how to play",
         [&]
         {
             Start(false);
             TapAt(HowToButton);
         }},
    };
    for (const auto& screen : screens)
    {
        screen.reach();
        // Exit from any screen removes the implementation, every desktop widget and all
        // screen-layer children, both visible and hidden.
        task->Exit();
        EXPECT_EQ(task->GetImpl(), nullptr) << screen.screen;
        EXPECT_EQ(DesktopWidgets(), Lines{}) << screen.screen;
        EXPECT_TRUE(tulk::GetScreenLayer()->GetVisibleChildren().empty()) << screen.screen;
        EXPECT_TRUE(tulk::GetScreenLayer()->GetHiddenChildren().empty()) << screen.screen;
        // The same screen reached again, then ended by destroying the task without Exit.
        screen.reach();
        task.reset();
        EXPECT_EQ(DesktopWidgets(), Lines{}) << screen.screen;
        EXPECT_TRUE(tulk::GetScreenLayer()->GetVisibleChildren().empty()) << screen.screen;
    }
    // The desktop may go first (the UI task ends before the game): the menu then deletes nothing.
    Start(false);
    TapAt(OptionsButton);
    // Deletes the desktop with the menu's widgets before the task is destroyed.
    ResetWidgets();
    task.reset();
    EXPECT_TRUE(tulk::GetScreenLayer()->GetVisibleChildren().empty());
}
} // namespace
