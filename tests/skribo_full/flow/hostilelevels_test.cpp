// Hostile levels in the running game, as a player who downloads levels would meet them: the
// application's statements from a level's event, timed and collision scripts are refused and
// change nothing; a timer bomb and a level that resets itself end within a second of game
// time with their warning; a level that ends itself ends; a recording a level plays stays on
// that level; a tutorial a level starts shows its pages within the level's bounds, and the
// game's own screens a level opens are the game's, whole over a level at its bounds.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/cgametask.h"
#include "skribo_full/flow/csessiongameplay.h"
#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/flow/ctutorialgeneric.h"
#include "skribo_full/menu/cmenubutton.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/popup/ipopupmanager.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/platform/platformpaths.h"

#include "tests/skribo_full/flow/fakegameplaycore.h"
#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/nestedtext.h"
#include "tests/support/roomyworktime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{
/// Notes the pop-ups asked for: their kind and text.
class CNotingPopUps : public IPopUpManager
{
public:
    explicit CNotingPopUps(std::vector<std::string>& opened) : myOpened(opened) {}
    void Open(int kind, const std::string& text, const std::string&) override
    {
        myOpened.push_back(std::to_string(kind) + " " + text);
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

/// A level of `count` drawn boxes of no weight in rows (their pictures take a good part of the
/// load to paint; standing still, they take next to nothing of a frame), and a start script.
std::string DrawnBoxes(int count, const std::string& startScript)
{
    std::string bodies;
    for (int i = 0; i < count; ++i)
    {
        const int x = 60 + (i % 10) * 75;
        const int y = 60 + (i / 10) * 75;
        const auto point = [](int px, int py) { return std::to_string(px) + "," + std::to_string(py) + ";"; };
        bodies += "<Body><Position x=\"" + std::to_string(x / 32.0) + "\" y=\"" + std::to_string(y / 32.0) +
                  "\"/><Shapes><Shape shape_type=\"2\"><Density>0</Density><Vertices><Vertex x=\"-1\" "
                  "y=\"-1\"/><Vertex x=\"1\" y=\"-1\"/><Vertex x=\"1\" y=\"1\"/><Vertex x=\"-1\" y=\"1\"/>"
                  "</Vertices></Shape></Shapes><Gfx type=\"drawing_collection\"><DrawingData><DrawData "
                  "version=\"1.3.1\"><BrushFile>data/gfx/skribo_brush.xml</BrushFile><Points><DrawData>" +
                  point(x - 32, y - 32) + point(x + 32, y - 32) + point(x + 32, y + 32) + point(x - 32, y + 32) +
                  point(x - 32, y - 28) + "</DrawData></Points></DrawData></DrawingData></Gfx></Body>";
    }
    return "<Level version=\"1.7.0\"><Events><OnEvent event=\"event_startup\"><ExecuteScript>" + startScript +
           "</ExecuteScript></OnEvent></Events><World><Bodies>" + bodies + "</Bodies></World></Level>";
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
        WriteFile(LevelFile, level);
        PlayFile(LevelFile, milliseconds);
    }
    /// The same with a level file of the program folder (or its packs).
    void PlayFile(const std::string& levelFile, uint32_t milliseconds)
    {
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        RegisterAppTaskFactory("hostileleveltest_skribo");
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, "Game");
        tulk::AddStringArgument(arguments, levelFile);
        ASSERT_TRUE(tulk::GetTaskFactory().StartTask("hostileleveltest_skribo", "Game", 50, &arguments));
        app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask("Game"));
        ASSERT_NE(app, nullptr);
        PlayOn(milliseconds);
    }
    /// Plays on for that much game time.
    void PlayOn(uint32_t milliseconds)
    {
        for (uint32_t time = 0; time < milliseconds; time += 17)
        {
            clock.Advance(17);
            app->Update();
        }
    }
    /// Writes a file of the program folder, making its folder.
    static void WriteFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = tulk::ResolveProgramPath(name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    /// The running game's session; none when the game was left.
    CSkriboGameSession* Session() const
    {
        auto* game = dynamic_cast<CGameTask*>(app->GetSubTask());
        return game ? game->GetSession() : nullptr;
    }
    /// The account of the work done for the level being played.
    const tulk::CWorkLedger& Work() const
    {
        return static_cast<CSessionGameplay&>(Session()->GetCore()).GetPhysics()->GetTask().GetWorkLedger();
    }
    /// The picture account of the level being played.
    const tulk::CPictureAccount& Account() const
    {
        const CPhysicsTask& task =
            static_cast<CSessionGameplay&>(Session()->GetCore()).GetPhysics()->GetTask();
        return *task.GetPictureAccount();
    }
    /// The running tutorial read from a file; none when none runs.
    CTutorialGeneric* Tutorial() const
    {
        return dynamic_cast<CTutorialGeneric*>(Session()->GetTutorial().Get());
    }

    CSkriboTaskManager* app = nullptr;
    std::vector<std::string> popUps;
    std::vector<std::string> developerTools;

private:
    CAppTaskPlugins mySavedPlugins;
    /// These levels are heavy on purpose; the bounds they meet are the named ones.
    test::CRoomyWorkTime myRoomyTime;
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

TEST_F(HostileLevelTest, ALevelThatResetsItselfFromItsScriptIsLoadedAsAnyLoad)
{
    // The frame's limit is set below what the level's load takes (a quarter of it), far above
    // what a frame of it takes: the reset its script asks for is held to the load's limit.
    const std::string level = DrawnBoxes(60, "SetTimeout( \"Game::Reset()\", 300 )");
    Play(level, 0);
    ASSERT_NE(Session(), nullptr);
    const int64_t load = Work().GetSlowestLoad();
    ASSERT_GT(load, 0);
    tulk::CWorkLimits limits = tulk::GetWorkLimits();
    limits.frameNanoseconds = load / 4;
    tulk::SetWorkLimits(limits);
    test::CLogCapture log;
    Play(level, 450);
    ASSERT_NE(Session(), nullptr);
    const auto loads = std::count_if(log.myLines.begin(), log.myLines.end(),
                                     [](const std::string& line) { return line.find("Loaded level:") == 0; });
    EXPECT_EQ(loads, 2) << "the first load and the reset";
    EXPECT_FALSE(log.Has("[ERROR]"));
    EXPECT_FALSE(Session()->IsMapShown());
    EXPECT_LT(Work().GetSlowestFrame(), load / 4);
}

TEST_F(HostileLevelTest, TheBoxesSayWhichBoundALevelPassed)
{
    std::string manyBodies = "<Level version=\"1.7.0\"><World><Bodies>";
    for (int i = 0; i < 501; ++i)
        manyBodies += "<Body><Position x=\"1\" y=\"1\"/></Body>";
    manyBodies += "</Bodies></World></Level>";
    const struct
    {
        const char* name;
        std::string level;
        int64_t heapGrowthBytes;
        const char* box;
    } cases[] = {
        {"a named bound", manyBodies, tulk::GetDefaultWorkLimits().heapGrowthBytes,
         "Cannot be read: more than 500 bodies\nlevel.xml"},
        {"the backstop's memory", DrawnBoxes(60, "Not( 0 )"), 64 * 1024,
         "Cannot be read: too much memory\nlevel.xml"},
        {"no level in the file", "not a level", tulk::GetDefaultWorkLimits().heapGrowthBytes,
         "Cannot be read: no level in its file\nlevel.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        tulk::CWorkLimits limits = tulk::GetWorkLimits();
        limits.heapGrowthBytes = c.heapGrowthBytes;
        tulk::SetWorkLimits(limits);
        popUps.clear();
        Play(c.level, 100);
        ASSERT_NE(Session(), nullptr);
        EXPECT_TRUE(Session()->IsMapShown());
        ASSERT_EQ(popUps.size(), 1u);
        EXPECT_EQ(popUps[0].substr(popUps[0].find(' ') + 1), c.box);
    }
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

/// A sprite collection of `copies` members, each the credits picture resized to 2048 x 2048:
/// more than half of what a level's pictures may hold.
std::string ResizedPictures(int copies)
{
    std::string members;
    for (int i = 0; i < copies; ++i)
        members +=
            "<SpriteEntry><Sprite><ImageFilename>data/gfx/ui/credit.png</ImageFilename><ImageRect w=\"800\" "
            "h=\"960\"/><Resize size_x=\"2048\" size_y=\"2048\"/></Sprite></SpriteEntry>";
    return "<Sprite type=\"sprite_collection\">" + members + "</Sprite>";
}

/// A tutorial file whose pages show the pictures one after the other, each for its least time.
std::string TutorialOf(const std::vector<std::string>& pictures)
{
    std::string pages;
    for (const std::string& picture : pictures)
        pages += "<TutorialPage image_filename=\"" + picture +
                 "\" event_trigger=\"event_draw_none\" timeout=\"0\" use_timeout=\"1\"/>";
    return "<TutorialGeneric>" + pages + "</TutorialGeneric>";
}

size_t CountLines(const test::CLogCapture& log, const std::string& text)
{
    return std::count_if(log.myLines.begin(), log.myLines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST_F(HostileLevelTest, ALevelPastTheBackstopIsEndedByTheGameplayCoresOwnCheck)
{
    // The game's own core: its stroke of 2000 x 1500 pixels, within the picture budget, asks for
    // one block of 12 MB where the work may grow by 8 MB. The block is refused before it is made,
    // and the core's own check (no fake's flag) ends the level to the map with its one line.
    std::filesystem::create_directories(tulk::ResolveProgramPath("data"));
    std::ofstream(tulk::ResolveProgramPath("data/big.xml")) << BoxStroke(-600, -500, 2000, 1500);
    tulk::CWorkLimits limits = tulk::GetWorkLimits();
    limits.heapGrowthBytes = 8 << 20;
    tulk::SetWorkLimits(limits);
    test::CLogCapture log;
    Play(HostileLevel("SetTimeout( \"Game::DebugLoadShape( data/big.xml )\", 100 )", "Not( 0 )"), 1000);
    ASSERT_NE(Session(), nullptr);
    EXPECT_TRUE(Session()->IsMapShown());
    EXPECT_EQ(CountLines(log,
                         "[ERROR] level 'hostile/level.xml' is ended: its work asks for more than 8 MB of "
                         "memory (more than a level may ask for)"),
              1u);
    EXPECT_EQ(CountLines(log, "is refused, as it would make"), 0u) << "within the picture budget";
}

TEST_F(HostileLevelTest, AFilePastTheItemBoundReadAgainAndAgainIsLoggedOnceALevel)
{
    // A file of 40 KB past the bound of a file read for a level, which the level's timers read
    // five times: one line, not one a read.
    std::string items;
    for (size_t i = 0; i <= MaxLevelReadXmlItems; ++i)
        items += "<x/>";
    WriteFile("data/items.xml", "<Drawing>" + items + "</Drawing>");
    test::CLogCapture log;
    std::string script = "r = \"Game::DebugLoadShape( data/items.xml )\"";
    for (int ms = 100; ms <= 500; ms += 100)
        script += "; SetTimeout( r, " + std::to_string(ms) + " )";
    Play(HostileLevel(script, "Not( 0 )"), 1500);
    ASSERT_NE(Session(), nullptr);
    EXPECT_FALSE(Session()->IsMapShown()) << "the level plays on";
    EXPECT_EQ(CountLines(log, "elements and attributes; it is not read"), 1u);
}

TEST_F(HostileLevelTest, ATutorialPageIsChargedToTheLevelThatStartedIt)
{
    // Its pages are made between the level's frames: charged to nobody, a page of 40 such
    // copies held 711 MB. Here three, more than the level may hold, on each of two pages.
    WriteFile("data/pages/three.xml", ResizedPictures(3));
    WriteFile("data/pages/tutorial.xml", TutorialOf({"data/pages/three.xml", "data/pages/three.xml"}));
    // The level's picture account is what this checks: with the game's own limits the backstop,
    // whose ceiling lies just below the whole picture budget, ends such a level first.
    tulk::CWorkLimits roomy = tulk::GetWorkLimits();
    roomy.heapGrowthBytes = int64_t(CDrawingBudget::MaxPicturePixels) * 8;
    tulk::SetWorkLimits(roomy);
    test::CLogCapture log;
    // A page's time runs 15 ms a frame: its picture shows after 134 frames (2.3 s in 17 ms
    // frames), and it ends after 234.
    Play(HostileLevel("Game::TutorialStart( data/pages/tutorial.xml )", "Not( 0 )"), 2400);
    ASSERT_NE(Session(), nullptr);
    CTutorialGeneric* tutorial = Tutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->GetPager().HasPicture()) << "the first page shows";
    const tulk::CPictureAccount& account = Account();
    EXPECT_EQ(tutorial->GetPager().GetPicture()->GetPictureAccount().get(), &account);
    EXPECT_GE(account.GetPeak(tulk::CPictureAccount::Held), 2048 * 2048) << "the page's copies are charged";
    EXPECT_LE(account.GetPeak(tulk::CPictureAccount::Held), CDrawingBudget::MaxPicturePixels);
    EXPECT_TRUE(account.HasRefused(tulk::CPictureAccount::Held));

    // The page shows without what the level's account cannot hold, and the next one too.
    PlayOn(4000);
    ASSERT_EQ(Tutorial(), tutorial) << "the tutorial goes on";
    EXPECT_EQ(tutorial->GetPages().size(), 1u);
    EXPECT_TRUE(tutorial->GetPager().HasPicture());
    EXPECT_LE(account.GetPeak(tulk::CPictureAccount::Held), CDrawingBudget::MaxPicturePixels);
    EXPECT_EQ(CountLines(log, "is refused, as it would make"), 1u);
}

TEST_F(HostileLevelTest, ATutorialsPagesCostTheLevelsReadBudgetAndItEndsPastIt)
{
    // Each page reads a million bytes, under the most one file may hold: the fifth passes the
    // 4 MB a level's scripts may read.
    WriteFile("data/pages/big.png", std::string(1000 * 1000, 'x'));
    WriteFile("data/pages/tutorial.xml", TutorialOf(std::vector<std::string>(6, "data/pages/big.png")));
    test::CLogCapture log;
    // A page asks for its picture 134 frames of 17 ms after it begins and ends after 234: the
    // fifth begins near 15.9 s and asks for its picture near 18.2 s.
    Play(HostileLevel("Game::TutorialStart( data/pages/tutorial.xml )", "Not( 0 )"), 17000);
    ASSERT_NE(Session(), nullptr);
    ASSERT_NE(Tutorial(), nullptr) << "four pages were read";
    EXPECT_EQ(Tutorial()->GetPages().size(), 2u);
    PlayOn(2000);
    EXPECT_EQ(Tutorial(), nullptr) << "the fifth page would pass the budget: the tutorial ends";
    EXPECT_EQ(CountLines(log, "bytes read from files by the level's scripts"), 1u);
}

TEST_F(HostileLevelTest, ATutorialPageLargerThanALevelFileIsNotRead)
{
    WriteFile("data/pages/big.png", std::string(MaxLevelScriptFileBytes + 1, 'x'));
    WriteFile("data/pages/tutorial.xml", TutorialOf({"data/pages/big.png"}));
    test::CLogCapture log;
    Play(HostileLevel("Game::TutorialStart( data/pages/tutorial.xml )", "Not( 0 )"), 3000);
    ASSERT_NE(Session(), nullptr);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_EQ(CountLines(log, "bytes in one file a level's script reads"), 1u);
}

TEST_F(HostileLevelTest, TheShippedTutorialsShowWhole)
{
    const char* levels[] = {"coast_button", "coast_cannon",       "coast_ghost_gate",  "coast_rocket",
                            "coast_timer",  "hills_cut_the_rope", "hills_rope_bridge", "hills_seesaw",
                            "meadow_pit",   "tutorial_draw_a_box"};
    for (const char* level : levels)
    {
        SCOPED_TRACE(level);
        test::CLogCapture log;
        PlayFile(std::string("data/levels/") + level + ".xml", 2400);
        ASSERT_NE(Session(), nullptr);
        ASSERT_NE(Tutorial(), nullptr);
        const tulk::CSprite* page = Tutorial()->GetPager().GetPicture();
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->GetParent(), nullptr) << "shown";
        EXPECT_GT(page->GetShownPixels(), 0) << "on the level's account";
        EXPECT_FALSE(log.Has("[WARNING]"));
        EXPECT_FALSE(log.Has("[ERROR]"));
    }
}

/// A level whose fixed bodies show the screen-sized background picture, as many as its shown
/// pictures may cover with the paper behind them, and a start script.
std::string LevelAtScreenBound(const std::string& startScript)
{
    std::string bodies;
    for (int i = 0; i < 19; ++i)
        bodies +=
            "<Body><Position x=\"" + std::to_string(2 + i) +
            "\" y=\"5\"/><Shapes><Shape shape_type=\"2\"><Density>0</Density><Vertices><Vertex x=\"-0.5\" "
            "y=\"-0.5\"/><Vertex x=\"0.5\" y=\"-0.5\"/><Vertex x=\"0.5\" y=\"0.5\"/><Vertex x=\"-0.5\" "
            "y=\"0.5\"/></Vertices></Shape></Shapes><Gfx type=\"file\"><GameSpecificData>removeable"
            "</GameSpecificData><GfxFilename>data/gfx/background_01.png</GfxFilename></Gfx></Body>";
    return "<Level version=\"1.7.0\"><Events><OnEvent event=\"event_startup\"><ExecuteScript>" + startScript +
           "</ExecuteScript></OnEvent></Events><World><Bodies>" + bodies + "</Bodies></World></Level>";
}

/// The sprites of the screen layer (shown or hidden) made from the description.
size_t SpritesOf(const std::string& description)
{
    const auto& layer = dynamic_cast<const tulk::CSpriteLayer&>(tulk::GetScreenLayer()->GetContainer());
    size_t count = 0;
    for (const auto* children : {&layer.GetVisibleChildren(), &layer.GetHiddenChildren()})
        count += std::count_if(children->begin(), children->end(),
                               [&](const tulk::CSprite* sprite)
                               { return sprite->GetName().find(description) != std::string::npos; });
    return count;
}

TEST_F(HostileLevelTest, TheInGameMenuAndTheBarsAreDrawnWholeWhenALevelAtItsBoundOpensThem)
{
    // They were charged to the level: its account refused the menu's buttons (a menu without
    // buttons, the game paused under it) and the bars.
    Play(LevelAtScreenBound("Game::MovieBarsOpen(); SetTimeout( \"Game::MenuOpen()\", 100 )"), 400);
    ASSERT_NE(Session(), nullptr);
    const tulk::CPictureAccount& account = Account();
    ASSERT_LT(account.GetLimit(tulk::CPictureAccount::Shown) - account.GetTaken(tulk::CPictureAccount::Shown),
              362 * 40)
        << "the level's shown pictures have no room for a button";

    auto* menu = dynamic_cast<CGameMenu*>(Session()->GetMenu());
    ASSERT_NE(menu, nullptr);
    int buttons = 0;
    for (int slot = 0; slot < 8; ++slot)
    {
        if (const tulk::CButtonWidget* button = menu->GetWindow()->GetButton(slot))
        {
            ++buttons;
            const tulk::CSharedPtr<tulk::CSprite> sprite = button->GetSprite();
            ASSERT_TRUE(sprite.IsValid());
            EXPECT_NE(sprite->GetParent(), nullptr) << "slot " << slot << " shown";
            EXPECT_EQ(sprite->GetPictureAccount(), nullptr) << "the game's, not the level's";
        }
    }
    EXPECT_EQ(buttons, 3) << "continue, restart and quit";
    const auto& bars = Session()->GetMovieBars();
    ASSERT_EQ(bars.size(), 2u);
    for (const tulk::CSharedPtr<tulk::CSprite>& bar : bars)
    {
        ASSERT_TRUE(bar.IsValid());
        EXPECT_NE(bar->GetParent(), nullptr);
        EXPECT_EQ(bar->GetImage()->GetWidth(), 806);
        EXPECT_EQ(bar->GetPictureAccount(), nullptr);
    }
    EXPECT_FALSE(account.HasRefused(tulk::CPictureAccount::Shown));
    EXPECT_FALSE(account.HasRefused(tulk::CPictureAccount::Held));
}

TEST_F(HostileLevelTest, ALevelOpeningTheMenuAndTheBarsOverAndOverMakesOneOfEach)
{
    std::string menus;
    std::string bars;
    for (int i = 0; i < 300; ++i)
    {
        menus += "Game::MenuOpen(); ";
        bars += "Game::MovieBarsOpen(); Game::MovieBarsClose(); ";
    }
    // The bars opened and slid away 300 times a pass: the same two bars come back each time.
    Play(HostileLevel("b = \"" + bars + "SetTimeout( b, 1 )\"; SetTimeout( b, 1 )", "Not( 0 )"), 1000);
    ASSERT_NE(Session(), nullptr);
    EXPECT_EQ(SpritesOf(CSkriboGameSession::MovieBarFile), 2u);

    // The menu opened 300 times at once is one menu, closed by one Escape: the level plays on.
    Play(HostileLevel("SetTimeout( \"" + menus + "\", 100 )", "Not( 0 )"), 400);
    ASSERT_NE(Session()->GetMenu(), nullptr);
    EXPECT_EQ(Session()->GetPauseCounter(), 1);
    Session()->RunStatement("EscPressed()");
    PlayOn(100);
    EXPECT_EQ(Session()->GetMenu(), nullptr);
    EXPECT_EQ(Session()->GetPauseCounter(), 0);
}

} // namespace
