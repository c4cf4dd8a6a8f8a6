// Hostile levels in the running game, as a player who downloads levels would meet them: the
// application's statements from a level's event, timed and collision scripts are refused and
// change nothing; a timer bomb and a level that resets itself end within a second of game
// time with their warning; a level that ends itself ends; a recording a level plays stays on
// that level.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/cgametask.h"
#include "skribo_full/flow/csessiongameplay.h"
#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/popup/ipopupmanager.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformpaths.h"

#include "tests/skribo_full/flow/fakegameplaycore.h"
#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/nestedtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// Notes the pop-ups asked for.
class CNotingPopUps : public IPopUpManager
{
public:
    explicit CNotingPopUps(std::vector<std::string>& opened) : myOpened(opened) {}
    void Open(int kind, const std::string&, const std::string&) override
    {
        myOpened.push_back(std::to_string(kind));
    }
    void Close() override {}
    void OnEnter() override {}
    void Update() override {}
    bool IsFinished() const override { return false; }

private:
    std::vector<std::string>& myOpened;
};

/// A level with a floor whose collisions run `collisionScript`, a box the player could have
/// drawn falling onto it, and a start script.
std::string HostileLevel(const std::string& startScript, const std::string& collisionScript)
{
    const auto box = [](const char* position, const char* half, const char* density, const std::string& gfx)
    {
        return std::string("<Body><Position ") + position + "/><Shapes><Shape shape_type=\"2\"><Density>" +
               density + "</Density><Vertices><Vertex x=\"-" + half + "\" y=\"-0.8\"/><Vertex x=\"" + half +
               "\" y=\"-0.8\"/><Vertex x=\"" + half + "\" y=\"0.8\"/><Vertex x=\"-" + half +
               "\" y=\"0.8\"/></Vertices></Shape></Shapes><Gfx>" + gfx + "</Gfx></Body>";
    };
    return "<Level version=\"1.7.0\"><Events><OnEvent event=\"event_startup\"><ExecuteScript>" + startScript +
           "</ExecuteScript></OnEvent></Events><World><Bodies>" +
           box("x=\"16\" y=\"22.4\"", "16", "0",
               "<GameSpecificData>floor</GameSpecificData><CollisionListener type=\"scripted\">"
               "<OnCollision limit_type=\"0\"><ExecuteScript>" +
                   collisionScript + "</ExecuteScript></OnCollision></CollisionListener>") +
           box("x=\"16\" y=\"20\"", "0.8", "1", "<GameSpecificData>removeable</GameSpecificData>") +
           "</Bodies></World></Level>";
}

/// The application task "Game" running the game on a level of the test's program folder, with
/// the game world's own core, a fake island map and pop-ups that are only noted.
class HostileLevelTest : public gametest::GameTest
{
protected:
    static constexpr const char* LevelFile = "hostile/level.xml";

    void SetUp() override
    {
        GameTest::SetUp();
        RegisterGameCollisionListeners();
        gametest::UseFakeLevelMaps();
        GetCamera().ResetCameraTransform();
        CAppTaskPlugins& plugins = GetAppTaskPlugins();
        mySavedPlugins = plugins;
        plugins.subTasks.clear();
        RegisterGameTask();
        plugins.makePopUpManager = [this] { return std::make_unique<CNotingPopUps>(popUps); };
        plugins.createThumbnails = [this] { developerTools.push_back("thumbnails"); };
        plugins.updateLevelMap = [this] { developerTools.push_back("level map"); };
        UseLevelList({"a.xml", "b.xml"});
    }
    void TearDown() override
    {
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        GetAppTaskPlugins() = mySavedPlugins;
        SetLevelMapFactory(nullptr);
        CCursorManager::DeleteSingleton();
        GameTest::TearDown();
    }

    /// Starts the game on the level, in a kernel of its own, and plays it for that much game
    /// time in 17 ms frames.
    void Play(const std::string& level, uint32_t milliseconds)
    {
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        RegisterAppTaskFactory("hostileleveltest_skribo");
        std::filesystem::create_directories(tulk::ResolveProgramPath("hostile"));
        std::ofstream(tulk::ResolveProgramPath(LevelFile)) << level;
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, "Game");
        tulk::AddStringArgument(arguments, LevelFile);
        ASSERT_TRUE(tulk::GetTaskFactory().StartTask("hostileleveltest_skribo", "Game", 50, &arguments));
        app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask("Game"));
        ASSERT_NE(app, nullptr);
        for (uint32_t time = 0; time < milliseconds; time += 17)
        {
            clock.Advance(17);
            app->Update();
        }
    }
    /// The running game's session; none when the game was left.
    CSkriboGameSession* Session() const
    {
        auto* game = dynamic_cast<CGameTask*>(app->GetSubTask());
        return game ? game->GetSession() : nullptr;
    }

    CSkriboTaskManager* app = nullptr;
    std::vector<std::string> popUps;
    std::vector<std::string> developerTools;

private:
    CAppTaskPlugins mySavedPlugins;
};

TEST_F(HostileLevelTest, TheApplicationsStatementsAreRefusedFromEveryKindOfScriptAndChangeNothing)
{
    const struct
    {
        const char* statement;
        const char* refused;
    } statements[] = {
        {"Game::CheatAllStars()", "CheatAllStars"},
        {"Game::DevUpdateLevelMap()", "DevUpdateLevelMap"},
        {"Game::DevCreateThumbnails()", "DevCreateThumbnails"},
        {"Game::SaveLevel()", "SaveLevel"},
        {"Game::ApplyGameOptions()", "ApplyGameOptions"},
        {"Game::OpenPopUp( popup_login )", "OpenPopUp"},
        {"Game::debug_runAutomatedTests = 1", "debug_runAutomatedTests"},
        {"Game::StartSubTask( Menu )", "StartSubTask"},
    };
    const auto inStart = [](const std::string& s) { return HostileLevel(s, "Not( 0 )"); };
    const auto timed = [](const std::string& s)
    { return HostileLevel("SetTimeout( \"" + s + "\", 100 )", "Not( 0 )"); };
    const auto onCollision = [](const std::string& s) { return HostileLevel("Not( 0 )", s); };
    const struct
    {
        const char* name;
        std::function<std::string(const std::string&)> level;
    } carriers[] = {{"start event", inStart}, {"timed script", timed}, {"scripted collision", onCollision}};

    for (const auto& carrier : carriers)
        for (const auto& s : statements)
        {
            SCOPED_TRACE(std::string(carrier.name) + ": " + s.statement);
            test::CLogCapture log;
            Play(carrier.level(s.statement), 1000);
            EXPECT_TRUE(log.Has(std::string("[WARNING] level script: '") + s.refused + "' is not allowed"));
            ASSERT_NE(Session(), nullptr) << "the game still runs";
            EXPECT_FALSE(GetLevelList().IsCompleted("a.xml"));
            EXPECT_TRUE(developerTools.empty());
            EXPECT_TRUE(popUps.empty());
            EXPECT_FALSE(
                std::filesystem::exists(tulk::ResolveProgramPath(CSkriboGameSession::TempLevelFile)));
            EXPECT_TRUE(menutest::CFakeAudioTask::Statements().empty()) << "no options were applied";
            EXPECT_FALSE(GetGameOptions().GetDebugFlag(DebugFlag::RunAutomatedTests));
        }
}

TEST_F(HostileLevelTest, ATimerBombAndALevelThatResetsItselfEndWithinASecondWithTheirWarning)
{
    {
        test::CLogCapture log;
        Play(HostileLevel("bomb = \"SetTimeout( bomb, 1 ); SetTimeout( bomb, 1 )\"; SetTimeout( bomb, 1 )",
                          "Not( 0 )"),
             1000);
        EXPECT_TRUE(log.Has("the level's timed scripts are stopped"));
        CSessionGameplay& core = static_cast<CSessionGameplay&>(Session()->GetCore());
        EXPECT_TRUE(core.GetScriptedEvents()->GetTimedScripts().empty());
    }
    test::CLogCapture log;
    Play(HostileLevel("Game::Reset()", "Not( 0 )"), 1000);
    EXPECT_TRUE(log.Has("[WARNING] level 'hostile/level.xml' resets itself from its own scripts"));
    const auto loads = std::count_if(log.myLines.begin(), log.myLines.end(),
                                     [](const std::string& line) { return line.find("Loaded level:") == 0; });
    EXPECT_EQ(loads, 1 + int(CSelfResetGuard::MaxResets)) << "the first load and the resets allowed";
    ASSERT_NE(Session(), nullptr);
    EXPECT_FALSE(Session()->IsMapShown()) << "the level is left as it is";
}

TEST_F(HostileLevelTest, ALevelMayEndItselfFromItsScripts)
{
    // A level the list does not hold: it ends, and the map opens on it; the list's progress is
    // not the level's to give.
    for (const char* script : {"Game::LoadNextLevel()", "SetTimeout( \"Game::LoadNextLevel()\", 300 )"})
    {
        SCOPED_TRACE(script);
        test::CLogCapture log;
        Play(HostileLevel(script, "Not( 0 )"), 1000);
        ASSERT_NE(Session(), nullptr);
        EXPECT_TRUE(Session()->IsMapShown());
        EXPECT_FALSE(log.Has("[WARNING]"));
        EXPECT_FALSE(GetLevelList().IsCompleted("a.xml"));
    }
}

TEST_F(HostileLevelTest, ARecordingALevelPlaysStaysOnThatLevel)
{
    // The shipped solution of a level of the list: played by a level's script it draws on the
    // playing level and completes nothing of the list.
    const std::string solved = "data/levels/tutorial_draw_a_box.xml";
    UseLevelList({solved, "b.xml"});
    Play(HostileLevel("Game::RecordingPlay( data/solutions/tutorial_draw_a_box.xml )", "Not( 0 )"), 4000);
    ASSERT_NE(Session(), nullptr);
    EXPECT_EQ(Session()->GetLevelName(), LevelFile);
    EXPECT_FALSE(GetLevelList().IsCompleted(solved));
}

TEST_F(HostileLevelTest, DeepStatementsAndFilesReadAgainAndAgainEndWithALineForEachKind)
{
    // Each level file is made 0.9 MB long by a script that never runs.
    const auto padded = [](const std::string& level)
    {
        const std::string events = "<Events>";
        std::string text = level;
        text.insert(text.find(events) + events.size(), "<OnEvent event=\"event_levelend\"><ExecuteScript>" +
                                                           std::string(900 * 1000 - level.size(), 'x') +
                                                           "</ExecuteScript></OnEvent>");
        return text;
    };
    std::string reads;
    for (int i = 0; i < 100; ++i)
        reads += "; Game::RecordingPlay( hostile/level.xml ); Game::DebugLoadShape( hostile/level.xml ); "
                 "Game::TutorialStart( data/../x.xml )";
    const struct
    {
        const char* name;
        std::string startScript;
        size_t lines;
    } cases[] = {
        {"renames nested 20000 deep",
         "Game::" + Nest("PhysicsRenameObject( \"floor\", ", "\"x\"", " )", 20000), 1},
        {"Not nested 120000 deep", "Game::" + Nest("Not( ", "1", " )", 120000), 1},
        // A timer that arms itself again and reads the level's own file four hundred times a
        // pass: a few reads, then the budget's line, one for a file that holds no stroke and
        // one for the refused tutorial.
        {"its own file read again and again", "r = \"SetTimeout( r, 1 )" + reads + "\"; SetTimeout( r, 1 )",
         3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::CLogCapture log;
        Play(padded(HostileLevel(c.startScript, "Not( 0 )")), 1000);
        ASSERT_NE(Session(), nullptr);
        const size_t lines = std::count_if(log.myLines.begin(), log.myLines.end(),
                                           [](const std::string& line) {
                                               return line.find("[WARNING]") == 0 ||
                                                      line.find("[ERROR]") == 0 ||
                                                      line.find("Script returned") == 0;
                                           });
        EXPECT_EQ(lines, c.lines);
        IDrawingWorld* world = static_cast<CSessionGameplay&>(Session()->GetCore()).GetPhysics();
        ASSERT_NE(world, nullptr);
        EXPECT_NE(world->GetTask().FindBodyById("floor"), nullptr) << "nothing was renamed";
    }
}

TEST_F(HostileLevelTest, ALevelMayStopARecordingAndItsVariablesEndWithIt)
{
    test::CLogCapture log;
    Play(HostileLevel("secret = carried; Game::RecordingStop()", "Not( 0 )"), 500);
    EXPECT_FALSE(log.Has("[WARNING]"));
    Play(HostileLevel("Game::PhysicsRenameObject( floor, secret )", "Not( 0 )"), 500);
    IDrawingWorld* world = static_cast<CSessionGameplay&>(Session()->GetCore()).GetPhysics();
    ASSERT_NE(world, nullptr);
    EXPECT_NE(world->GetTask().FindBodyById("secret"), nullptr) << "the word is no variable of this level";
    EXPECT_EQ(world->GetTask().FindBodyById("carried"), nullptr);
}
/// A stroke of the recorder's kind: the outline of a box with corners (x, y) and (x + w, y + h).
std::string BoxStroke(int x, int y, int w, int h)
{
    const auto point = [](int px, int py) { return std::to_string(px) + "," + std::to_string(py) + ";"; };
    const std::string corners =
        point(x, y) + point(x + w, y) + point(x + w, y + h) + point(x, y + h) + point(x, y + 1);
    return "<MousePath><RectMin x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><RectMax x=\"" + std::to_string(x + w) + "\" y=\"" + std::to_string(y + h) +
           "\"/><PLeft x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><PRight x=\"" +
           std::to_string(x + w) + "\" y=\"" + std::to_string(y + h) + "\"/><PTop x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\"/><PBottom x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y + h) + "\"/><PathPoints><PData>" + corners +
           "</PData></PathPoints><SimplifiedPathPoints><PData>" + corners +
           "</PData></SimplifiedPathPoints></MousePath>";
}

TEST_F(HostileLevelTest, StrokesALevelPaintsAfterItsLoadAreChargedToItAndStopAtItsBudget)
{
    // Each stroke asks for a picture of 2000 x 1500 pixels and, as its body turns, a turned copy:
    // three of them held 418 MB before, as no budget was open after the load.
    std::filesystem::create_directories(tulk::ResolveProgramPath("data"));
    std::ofstream(tulk::ResolveProgramPath("data/big.xml")) << BoxStroke(-600, -500, 2000, 1500);
    std::string script;
    for (int i = 0; i < 6; ++i)
        script += "Game::DebugLoadShape( data/big.xml ); ";
    test::CLogCapture log;
    Play(HostileLevel("SetTimeout( \"" + script + "\", 100 )", "Not( 0 )"), 2000);
    ASSERT_NE(Session(), nullptr);
    const CPhysicsTask& task = static_cast<CSessionGameplay&>(Session()->GetCore()).GetPhysics()->GetTask();
    ASSERT_NE(task.GetPictureAccount(), nullptr);
    const tulk::CPictureAccount& account = *task.GetPictureAccount();
    EXPECT_GT(account.GetPeak(tulk::CPictureAccount::Held), 2 * 2000 * 1500) << "the strokes were charged";
    EXPECT_LE(account.GetPeak(tulk::CPictureAccount::Held), CDrawingBudget::MaxPicturePixels);
    EXPECT_TRUE(account.HasRefused(tulk::CPictureAccount::Held));
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("is refused, as it would make") != std::string::npos; }),
              1);
}

} // namespace
