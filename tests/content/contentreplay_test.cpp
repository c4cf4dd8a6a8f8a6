#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/headlessrun.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/physicsbody.h"
#include "tests/content/contenttestsupport.h"
#include "tests/skribo_full/play/playtestsupport.h"

#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace
{
using content_test::LevelName;
using content_test::ListedLevels;
using content_test::SolutionOf;

/// Longest game time a solution may take.
constexpr uint32_t SolutionTimeMs = 60000;
/// How long a level is left alone to show that it waits for the player.
constexpr uint32_t IdleTimeMs = 15000;
/// Left alone this long, the ball stays within this many world units of where it started: a
/// player still drawing finds it where it was.
constexpr uint32_t BallWaitMs = 10000;
constexpr float BallWaitUnits = 0.4f;

/// How often a replay stops to look at the wall pins, game time.
constexpr uint32_t PinLookMs = 1000;

/// The screen a level is played on, pixels.
constexpr int ViewWidth = 800;
constexpr int ViewHeight = 480;

/// The sample levels of every element and file format, and the tests' small level: not in the
/// list, but shipped and played all the same.
const std::vector<std::string> SampleLevels = {
    "data/levels/level_01_shapes.xml",   "data/levels/level_02_rocket.xml",
    "data/levels/level_03_rope.xml",     "data/levels/level_04_legacy121.xml",
    "data/levels/level_05_legacy11.xml", "data/levels/island2_drop.xml"};

/// Whether a circle of the world (units) shows whole on the screen as the level starts.
bool ShowsWhole(const tulk::CVector2& centre, float radius)
{
    const tulk::CPoint low = GetCamera().WorldToScreen(centre - tulk::CVector2(radius, radius));
    const tulk::CPoint high = GetCamera().WorldToScreen(centre + tulk::CVector2(radius, radius));
    return low.x >= 0 && low.y >= 0 && high.x <= ViewWidth && high.y <= ViewHeight;
}

/// One shipped level read the way the running game reads it, played headless in 17 ms frames.
class ContentReplayTest : public play_test::CGameplayTest, public ::testing::WithParamInterface<std::string>
{
protected:
    /// Loads the level; false (with the test failed) when it has no ball or no star.
    bool Load(const std::string& file)
    {
        gameplay->LoadLevel(file);
        CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
        EXPECT_NE(task.FindBall(), nullptr) << file << " has no ball";
        EXPECT_FALSE(task.GetCollectables().empty()) << file << " has no star";
        return task.FindBall() != nullptr && !task.GetCollectables().empty();
    }

    /// Loads the level and hands its shipped solution to the game; false (with the test
    /// failed) when either is missing.
    bool LoadWithSolution(const std::string& file)
    {
        const std::string solution = SolutionOf(file);
        EXPECT_TRUE(std::filesystem::exists(std::string(SKRIBO_PROGRAM_DIR) + "/" + solution))
            << file << " has no solution: " << solution << " is missing";
        if (!Load(file))
            return false;
        auto player = std::make_unique<CPlaybackPlayer>();
        player->Load(solution);
        EXPECT_FALSE(player->GetActions().empty()) << solution << " holds no action";
        EXPECT_EQ(player->GetLevelName(), file) << solution << " was recorded on another level";
        const bool playable = !player->GetActions().empty();
        gameplay->SetRecorder(std::move(player));
        return playable;
    }

    /// Every wall pin lies on a body: none hangs in the air holding nothing.
    void ExpectPinsOnBodies(const std::string& file, uint32_t atMs)
    {
        const CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
        for (const std::unique_ptr<CWallPin>& pin : task.GetWallPins())
        {
            const tulk::CVector2 at = pin->GetPosition();
            EXPECT_FALSE(task.GetBodiesAt(at, true).empty())
                << file << ": after " << atMs << " ms the wall pin at (" << at.x << ", " << at.y
                << ") holds nothing" << (pin->IsRocketMount() ? " (a rocket's mount)" : "");
        }
    }
};

TEST(ContentLevelList, ListsTheWholeGameFromTheTutorialOn)
{
    const std::vector<std::string> levels = ListedLevels();
    ASSERT_GE(levels.size(), 24u);
    EXPECT_EQ(levels.front(), "data/levels/tutorial_draw_a_box.xml");
}

TEST_P(ContentReplayTest, TheBallAndEveryStarStartInTheView)
{
    const std::string file = GetParam();
    ASSERT_TRUE(Load(file));
    const CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
    const b2Body* ball = task.FindBall();
    const tulk::CVector2 at = GetBodyPosition(ball);
    EXPECT_TRUE(ShowsWhole(at, ball->GetFixtureList()->GetShape()->m_radius))
        << file << ": the ball at (" << at.x << ", " << at.y << ") lies outside the view";
    for (const CCollectable& star : task.GetCollectables())
        EXPECT_TRUE(ShowsWhole(star.GetPosition(), star.GetRadius()))
            << file << ": the star at (" << star.GetPosition().x << ", " << star.GetPosition().y
            << ") lies outside the view";
}

TEST_P(ContentReplayTest, TheShippedSolutionCompletesTheLevel)
{
    const std::string file = GetParam();
    ASSERT_TRUE(LoadWithSolution(file));
    const CHeadlessRunReport report = RunLevelHeadless(*gameplay, SolutionTimeMs);
    EXPECT_TRUE(report.completed) << file << " is left unfinished by " << SolutionOf(file) << "\n"
                                  << FormatRunReport(report);
}

TEST_P(ContentReplayTest, EveryWallPinHoldsABodyWhileTheSolutionPlays)
{
    const std::string file = GetParam();
    ASSERT_TRUE(LoadWithSolution(file));
    ExpectPinsOnBodies(file, 0);
    for (uint32_t elapsed = 0; elapsed < SolutionTimeMs && !HasFailure(); elapsed += PinLookMs)
    {
        RunLevelHeadless(*gameplay, PinLookMs);
        ExpectPinsOnBodies(file, elapsed + PinLookMs);
    }
}

TEST_P(ContentReplayTest, TheLevelAndItsBallWaitForThePlayer)
{
    const std::string file = GetParam();
    ASSERT_TRUE(Load(file));
    const tulk::CVector2 start = GetBodyPosition(gameplay->GetPhysics()->GetTask().FindBall());
    const CHeadlessRunReport waited = RunLevelHeadless(*gameplay, BallWaitMs);
    const auto ball = std::find_if(waited.bodies.begin(), waited.bodies.end(),
                                   [](const CBodyPlace& body) { return body.tag == "da_ball"; });
    ASSERT_NE(ball, waited.bodies.end()) << file << " lost its ball";
    EXPECT_LT(std::hypot(ball->x - start.x, ball->y - start.y), BallWaitUnits)
        << file << ": the ball left alone rolls away from (" << start.x << ", " << start.y << ")\n"
        << FormatRunReport(waited);
    const CHeadlessRunReport report = RunLevelHeadless(*gameplay, IdleTimeMs - BallWaitMs);
    EXPECT_FALSE(report.completed) << file << " completes on its own\n" << FormatRunReport(report);
    EXPECT_EQ(report.starsTaken, 0) << file << " gives a star on its own\n" << FormatRunReport(report);
}

using ContentLevelTest = play_test::CGameplayTest;

TEST_F(ContentLevelTest, CoastButtonsRuleFiresOnAHitInItsFirstThreeSeconds)
{
    // Long after the program started, as when the level is reached by play. The rule's
    // time-out is 3 s; the solution's box lands on the button well within them.
    clock.Advance(100000);
    const std::string file = "data/levels/coast_button.xml";
    gameplay->LoadLevel(file);
    auto player = std::make_unique<CPlaybackPlayer>();
    player->Load(SolutionOf(file));
    gameplay->SetRecorder(std::move(player)); // loads the recording's level afresh
    const b2Body* ball = gameplay->GetPhysics()->GetTask().FindBall();
    ASSERT_NE(ball, nullptr);
    const tulk::CVector2 start = GetBodyPosition(ball);
    RunLevelHeadless(*gameplay, 2900);
    const tulk::CVector2 now = GetBodyPosition(ball);
    EXPECT_GT(std::hypot(now.x - start.x, now.y - start.y), 1.0f) << "the explosion under the ball went off";
}

INSTANTIATE_TEST_SUITE_P(Shipped, ContentReplayTest, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<std::string>& info)
                         {
                             std::string name = LevelName(info.param);
                             for (char& c : name)
                             {
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             }
                             return name;
                         });
INSTANTIATE_TEST_SUITE_P(Samples, ContentReplayTest, ::testing::ValuesIn(SampleLevels),
                         [](const ::testing::TestParamInfo<std::string>& info)
                         { return LevelName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ContentReplayTest);
} // namespace
