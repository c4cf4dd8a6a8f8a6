/*
 * Tests for the level editor session and for the editor task that the application task runs.
 * EditorSessionTest builds a session on the empty level template for each test. It feeds it
 * console statements, commands and pointer events, and advances a test clock in 17 ms passes of
 * Update. EditorTaskTest registers the application and editor tasks and swaps the Menu and Game
 * screens for journal screens that record each Init with its arguments. This shows what the editor
 * hands over when it quits, plays a level or comes back from a play.
 */
#include "skribo_full/editor/cleveleditorsession.h"

#include "skribo_full/drawing/cdrawingbrush.h"

#include "skribo_full/editor/ceditormenu.h"
#include "skribo_full/editor/ceditormousetool.h"
#include "skribo_full/editor/ceditornotice.h"
#include "skribo_full/editor/ceditortask.h"
#include "skribo_full/editor/cleveleditor.h"
#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/console/cconsole.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/kernel/ctaskfactory.h"

#include "tests/skribo_full/editor/leveleditortestsupport.h"
#include "tests/skribo_full/flow/journalscreen.h"
#include "tests/tulk/widgets/boundkeys.h"
#include "tests/support/capturedlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using editortest::EditorTest;
using Journal = std::vector<std::string>;

// Fixture that owns one CLevelEditorSession for each test and gives short ways to reach its
// editor, ball, tool colour and clock.
class EditorSessionTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        session = std::make_unique<CLevelEditorSession>("data/editor/empty_level.xml");
        session->GetEditor().SetShowGameToolButton(false);
    }
    void TearDown() override
    {
        // The session is destroyed before the base teardown, so it goes while what EditorTest set
        // up is still in place.
        session.reset();
        EditorTest::TearDown();
    }
    // Points the EditorTest base at this session's editor, so helpers such as Move, DrawBox and
    // BodyCount act on it.
    CLevelEditor& Target() const override { return session->GetEditor(); }
    CLevelEditor& Editor() { return session->GetEditor(); }
    bool HasBall() { return Editor().GetPhysics().GetTask().FindBall() != nullptr; }
    // Reads the colour through the mouse tool's brush, so the tool must hold a brush when this is
    // called.
    tulk::CColor ToolColor() { return Editor().GetMouseTool().GetBrush()->GetColor(); }
    /// Session passes, 17 ms of game time apart, until `ms` have passed.
    void Pass(uint32_t ms)
    {
        // The time is rounded up to whole 17 ms steps, each followed by one Update. Pass(17) is
        // one step, Pass(34) is two, and Pass(1000) is 59 steps or 1003 ms. Pass(0) runs nothing.
        for (uint32_t passed = 0; passed < ms; passed += 17)
        {
            clock.Advance(17);
            session->Update();
        }
    }

    std::unique_ptr<CLevelEditorSession> session;
};

TEST_F(EditorSessionTest, CommandsWithoutArgumentsAnswerTheirUsage)
{
    // Each statement with the answer the console returns. Well-formed calls answer with an empty
    // string, and a bare number does not count as the file for LoadBrushFromFile.
    const struct
    {
        const char* statement;
        const char* answer;
    } cases[] = {
        {"SetDrawingColor", "Error: parameters required (r, g, b)"},
        {"LoadBrushFromFile", "Error: LoadBrushFromFile( file ) - at least one parameter required."},
        {"LoadBrushFromFile( 5 )", "Error: LoadBrushFromFile( file ) - at least one parameter required."},
        {"ImportObject", "Error: ImportObject() - parameters required ( file )"},
        {"ExportObject", "Error: ExportObject() - parameters required ( file )"},
        {"SetDrawingColor( 1, 2, 3 )", ""},
        {"ExportObject( data/editor/out.xml )", ""},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(session->GetConsole().RunStatement(entry.statement), entry.answer) << entry.statement;
    // ExportObject answers with no error but writes nothing when no object is being dragged.
    EXPECT_FALSE(Exists("data/editor/out.xml")) << "nothing is dragged, so nothing is exported";
}

// The colour bytes are stored blue, green, red, then a zero fourth byte. Missing or non-numeric
// parts read as 0, and numbers wrap rather than clamp. In the last case 257.9 becomes 257 and then
// 1, -1 becomes 255, and 1e30 is expected as 0.
TEST_F(EditorSessionTest, DrawingColourBytesComeInThePalettesOrder)
{
    const struct
    {
        const char* statement;
        tulk::CColor color;
    } cases[] = {
        {"SetDrawingColor( 255, 0, 0 )", tulk::CColor(0, 0, 255, 0)},
        {"SetDrawingColor( 255 )", tulk::CColor(0, 0, 255, 0)},
        {"SetDrawingColor( red, 5, 6 )", tulk::CColor(6, 5, 0, 0)},
        {"SetDrawingColor( 257.9, -1, 1e30 )", tulk::CColor(0, 255, 1, 0)},
    };
    for (const auto& entry : cases)
    {
        // Goes through OnCommand, so only the effect on the tool's brush is checked, not any
        // console answer.
        session->OnCommand(entry.statement);
        EXPECT_EQ(ToolColor(), entry.color) << entry.statement;
    }
}

// Statement names match exactly. A leading space, lower case, a space inside the brackets or
// missing brackets all leave the ball in place, and only the exact "Undo()" removes it.
TEST_F(EditorSessionTest, EditorStatementsMatchExactlyWithCase)
{
    // Puts the pointer where AddTheBall places the ball.
    Move(300, 100);
    Editor().AddTheBall();
    for (const char* statement : {" Undo()", "undo()", "Undo( )", "Undo"})
    {
        session->OnCommand(statement);
        EXPECT_TRUE(HasBall()) << statement;
    }
    session->OnCommand("Undo()");
    EXPECT_FALSE(HasBall());
    session->OnCommand("Redo()");
    EXPECT_TRUE(HasBall());
}

// Unlike statement names, variable names are matched regardless of case here, as the upper-case
// DRAWINGTOBACKGROUND assignment still reaches the tool.
TEST_F(EditorSessionTest, VariablesReachTheToolAfterEveryStatement)
{
    CEditorMouseTool& tool = Editor().GetMouseTool();
    session->OnCommand("draggingEverybody = 1");
    EXPECT_TRUE(tool.GetDragEverybody());
    session->OnCommand("ToggleDrawingToBackground()");
    EXPECT_TRUE(tool.GetDrawToBackground());
    session->OnCommand("DRAWINGTOBACKGROUND = 0");
    EXPECT_FALSE(tool.GetDrawToBackground());
    // A run replaces the tool; the next statement hands the variables to the new one.
    session->OnCommand("ToggleSimulation()");
    session->OnCommand("ToggleSimulation()");
    // The tool is fetched again because the earlier reference names the tool that the run
    // replaced.
    EXPECT_TRUE(Editor().GetMouseTool().GetDragEverybody());
}

TEST_F(EditorSessionTest, ToggleSimulationTwiceRestoresTheLevelAndTheGameHearsItsCommandsMeanwhile)
{
    DrawBox(300, 300, 360, 340);
    Move(330, 100);
    session->OnCommand("AddTheBall()");
    session->OnCommand("AddCollectable()");
    // Saving first gives a file on disk whose text is the reference that the run must not change
    // for good.
    ASSERT_TRUE(session->SaveLevel(Editor().GetLevelFileName()));
    const std::string before = LevelText();
    session->OnCommand("ToggleSimulation()");
    ASSERT_FALSE(Editor().IsEditing());
    Pass(1000);
    // Some time into the run the level differs, which shows the physics actually moved things.
    EXPECT_NE(LevelText(), before);
    session->OnCommand("ToggleSimulation()");
    EXPECT_EQ(LevelText(), before);
    // The run file the simulation used holds the same text as the save, which went to level_01.xml
    // and not the template.
    EXPECT_EQ(Read(CLevelEditor::RunFile), Read("data/editor/level_01.xml"));
}

TEST_F(EditorSessionTest, ASaveTellsTheAuthorOnTheScreenWhatItDidForAWhile)
{
    EXPECT_FALSE(session->GetNotice().IsShown());
    session->OnCommand("SaveToFileWithoutDialog()");
    ASSERT_TRUE(Exists("data/editor/level_01.xml"));
    EXPECT_TRUE(session->GetNotice().IsShown());
    EXPECT_EQ(session->GetNotice().GetText(), "Saved level_01.xml");
    // The notice stays for ShowMs and then fades over FadeMs. The extra 20 ms covers the rounding
    // up of Pass to 17 ms steps.
    Pass(CEditorNotice::ShowMs);
    EXPECT_TRUE(session->GetNotice().IsShown());
    Pass(CEditorNotice::FadeMs + 20);
    EXPECT_FALSE(session->GetNotice().IsShown()) << "then it goes";

    // A level that cannot be written: a folder stands where the new file would go.
    std::filesystem::create_directory(folder->Path("data/editor/level_02.xml"));
    // Reloading the template makes the next save pick the next free name, level_02.xml, where the
    // folder now stands.
    session->GetEditor().LoadLevelFile("data/editor/empty_level.xml");
    tulk::CCapturedLog log;
    EXPECT_FALSE(session->SaveLevel(Editor().GetLevelFileName()));
    EXPECT_TRUE(log.Contains("[ERROR]"));
    EXPECT_TRUE(session->GetNotice().IsShown());
    EXPECT_EQ(session->GetNotice().GetText(), "Could not save level_02.xml (see the log)");

    // A level past a limit: the notice names the limit.
    folder->Write("data/editor/level_03.xml", editortest::LevelOfBoxes(CSkriboLevel::MaxBodies));
    session->GetEditor().LoadLevelFile("data/editor/level_03.xml");
    session->GetEditor().GetPhysics().GetTask().CreateBall(tulk::CVector2(5.0f, 20.0f));
    EXPECT_FALSE(session->SaveLevel(Editor().GetLevelFileName()));
    EXPECT_EQ(session->GetNotice().GetText(), "Not saved: the level holds 501 bodies, more than 500.");
}

TEST_F(EditorSessionTest, TheSaveNoticeNamesAFileInTheAuthorsLettersAsItIs)
{
    // The notice draws through a text sprite, made with the session; the game's fonts hold
    // ASCII and Latin-1, not Cyrillic.
    tulk::RegisterTextSprite();
    // The session is rebuilt after the text sprite is registered, because the notice's sprite is
    // made along with the session.
    session = std::make_unique<CLevelEditorSession>("data/editor/empty_level.xml");
    const struct
    {
        std::string name;
        std::string drawn;
    } cases[] = {
        {"niveau_\u00E9t\u00E9_\u00FC.xml", "niveau_\xE9t\xE9_\xFC.xml"},
        {"bana_f\u00F6r_tv\u00E5.xml", "bana_f\xF6r_tv\xE5.xml"},
        {"\u0443\u0440\u043E\u0432\u0435\u043D\u044C_1.xml", "???????_1.xml"},
    };
    // GetText keeps the UTF-8 name while the laid-out text turns each letter into one Latin-1
    // byte. The seven Cyrillic letters of two UTF-8 bytes each become seven question marks, not
    // fourteen.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.drawn);
        const std::string file = "data/editor/" + c.name;
        folder->Write(file, Read("data/editor/empty_level.xml"));
        Editor().LoadLevelFile(file);
        ASSERT_EQ(Editor().GetLevelFileName(), file);
        session->OnCommand("SaveToFileWithoutDialog()");
        EXPECT_EQ(session->GetNotice().GetText(), "Saved " + c.name);
        EXPECT_EQ(session->GetNotice().GetLaidOutText(), "Saved " + c.drawn) << "each letter once";
        // A level loaded under its own name is saved back to that name, so no numbered file
        // appears.
        EXPECT_FALSE(Exists("data/editor/level_01.xml")) << "saved under its own name";
    }
}

TEST_F(EditorSessionTest, AFileTheGameRefusesOpensWithoutANameAndASaveLeavesItAsItWas)
{
    const std::string cutShort =
        "<Level version=\"1.7.0\"><Collectables><Collectable gfx_file=\"data/gfx/collectable.xml\">"
        "<Position x=\"500\" y=\"300\"/></Collectable></Collectables><World><Bodies><Body>";
    // The stars field is the number of collectables expected after opening. The cut-short text
    // still holds one complete collectable before it breaks off inside a body.
    const struct
    {
        const char* name;
        std::string bytes;
        const char* told;
        size_t stars;
    } cases[] = {
        {"past a limit", editortest::LevelOfBoxes(CSkriboLevel::MaxBodies + 1),
         "level_07.xml cannot be opened: it holds 501 bodies, more than 500. A save makes a new level.", 0},
        {"not a level", std::string("\x89PNG\r\n\x1a\n\0\0 not a level", 22),
         "level_07.xml cannot be opened: it holds no level. A save makes a new level.", 0},
        {"another root", "<Foo><Bar/></Foo>",
         "level_07.xml cannot be opened: it holds no level. A save makes a new level.", 0},
        {"cut short", cutShort,
         "level_07.xml is cut short: only what could be read is shown. A save makes a new level.", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removing level_01.xml each time lets every case's save land on that same first free
        // name.
        std::filesystem::remove(folder->Path("data/editor/level_01.xml"));
        folder->Write("data/editor/level_07.xml", c.bytes);
        session = std::make_unique<CLevelEditorSession>("data/editor/level_07.xml");
        // One pass runs before the notice is checked.
        Pass(17);
        EXPECT_TRUE(session->GetNotice().IsShown());
        EXPECT_EQ(session->GetNotice().GetText(), c.told);
        // A refused or partly read file leaves the editor with no file name, so the save cannot
        // write over it.
        EXPECT_EQ(Editor().GetLevelFileName(), "");
        EXPECT_EQ(Editor().GetPhysics().GetTask().GetCollectables().size(), c.stars);

        session->OnCommand("SaveToFileWithoutDialog()");
        // The refused file keeps every byte it had before, because the save went to level_01.xml.
        EXPECT_EQ(Read("data/editor/level_07.xml"), c.bytes) << "byte for byte";
        EXPECT_EQ(Editor().GetLevelFileName(), "data/editor/level_01.xml");
        EXPECT_EQ(session->GetNotice().GetText(), "Saved level_01.xml");
    }
}

// The template is only read. The first save picks level_01.xml, and later saves rewrite that file
// in place.
TEST_F(EditorSessionTest, SavesGoToTheEditorsFolderAndNeverOverTheTemplate)
{
    const std::string templateText = Read("data/editor/empty_level.xml");
    Move(330, 100);
    session->OnCommand("AddTheBall()");
    session->OnCommand("SaveToFileWithoutDialog()");
    EXPECT_EQ(Editor().GetLevelFileName(), "data/editor/level_01.xml");
    EXPECT_EQ(Read("data/editor/empty_level.xml"), templateText);
    const std::string saved = Read("data/editor/level_01.xml");
    // The saved text names the ball, which shows the edit made it into the file.
    EXPECT_NE(saved.find("da_ball"), std::string::npos);
    session->OnCommand("SaveToFileWithoutDialog()");
    EXPECT_EQ(Read("data/editor/level_01.xml"), saved);
    EXPECT_FALSE(Exists("data/editor/level_02.xml"));
}

// A second Escape does not make another menu but starts closing the same one. Pass(1400) is 1411
// ms and the menu still exists, while after 153 ms more, 1564 ms in all, it is gone.
TEST_F(EditorSessionTest, EscapeOpensOneMenuClosesItAndStopsARun)
{
    session->OnCommand("EscPressed()");
    CEditorMenu* menu = session->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(session->IsMenuOpen());
    session->OnCommand("EscPressed()");
    EXPECT_EQ(session->GetMenu(), menu) << "never a second menu";
    EXPECT_TRUE(menu->IsClosing());
    Pass(1400);
    EXPECT_NE(session->GetMenu(), nullptr);
    Pass(150);
    EXPECT_EQ(session->GetMenu(), nullptr);
    EXPECT_FALSE(session->IsMenuOpen());

    // While a run is on, Escape stops the run and opens no menu.
    session->OnCommand("ToggleSimulation()");
    session->OnCommand("EscPressed()");
    EXPECT_TRUE(Editor().IsEditing());
    EXPECT_EQ(session->GetMenu(), nullptr);
}

TEST_F(EditorSessionTest, UnderTheMenuTheEditorsKeysDoNothingAndEscapeClosesIt)
{
    using tulk::test::KeyEscape;
    // The editor's keys as the start-up script binds them (one key each here). A pass of the
    // main loop: the event task delivers the key, the editor runs, and the keyboard task
    // handles the key in the next pass.
    tulk::test::CBoundKeys keys;
    const struct
    {
        int key;
        const char* statement;
    } bindings[] = {{KeyEscape, "EscPressed()"},
                    {'z', "Undo()"},
                    {'y', "Redo()"},
                    {'s', "SaveToFileWithoutDialog()"},
                    {tulk::test::KeyF5, "ToggleSimulation()"},
                    {tulk::test::KeyF6, "SwapToBetweenEditorAndGame()"}};
    for (const auto& binding : bindings)
        keys.Bind(binding.key, [this, &binding] { session->OnCommand(binding.statement); });
    // One key press as the main loop sees it: press, one pass, the keyboard task handles the key,
    // then another pass for the result to take effect.
    const auto press = [&](int key)
    {
        keys.Press(key);
        Pass(17);
        keys.Handle();
        Pass(17);
    };
    session->OnCommand("AddTheBall()");
    ASSERT_TRUE(HasBall());

    press(KeyEscape);
    ASSERT_NE(session->GetMenu(), nullptr);
    for (const auto& binding : bindings)
        if (binding.key != KeyEscape)
            press(binding.key);
    EXPECT_TRUE(HasBall()) << "nothing undone";
    EXPECT_TRUE(Editor().IsEditing()) << "no run";
    EXPECT_FALSE(session->IsSwitchToGameRequested()) << "no test play";
    EXPECT_FALSE(Exists("data/editor/level_01.xml")) << "nothing saved";
    for (const auto& binding : bindings)
        EXPECT_EQ(keys.Runs(binding.key), binding.key == KeyEscape ? 1 : 0) << binding.statement;

    press(KeyEscape);
    ASSERT_NE(session->GetMenu(), nullptr);
    EXPECT_TRUE(session->GetMenu()->IsClosing());
    // The count stays at 1 because the menu used this Escape itself to start closing.
    EXPECT_EQ(keys.Runs(KeyEscape), 1) << "the menu's own Escape";
    // 1550 ms is 92 passes or 1564 ms, past the close measured in the Escape test.
    Pass(1550);
    ASSERT_EQ(session->GetMenu(), nullptr);
    press('z');
    EXPECT_FALSE(HasBall()) << "with the menu gone Ctrl+Z undoes";
}

// Pass(1390) is 82 steps or 1394 ms, still short of 1400. Two more steps bring it to 1428 ms, and
// the quit request is then set.
TEST_F(EditorSessionTest, TheMenusQuitTakesEffect1400MillisecondsIntoTheClose)
{
    session->OnCommand("EscPressed()");
    session->GetMenu()->ChooseQuit();
    Pass(1390);
    EXPECT_FALSE(session->IsQuitRequested());
    Pass(34);
    EXPECT_TRUE(session->IsQuitRequested());
}

TEST_F(EditorSessionTest, ThePointerIsIgnoredWhileTheMenuIsOpen)
{
    session->OnCommand("EscPressed()");
    // Body count before the drag. A press-move-release that the editor heard would draw a body.
    const size_t bodies = BodyCount();
    session->OnMouseMove(300, 300);
    session->OnButtonDown(1);
    session->OnMouseMove(360, 300);
    session->OnButtonUp(1);
    EXPECT_FALSE(Editor().GetMouseTool().IsDrawing());
    EXPECT_EQ(BodyCount(), bodies);
}

/// The editor task inside the application task, whose other screens are stand-ins.
class EditorTaskTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterAppTaskFactory(CSkriboTaskManager::TypeName);
        RegisterEditorTask();
        CAppTaskPlugins& plugins = GetAppTaskPlugins();
        for (const char* name : {"Menu", "Game"})
            plugins.subTasks[name] = [this, name]
            { return std::make_unique<gametest::CJournalScreen>(journal, name); };
        // The Game application task is started only if the factory does not already hold one, and
        // later tests reuse it.
        if (tulk::GetTaskFactory().FindTask("Game") == nullptr)
            tulk::GetTaskFactory().StartTask(CSkriboTaskManager::TypeName, "Game", 50, nullptr);
        app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask("Game"));
        ASSERT_NE(nullptr, app);
    }
    void TearDown() override
    {
        app->StartSubTask("", nullptr);
        GetAppTaskPlugins().subTasks.erase("Menu");
        GetAppTaskPlugins().subTasks.erase("Game");
        EditorTest::TearDown();
    }
    CEditorTask* StartEditor(const std::string& level)
    {
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, level);
        // An empty level name passes no arguments at all, not an empty string.
        app->StartSubTask("Editor", level.empty() ? nullptr : &arguments);
        // Null when the application's current sub-task is not an editor task.
        return dynamic_cast<CEditorTask*>(app->GetSubTask());
    }
    void Pass(uint32_t ms)
    {
        for (uint32_t passed = 0; passed < ms; passed += 17)
        {
            clock.Advance(17);
            app->Update();
        }
    }

    Journal journal;
    CSkriboTaskManager* app = nullptr;
};

TEST_F(EditorTaskTest, QuitFromTheMenuLeavesForTheMainMenuOnce)
{
    CEditorTask* task = StartEditor("data/editor/empty_level.xml");
    ASSERT_NE(task, nullptr);
    app->RunStatement("EscPressed()");
    task->GetSession()->GetMenu()->ChooseQuit();
    // Pass(1300) is 1309 ms with no screen started. By 1513 ms the main menu has started once, and
    // 100 ms more do not start it again.
    Pass(1300);
    EXPECT_EQ(journal, Journal{});
    Pass(200);
    EXPECT_EQ(journal, Journal{"Menu Init"});
    Pass(100);
    EXPECT_EQ(journal, Journal{"Menu Init"});
}

TEST_F(EditorTaskTest, PlayingTheLevelCarriesItsNameAsAnArgument)
{
    // The name holds a quote, a comma, brackets and script-like text. The journal shows it as one
    // argument, unchanged, which shows it is passed as an argument and never spliced into a
    // statement.
    const std::string name = "data/editor/x\", 2 ); Game::StartSubTask( Menu ); // (y)=z.xml";
    ASSERT_NE(StartEditor(name), nullptr);
    app->RunStatement("SwapToBetweenEditorAndGame()");
    Pass(17);
    EXPECT_EQ(journal,
              (Journal{std::string("Game Init [") + CLevelEditor::RunFile + "] [1] [" + name + "] []"}));

    // The level the player was on in the game goes along, for the map the play ends on.
    tulk::CScriptArgumentList fromGame;
    tulk::AddStringArgument(fromGame, "data/editor/level_01.xml");
    fromGame.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(fromGame, "");
    tulk::AddStringArgument(fromGame, "data/levels/b.xml");
    app->StartSubTask("Editor", &fromGame);
    journal.clear();
    app->RunStatement("SwapToBetweenEditorAndGame()");
    Pass(17);
    EXPECT_EQ(journal, (Journal{std::string("Game Init [") + CLevelEditor::RunFile +
                                "] [1] [data/editor/level_01.xml] [data/levels/b.xml]"}));
}

TEST_F(EditorTaskTest, TheGameAndBackKeepAnUnsavedEditUnderTheLevelsName)
{
    CEditorTask* task = StartEditor("data/editor/empty_level.xml");
    ASSERT_NE(task, nullptr);
    const std::string saved = Read("data/editor/empty_level.xml");
    task->GetSession()->OnMouseMove(500, 200);
    app->RunStatement("AddCollectable()");
    // A run in progress ends first: the game gets the level as edited.
    app->RunStatement("ToggleSimulation()");
    const std::string edited = tulk::WriteXmlString(*task->GetSession()->GetEditor().GetRunSnapshot());
    app->RunStatement("SwapToBetweenEditorAndGame()");
    Pass(17);
    EXPECT_EQ(journal, (Journal{std::string("Game Init [") + CLevelEditor::RunFile +
                                "] [1] [data/editor/empty_level.xml] []"}));
    EXPECT_EQ(Read(CLevelEditor::RunFile), edited) << "the game plays the level as it stands";
    EXPECT_EQ(Read("data/editor/empty_level.xml"), saved) << "nothing is saved on the way";

    // The game hands the same arguments back.
    tulk::CScriptArgumentList back;
    // Run file, number and the level's name, as the game passed them out. The editor reloads the
    // edits from the run file but keeps the level's own name.
    tulk::AddStringArgument(back, CLevelEditor::RunFile);
    back.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(back, "data/editor/empty_level.xml");
    app->StartSubTask("Editor", &back);
    auto* again = dynamic_cast<CEditorTask*>(app->GetSubTask());
    ASSERT_NE(again, nullptr);
    CLevelEditor& editor = again->GetSession()->GetEditor();
    EXPECT_EQ(editor.GetPhysics().GetTask().GetCollectables().size(), 1u) << "the unsaved star is back";
    EXPECT_EQ(editor.GetLevelFileName(), "data/editor/empty_level.xml");
    // The unsaved edit comes back as one undo step.
    EXPECT_EQ(editor.GetUndoQueue()->GetUndoCount(), 1u);
}

TEST_F(EditorTaskTest, ATestPlayTheBackstopStoppedComesBackSayingWhy)
{
    tulk::CScriptArgumentList back;
    tulk::AddStringArgument(back, "data/editor/empty_level.xml");
    back.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(back, "");
    tulk::AddStringArgument(back, "");
    // The fifth argument is a message that the editor shows as its notice when it comes back from
    // a test play.
    tulk::AddStringArgument(back, "The test play was stopped: too much memory.");
    app->StartSubTask("Editor", &back);
    auto* task = dynamic_cast<CEditorTask*>(app->GetSubTask());
    ASSERT_NE(task, nullptr);
    const CEditorNotice& notice = task->GetSession()->GetNotice();
    EXPECT_TRUE(notice.IsShown());
    EXPECT_EQ(notice.GetText(), "The test play was stopped: too much memory.");
    Pass(CEditorNotice::ShowMs + CEditorNotice::FadeMs + 100);
    // Past the normal show and fade time the notice is still shown.
    EXPECT_TRUE(notice.IsShown()) << "it stays as long as a refusal";
}

TEST_F(EditorTaskTest, ALevelWithoutANamePlaysAndComesBackWithoutOne)
{
    CEditorTask* task = StartEditor("");
    ASSERT_NE(task, nullptr);
    app->RunStatement("SwapToBetweenEditorAndGame()");
    Pass(17);
    // With no name, the third argument is empty and the run file still carries the level.
    EXPECT_EQ(journal, (Journal{std::string("Game Init [") + CLevelEditor::RunFile + "] [1] [] []"}));
    tulk::CScriptArgumentList back;
    tulk::AddStringArgument(back, CLevelEditor::RunFile);
    back.push_back(std::make_unique<tulk::CScriptNumber>(1.0));
    tulk::AddStringArgument(back, "");
    app->StartSubTask("Editor", &back);
    auto* again = dynamic_cast<CEditorTask*>(app->GetSubTask());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSession()->GetEditor().GetLevelFileName(), "");
    // A lost edits file gives the level as saved (here: none), logged.
    std::filesystem::remove(folder->Path(CLevelEditor::RunFile));
    tulk::CCapturedLog log;
    app->StartSubTask("Editor", &back);
    EXPECT_TRUE(log.Contains("no edits in"));
}
} // namespace
