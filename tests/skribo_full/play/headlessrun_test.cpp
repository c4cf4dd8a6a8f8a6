#include "skribo_full/play/headlessrun.h"

#include "skribo_full/play/cgameplaylevel.h"
#include "skribo_full/flow/ccursormanager.h"

#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "tests/skribo_full/menu/menutestsupport.h"
#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace
{
using tulk::CVector2;

/// The engine's input recording of one stroke through the screen points: a move to the first,
/// a press, a move every 3 pixels, a release; 10 ms apart, from `start`.
std::string StrokeRecording(const std::vector<CVector2>& points, uint32_t start)
{
    std::ostringstream text;
    uint32_t time = start;
    text << start << "\n";
    const auto move = [&](float x, float y)
    { text << (time += 10) << " mm " << static_cast<int>(x) << " " << static_cast<int>(y) << "\n"; };
    move(points.front().x, points.front().y);
    text << (time += 10) << " md 1\n";
    for (size_t i = 1; i < points.size(); ++i)
    {
        const CVector2 a = points[i - 1];
        const CVector2 b = points[i];
        const int steps = std::max(1, static_cast<int>(std::hypot(b.x - a.x, b.y - a.y) / 3.0f));
        for (int k = 1; k <= steps; ++k)
        {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            move(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
    }
    text << (time += 10) << " mu 1\n";
    return text.str();
}

/// A level of our own: the ball rests on a narrow pillar, the star floats beside it out of reach;
/// a box drawn above the ball's left side falls on it and knocks it onto the star.
class HeadlessRunTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        GetCamera().ResetCameraTransform();
        gameplay = std::make_unique<skribo::CSkriboGameplay>();
        gameplay->SetShowToolButton(false);
        CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
        b2World& world = *task.GetWorld();
        world_test::MakeBody(world, world_test::CBodyRecipe(CVector2(0.0f, 3.5f), CVector2(10.0f, 0.5f), 0.0f,
                                                            b2_staticBody, "floor"));
        world_test::MakeBody(world, world_test::CBodyRecipe(CVector2(0.0f, 2.0f), CVector2(0.3f, 1.25f), 0.0f,
                                                            b2_staticBody, "pillar"));
        task.CreateBall(CVector2(0.0f, 0.0f));
        task.AddCollectable(CVector2(2.0f, 0.4f));
        gameplay->PrepareLevel();
    }
    void TearDown() override
    {
        gameplay.reset();
        CCursorManager::DeleteSingleton();
        MenuTest::TearDown();
    }

    std::unique_ptr<skribo::CSkriboGameplay> gameplay;
    tulk::CTemporaryFolder folder;
};

TEST_F(HeadlessRunTest, WithoutADrawingTheBallStaysOnItsPillar)
{
    const CHeadlessRunReport report = RunLevelHeadless(*gameplay, 4000);
    EXPECT_FALSE(report.completed) << FormatRunReport(report);
    EXPECT_EQ(report.starCount, 1);
    EXPECT_EQ(report.starsTaken, 0);
    EXPECT_EQ(report.frames, 236);
    const std::string text = FormatRunReport(report);
    ASSERT_EQ(report.bodies.size(), 3u) << text;
    EXPECT_EQ(report.bodies[2].tag, "da_ball");
    EXPECT_NEAR(report.bodies[2].x, 0.0f, 0.01f);
    EXPECT_NEAR(report.bodies[2].y, 0.0f, 0.01f);
    EXPECT_NE(text.find("body pillar 0.000 2.000 0.000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stars 0/1\ncompleted no\nframe cost: mean "), std::string::npos) << text;
}

TEST_F(HeadlessRunTest, ARecordedBoxKnocksTheBallOntoTheStarAndTheLevelCompletes)
{
    // The box: world x -2.0 to -0.5, y -4.8 to -3.35, drawn as a closed rectangle.
    const std::string recording = folder.Write(
        "box.rec", StrokeRecording({{335, 210}, {383, 210}, {383, 258}, {335, 258}, {335, 212}}, 5000));
    const CHeadlessRunReport report = RunLevelHeadless(*gameplay, 6000, recording);
    const std::string text = FormatRunReport(report);
    EXPECT_TRUE(report.completed) << text;
    EXPECT_EQ(report.starsTaken, 1) << text;
    EXPECT_GT(report.completedAtMs, 1000u) << text;
    EXPECT_NE(text.find("body removeable "), std::string::npos) << text;
}
TEST_F(HeadlessRunTest, TheShippedSolutionCompletesTheLevelFileOfOurOwn)
{
    const std::string folder = std::string(SKRIBO_SOURCE_DIR) + "/tests/data/play/";
    skribo::CGameplayLevel level(*gameplay);
    ASSERT_TRUE(gameplay->ReadLevel(folder + "boxknock.xml"));
    CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
    ASSERT_EQ(task.GetCollectables().size(), 1u);
    ASSERT_NE(task.FindBall(), nullptr);
    gameplay->PrepareLevel();
    const CHeadlessRunReport report = RunLevelHeadless(*gameplay, 6000, folder + "boxknock.rec");
    EXPECT_TRUE(report.completed) << FormatRunReport(report);
}
} // namespace
