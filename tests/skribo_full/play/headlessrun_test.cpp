/*
 * Runs levels through RunLevelHeadless and checks the report it returns: whether the level
 * completed, the stars taken, the frames run, each body's final place and why a run was ended
 * early. HeadlessRunTest builds a small level in code. RecordReplayTest copies a level file into
 * the program's data folder so that recordings can name it. Input reaches a run either as a text
 * recording written by StrokeRecording or through a CPlaybackPlayer or CPlaybackRecorder set on
 * the core. The last test records one run and replays its saved file to show that both end in the
 * same world. Work limits set through tulk::SetWorkLimits end a run that passes them, with one
 * error line.
 */
#include "skribo_full/play/headlessrun.h"

#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/cplaybackrecorder.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/platform/platformpaths.h"
#include "tests/skribo_full/play/playtestsupport.h"
#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/strokepath.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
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
    // The first line is the start time; each line after it is a time, a code (mm for a move, md
    // for a press, mu for a release) and the code's arguments.
    text << start << "\n";
    // The lambda captures time by reference, so each move also advances the shared clock by 10 ms.
    const auto move = [&](float x, float y)
    { text << (time += 10) << " mm " << static_cast<int>(x) << " " << static_cast<int>(y) << "\n"; };
    const std::vector<CVector2> path = StrokePath(points);
    move(path.front().x, path.front().y);
    text << (time += 10) << " md 1\n";
    for (size_t i = 1; i < path.size(); ++i)
        move(path[i].x, path[i].y);
    text << (time += 10) << " mu 1\n";
    return text.str();
}

/// A level of our own: the ball rests on a narrow pillar, the star floats beside it out of reach;
/// a box drawn above the ball's left side falls on it and knocks it onto the star.
class HeadlessRunTest : public play_test::CGameplayTest
{
protected:
    void SetUp() override
    {
        CGameplayTest::SetUp();
        CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
        b2World& world = *task.GetWorld();
        // Floor and pillar are made first, so the ball made after them is body 2 in the report,
        // which the tests below rely on.
        world_test::MakeBody(world, world_test::CBodyRecipe(CVector2(0.0f, 3.5f), CVector2(10.0f, 0.5f), 0.0f,
                                                            b2_staticBody, "floor"));
        world_test::MakeBody(world, world_test::CBodyRecipe(CVector2(0.0f, 2.0f), CVector2(0.3f, 1.25f), 0.0f,
                                                            b2_staticBody, "pillar"));
        // The ball starts at the origin, on top of the pillar, with the star at (2, 0.4) beside
        // it.
        task.CreateBall(CVector2(0.0f, 0.0f));
        task.AddCollectable(CVector2(2.0f, 0.4f));
        // The bodies exist before PrepareLevel runs, so the level is prepared with the ball and
        // star already in place.
        gameplay->PrepareLevel();
    }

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
    // The report lists floor, pillar and ball; the star is not among its three bodies.
    ASSERT_EQ(report.bodies.size(), 3u) << text;
    EXPECT_EQ(report.bodies[2].tag, "da_ball");
    EXPECT_NEAR(report.bodies[2].x, 0.0f, 0.01f);
    EXPECT_NEAR(report.bodies[2].y, 0.0f, 0.01f);
    // Each body line gives the tag, then x, y and angle to three decimals.
    EXPECT_NE(text.find("body pillar 0.000 2.000 0.000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stars 0/1\ncompleted no\nframe cost: mean "), std::string::npos) << text;
}

TEST_F(HeadlessRunTest, ARecordedBoxKnocksTheBallOntoTheStarAndTheLevelCompletes)
{
    // The box: world x -2.0 to -0.5, y -4.8 to -3.35, drawn as a closed rectangle.
    const std::string recording = folder.Write(
        "box.rec", StrokeRecording({{335, 210}, {383, 210}, {383, 258}, {335, 258}, {335, 212}}, 5000));
    // The recording's clock starts at 5000, and the run lasts 6000 ms.
    const CHeadlessRunReport report = RunLevelHeadless(*gameplay, 6000, recording);
    const std::string text = FormatRunReport(report);
    EXPECT_TRUE(report.completed) << text;
    EXPECT_EQ(report.starsTaken, 1) << text;
    EXPECT_GT(report.completedAtMs, 1000u) << text;
    // The drawn box shows in the report as a body tagged removeable.
    EXPECT_NE(text.find("body removeable "), std::string::npos) << text;
}
TEST_F(HeadlessRunTest, TheShippedSolutionCompletesTheLevelFileOfOurOwn)
{
    const std::string folder = std::string(SKRIBO_SOURCE_DIR) + "/tests/data/play/";
    // ReadLevel fills the world from the file, and PrepareLevel is only called after it, as in
    // SetUp.
    ASSERT_TRUE(gameplay->ReadLevel(folder + "boxknock.xml"));
    CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
    ASSERT_EQ(task.GetCollectables().size(), 1u);
    ASSERT_NE(task.FindBall(), nullptr);
    gameplay->PrepareLevel();
    // The recording that solves the level sits next to it in the source tree's test data.
    const CHeadlessRunReport report = RunLevelHeadless(*gameplay, 6000, folder + "boxknock.rec");
    EXPECT_TRUE(report.completed) << FormatRunReport(report);
}

TEST_F(HeadlessRunTest, BodiesARecordingDrawsStopAtTheWorldsBound)
{
    // A recording of 1,200 strokes, ten a pass, each a box: 2,300 such strokes made as many
    // bodies, far past what a level may hold.
    std::string actions;
    // Boxes are 48 px squares on a 52 px grid of 14 columns and 8 rows; from i = 112 on, the rows
    // wrap and strokes repeat earlier places. For example, i = 15 gives x = 92 and y = 72.
    for (int i = 0; i < 1200; ++i)
    {
        const int x = 40 + (i % 14) * 52;
        const int y = 20 + (i / 14 % 8) * 52;
        // The corner list closes one pixel below its start point and serves as both the raw and
        // the simplified path.
        const std::string corners = std::to_string(x) + "," + std::to_string(y) + ";" +
                                    std::to_string(x + 48) + "," + std::to_string(y) + ";" +
                                    std::to_string(x + 48) + "," + std::to_string(y + 48) + ";" +
                                    std::to_string(x) + "," + std::to_string(y + 48) + ";" +
                                    std::to_string(x) + "," + std::to_string(y + 1) + ";";
        const auto point = [](const char* name, int px, int py) {
            return std::string("<") + name + " x=\"" + std::to_string(px) + "\" y=\"" + std::to_string(py) +
                   "\"/>";
        };
        // The time is 20 + i / 10, so each time value carries ten strokes, and the 1200 strokes
        // span times 20 to 139.
        actions += "<PlaybackData time=\"" + std::to_string(20 + i / 10) + "\" action=\"2\">" +
                   point("Position", 0, 0) + "<MousePath>" + point("RectMin", x, y) +
                   point("RectMax", x + 48, y + 48) + point("PLeft", x, y) + point("PRight", x + 48, y + 48) +
                   point("PTop", x, y) + point("PBottom", x, y + 48) + "<PathPoints><PData>" + corners +
                   "</PData></PathPoints><SimplifiedPathPoints><PData>" + corners +
                   "</PData></SimplifiedPathPoints></MousePath></PlaybackData>";
    }
    const std::string name = "data/editor/many_strokes_test.xml";
    std::filesystem::create_directories(tulk::ResolveProgramPath("data/editor"));
    // The player loads by data name, so the file is written where ResolveProgramPath resolves that
    // name.
    std::ofstream(tulk::ResolveProgramPath(name)) << "<Playback>" << actions << "</Playback>";
    auto player = std::make_unique<CPlaybackPlayer>();
    player->Load(name);
    // The file is removed straight after Load; the 1200 actions checked next are already held by
    // the player.
    std::filesystem::remove(tulk::ResolveProgramPath(name));
    ASSERT_EQ(player->GetActions().size(), 1200u);
    gameplay->SetRecorder(std::move(player));
    test::CLogCapture log;
    RunLevelHeadless(*gameplay, 3000);
    // Bodies stop at MaxBodies however many strokes remain.
    EXPECT_EQ(gameplay->GetPhysics()->GetTask().CountBodies(), CPhysicsTask::MaxBodies);
    // The refusal is logged once, not once for each refused stroke.
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("a drawn body is not made") != std::string::npos; }),
              1);
}

/// Work no bound of the game names: every step keeps another block of memory.
class CHoardingStep : public IStepListener
{
public:
    // Each step adds 256 KiB, so eight steps add 2 MB.
    void Step(float) override { myBlocks.emplace_back(256 * 1024, 1); }
    bool RefersTo(const b2Body*) const override { return false; }

private:
    std::vector<std::vector<char>> myBlocks;
};

TEST_F(HeadlessRunTest, ALevelWhoseWorkPassesTheBackstopIsEndedWithOneLine)
{
    tulk::CWorkLimits memory = tulk::GetDefaultWorkLimits();
    memory.heapGrowthBytes = 2 * 1024 * 1024;
    tulk::CWorkLimits time = tulk::GetDefaultWorkLimits();
    // A frame-time budget of zero makes any timed frame too long.
    time.frameNanoseconds = 0;
    const struct
    {
        const char* name;
        tulk::CWorkLimits limits;
        const char* cause;
    } cases[] = {
        {"a level that keeps what no bound counts", memory, "more than 2 MB of memory"},
        {"a level whose frames take too long", time, "a frame of more than 0.00 s of processor time"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The limits are global, so they are set back to the defaults right after the run, before
        // the checks, and later cases and tests run under the defaults.
        tulk::SetWorkLimits(c.limits);
        CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
        // The ledger's name is what the error line quotes as level 'pillar.xml'.
        task.GetWorkLedger().Begin("level 'pillar.xml'");
        task.AddStepListener(std::make_unique<CHoardingStep>());
        // Each case prepares the level again on the same core.
        gameplay->PrepareLevel();
        test::CLogCapture log;
        const CHeadlessRunReport report = RunLevelHeadless(*gameplay, 4000);
        tulk::SetWorkLimits(tulk::GetDefaultWorkLimits());
        EXPECT_EQ(report.endedFor, c.cause);
        // 236 frames is the full 4000 ms run seen in the first test.
        EXPECT_LT(report.frames, 236) << "ended before its time";
        EXPECT_NE(FormatRunReport(report).find(std::string("ended: its work asks for ") + c.cause),
                  std::string::npos);
        EXPECT_TRUE(gameplay->CheckWorkStopped());
        EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                                [](const std::string& line) { return line.find("[ERROR]") != std::string::npos; }),
                  1);
        EXPECT_TRUE(log.Has(std::string("[ERROR] level 'pillar.xml' is ended: its work asks for ") + c.cause));
        // Clearing the listener stops the first case's hoarder from running on in the second case.
        task.ClearStepListeners();
    }
}

/// The pillar level of our own, put in the editor folder of the test's program folder (the
/// levels folder is packed) so that a player's recording can load it by its data name.
class RecordReplayTest : public play_test::CGameplayTest
{
protected:
    static constexpr const char* LevelName = "data/editor/record_replay_pillar.xml";

    void SetUp() override
    {
        CGameplayTest::SetUp();
        const std::filesystem::path level = tulk::ResolveProgramPath(LevelName);
        std::filesystem::create_directories(level.parent_path());
        // overwrite_existing lets a copy left by an earlier run be replaced.
        std::filesystem::copy_file(std::string(SKRIBO_SOURCE_DIR) + "/tests/data/play/boxknock.xml", level,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        // Only a run that got as far as saving a recording has a file to remove.
        if (!saved.empty())
            std::filesystem::remove(tulk::ResolveProgramPath(saved));
        CGameplayTest::TearDown();
    }

    tulk::CTemporaryFolder folder;
    std::string saved;
};

TEST_F(RecordReplayTest, ARecordedKickAndBoxReplayIntoTheSameBodies)
{
    // The level is loaded by its data name, which resolves in the program folder.
    ASSERT_TRUE(gameplay->LoadLevel(LevelName));
    auto made = std::make_unique<CPlaybackRecorder>("record_replay_test");
    // The core takes ownership; recorder is kept only to read its frame count and saved name
    // afterwards.
    CPlaybackRecorder* recorder = made.get();
    gameplay->SetRecorder(std::move(made));

    // A click on the ball kicks it at 1 s; the box falls on it from 5 s.
    std::string box = StrokeRecording({{335, 210}, {383, 210}, {383, 258}, {335, 258}, {335, 212}}, 5000);
    // The box recording's own start-time line is dropped so that the kick's 1000 heads the
    // combined file; the box events keep their times, from 5010 on.
    box.erase(0, box.find('\n') + 1);
    const std::string input =
        folder.Write("kick_and_box.rec", "1000\n1010 mm 399 363\n1020 md 1\n1030 mu 1\n" + box);
    const CHeadlessRunReport played = RunLevelHeadless(*gameplay, 8000, input);
    const std::string playedText = FormatRunReport(played);
    EXPECT_NE(playedText.find("body removeable "), std::string::npos) << playedText;

    // The passes the recorded run made: its input clock stops at each event, so fewer than
    // one per 17 ms frame.
    const uint32_t passes = recorder->GetFrame();
    ASSERT_GT(passes, 300u);

    // The next level load saves the recording.
    gameplay->LoadLevel(LevelName);
    saved = recorder->GetLastSaved();
    ASSERT_FALSE(saved.empty());
    const std::string xml = tulk::CTemporaryFolder::Read(tulk::ResolveProgramPath(saved));
    // The saved file names the level it was made on.
    EXPECT_NE(xml.find(LevelName), std::string::npos) << xml;

    // The replay runs as many passes, one per frame, and ends in exactly the same world.
    auto player = std::make_unique<CPlaybackPlayer>();
    player->Load(saved);
    gameplay->SetRecorder(std::move(player));
    // Running passes × 17 ms gives the player time for exactly passes frames, one per step.
    const CHeadlessRunReport replayed = RunLevelHeadless(*gameplay, passes * 17);
    EXPECT_EQ(gameplay->GetRecorder()->GetFrame(), passes);
    const std::string replayedText = FormatRunReport(replayed);
    ASSERT_EQ(played.bodies.size(), replayed.bodies.size()) << playedText << replayedText;
    // Bodies are compared in report order, tag by tag, within 1e-5 on x, y and angle.
    for (size_t i = 0; i < played.bodies.size(); ++i)
    {
        const CBodyPlace& a = played.bodies[i];
        const CBodyPlace& b = replayed.bodies[i];
        SCOPED_TRACE(a.tag);
        EXPECT_EQ(a.tag, b.tag);
        EXPECT_NEAR(a.x, b.x, 1e-5f) << playedText << replayedText;
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.angle, b.angle, 1e-5f);
    }
    // The kick carried the ball over the floor's end.
    ASSERT_GT(played.bodies.size(), 2u) << playedText;
    ASSERT_EQ(played.bodies[2].tag, "da_ball");
    EXPECT_GT(played.bodies[2].x, 5.0f) << playedText;
    // Both runs must also take the same number of stars.
    EXPECT_EQ(played.starsTaken, replayed.starsTaken);
}
} // namespace
