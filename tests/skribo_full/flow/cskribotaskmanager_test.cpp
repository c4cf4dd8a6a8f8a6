/*
 * Tests drive a CSkriboTaskManager through its statements, Init, Update, Exit, pause hooks and
 * file drops, using fake screens and a fake pop-up manager that note every call into one shared
 * journal. SetUp installs factories for these fakes in the global app task plugins, and TearDown
 * removes them again. Each helper clears the journal before acting, so the returned entries hold
 * exactly what one statement or update caused. The order of the entries is what most tests check.
 */
#include "skribo_full/flow/cskribotaskmanager.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/popup/ipopupmanager.h"
#include "skribo_full/options/coptions.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlnodepool.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;
using tulk::CScriptArgumentList;

// Renders a script argument list for the journal: "none" for a null list, strings in single
// quotes, numbers through FormatScriptNumber, joined by single spaces, e.g. "'levels/a b.xml' 1".
std::string Describe(const CScriptArgumentList* arguments)
{
    if (!arguments)
        return "none";
    std::string text;
    for (const std::unique_ptr<tulk::CScriptValue>& argument : *arguments)
    {
        // Puts a space only between items, never before the first.
        text += text.empty() ? "" : " ";
        text += argument->IsKind(tulk::ScriptValueKind::String)
                    ? "'" + argument->GetString() + "'"
                    : tulk::FormatScriptNumber(argument->GetNumber());
    }
    return text;
}

/// A screen that notes every call it gets. Its actions may switch screens, which deletes it.
class CFakeSubTask : public tulk::CTask
{
public:
    // The callbacks are copied once, when the factory builds the screen, so a test must set onInit
    // or onUpdate before that screen is started.
    CFakeSubTask(std::string name, Journal& journal, std::function<void()> onInit,
                 std::function<void()> onUpdate)
        : myName(std::move(name)), myJournal(journal), myOnInit(std::move(onInit)),
          myOnUpdate(std::move(onUpdate))
    {
    }
    // Notes the cursor stack size so tests can see whether the manager emptied the stack before
    // deleting the screen.
    ~CFakeSubTask() override
    {
        Note("deleted, cursor stack " + std::to_string(GetCursorManager().GetStackSize()));
    }

    bool Init(const CScriptArgumentList* arguments) override
    {
        Note("Init(" + Describe(arguments) + ")");
        Run(myOnInit);
        // Always reports success, so any failure the tests see comes from the manager and never
        // from the screen.
        return true;
    }
    void Update() override
    {
        Note("Update");
        Run(myOnUpdate);
    }
    void Exit() override { Note("Exit, cursor stack " + std::to_string(GetCursorManager().GetStackSize())); }
    void OnPause() override { Note("OnPause"); }
    void OnResume() override { Note("OnResume"); }
    bool RunStatement(const std::string& statement) override
    {
        Note("Run " + statement);
        // Returning false makes the manager report forwarded statements as unhandled, which the
        // tests check through expectHandled.
        return false;
    }

private:
    void Note(const std::string& text) { myJournal.push_back(myName + " " + text); }
    /// The action may delete this task: it runs from a copy and nothing is touched after.
    static void Run(const std::function<void()>& action)
    {
        if (!action)
            return;
        // Runs a local copy because the callback may delete this task, and with it the member the
        // call would otherwise be running from.
        const std::function<void()> copy = action;
        copy();
    }

    std::string myName;
    Journal& myJournal;
    std::function<void()> myOnInit;
    std::function<void()> myOnUpdate;
};

class CFakePopUpManager : public IPopUpManager
{
public:
    // finished is held by reference, so a test can flip popUpFinished after the manager exists and
    // the next IsFinished sees it.
    CFakePopUpManager(Journal& journal, const bool& finished) : myJournal(journal), myFinished(finished) {}
    ~CFakePopUpManager() override { myJournal.push_back("popup deleted"); }
    void Open(int kind, const std::string& title, const std::string& text) override
    {
        myJournal.push_back("popup Open " + std::to_string(kind) + " '" + title + "' '" + text + "'");
    }
    void Close() override { myJournal.push_back("popup Close"); }
    void OnEnter() override { myJournal.push_back("popup Enter"); }
    void Update() override { myJournal.push_back("popup Update"); }
    bool IsFinished() const override { return myFinished; }

private:
    Journal& myJournal;
    const bool& myFinished;
};

/// The application task with fake screens, a fake pop-up manager and a noted camera reset.
class AppTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The plugins are global, so every factory set here must be replaced in TearDown before
        // this fixture is gone.
        CAppTaskPlugins& plugins = GetAppTaskPlugins();
        for (const char* name : {"Menu", "Game", "Editor"})
        {
            // name points at a string literal and stays valid. onInit[name] adds an empty entry
            // when none was set, and Run skips empty callbacks.
            plugins.subTasks[name] = [this, name]
            { return std::make_unique<CFakeSubTask>(name, journal, onInit[name], onUpdate[name]); };
        }
        plugins.makePopUpManager = [this]
        { return std::make_unique<CFakePopUpManager>(journal, popUpFinished); };
        plugins.resetCameraAnimator = [this] { journal.push_back("camera reset"); };
    }
    void TearDown() override
    {
        // The task is deleted first, so its screen's destructor notes into this fixture's journal
        // while the fixture and the cursor manager still exist.
        task.reset();
        // Clears the factories that capture this fixture, so no later test can reach them.
        GetAppTaskPlugins() = CAppTaskPlugins();
        CCursorManager::DeleteSingleton();
    }
    /// Starts the task as a StartTask statement with these text arguments would.
    void Start(const std::vector<std::string>& arguments)
    {
        CScriptArgumentList list;
        for (const std::string& argument : arguments)
            tulk::AddStringArgument(list, argument);
        // The journal is cleared right after, so tests never see the start-up entries.
        task->Init(&list);
        journal.clear();
    }
    /// What the task noted while running the statement, and whether it counted as handled.
    Journal Run(const std::string& statement, bool expectHandled = true)
    {
        journal.clear();
        // Streams the statement so a failed check names the statement that caused it.
        EXPECT_EQ(task->RunStatement(statement), expectHandled) << statement;
        return journal;
    }
    Journal UpdateOnce()
    {
        journal.clear();
        task->Update();
        return journal;
    }

    Journal journal;
    std::map<std::string, std::function<void()>> onInit;
    std::map<std::string, std::function<void()>> onUpdate;
    bool popUpFinished = false;
    std::unique_ptr<CSkriboTaskManager> task = std::make_unique<CSkriboTaskManager>();
};

TEST_F(AppTaskTest, SwitchingEndsTheOldScreenResetsThenMakesTheNewInOneStatement)
{
    Start({"Game"});
    // One pushed cursor shows that the switch empties the stack after Exit and before the old
    // screen is deleted.
    GetCursorManager().PushCursor(CCursorManager::Draw);
    EXPECT_EQ(Run("StartSubTask( Menu )"), (Journal{"Game Exit, cursor stack 1", "camera reset",
                                                    "Game deleted, cursor stack 0", "Menu Init(none)"}));
    EXPECT_EQ(GetCursorManager().GetCursorId(), CCursorManager::NormalArrow);
    EXPECT_EQ(UpdateOnce(), Journal{"Menu Update"});
}

TEST_F(AppTaskTest, TheArgumentsAfterTheNameGoToTheNewScreen)
{
    Start({"Menu", "first"});
    EXPECT_NE(task->GetSubTask(), nullptr);
    // The cases show that the command name is case-insensitive, the screen name may be quoted, and
    // numbers keep their fractional part.
    const struct
    {
        const char* statement;
        const char* init;
    } cases[] = {
        {"StartSubTask( Game, \"levels/a b.xml\", 1 )", "Game Init('levels/a b.xml' 1)"},
        {"startsubtask( Editor )", "Editor Init(none)"},
        {"StartSubTask( \"Menu\", 2.5, \"x\" )", "Menu Init(2.5 'x')"},
    };
    for (const auto& c : cases)
    {
        const Journal noted = Run(c.statement);
        ASSERT_FALSE(noted.empty());
        EXPECT_EQ(noted.back(), c.init);
    }
    journal.clear();
    // The earlier screens were made with empty callbacks, so a fresh manager is enough here.
    task = std::make_unique<CSkriboTaskManager>();
    Start({"Menu", "first"});
    // Destroying the manager deletes its screen without calling Exit, so only the deletion is
    // noted.
    task.reset();
    EXPECT_EQ(journal, (Journal{"Menu deleted, cursor stack 0"}));
}

TEST_F(AppTaskTest, AnUnknownOrEmptyNameLeavesNoScreenAndEveryStatementCountsAsHandled)
{
    Start({"Game"});
    tulk::test::CLogLevelCapture errors(tulk::LogError);
    const struct
    {
        const char* statement;
        const char* logged;
    } cases[] = {
        {"StartSubTask( Nope )", "CSkriboTaskManager - couldnt create new task called: Nope\n"},
        {"StartSubTask( menu )", "CSkriboTaskManager - couldnt create new task called: menu\n"},
        {"StartSubTask( 5, Game )", "CSkriboTaskManager - couldnt create new task called: \n"},
    };
    for (const auto& c : cases)
    {
        Run("StartSubTask( Game )");
        errors.lines.clear();
        const Journal noted = Run(c.statement);
        EXPECT_EQ(noted.front(), "Game Exit, cursor stack 0") << c.statement;
        EXPECT_EQ(errors.lines, Journal{c.logged});
        EXPECT_EQ(task->GetSubTask(), nullptr);
    }
    // With no screen, any statement counts as handled and nothing is noted.
    EXPECT_EQ(Run("Anything( 1 )"), Journal{});
    EXPECT_EQ(Run("EscPressed()"), Journal{});

    // Without arguments the command does nothing.
    Run("StartSubTask( Game )");
    // Without arguments, nothing exits and the current screen stays.
    EXPECT_EQ(Run("StartSubTask"), Journal{});
    EXPECT_EQ(Run("StartSubTask()"), Journal{});
    EXPECT_NE(task->GetSubTask(), nullptr);

    CSkriboTaskManager fresh;
    // Init with no arguments takes the empty-name path and logs the same error.
    fresh.Init();
    EXPECT_EQ(fresh.GetSubTask(), nullptr);
    EXPECT_EQ(errors.lines.back(), "CSkriboTaskManager - couldnt create new task called: \n");
}

TEST_F(AppTaskTest, EscapeAndReturnGoToThePopUpWhileOneIsOpen)
{
    Start({"Game"});
    // With no pop-up open, Escape and Return go to the screen and are reported as unhandled.
    EXPECT_EQ(Run("EscPressed()", false), Journal{"Game Run EscPressed()"});
    EXPECT_EQ(Run("EnterPressed()", false), Journal{"Game Run EnterPressed()"});
    EXPECT_EQ(Run("OpenPopUp( popup_upload, \"Upload\", \"Send it?\" )"),
              (Journal{"Game OnPause", "popup Open 3 'Upload' 'Send it?'"}));
    // While a pop-up is open, Escape closes it and Return is handed to it, and both count as
    // handled.
    EXPECT_EQ(Run("EscPressed()"), Journal{"popup Close"});
    EXPECT_EQ(Run("EnterPressed()"), Journal{"popup Enter"});
    EXPECT_EQ(Run("ClosePopUp()"), Journal{"popup Close"});
    // After ClosePopUp, Escape reaches the screen again, even when the parentheses contain a
    // space.
    EXPECT_EQ(Run("EscPressed( )", false), Journal{"Game Run EscPressed( )"});
}

TEST_F(AppTaskTest, TwoPopUpsPauseTheScreenOnceAndItResumesWhenTheManagerFinishes)
{
    Start({"Menu"});
    EXPECT_EQ(Run("OpenPopUp( popup_login )"), (Journal{"Menu OnPause", "popup Open 0 '' ''"}));
    // Only the first pop-up pauses the screen. Here the number 5 leaves the title empty, and "t"
    // becomes the text.
    EXPECT_EQ(Run("OpenPopUp( popup_timeplayed, 5, \"t\" )"), Journal{"popup Open 4 '' 't'"});
    // An unknown pop-up name still opens one, with the same kind as popup_login.
    EXPECT_EQ(Run("OpenPopUp( nosuchpopup )"), Journal{"popup Open 0 '' ''"});
    EXPECT_EQ(Run("OpenPopUp"), Journal{});
    // While the manager is unfinished, Update goes to it and not to the screen.
    EXPECT_EQ(UpdateOnce(), Journal{"popup Update"});
    popUpFinished = true;
    // In the update where the manager reports finished, it is deleted and the screen resumed. The
    // next update reaches the screen.
    EXPECT_EQ(UpdateOnce(), (Journal{"popup deleted", "Menu OnResume"}));
    EXPECT_EQ(task->GetPopUpManager(), nullptr);
    EXPECT_EQ(UpdateOnce(), Journal{"Menu Update"});
    EXPECT_EQ(Run("ClosePopUp"), Journal{});
}

TEST_F(AppTaskTest, AProgramFolderWhereNothingCanBeSavedIsToldInAMessageBox)
{
    const std::string folder = tulk::GetProgramFolder();
    // Points the program folder at a path that does not exist, so that Init finds nothing can be
    // saved there.
    tulk::SetProgramFolder(folder + "/no such folder");
    CScriptArgumentList arguments;
    tulk::AddStringArgument(arguments, "Menu");
    task->Init(&arguments);
    // Restores the folder before asserting, so a failing check cannot leave it changed for later
    // tests.
    tulk::SetProgramFolder(folder);
    // The warning opens after the screen's Init, pauses it, and carries a close statement as its
    // text.
    EXPECT_EQ(journal, (Journal{"camera reset", "Menu Init(none)", "Menu OnPause",
                                "popup Open 2 'Nothing can be saved in the game's folder: your progress and "
                                "options will be lost.' 'Game::ClosePopUp()'"}));
    // A folder that takes files says nothing.
    task = std::make_unique<CSkriboTaskManager>();
    journal.clear();
    task->Init(&arguments);
    EXPECT_EQ(journal, (Journal{"camera reset", "Menu Init(none)"}));
}

TEST_F(AppTaskTest, WithoutPopUpWindowsOpeningOneIsLoggedAndPausesNothing)
{
    // With no factory, the manager has no way to make pop-ups.
    GetAppTaskPlugins().makePopUpManager = nullptr;
    Start({"Game"});
    tulk::test::CLogLevelCapture warnings(tulk::LogWarning);
    // The request is only warned about. The next update reaching Game shows the screen was never
    // paused.
    EXPECT_EQ(Run("OpenPopUp( popup_login )"), Journal{});
    EXPECT_EQ(warnings.lines.size(), 1u);
    EXPECT_EQ(UpdateOnce(), Journal{"Game Update"});
}

TEST_F(AppTaskTest, AssignmentsAndReadingsOfVariablesAlsoGoOnToTheScreen)
{
    Start({"Game"});
    COptions& options = GetGameOptions();
    // Option assignments are applied by the manager and still forwarded to the screen as
    // unhandled.
    EXPECT_EQ(Run("gameplay_ropeInUse = 0", false), Journal{"Game Run gameplay_ropeInUse = 0"});
    EXPECT_FALSE(options.GetGameplay().ropeInUse);
    // Option names match case-insensitively.
    Run("GAMEPLAY_ROPEINUSE = 1", false);
    EXPECT_TRUE(options.GetGameplay().ropeInUse);
    Run("debug_runAutomatedTests = 1", false);
    EXPECT_TRUE(options.GetDebugFlag(DebugFlag::RunAutomatedTests));
    // The options are global, so the flag is cleared for later tests.
    options.SetDebugFlag(DebugFlag::RunAutomatedTests, false);
    EXPECT_EQ(Run("gameplay_ballClickTimeout", false), Journal{"Game Run gameplay_ballClickTimeout"});
    EXPECT_EQ(Run("TogglePhysicsCollisions()", false), Journal{"Game Run TogglePhysicsCollisions()"});
}

TEST_F(AppTaskTest, TheMemoryDumpIsLoggedAndGoesOnToTheScreen)
{
    Start({"Game"});
    tulk::test::CLogLevelCapture information(tulk::LogSuccess);
    const tulk::CXmlNodePool& pool = tulk::CXmlNodePool::GetInstance();
    // The expected line is built from the pool's counts before the statement runs.
    const std::string expected = "CMemoryPool Dump: " + std::to_string(pool.GetChunkCount()) + " / " +
                                 std::to_string(pool.GetLiveCount()) + "\n";
    EXPECT_EQ(Run("DebugMemoryDump()", false), Journal{"Game Run DebugMemoryDump()"});
    EXPECT_EQ(information.lines, Journal{expected});
}

TEST_F(AppTaskTest, ADroppedFileOpensInTheEditorEvenDuringAGame)
{
    Start({"Game", "level.xml"});
    tulk::test::CLogLevelCapture information(tulk::LogSuccess);
    // The drop is logged, the current screen ends, and the editor starts with the path as its only
    // argument.
    task->OnFileDropped("/home/me/my level.xml");
    EXPECT_EQ(information.lines, Journal{"Drag-n-dropped: /home/me/my level.xml\n"});
    EXPECT_EQ(journal.front(), "Game Exit, cursor stack 0");
    EXPECT_EQ(journal.back(), "Editor Init('/home/me/my level.xml')");
}

TEST_F(AppTaskTest, AScreenMaySwitchFromInsideItsOwnUpdateOrInit)
{
    // Both callbacks are set before Start, because the factory copies them when it builds each
    // screen.
    onUpdate["Game"] = [this] { task->RunStatement("StartSubTask( Menu )"); };
    onInit["Editor"] = [this] { task->StartSubTask("Game", nullptr); };
    Start({"Game"});
    // Game switches screens from inside its own Update. Its deletion happens while that call is
    // still running, which the copy in Run allows.
    EXPECT_EQ(UpdateOnce(), (Journal{"Game Update", "Game Exit, cursor stack 0", "camera reset",
                                     "Game deleted, cursor stack 0", "Menu Init(none)"}));
    EXPECT_EQ(UpdateOnce(), Journal{"Menu Update"});
    // Editor's Init switches again at once, so one statement yields two full switches, each in the
    // usual order.
    EXPECT_EQ(Run("StartSubTask( Editor )"),
              (Journal{"Menu Exit, cursor stack 0", "camera reset", "Menu deleted, cursor stack 0",
                       "Editor Init(none)", "Editor Exit, cursor stack 0", "camera reset",
                       "Editor deleted, cursor stack 0", "Game Init(none)"}));
}

TEST_F(AppTaskTest, PauseAndResumeReachTheScreenAndExitEndsItOnly)
{
    Start({"Menu"});
    task->OnPause();
    task->OnResume();
    EXPECT_EQ(journal, (Journal{"Menu OnPause", "Menu OnResume"}));
    EXPECT_TRUE(task->PausesOnFocusLoss());
    journal.clear();
    // Exit ends the screen without deleting it and keeps the cursor singleton.
    task->Exit();
    EXPECT_EQ(journal, Journal{"Menu Exit, cursor stack 0"});
    EXPECT_TRUE(CCursorManager::SingletonExists());
}

TEST_F(AppTaskTest, ExitWithoutAScreenLetsGoOfTheCursorsAndTheFaderImages)
{
    // No screen exists after this, because the name is unknown.
    Start({"Nope"});
    tulk::test::CLogLevelCapture information(tulk::LogSuccess);
    tulk::test::CLogLevelCapture warnings(tulk::LogWarning);
    // With no screen, Exit unloads the fade images and deletes the cursor singleton.
    task->Exit();
    EXPECT_EQ(information.lines, Journal{"Unloading fade images\n"});
    EXPECT_EQ(warnings.lines.size(), 8u); // no graphics factory to unload from
    EXPECT_FALSE(CCursorManager::SingletonExists());
    // Without its console the task passes statements on, and with no screen handles them all.
    EXPECT_EQ(Run("StartSubTask( Game )"), Journal{});
    // The statement is handled without starting any screen, so none is ever made.
    EXPECT_EQ(task->GetSubTask(), nullptr);
}
} // namespace
