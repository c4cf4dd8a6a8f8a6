/*
 * Drives a whole game session on one level through its own update loop, and checks three things:
 * the level script's background commands, what opening the map clears from the gameplay, and that
 * a recording started mid-level replays into matching bodies. The fixture replaces the kernel and
 * task-factory singletons and registers a minimal task started as "Game". It hands that task the
 * session through a static pointer, which TearDown clears before the kernel goes. Frames advances
 * the fake clock 17 ms before every session update, so a frame count can be compared with the
 * recorder's pass count. The helpers feed mouse events straight to the gameplay's drawer, and
 * Bodies snapshots each physics body for comparison.
 */
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/csessiongameplay.h"
#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/level/cbackgroundelement.h"
#include "skribo_full/level/cbackgroundhandler.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/cmousedrawer.h"
#include "skribo_full/play/cplaybackrecorder.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformpaths.h"

#include "tests/skribo_full/flow/fakegameplaycore.h"
#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/support/capturedlog.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using tulk::CVector2;

/// The program's "Game" task as far as the replayed statements need it: they reach the session.
class CSessionTask : public tulk::CTask
{
public:
    void Update() override {}
    // Passes the statement on only while a session is set and reports success either way, so a
    // statement that comes after TearDown has cleared the pointer is dropped.
    bool RunStatement(const std::string& statement) override
    {
        if (session != nullptr)
            session->RunStatement(statement);
        return true;
    }
    // Static, so the factory-built task, which the test never holds, can reach the fixture's
    // session; it is set only after StartTask succeeds and is cleared first in TearDown.
    static inline CSkriboGameSession* session = nullptr;
};

// One body's identity and pose as Bodies records it; the replay test compares two lists of these
// index by index.
struct CPlace
{
    // The graphics bridge's tag, or an empty string for a body without a bridge.
    std::string tag;
    float x;
    float y;
    float angle;
};

/// The running game with the game world's own core on one of our levels; each frame is 17 ms
/// of game time, one world step.
class SessionRecordingTest : public gametest::GameTest
{
protected:
    // The level every test loads; the recording test also expects this path in each "Loaded level"
    // log line.
    static constexpr const char* Level = "data/levels/level_01_shapes.xml";

    void SetUp() override
    {
        GameTest::SetUp();
        gametest::UseFakeLevelMaps();
        // Resetting the camera puts WorldToScreen in KickBall on a known transform.
        GetCamera().ResetCameraTransform();
        session = std::make_unique<CSkriboGameSession>(Level);
        // A kernel of its own, whatever tasks tests before left.
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        tulk::RegisterTaskType<CSessionTask>("sessionrecordingtestgame");
        // If StartTask fails, the ASSERT returns from SetUp before the session pointer and
        // gameplay are set.
        ASSERT_TRUE(tulk::GetTaskFactory().StartTask("sessionrecordingtestgame", "Game", 10, nullptr));
        CSessionTask::session = session.get();
        // The static_cast takes the session's core to be a CSessionGameplay; the gameplay pointer
        // is read once here and used by every helper.
        gameplay = &static_cast<CSessionGameplay&>(session->GetCore()).GetGameplay();
    }
    void TearDown() override
    {
        // Order matters: the static pointer is cleared and the kernel with its task is deleted
        // before the session is reset, so no task is left holding a destroyed session.
        CSessionTask::session = nullptr;
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        session.reset();
        // Deletes every recording a test saved, resolved against the program folder.
        for (const std::string& file : saved)
            std::filesystem::remove(tulk::ResolveProgramPath(file));
        SetLevelMapFactory(nullptr);
        CCursorManager::DeleteSingleton();
        GameTest::TearDown();
    }

    // Each frame advances the fake clock 17 ms, then runs one session update; for example, 90
    // frames are 1530 ms of game time.
    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
        {
            clock.Advance(17);
            session->Update();
        }
    }
    // Walks the physics world's body list in the world's own order; the replay check matches
    // bodies by index, so both worlds must list them in the same order.
    std::vector<CPlace> Bodies() const
    {
        std::vector<CPlace> places;
        CPhysicsTask& task = gameplay->GetPhysics()->GetTask();
        for (const b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
        {
            const CSkriboGraphicsBridge* bridge = GetBridge(body);
            const CVector2 centre = GetBodyPosition(body);
            places.push_back(
                {bridge ? bridge->GetTag() : std::string(), centre.x, centre.y, body->GetAngle()});
        }
        return places;
    }
    /// A click on the ball where it is now.
    void KickBall()
    {
        b2Body* ball = gameplay->GetPhysics()->GetTask().FindBall();
        ASSERT_NE(ball, nullptr);
        // Converts the ball's world centre to screen pixels, so the click lands on the ball
        // wherever the camera is.
        const tulk::CPoint point = GetCamera().WorldToScreen(GetBodyPosition(ball));
        CMouseDrawer& drawer = *gameplay->GetMouseDrawer();
        drawer.OnMouseMove(float(point.x), float(point.y));
        drawer.OnMouseButtonDown(1);
        drawer.OnMouseButtonUp(1);
    }
    /// A box stroke drawn by hand: press, moves 3 pixels apart, release.
    void DrawBox(float left, float top, float side)
    {
        CMouseDrawer& drawer = *gameplay->GetMouseDrawer();
        // Five points: the four corners, then a last point 2 pixels below the start, so the stroke
        // comes back close to its start without retracing the first point.
        const CVector2 corners[] = {{left, top},
                                    {left + side, top},
                                    {left + side, top + side},
                                    {left, top + side},
                                    {left, top + 2.0f}};
        drawer.OnMouseMove(left, top);
        drawer.OnMouseButtonDown(1);
        for (int i = 1; i < 5; ++i)
        {
            const CVector2 a = corners[i - 1];
            const CVector2 b = corners[i];
            // Moves per side are the longer axis distance divided by 3, truncated. For a 40-pixel
            // side that gives 13 moves, and the last one lands exactly on the corner because
            // k/steps reaches 1; the closing side of 38 pixels gives 12.
            const int steps = int(std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 3.0f);
            for (int k = 1; k <= steps; ++k)
                drawer.OnMouseMove(a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps);
        }
        drawer.OnMouseButtonUp(1);
    }

    std::unique_ptr<CSkriboGameSession> session;
    skribo::CSkriboGameplay* gameplay = nullptr;
    // The recording files TearDown deletes; the replay test pushes the one it saves.
    std::vector<std::string> saved;
};

// Background commands given to the session reach the background of the level the gameplay runs:
// the added element starts hidden, and the show and hide statements toggle it.
TEST_F(SessionRecordingTest, TheLevelScriptsBackgroundCommandsActOnTheRunningLevel)
{
    ASSERT_NE(gameplay->GetLevel(), nullptr);
    const CBackgroundHandler& background = gameplay->GetLevel()->GetBackground();
    ASSERT_EQ(gameplay->GetBackgroundHandler(), &background) << "the running game takes background commands";
    session->RunStatement("BackgroundAddElement( \"data/levels/no_element.xml\", \"gate\" )");
    const CBackgroundElement* gate = background.FindElementById("gate");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->IsHidden());
    session->RunStatement("BackgroundShowElement( \"gate\" )");
    EXPECT_FALSE(gate->IsHidden());
    session->RunStatement("BackgroundHideElement( \"gate\" )");
    EXPECT_TRUE(gate->IsHidden());
}

TEST_F(SessionRecordingTest, TheKickBarAndTheToolButtonEndWithTheLevelWhenTheMapOpens)
{
    Frames(5);
    ASSERT_NE(gameplay->GetToolButton(), nullptr);
    // The tool button switches the drawer to pin mode, and the map opening below must undo that.
    gameplay->OnToolButton();
    EXPECT_EQ(gameplay->GetMouseDrawer()->GetMode(), DrawingMode::Pin);
    KickBall();
    ASSERT_NE(gameplay->GetMouseDrawer()->GetKickBar(), nullptr);
    // Opening the map ends the level: the kick bar opened by the click goes, the cursor is no
    // longer the cant-kick one, and the tool button and its widget are gone.
    session->OpenMap(Level);
    EXPECT_EQ(gameplay->GetMouseDrawer()->GetKickBar(), nullptr);
    EXPECT_NE(GetCursorManager().GetCursorId(), CCursorManager::CantKickBall);
    EXPECT_EQ(gameplay->GetToolButton(), nullptr);
    EXPECT_EQ(FindWidget("uibutton"), nullptr) << "no tool button on the map";

    // The next level gets a new button, and the tool follows it back to the pen.
    session->PlayLevelFromMap(Level);
    // One frame after a level starts from the map, it has a new tool button and the drawer is back
    // in pen mode.
    Frames(1);
    ASSERT_NE(gameplay->GetToolButton(), nullptr);
    EXPECT_EQ(gameplay->GetMouseDrawer()->GetMode(), DrawingMode::Pen);
}

TEST_F(SessionRecordingTest, ARecordingStartedMidLevelReplaysIntoTheSameBodies)
{
    // Captures the log so each level load can be seen by its "Loaded level" line.
    tulk::CCapturedLog log;
    // The level runs a while, a box drawn before the recording starts.
    DrawBox(150.0f, 120.0f, 40.0f);
    // Runs 90 frames so the box drawn beforehand counts among the bodies in before.
    Frames(90);
    const size_t before = Bodies().size();

    // Recording starts on the level loaded again: nothing drawn before, passes from 0.
    session->RunStatement("RecordingStart(session_test)");
    // RecordingStart reloaded the level, so the recorder's frame counter is 0 and the box drawn
    // earlier is gone, one body fewer than before.
    auto* recorder = dynamic_cast<CPlaybackRecorder*>(gameplay->GetRecorder());
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(recorder->GetFrame(), 0u);
    EXPECT_EQ(Bodies().size(), before - 1) << "the level restarted without the drawn box";
    EXPECT_TRUE(log.Contains("Loaded level: " + std::string(Level)));

    Frames(20);
    KickBall();
    Frames(40);
    DrawBox(560.0f, 150.0f, 48.0f);
    Frames(300);
    const std::vector<CPlace> recorded = Bodies();
    const uint32_t passes = recorder->GetFrame();
    // 20 + 40 + 300 frames make 360 passes, one recorder pass per session frame.
    EXPECT_EQ(passes, 360u);
    // The box drawn during the recording brings the count back to before.
    ASSERT_EQ(recorded.size(), before);
    // This extra frame is not counted in passes; Reset() after it ends the recording, so the
    // recorded reset lands one pass after the snapshot.
    Frames(1);
    session->RunStatement("Reset()");
    // The reset has saved the recording; its name is kept for the replay and for deletion in
    // TearDown.
    ASSERT_FALSE(recorder->GetLastSaved().empty());
    saved.push_back(recorder->GetLastSaved());

    // The replay loads the level through the session and ends the same passes later in
    // exactly the same world; its reset follows one pass later.
    Frames(50);
    // Clears the log so that only the replay's own level load can match.
    log.myText.clear();
    session->RunStatement("RecordingPlay(" + saved.front() + ")");
    EXPECT_TRUE(log.Contains("Loaded level: " + std::string(Level)));
    ASSERT_NE(gameplay->GetRecorder(), nullptr);
    // The gameplay's recorder is now a player, not a recorder.
    EXPECT_FALSE(gameplay->GetRecorder()->IsRecorder());
    // After exactly the recorded number of passes, the world must match the snapshot body for
    // body.
    Frames(static_cast<int>(passes));
    const std::vector<CPlace> replayed = Bodies();
    ASSERT_EQ(replayed.size(), recorded.size());
    // Each body's tag must match, and its position and angle must agree within 1e-5.
    for (size_t i = 0; i < recorded.size(); ++i)
    {
        SCOPED_TRACE(recorded[i].tag);
        EXPECT_EQ(replayed[i].tag, recorded[i].tag);
        EXPECT_NEAR(replayed[i].x, recorded[i].x, 1e-5f);
        EXPECT_NEAR(replayed[i].y, recorded[i].y, 1e-5f);
        EXPECT_NEAR(replayed[i].angle, recorded[i].angle, 1e-5f);
    }
    log.myText.clear();
    // The pass after the snapshot replays the recorded Reset(): the level loads again with its own
    // bodies only, before minus the drawn box.
    Frames(1);
    EXPECT_TRUE(log.Contains("Loaded level: " + std::string(Level))) << "the recorded reset replays";
    EXPECT_EQ(Bodies().size(), before - 1);
}
} // namespace
