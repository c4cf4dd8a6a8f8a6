// Levels at the named bounds in the running game, on a machine twice as slow (the backstop's
// times halved): a level within every bound is never refused or ended by the backstop. The level
// at every bound at once loads, plays a minute while the player draws until the bounds refuse,
// and resets itself from its own script; an author's 300 drawn boxes near the picture budget
// load and play while the player draws boxes until the picture budget refuses them. The levels
// are made by tools/datagen/bound_levels.py.
#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cgametask.h"
#include "skribo_full/flow/csessiongameplay.h"
#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformpaths.h"

#include "tests/skribo_full/flow/fakegameplaycore.h"
#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/slowmachineworktime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace
{
constexpr const char* EveryBound = "data/editor/bounds/every_bound.xml";
constexpr const char* Boxes190 = "data/editor/bounds/boxes_300_190.xml";
constexpr const char* Boxes208 = "data/editor/bounds/boxes_300_208.xml";

/// The application task "Game" running the game on a level at the bounds, with the game world's
/// own core and a fake island map, the levels linked into the test's program folder.
class BoundLevelTest : public gametest::GameTest
{
protected:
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
        UseLevelList({"a.xml", "b.xml"});
        // A copy written into the program folder by hand (make_hostile_levels.py) gives way.
        const std::filesystem::path bounds = tulk::ResolveProgramPath("data/editor/bounds");
        std::filesystem::remove_all(bounds);
        std::filesystem::create_directory_symlink(
            std::filesystem::path(SKRIBO_TEST_LEVELS_DIR) / "data/editor/bounds", bounds);
        // The game's own pictures, read from the packs, and drawings shared as the game shares
        // them: what the levels hold and take is what they hold and take in the game.
        myTestFactory = tulk::Gfx::GetFactory();
        tulk::Gfx::SetFactory(&myFactory);
    }
    void TearDown() override
    {
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        tulk::Gfx::SetFactory(myTestFactory);
        GetAppTaskPlugins() = mySavedPlugins;
        SetLevelMapFactory(nullptr);
        CCursorManager::DeleteSingleton();
        GameTest::TearDown();
    }

    /// Starts the game on the level file, in a kernel of its own.
    void Start(const std::string& levelFile)
    {
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        RegisterAppTaskFactory("boundleveltest_skribo");
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, "Game");
        tulk::AddStringArgument(arguments, levelFile);
        ASSERT_TRUE(tulk::GetTaskFactory().StartTask("boundleveltest_skribo", "Game", 50, &arguments));
        app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask("Game"));
        ASSERT_NE(app, nullptr);
    }
    /// Plays on for that much game time in 17 ms frames; every `strokeEveryMs` the player draws
    /// a box of `side` screen pixels at the next place of a grid over the screen.
    void Play(uint32_t milliseconds, uint32_t strokeEveryMs = 0, float side = 0.0f)
    {
        for (uint32_t time = 0; time < milliseconds; time += 17)
        {
            clock.Advance(17);
            app->Update();
            if (strokeEveryMs != 0 && time % strokeEveryMs < 17 && Session())
                DrawBox(side);
        }
    }
    /// A box stroke drawn by hand: press, moves 3 pixels apart, release.
    void DrawBox(float side)
    {
        const float left = 40.0f + float(myStrokes % 5) * (side + 10.0f);
        const float top = 40.0f + float(myStrokes / 5 % 2) * (side + 10.0f);
        ++myStrokes;
        const float corners[][2] = {{left, top}, {left + side, top}, {left + side, top + side},
                                    {left, top + side}, {left, top + 2.0f}};
        CSkriboGameSession& session = *Session();
        session.OnMouseMove(int(left), int(top));
        session.OnButtonDown(1);
        for (int i = 1; i < 5; ++i)
            for (float k = 3.0f; k <= side; k += 3.0f)
                session.OnMouseMove(int(corners[i - 1][0] + (corners[i][0] - corners[i - 1][0]) * k / side),
                                    int(corners[i - 1][1] + (corners[i][1] - corners[i - 1][1]) * k / side));
        session.OnButtonUp(1);
    }
    CSkriboGameSession* Session() const
    {
        auto* game = dynamic_cast<CGameTask*>(app->GetSubTask());
        return game ? game->GetSession() : nullptr;
    }
    CPhysicsTask& Task() const
    {
        return static_cast<CSessionGameplay&>(Session()->GetCore()).GetPhysics()->GetTask();
    }
    /// The level is still played, and nothing of it met the backstop.
    void ExpectPlaying(const std::string& levelFile, const test::CLogCapture& log)
    {
        ASSERT_NE(Session(), nullptr);
        EXPECT_FALSE(Session()->IsMapShown());
        EXPECT_EQ(Session()->GetLevelName(), levelFile);
        EXPECT_FALSE(Task().GetWorkLedger().IsStopped()) << Task().GetWorkLedger().DescribeCause();
        EXPECT_FALSE(log.Has("[ERROR]"));
    }
    static size_t Loads(const test::CLogCapture& log)
    {
        return size_t(std::count_if(log.myLines.begin(), log.myLines.end(),
                                    [](const std::string& line) { return line.find("Loaded level:") == 0; }));
    }

    CSkriboTaskManager* app = nullptr;
    /// As on a machine twice as slow.
    test::CSlowMachineWorkTime slowMachine;

private:
    CAppTaskPlugins mySavedPlugins;
    tulk::CGfxFactorySDL myFactory;
    tulk::CGfxFactory* myTestFactory = nullptr;
    int myStrokes = 0;
};

TEST_F(BoundLevelTest, TheLevelAtEveryBoundPlaysAMinuteWhileThePlayerDrawsAndResetsItself)
{
    test::CLogCapture log;
    Start(EveryBound);
    Play(1000);
    ExpectPlaying(EveryBound, log);
    EXPECT_GE(Task().GetPictureAccount()->GetPeak(tulk::CPictureAccount::Held),
              CDrawingBudget::MaxPicturePixels * 98 / 100);
    // Its start script resets it 20 s into each play; the player draws a box every second, which
    // the bound of bodies refuses (the level holds 500).
    Play(60000, 1000, 60.0f);
    ExpectPlaying(EveryBound, log);
    EXPECT_EQ(Loads(log), 1u + 3u) << "the first load and its resets at 20 s, 40 s and 60 s";
    EXPECT_TRUE(log.Has("bodies")) << "the player's boxes are refused by the bound of bodies";
}

TEST_F(BoundLevelTest, ThePlayersBoxesOnThreeHundredDrawnBoxesStopAtThePictureBudget)
{
    // 62 boxes drawn by the player on the 300 boxes of 190 units ended the level past the
    // backstop's memory once: the picture budget refuses them first.
    for (const char* level : {Boxes190, Boxes208})
    {
        SCOPED_TRACE(level);
        test::CLogCapture log;
        Start(level);
        Play(15000, 100, 110.0f);
        ExpectPlaying(level, log);
        EXPECT_TRUE(log.Has("is refused, as it would make pictures of more than"))
            << "the player's boxes reach the picture budget";
    }
}
} // namespace
