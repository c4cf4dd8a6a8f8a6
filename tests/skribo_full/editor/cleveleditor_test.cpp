/*
 * Runs the level editor from a fixture that opens it before each test, and checks its runs, undo,
 * palette, toolbar, drops, saving, loading and limits by comparing the level's XML text.
 * ToggleSimulation(false) writes the level to RunFile and starts a run; ToggleSimulation(true)
 * ends the run and puts the edited level back exactly. Changes made during a run are neither
 * recorded nor undoable. Each edit that changes the level pushes one undo state, and a load
 * restarts the history with a single state. Actions, saves and runs that would pass the body limit
 * are refused with a notice, read back through TakeNotice.
 */
#include "skribo_full/editor/cleveleditor.h"

#include "skribo_full/editor/ceditormousetool.h"
#include "skribo_full/editor/cleveleditorwindows.h"
#include "skribo_full/level/clevelcheck.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cuserpin.h"
#include "skribo_full/world/cuserpincontainer.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmlparser.h"

#include <box2d/b2_body.h>

#include "tests/skribo_full/editor/leveleditortestsupport.h"
#include "tests/support/capturedlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
using editortest::EditorTest;
using editortest::LevelOfBoxes;

/// Counts the loading screens shown as the program's screen shows them: one opens with the
/// first progress and closes when it reaches 100.
class CLoadingScreen : public tulk::test::CRecordingScreen
{
public:
    CLoadingScreen() : CRecordingScreen(800, 480) {}
    // A call while the screen is closed (myPercent below zero) counts one opening, and a value of
    // 100 or more closes it again. For example, progress 0, then 40, then 100 counts one opening
    // and leaves -1.
    void SetLoadingProgress(int percent) override
    {
        opened += myPercent < 0 ? 1 : 0;
        myPercent = percent >= 100 ? -1 : percent;
    }
    int GetLoadingProgress() const override { return myPercent; }

    int opened = 0;

private:
    int myPercent = -1;
};

class LevelEditorTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // Each test begins with the editor opened on a new level that holds only its ground, as
        // the ground test checks.
        Open();
    }
    /// A ball high above a box, both drawn or dropped while editing.
    void BuildLevel()
    {
        // In screen pixels: a box from (300, 300) to (360, 340), the ball at (330, 100) above its
        // middle, and a collectable at (500, 200). Each of the three pushes one undo state.
        DrawBox(300, 300, 360, 340);
        Move(330, 100);
        editor->AddTheBall();
        Move(500, 200);
        editor->AddCollectable();
    }
    size_t UndoCount() const { return editor->GetUndoQueue()->GetUndoCount(); }
};

TEST_F(LevelEditorTest, ARunThatMovesTheWorldEndsWithTheLevelExactlyAsBefore)
{
    BuildLevel();
    ASSERT_TRUE(editor->SaveLevelFile("data/editor/mine.xml"));
    const std::string before = LevelText();
    EXPECT_EQ(Read("data/editor/mine.xml"), before) << "a save writes the level as the editor holds it";
    const b2Body* ball = editor->GetPhysics().GetTask().FindBall();
    ASSERT_NE(ball, nullptr);

    editor->ToggleSimulation(false);
    ASSERT_FALSE(editor->IsEditing());
    ASSERT_NE(editor->GetGameHandler(), nullptr);
    // In this world y grows as the ball falls, so after 60 frames it must be more than half a unit
    // further along.
    const float startY = editor->GetPhysics().GetTask().FindBall()->GetPosition().y;
    Frames(60);
    EXPECT_GT(editor->GetPhysics().GetTask().FindBall()->GetPosition().y, startY + 0.5f) << "the ball falls";
    // The run changes the edited world itself, so its text differs while the run goes on.
    EXPECT_NE(LevelText(), before);

    editor->ToggleSimulation(true);
    EXPECT_TRUE(editor->IsEditing());
    EXPECT_EQ(editor->GetGameHandler(), nullptr);
    // Back in editing, the text matches the saved text character for character.
    EXPECT_EQ(LevelText(), before);
    // The file written at the start holds the level as it was then.
    const tulk::CXmlNodePtr written = tulk::ReadXmlFile(CLevelEditor::RunFile);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(tulk::WriteXmlString(*written), before);
}

TEST_F(LevelEditorTest, ARunWhoseWorkPassesTheBackstopStopsWithTheLevelAsBefore)
{
    BuildLevel();
    ASSERT_TRUE(editor->SaveLevelFile("data/editor/mine.xml"));
    const std::string before = LevelText();
    // A frame budget of zero nanoseconds makes every frame of the run pass the backstop.
    tulk::CWorkLimits instant = tulk::GetDefaultWorkLimits();
    instant.frameNanoseconds = 0;
    tulk::SetWorkLimits(instant);
    editor->ToggleSimulation(false);
    ASSERT_FALSE(editor->IsEditing());
    Frames(3);
    // The default limits come back before the checks, so the next run and later tests are not
    // stopped as well.
    tulk::SetWorkLimits(tulk::GetDefaultWorkLimits());
    EXPECT_TRUE(editor->IsEditing()) << "the run stopped";
    EXPECT_EQ(editor->GetGameHandler(), nullptr);
    EXPECT_EQ(LevelText(), before);
    // The notice states the limit the frame passed, here 0.00 s.
    EXPECT_EQ(editor->TakeNotice(),
              "The run was stopped: the level asks for a frame of more than 0.00 s of processor time.");
    // The level runs again within the game's own limits.
    editor->ToggleSimulation(false);
    Frames(3);
    EXPECT_FALSE(editor->IsEditing());
    editor->ToggleSimulation(true);
}

// Sums the joints of every user pin in the task; with no pins the sum is zero.
size_t PinJointCount(CPhysicsTask& task)
{
    size_t joints = 0;
    for (const std::unique_ptr<CUserPin>& pin : task.GetUserPins().GetPins())
        joints += pin->GetJoints().size();
    return joints;
}

TEST_F(LevelEditorTest, ARunJoinsTheRopesToTheirPinsAsTheGameDoes)
{
    // The same level loaded into a separate game facade gives the joint count that the editor's
    // run must match.
    constexpr const char* Level = "data/levels/hills_two_ropes.xml";
    CPhysicsTaskFacade game;
    CSkriboLevel gameLevel(game.GetTask());
    ASSERT_TRUE(gameLevel.LoadLevel(Level));
    const size_t gameJoints = PinJointCount(game.GetTask());
    ASSERT_EQ(gameJoints, 4u) << "each rope hangs between two pins";

    Open(Level);
    EXPECT_EQ(PinJointCount(editor->GetPhysics().GetTask()), 0u) << "while editing nothing is joined";
    editor->ToggleSimulation(false);
    EXPECT_EQ(PinJointCount(editor->GetPhysics().GetTask()), gameJoints);
    // The plank hangs on the ropes: after a second it has not fallen.
    const b2Body* plank = nullptr;
    // The plank is taken as the last dynamic body that is neither the ball nor a rope piece.
    for (b2Body* body : editor->GetPhysics().GetAllBodies())
        if (body->GetType() == b2_dynamicBody && !GetBridge(body)->IsBall() &&
            !GetBridge(body)->IsRopePiece())
            plank = body;
    ASSERT_NE(plank, nullptr);
    const float startY = plank->GetPosition().y;
    Frames(60);
    // Held by the ropes, the plank must stay within one unit of its starting height after 60
    // frames.
    EXPECT_LT(std::fabs(plank->GetPosition().y - startY), 1.0f);
    editor->ToggleSimulation(true);
    EXPECT_EQ(PinJointCount(editor->GetPhysics().GetTask()), 0u);
}

TEST_F(LevelEditorTest, ANewLevelHasAGroundAcrossTheViewThatTheBallLandsOn)
{
    // The ground is the empty level's one body: static, from the left edge to the right one.
    std::vector<const b2Body*> bodies;
    for (const b2Body* body : editor->GetPhysics().GetAllBodies())
        if (GetBridge(body) != nullptr)
            bodies.push_back(body);
    ASSERT_EQ(bodies.size(), 1u);
    const b2Body* ground = bodies.front();
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    // Screen x 2, 400 and 797 span the 800-pixel view at y 460, and each point must hit the
    // ground.
    for (const int x : {2, 400, 797})
        EXPECT_EQ(editor->GetPhysics().FindBodyAt(GetCamera().ScreenToWorld(tulk::CPoint(x, 460))), ground)
            << "at x " << x;

    Move(100, 100);
    editor->AddTheBall();
    editor->ToggleSimulation(false);
    // 180 frames let the ball from (100, 100) fall and settle. Its centre must end above screen y
    // 445, resting on the ground rather than passing through it.
    Frames(180);
    const b2Vec2 ball = editor->GetPhysics().GetTask().FindBall()->GetPosition();
    EXPECT_LT(GetCamera().WorldToScreen(tulk::CVector2(ball.x, ball.y)).y, 445)
        << "the ball rests on the ground";
}

TEST_F(LevelEditorTest, TogglingToTheCurrentStateChangesNothing)
{
    BuildLevel();
    // Asking for editing while already editing does nothing, so no RunFile is written.
    editor->ToggleSimulation(true);
    EXPECT_TRUE(editor->IsEditing());
    EXPECT_FALSE(Exists(CLevelEditor::RunFile));
    editor->ToggleSimulation(false);
    skribo::CSkriboGameplay* game = editor->GetGameHandler();
    // Asking for a run again keeps the same game handler rather than starting another.
    editor->ToggleSimulation(false);
    EXPECT_EQ(editor->GetGameHandler(), game);
}

TEST_F(LevelEditorTest, UndoHistoryHoldsTheLoadedLevelThenEveryChange)
{
    EXPECT_EQ(UndoCount(), 1u) << "a load starts the history with the loaded level";
    const std::string empty = LevelText();
    Move(330, 100);
    editor->AddTheBall();
    const std::string withBall = LevelText();
    editor->AddCollectable();
    // The load, the ball and the collectable make three states.
    EXPECT_EQ(UndoCount(), 3u);

    editor->Undo();
    EXPECT_EQ(LevelText(), withBall);
    editor->Undo();
    EXPECT_EQ(LevelText(), empty);
    editor->Undo();
    EXPECT_EQ(LevelText(), empty) << "undo past the first state changes nothing";
    editor->Redo();
    EXPECT_EQ(LevelText(), withBall);

    // A change after an undo forgets what could be redone.
    editor->AddAWallPin();
    EXPECT_EQ(editor->GetUndoQueue()->GetRedoCount(), 0u);
    const std::string withPin = LevelText();
    editor->Redo();
    EXPECT_EQ(LevelText(), withPin);
}

TEST_F(LevelEditorTest, NothingIsRecordedOrUndoneDuringARun)
{
    Move(330, 100);
    editor->AddTheBall();
    const size_t states = UndoCount();
    editor->ToggleSimulation(false);
    // The box and the collectable change the running world, but Undo leaves it as it is.
    DrawBox(300, 300, 360, 340);
    editor->AddCollectable();
    const std::string running = LevelText();
    editor->Undo();
    EXPECT_EQ(LevelText(), running);
    editor->ToggleSimulation(true);
    // None of the run's changes added a state.
    EXPECT_EQ(UndoCount(), states);
    // After the run, undo steps back through what was done before it.
    editor->Undo();
    EXPECT_EQ(editor->GetPhysics().GetTask().FindBall(), nullptr);
}

TEST_F(LevelEditorTest, ADrawnBoxBecomesABodyAndOneUndoState)
{
    const size_t bodies = BodyCount();
    DrawBox(300, 300, 360, 340);
    EXPECT_EQ(BodyCount(), bodies + 1);
    // One state comes from the load and one from the box.
    EXPECT_EQ(UndoCount(), 2u);
    editor->Undo();
    EXPECT_EQ(BodyCount(), bodies);
}

TEST_F(LevelEditorTest, ColourStepsWrapAtBothEnds)
{
    // Stepping back from index 0 wraps to the last index, 10, and stepping forward from there
    // returns to 0. A full PaletteSize of steps comes back to where it began.
    EXPECT_EQ(editor->GetColorIndex(), 0);
    editor->PreviousColor();
    EXPECT_EQ(editor->GetColorIndex(), 10);
    editor->NextColor();
    EXPECT_EQ(editor->GetColorIndex(), 0);
    for (int step = 0; step < CLevelEditor::PaletteSize; ++step)
        editor->NextColor();
    EXPECT_EQ(editor->GetColorIndex(), 0);
    const tulk::CColor first = editor->GetPaletteColor(0);
    EXPECT_EQ(first, tulk::CColor(0x37, 0x44, 0xDF, 0));
    // A wheel step with nothing dragged only changes the colour.
    const std::string level = LevelText();
    Move(400, 200);
    // With nothing dragged, wheel up moves to the next colour and wheel down to the one before: 0
    // goes to 1, then 1 to 0 to 10.
    editor->OnMouseButtonDown(CLevelEditor::WheelUpMask);
    EXPECT_EQ(editor->GetColorIndex(), 1);
    editor->OnMouseButtonDown(CLevelEditor::WheelDownMask);
    editor->OnMouseButtonDown(CLevelEditor::WheelDownMask);
    EXPECT_EQ(editor->GetColorIndex(), 10);
    EXPECT_EQ(LevelText(), level);
}

TEST_F(LevelEditorTest, APressOnTheShownToolbarIsTheToolbarsAndOnItsHiddenStripTheTools)
{
    CLevelEditorWindows& windows = *editor->GetWindows();
    ASSERT_EQ(windows.GetToolbarState(), CLevelEditorWindows::Hidden);
    Frames(30);
    const size_t bodies = BodyCount();
    // The hidden toolbar's strip at the bottom edge: a stroke starts there.
    const tulk::CRect strip = windows.GetToolbar()->GetRect();
    ASSERT_LT(strip.y, 480);
    // Two pixels below the strip's top edge is inside the strip, where a press must start a
    // stroke.
    const float stripY = static_cast<float>(strip.y + 2);
    Move(200, stripY);
    editor->OnMouseButtonDown(1);
    EXPECT_TRUE(editor->GetMouseTool().IsDrawing());
    editor->OnMouseButtonUp(1);

    // Shown, the toolbar takes the press.
    windows.ShowToolbar();
    Frames(30);
    const tulk::CRect shown = windows.GetToolbar()->GetRect();
    // After 30 frames the shown toolbar's rectangle sits higher than the hidden strip did.
    ASSERT_LT(shown.y, strip.y);
    Move(static_cast<float>(shown.x + 20), static_cast<float>(shown.y + 20));
    windows.ShowToolbar();
    // A press inside the shown toolbar starts no stroke, and the release adds no body.
    editor->OnMouseButtonDown(1);
    EXPECT_FALSE(editor->GetMouseTool().IsDrawing());
    editor->OnMouseButtonUp(1);
    EXPECT_EQ(BodyCount(), bodies);
}

TEST_F(LevelEditorTest, ADropGrabsTheNewObjectAndNothingIsDroppedWhileAStrokeIsDrawn)
{
    Move(300, 430);
    // The ball is dropped at the pointer and is at once being dragged.
    editor->DropBall(0, 0);
    ASSERT_NE(editor->GetPhysics().GetTask().FindBall(), nullptr);
    EXPECT_TRUE(editor->GetMouseTool().IsDragging());
    Move(300, 200);
    editor->OnMouseButtonUp(1);
    EXPECT_FALSE(editor->GetMouseTool().IsDragging());
    const b2Vec2 ball = editor->GetPhysics().GetTask().FindBall()->GetWorldCenter();
    // After the release, the ball's centre is within 0.2 world units of the release point's
    // height.
    EXPECT_NEAR(ball.y, GetCamera().ScreenToWorld(tulk::CPoint(300, 200)).y, 0.2f);

    const size_t stars = editor->GetPhysics().GetTask().GetCollectables().size();
    Move(100, 100);
    // A press with a move starts a stroke, and a drop made during it adds no collectable.
    editor->OnMouseButtonDown(1);
    Move(120, 110);
    editor->DropCollectable(0, 0);
    EXPECT_EQ(editor->GetPhysics().GetTask().GetCollectables().size(), stars);
    editor->OnMouseButtonUp(1);
}

TEST_F(LevelEditorTest, OneUndoTakesBackADropWithTheDragThatPlacedIt)
{
    struct CDrop
    {
        const char* what;
        std::function<void(CLevelEditor&)> drop;
    };
    const CDrop drops[] = {
        {"ball", [](CLevelEditor& e) { e.DropBall(0, 0); }},
        {"star", [](CLevelEditor& e) { e.DropCollectable(0, 0); }},
        {"wall pin", [](CLevelEditor& e) { e.DropWallPin(0, 0, 3); }},
    };
    const std::string empty = LevelText();
    for (const CDrop& drop : drops)
    {
        SCOPED_TRACE(drop.what);
        // Picked up on the toolbar, laid down on the level.
        Move(300, 440);
        drop.drop(*editor);
        ASSERT_TRUE(editor->GetMouseTool().IsDragging());
        Move(300, 200);
        editor->OnMouseButtonUp(1);
        EXPECT_NE(LevelText(), empty);
        // One Undo removes the object together with the drag that placed it.
        editor->Undo();
        EXPECT_EQ(LevelText(), empty) << "nothing is left where it was picked up";
        editor->Redo();
        EXPECT_NE(LevelText(), empty);
        // The last Undo leaves the level empty again for the next kind of drop.
        editor->Undo();
    }
}

TEST_F(LevelEditorTest, SavingWritesTheLevelAndAFailedSaveKeepsTheName)
{
    BuildLevel();
    EXPECT_TRUE(editor->SaveLevelFile("data/editor/mine.xml"));
    // A successful save makes its path the editor's level name.
    EXPECT_EQ(editor->GetLevelFileName(), "data/editor/mine.xml");
    const tulk::CXmlNodePtr saved = tulk::ReadXmlFile("data/editor/mine.xml");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(tulk::WriteXmlString(*saved), LevelText());

    tulk::CCapturedLog log;
    // A folder that does not exist makes the save fail; the name stays the last good one, and an
    // error is logged.
    EXPECT_FALSE(editor->SaveLevelFile("data/editor/no/such/folder/x.xml"));
    EXPECT_EQ(editor->GetLevelFileName(), "data/editor/mine.xml");
    EXPECT_TRUE(log.Contains("[ERROR]"));
}

TEST_F(LevelEditorTest, LoadingReadsTheFileWithOneUndoStateAndAMissingFileGivesTheEmptyLevel)
{
    BuildLevel();
    ASSERT_TRUE(editor->SaveLevelFile("data/editor/mine.xml"));
    const std::string built = LevelText();
    editor->LoadLevelFile("data/editor/empty_level.xml");
    EXPECT_NE(LevelText(), built);
    // The text of empty_level.xml serves as the empty level for the missing-file check below.
    const std::string empty = LevelText();
    editor->LoadLevelFile("data/editor/mine.xml");
    EXPECT_EQ(LevelText(), built);
    // A load resets the history to the one state of the loaded level.
    EXPECT_EQ(UndoCount(), 1u);

    tulk::CCapturedLog log;
    editor->LoadLevelFile("data/editor/missing.xml");
    // A missing file still becomes the level's name but gives the empty level, and the log names
    // the file.
    EXPECT_EQ(editor->GetLevelFileName(), "data/editor/missing.xml");
    EXPECT_EQ(LevelText(), empty);
    EXPECT_TRUE(log.Contains("missing.xml"));
}

TEST_F(LevelEditorTest, AnActionThatWouldPassALimitIsTakenBackAndTold)
{
    // A level of exactly MaxBodies boxes; the notices below give that limit as 500.
    folder->Write("data/editor/full.xml", LevelOfBoxes(CSkriboLevel::MaxBodies));
    editor->LoadLevelFile("data/editor/full.xml");
    EXPECT_EQ(editor->TakeNotice(), "") << "a level at the limit opens as it is";
    const std::string full = LevelText();
    const struct
    {
        const char* name;
        std::function<void()> act;
    } actions[] = {
        {"a drawn box", [this] { DrawBox(300, 380, 360, 420); }},
        {"the ball",
         [this]
         {
             Move(330, 300);
             editor->AddTheBall();
         }},
        {"the ball from the toolbar, when its drag ends",
         [this]
         {
             Move(330, 300);
             editor->DropBall(0, 0);
             Move(400, 320);
             editor->OnMouseButtonUp(1);
         }},
    };
    // Each action adds a body and would make 501, so it is taken back: the text and the single
    // undo state stay, and a notice tells why.
    for (const auto& action : actions)
    {
        action.act();
        EXPECT_EQ(LevelText(), full) << action.name;
        EXPECT_EQ(UndoCount(), 1u) << action.name;
        EXPECT_EQ(editor->TakeNotice(), "Not done: the level would hold 501 bodies, more than 500.")
            << action.name;
    }
    // What stays within the limits is taken as ever.
    Move(500, 300);
    editor->AddCollectable();
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_EQ(editor->TakeNotice(), "");
}

TEST_F(LevelEditorTest, ALevelPastALimitIsNotSavedRunOrPlayedAndStaysAsItIs)
{
    folder->Write("data/editor/full.xml", LevelOfBoxes(CSkriboLevel::MaxBodies));
    editor->LoadLevelFile("data/editor/full.xml");
    const std::string onDisk = Read("data/editor/full.xml");
    // Past the limit by a way that records no undo state, as ink painted onto a body.
    editor->GetPhysics().GetTask().CreateBall(tulk::CVector2(5.0f, 20.0f));
    const size_t bodies = BodyCount();
    const std::string past = LevelText();

    // Save, run and play are each refused with their own notice, and none of them throws away the
    // extra body.
    EXPECT_FALSE(editor->SaveLevelFile("data/editor/full.xml"));
    EXPECT_EQ(Read("data/editor/full.xml"), onDisk) << "the file stays as it was";
    EXPECT_EQ(editor->TakeNotice(), "Not saved: the level holds 501 bodies, more than 500.");
    editor->ToggleSimulation(false);
    EXPECT_TRUE(editor->IsEditing());
    EXPECT_EQ(editor->TakeNotice(), "Not run: the level holds 501 bodies, more than 500.");
    // WriteEdits is refused with the play notice and leaves no RunFile behind.
    EXPECT_FALSE(editor->WriteEdits());
    EXPECT_FALSE(Exists(CLevelEditor::RunFile));
    EXPECT_EQ(editor->TakeNotice(), "Not played: the level holds 501 bodies, more than 500.");
    EXPECT_EQ(BodyCount(), bodies) << "the author's work is kept";
    EXPECT_EQ(LevelText(), past);
}

TEST_F(LevelEditorTest, TheGamesLevelsAreCheckedFromTheirPartsAndADraggedBodyIsNotReadAgain)
{
    namespace fs = std::filesystem;
    std::vector<std::string> levels;
    // Each .xml file in the source tree's data/levels folder is named by the path the editor loads
    // it from.
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(SKRIBO_SOURCE_DIR) / "data" / "levels"))
        if (entry.path().extension() == ".xml")
            levels.push_back("data/levels/" + entry.path().filename().string());
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels)
    {
        SCOPED_TRACE(level);
        editor->LoadLevelFile(level);
        ASSERT_EQ(editor->TakeNotice(), "");
        // The edited world holds the pictures of the level it writes, as in every check it makes.
        CLevelCheck check;
        // The check refuses none of the game's levels, and it measures each part alone, never
        // reading the whole level.
        EXPECT_EQ(check.FindRefusal(*editor->GetLevel().SaveLevelToXml()), "");
        EXPECT_EQ(check.GetWholeReads(), 0u) << "every part of our levels is measured alone";
        const size_t measured = check.GetPartsMeasured();
        // Only the first dynamic body with a bridge is moved, by (0.5, 0.25).
        for (b2Body* body : editor->GetPhysics().GetAllBodies())
        {
            if (body->GetType() != b2_dynamicBody || !GetBridge(body))
                continue;
            body->SetTransform(body->GetPosition() + b2Vec2(0.5f, 0.25f), body->GetAngle());
            break;
        }
        EXPECT_EQ(check.FindRefusal(*editor->GetLevel().SaveLevelToXml()), "");
        // The second check measures no new parts after the move.
        EXPECT_EQ(check.GetPartsMeasured(), measured) << "a body moved is not read again";
        EXPECT_EQ(check.GetWholeReads(), 0u);
    }
}

TEST_F(LevelEditorTest, ASaveShowsNoLoadingScreenARunNoneAndOpeningALevelOne)
{
    BuildLevel();
    CLoadingScreen loading;
    // The recording screen replaces the fixture's screen so that its loading calls can be counted.
    tulk::Gfx::SetScreen(&loading);
    EXPECT_TRUE(editor->SaveLevelFile("data/editor/mine.xml"));
    editor->Undo();
    editor->ToggleSimulation(false);
    Frames(3);
    editor->ToggleSimulation(true);
    // A save, an undo and a three-frame run open no loading screen.
    EXPECT_EQ(loading.opened, 0);
    editor->LoadLevelFile("data/editor/mine.xml");
    // A load opens exactly one loading screen and takes it to 100, which closes it.
    EXPECT_EQ(loading.opened, 1);
    EXPECT_EQ(loading.GetLoadingProgress(), -1) << "and it is gone";
    // The fixture's screen comes back before the local one goes out of scope.
    tulk::Gfx::SetScreen(&screen);
}

TEST_F(LevelEditorTest, ANameWithoutTheExactXmlExtensionGoesThePictureWay)
{
    // The extension comes back as written, without the dot, and empty when there is none.
    EXPECT_EQ(tulk::GetFileExtension("a/b.c/level.XML"), "XML");
    EXPECT_EQ(tulk::GetFileExtension("noextension"), "");
    const CLevelPictureHooks saved = GetLevelPictureHooks();
    std::vector<std::string> asked;
    // Both hooks record the file they are asked for; the load hook returns no XML and the save
    // hook fails.
    GetLevelPictureHooks().load = [&](const std::string& file)
    {
        asked.push_back(file);
        return tulk::CXmlNodePtr();
    };
    GetLevelPictureHooks().save = [&](const std::string& file, const tulk::CXmlNode&, CPhysicsTask&)
    {
        asked.push_back(file);
        return false;
    };
    // ".XML" is not exactly ".xml", so the load goes to the picture hook.
    editor->LoadLevelFile("data/editor/level.XML");
    // ".png" goes to the picture save, which fails, so the name stays "data/editor/level.XML".
    EXPECT_FALSE(editor->SaveLevelFile("data/editor/level.png"));
    // The hooks are put back before the checks, so other tests get the saved ones.
    GetLevelPictureHooks() = saved;
    EXPECT_EQ(asked, (std::vector<std::string>{"data/editor/level.XML", "data/editor/level.png"}));
    EXPECT_EQ(editor->GetLevelFileName(), "data/editor/level.XML");
}

TEST_F(LevelEditorTest, APictureWhoseTextHasAnotherRootOpensWithoutAName)
{
    folder->Write("data/editor/other.png", "picture");
    const CLevelPictureHooks saved = GetLevelPictureHooks();
    // The hook returns XML whose root is Options rather than a level.
    GetLevelPictureHooks().load = [](const std::string&)
    { return tulk::ReadXmlString("<Options><Collectables/></Options>"); };
    editor->LoadLevelFile("data/editor/other.png");
    GetLevelPictureHooks() = saved;
    // A picture without a level opens with no name, and the notice gives only the file's short
    // name.
    EXPECT_EQ(editor->GetLevelFileName(), "");
    EXPECT_EQ(editor->TakeNotice(),
              "other.png cannot be opened: it holds no level. A save makes a new level.");
}

TEST_F(LevelEditorTest, AnImportThatYieldsNoObjectChangesNothing)
{
    const std::string level = LevelText();
    tulk::CCapturedLog log;
    // nothing.xml yields no object, so the level and its single undo state stay, and the log names
    // the file.
    editor->ImportObject("data/editor/nothing.xml");
    EXPECT_EQ(LevelText(), level);
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_TRUE(log.Contains("nothing.xml"));
}
} // namespace
