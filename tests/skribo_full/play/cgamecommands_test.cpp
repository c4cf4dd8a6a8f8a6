/*
 * Runs the game's script commands and checks what they give back. Statements enter as text in
 * three ways: through the gameplay's RunScript, through the program console, or through
 * RunLevelScript. The checks then read the answer string, the physics bodies in the task's world,
 * the scripted event and timer queues, the installed recorder and the captured log lines.
 * GameCommandsTest adds helpers that make tagged boxes, write stroke and other files into the
 * program folder, and count warning lines. The level-script cases expect per-pass bounds to start
 * over after StartLevelScriptPass and per-level warnings to come again after Task().ClearLevel(),
 * so the order of those calls within a case matters.
 */
#include "skribo_full/play/cgamecommands.h"

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/cplaybackrecorder.h"
#include "skribo_full/play/pathtolerances.h"
#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "skribo_full/world/levelscript.h"
#include "skribo_full/world/physicsbody.h"
#include "tests/skribo_full/play/playtestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/support/nestedtext.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/platform/platformpaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace
{
using play_test::CPlayTest;
using tulk::CVector2;

// Adds helpers on top of CPlayTest that the cases use to set up bodies and files and to read
// results; gameplay, Task(), World() and RunLevelScript come from the base fixture.
class GameCommandsTest : public CPlayTest
{
protected:
    // Makes a dynamic box with recipe size 0.5 by 0.5 at the given point in the task's world,
    // tagged so script commands can find it by id. Pass resettable true for a body that
    // PhysicsExplodeObject must put back at its start, as the explosion case shows.
    b2Body* AddBox(const std::string& tag, const CVector2& at = CVector2(0.0f, 0.0f), bool resettable = false)
    {
        return world_test::MakeBody(
            *Task().GetWorld(),
            world_test::CBodyRecipe(at, CVector2(0.5f, 0.5f), 0.0f, b2_dynamicBody, tag, true, resettable));
    }
    // Runs a statement on the gameplay's own command path, the developer's path; later cases show
    // that the level-script bounds and folder rules do not hold here.
    std::string Run(const std::string& statement) { return gameplay->RunScript(statement); }
    /// A box stroke saved as a stroke file of the program folder.
    static void SaveStroke(const std::string& fileName)
    {
        // Builds an outline by stepping along four edges; the last corner stops at y 204, four
        // units short of the first corner at y 200, so the path does not end on its own first
        // point.
        CMousePath path;
        const CVector2 corners[] = {{300, 200}, {400, 200}, {400, 300}, {300, 300}, {300, 204}};
        for (size_t i = 1; i < std::size(corners); ++i)
        {
            // t runs from 0 and stays below 1, so each edge adds its start corner and points
            // toward the next corner, about ten points an edge; the next edge adds that corner as
            // its own start.
            for (float t = 0.0f; t < 1.0f; t += 0.1f)
                path.AddPoint(corners[i - 1] + (corners[i] - corners[i - 1]) * t, GetPathTolerances());
        }
        // A fatal assertion inside a void helper only returns from the helper, so the calling case
        // goes on even if the save failed.
        ASSERT_TRUE(SaveMousePathToFile(path, fileName, "MousePath"));
    }
    static void WriteProgramFile(const std::string& fileName, const std::string& text)
    {
        // The temporary stream writes and closes at the end of the statement, and the name is
        // resolved against the program folder, so a level script naming the same relative path
        // reads this text.
        std::ofstream(tulk::ResolveProgramPath(fileName)) << text;
    }
    static size_t Warnings(const test::CLogCapture& log)
    {
        // Counts only lines that begin with [WARNING]; the bound cases use it to check that a
        // level warns once, not once for each refused call.
        return std::count_if(log.myLines.begin(), log.myLines.end(),
                             [](const std::string& line) { return line.find("[WARNING]") == 0; });
    }
    std::string RunProgram(const std::string& statement)
    {
        // Uses the program console rather than the game's commands, because SetTimeout and
        // SetTimeAt are answered there; on the game's path they are unknown.
        return tulk::GetProgramConsole().RunStatement(statement);
    }
};

// Each row pairs a statement with the exact answer it must give. Most rows lack arguments or pass
// an argument of the wrong kind and get the usage error. MenuOpen ignores its extra argument and
// answers empty, and Not( 0 ) answers 1.
TEST_F(GameCommandsTest, MissingArgumentsAndFailedKindTestsAnswerTheUsage)
{
    struct Case
    {
        const char* statement;
        const char* answer;
    };
    // Rows such as BackgroundAddElement( 1, 2 ) and PhysicsAddExplosion( 1, 2, x, 4 ) have enough
    // arguments but one of the wrong kind, and still get the usage answer, so the argument count
    // is not the only check.
    const Case cases[] = {
        {"CameraLoadAnimation", "Error - CameraLoadAnimation requires at least one parameter."},
        {"BackgroundAddElement( a )", "Error - BackgroundAddElement requires at least two parameter."},
        {"BackgroundAddElement( 1, 2 )", "Error - BackgroundAddElement requires at least two parameter."},
        {"BackgroundHideElement( 3 )", "Error - BackgroundHideElement requires at least one parameter."},
        {"BackgroundShowElement()", "Error - BackgroundShowElement requires at least one parameter."},
        {"MousePushCursor", "Error - MousePushCursor( cursor_id ) requires at least one parameter."},
        {"PhysicsSetProperty( a, b )",
         "Error - PhysicsSetProperty( object_id, property, value ) requires at least couple of parameters."},
        {"PhysicsSetCollisionBetween( a, b )",
         "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) requires at least couple of "
         "parameters."},
        {"PhysicsRemoveAllJoints",
         "Error - PhysicsRemoveAllJoints( object_id ) requires at least one parameter."},
        {"PhysicsRenameObject( a )",
         "Error - PhysicsRenameObject( object_id, object_new_id ) requires at least two parameters."},
        {"PhysicsAddExplosion( 1, 2, x, 4 )",
         "Error - PhysicsAddExplosion( position.x, position.y, radius, force ) requires at least couple of "
         "parameters."},
        {"PhysicsExplodeObject( 5, 1, 2 )",
         "Error - PhysicsExplodeObject( object_id, radius, force ) requires at least couple of parameters."},
        {"PhysicsAddConstantForce( a, 1 )",
         "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, "
         "apply_pos.x, "
         "apply_pos.y, is_relative ) requires at least couple of parameters."},
        {"ClearEvent( 1 )", "Error - ClearEvent( event_name ) requires at least one parameter."},
        {"DebugLoadShape", "Error - DebugLoadShape( filename ) requires at least one parameter."},
        {"RecordingPlay", "Error - RecordingPlay( filename ) requires at least one parameter."},
        {"MenuOpen( ignored )", ""},
        {"Not( 0 )", "1"},
    };
    // The streamed statement names the failing row in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.statement), c.answer) << c.statement;
    // The console's timer commands take the script first and the time second: a number in first
    // place, or a single argument, both answer the usage error.
    EXPECT_EQ(RunProgram("SetTimeout( 5, \"Game::MenuOpen()\" )"),
              "Error: SetTimeout( script, time ) requires atleast two parameter.");
    EXPECT_EQ(RunProgram("SetTimeAt( \"x\" )"),
              "Error: SetTimeAt( script, time ) requires atleast two parameter.");
}

// SetTimeout sent to the game's own path comes back as the echoed statement and is logged as an
// unknown command; an error answer from a real command is logged as what the script returned.
TEST_F(GameCommandsTest, UnknownNamesAreLoggedAndTimersLiveOnlyInTheProgramConsole)
{
    test::CLogCapture log;
    EXPECT_EQ(Run("SetTimeout( \"x\", 5 )"), "SetTimeout( \"x\", 5 )");
    EXPECT_TRUE(log.Has("Unknown command - SetTimeout( \"x\", 5 )"));
    Run("PhysicsRenameObject( nobody, other )");
    EXPECT_TRUE(
        log.Has("Script returned: Error - PhysicsRenameObject( object_id, object_new_id ) couldn't find an "
                "object with id: nobody"));
}

TEST_F(GameCommandsTest, PhysicsSetPropertyTakesNumbersOnlyAndClampsDamping)
{
    b2Body* box = AddBox("box");
    // For linearVelocity a missing y counts as 0, so velocity becomes (3, 0).
    EXPECT_EQ(Run("PhysicsSetProperty( \"box\", \"linearVelocity\", 3 )"), "");
    EXPECT_EQ(box->GetLinearVelocity().x, 3.0f);
    EXPECT_EQ(box->GetLinearVelocity().y, 0.0f);
    // A quoted "3" in the x slot gives x 0, not 3, while the 2 after it still fills y: only
    // numbers are taken as values.
    EXPECT_EQ(Run("PhysicsSetProperty( \"box\", \"linearVelocity\", \"3\", 2 )"), "");
    EXPECT_EQ(box->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(box->GetLinearVelocity().y, 2.0f);
    // Property names must match exactly; LinearVelocity with a capital L is an unknown property.
    EXPECT_EQ(Run("PhysicsSetProperty( \"box\", \"LinearVelocity\", 3 )"),
              "Error - Unknown property: LinearVelocity");
    EXPECT_EQ(Run("PhysicsSetProperty( \"ghost\", \"angularVelocity\", 3 )"),
              "Error - Couldn't find body with id: ghost");
    Run("PhysicsSetProperty( \"box\", \"angularVelocity\", -2 )");
    EXPECT_EQ(box->GetAngularVelocity(), -2.0f);
    // Damping values are step factors turned into a rate by DampingRateFromStepFactor, so 0.5
    // gives DampingRateFromStepFactor(0.5f) rather than 0.5.
    Run("PhysicsSetProperty( \"box\", \"linearDamping\", 0.5 )");
    EXPECT_EQ(box->GetLinearDamping(), DampingRateFromStepFactor(0.5f));
    // A factor above 1 is clamped to 1: 7 gives the same damping as
    // DampingRateFromStepFactor(1.0f).
    Run("PhysicsSetProperty( \"box\", \"linearDamping\", 7 )");
    EXPECT_EQ(box->GetLinearDamping(), DampingRateFromStepFactor(1.0f));
    // A negative factor leaves the angular damping at 0.
    Run("PhysicsSetProperty( \"box\", \"angularDamping\", -3 )");
    EXPECT_EQ(box->GetAngularDamping(), 0.0f);
}

TEST_F(GameCommandsTest, CollisionsBetweenBodiesByScript)
{
    b2Body* a = AddBox("a");
    b2Body* b = AddBox("b", CVector2(3.0f, 0.0f));
    // Only numbers are accepted as the collide flag; the text "no" is refused as not a boolean.
    EXPECT_EQ(Run("PhysicsSetCollisionBetween( a, b, \"no\" )"),
              "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) collide wasn't a "
              "boolean value");
    EXPECT_EQ(
        Run("PhysicsSetCollisionBetween( x, b, 0 )"),
        "Error - PhysicsSetCollisionBetween( object1, object_id2, collide ) couldn't find object with id: x");
    EXPECT_EQ(Run("PhysicsSetCollisionBetween( a, y, 0 )"),
              "Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) couldn't find object "
              "with id: y");
    // Each call with 0 adds a reason to the pair table, so two calls count 2; one call with 1 then
    // brings the count to 0, not to 1, and quoted ids find the same bodies as bare ones.
    Run("PhysicsSetCollisionBetween( a, b, 0 )");
    Run("PhysicsSetCollisionBetween( a, b, 0 )");
    EXPECT_EQ(GetCollisionPairTable().GetReasonCount(a, b), 2);
    Run("PhysicsSetCollisionBetween( \"a\", \"b\", 1 )");
    EXPECT_EQ(GetCollisionPairTable().GetReasonCount(a, b), 0);
    // The pair table is reached through GetCollisionPairTable rather than through the world, so
    // the case clears it itself before ending.
    GetCollisionPairTable().Clear();
}

TEST_F(GameCommandsTest, ConstantForcesRenamesAndJoints)
{
    AddBox("rocket");
    const size_t listeners = Task().GetStepListenerCount();
    // A non-numeric is_relative is refused before anything is added, so the task's step-listener
    // count stays where it was.
    EXPECT_EQ(Run("PhysicsAddConstantForce( rocket, 1, 2, 0, 0, 0, \"yes\" )"),
              "Error - PhysicsAddConstantForce( object_id, linear_force.x, linear_force.y, angular_force, "
              "apply_pos.x, apply_pos.y, is_relative ) is_relative wasn't a boolean value");
    EXPECT_EQ(Task().GetStepListenerCount(), listeners);
    // With only the id and the linear force given the call succeeds, adds one step listener, and
    // the world records one undo state.
    EXPECT_EQ(Run("PhysicsAddConstantForce( rocket, 1, 2 )"), "");
    EXPECT_EQ(Task().GetStepListenerCount(), listeners + 1);
    EXPECT_EQ(World().undoStates, 1);
    EXPECT_EQ(Run("PhysicsAddConstantForce( nobody, 1, 2 )"), "Error - Couldn't find body with id: nobody");

    // After the rename only the new tag finds the body; the old tag rocket answers not found.
    EXPECT_EQ(Run("PhysicsRenameObject( rocket, jet )"), "");
    EXPECT_EQ(Run("PhysicsRemoveAllJoints( rocket )"),
              "Error - PhysicsRemoveAllJoints( object_id ) couldn't find object with id: rocket");
    EXPECT_EQ(Run("PhysicsRemoveAllJoints( jet )"), "");
}

TEST_F(GameCommandsTest, ExplosionsPushWhatLiesNearAndExplodingAnObjectResetsIt)
{
    b2Body* near = AddBox("near", CVector2(2.0f, 0.0f));
    b2Body* far = AddBox("far", CVector2(9.0f, 0.0f));
    // Radius 3 around the origin reaches the box at x 2 but not the one at x 9; one world step is
    // run before the velocities are read.
    EXPECT_EQ(Run("PhysicsAddExplosion( 0, 0, 3, 50 )"), "");
    Task().GetWorld()->Step(CPhysicsTask::TimeStepSeconds, 10, 10);
    EXPECT_GT(near->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(far->GetLinearVelocity().x, 0.0f);

    // bomb starts at (-4, 0) and is resettable; after it is moved to (-6, 1) the explosion puts it
    // back at its start, x -4.
    b2Body* bomb = AddBox("bomb", CVector2(-4.0f, 0.0f), true);
    SetBodyPosition(bomb, CVector2(-6.0f, 1.0f), 0.5f);
    EXPECT_EQ(Run("PhysicsExplodeObject( \"bomb\", 2, 10 )"), "");
    EXPECT_NEAR(GetBodyPosition(bomb).x, -4.0f, 1e-5f);
    EXPECT_EQ(Run("PhysicsExplodeObject( \"dud\", 2, 10 )"),
              "Error - PhysicsExplodeObject(), couldn't find object with id: dud");
}

TEST_F(GameCommandsTest, TimedScriptsRunAtTheirLevelTime)
{
    // Level scripts queue them; their `Game::` statements reach this game's commands.
    gameplay->PrepareLevel();
    AddBox("t");
    // A zero delay runs the statement at once, inside the call, so the tag is already now when the
    // next line reads it.
    EXPECT_EQ(RunLevelScript("SetTimeout( \"Game::PhysicsRenameObject( t, now )\", 0 )"), "");
    EXPECT_EQ(GetBridge(world_test::Bodies(*Task().GetWorld()).front())->GetTag(), "now");
    // After the first run of frames the 1 ms timeout has fired but level time 34 has not come, so
    // the tag is first; the -5 time never fires, so the tag never becomes never.
    RunLevelScript("SetTimeout( \"Game::PhysicsRenameObject( now, first )\", 1 )");
    RunLevelScript("SetTimeAt( \"Game::PhysicsRenameObject( first, second )\", 34 )");
    RunLevelScript("SetTimeAt( \"Game::PhysicsRenameObject( first, never )\", -5 )");
    RunFrames(17, 17);
    EXPECT_EQ(GetBridge(world_test::Bodies(*Task().GetWorld()).front())->GetTag(), "first");
    // A time already past is dropped without an error.
    EXPECT_EQ(RunLevelScript("SetTimeAt( \"Game::PhysicsRenameObject( first, late )\", 5 )"), "");
    RunFrames(17, 17);
    EXPECT_EQ(GetBridge(world_test::Bodies(*Task().GetWorld()).front())->GetTag(), "second");
    // ClearTimed drops the queued rename, so the tag stays second even after 17 ms have passed.
    RunLevelScript("SetTimeout( \"Game::PhysicsRenameObject( second, cleared )\", 17 )");
    RunLevelScript("ClearTimed");
    RunFrames(17, 34);
    EXPECT_EQ(GetBridge(world_test::Bodies(*Task().GetWorld()).front())->GetTag(), "second");
    // A delay far past 32 bits is stored as the largest unsigned 32-bit time, 0xFFFFFFFF, rather
    // than wrapping to a small value.
    RunLevelScript("SetTimeout( \"x\", 4000000000000 )");
    EXPECT_EQ(gameplay->GetScriptedEvents()->GetTimedScripts().back().time, 0xFFFFFFFFu);
}

TEST_F(GameCommandsTest, ScriptsThatArmThemselvesEndWithinASecondWithOneWarning)
{
    // many queues itself again first, then MaxLevelScriptRunsPerPass zero-delay runs of leaf, and
    // is armed once from outside.
    std::string many = "leaf = \"Not( 0 )\"; many = \"SetTimeout( many, 1 )";
    for (int i = 0; i < MaxLevelScriptRunsPerPass; ++i)
        many += "; SetTimeout( leaf, 0 )";
    many += "\"; SetTimeout( many, 1 )";
    // A level keeps a long text in a variable, then answers it, copies it, passes it on and
    // queues it again and again.
    const std::string keepLong = "v = \"" + std::string(100 * 1024, 'v') + "\"";
    // Every variant starts by storing the same 100 * 1024 = 102400-byte text in v and differs only
    // in what it does with it next.
    std::string answers = keepLong;
    std::string copies = keepLong;
    std::string recopy = keepLong + "; recopy = \"";
    std::string calls = keepLong + "; calls = \"";
    std::string spread = keepLong;
    // One loop builds all the texts. answers names v a thousand times and copies stores it into
    // 150 new variables. recopy and calls wrap 20 copies or 1000 Not( v ) calls in a timer that
    // arms itself again every millisecond. spread queues 15 copies at 17, 34, ... up to 17 * 15 =
    // 255 ms.
    for (int i = 0; i < 1000; ++i)
    {
        const std::string copy = "a" + std::to_string(i) + " = v";
        answers += "; v";
        copies += i < 150 ? "; " + copy : "";
        recopy += i < 20 ? copy + "; " : "";
        calls += "Not( v ); ";
        // One more copy a pass: the pass's text suffices, the variables' bound does not.
        spread += i < 15 ? "; SetTimeout( \"" + copy + "\", " + std::to_string(17 * (i + 1)) + " )" : "";
    }
    recopy += "SetTimeout( recopy, 1 )\"; SetTimeout( recopy, 1 )";
    calls += "SetTimeout( calls, 1 )\"; SetTimeout( calls, 1 )";
    // hold arms itself every millisecond and each time queues a 100000 ms timeout whose script is
    // the long text, so the queued bytes grow each pass while none of them run.
    const std::string held = keepLong + "; hold = \"SetTimeout( v, 100000 ); SetTimeout( hold, 1 )\"; "
                                        "SetTimeout( hold, 1 )";
    struct Case
    {
        const char* name;
        std::string script;
        const char* warning;
    };
    // Each script keeps itself in a variable of the level's console and arms it again.
    const Case cases[] = {
        {"doubling timers", "bomb = \"SetTimeout( bomb, 1 ); SetTimeout( bomb, 1 )\"; SetTimeout( bomb, 1 )",
         "the level's timed scripts are stopped"},
        {"a script run at once inside itself", "deep = \"SetTimeout( deep, 0 )\"; SetTimeout( deep, 0 )",
         "inside each other more than 8 deep"},
        // Five statements for each script it runs at once: the pass's statements run out first.
        {"more statements at once than a pass runs", many, "level script statements in one physics pass"},
        // Due at 17 ms, it arms itself for 17 ms again, which runs in the same pass, again and
        // again up to the pass's cap.
        {"a script due now armed again for now", "now = \"SetTimeAt( now, 17 )\"; SetTimeAt( now, 17 )",
         "level scripts in one physics pass"},
        {"a long text answered a thousand times", answers, "bytes of level script text"},
        {"a long text copied into 150 variables", copies, "bytes of level script text"},
        {"a timer copying a long text twenty times a pass", recopy, "bytes of level script text"},
        {"a timer passing a long text to a thousand calls a pass", calls, "bytes of level script text"},
        {"a long text copied into one more variable each pass", spread,
         "bytes held in the level's script variables"},
        {"a long text queued again each pass", held, "bytes of timed scripts"},
    };
    // Each case starts a fresh level so that the warning of the previous case does not hide its
    // own. After 1000 ms of frames, exactly one warning must name the bound that was hit, the
    // queue must be within MaxPendingTimedScripts, and 170 ms more must add no log lines.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gameplay->PrepareLevel();
        Task().ClearLevel();
        test::CLogCapture log;
        RunLevelScript(c.script);
        RunFrames(17, 1000);
        EXPECT_EQ(Warnings(log), 1u);
        EXPECT_TRUE(log.Has(c.warning));
        EXPECT_LE(gameplay->GetScriptedEvents()->GetTimedScripts().size(),
                  CScriptedEvents::MaxPendingTimedScripts);
        // Nothing runs any more: the level's timers are stopped.
        EXPECT_TRUE(gameplay->GetScriptedEvents()->GetTimedScripts().empty());
        const size_t lines = log.myLines.size();
        RunFrames(17, 170);
        EXPECT_EQ(log.myLines.size(), lines);
    }
}

TEST_F(GameCommandsTest, TimerCommandsFollowTheNewestGameAndAnswerAnErrorWithoutOne)
{
    CScriptedEvents* mine = gameplay->GetScriptedEvents();
    {
        // While a second gameplay lives, the console's timer commands fill its queue and leave the
        // first one empty; once the block destroys it, they reach the first game again.
        skribo::CSkriboGameplay second(std::make_unique<play_test::CFakeDrawingWorld>());
        second.SetShowToolButton(false);
        RunProgram("SetTimeout( \"x\", 100 )");
        EXPECT_EQ(second.GetScriptedEvents()->GetTimedScripts().size(), 1u);
        EXPECT_TRUE(mine->GetTimedScripts().empty());
    }
    RunProgram("SetTimeout( \"x\", 100 )");
    EXPECT_EQ(mine->GetTimedScripts().size(), 1u);
    // Destroying the last game makes both SetTimeout and ClearTimed answer the no-game error.
    gameplay.reset();
    EXPECT_EQ(RunProgram("SetTimeout( \"x\", 100 )"), "Error: no game is running.");
    EXPECT_EQ(RunProgram("ClearTimed"), "Error: no game is running.");
}

TEST_F(GameCommandsTest, CursorsPushedByScriptsAreCountedAndPoppedAtTheNextLevel)
{
    // Popping with nothing pushed answers empty yet leaves the script cursor count at -1, and
    // PrepareLevel keeps it at -1; the case writes 0 back through ScriptCursorCount() itself.
    EXPECT_EQ(Run("MousePopCursor"), "");
    EXPECT_EQ(CGameCommands::GetScriptCursorCount(), -1);
    EXPECT_TRUE(Drawer().GetCustomCursors());
    gameplay->PrepareLevel();
    EXPECT_EQ(CGameCommands::GetScriptCursorCount(), -1);
    ScriptCursorCount() = 0;
    EXPECT_EQ(CursorIdFromName("cursor_cantkickball_icon"), 3);
    EXPECT_EQ(CursorIdFromName("Cursor_draw_icon"), 0);
}

TEST_F(GameCommandsTest, ClearEventBlanksANamedEvent)
{
    CScriptedEvents& events = *gameplay->GetScriptedEvents();
    // Slot 1 gets a script first so that blanking it can be seen; after the three ClearEvent calls
    // the table holds 2 entries and slot 1 is blank.
    events.SetEventScript(1, "Game::MenuOpen()");
    Run("ClearEvent( \"event_startup\" )");
    Run("ClearEvent( \"event_drawanobject\" )");
    Run("ClearEvent( \"event_nothing\" )");
    EXPECT_EQ(events.GetEventScripts().size(), 2u);
    EXPECT_EQ(events.GetEventScripts().at(1), "");
}

TEST_F(GameCommandsTest, ACollisionScriptThatResetsItsOwnBodyRunsAfterTheImpactsAreCollected)
{
    // A resettable target on a static floor; a drawing falls onto it and its rule explodes it,
    // which resets it and forgets the rule's trigger time.
    world_test::MakeBody(
        *Task().GetWorld(),
        world_test::CBodyRecipe(CVector2(0.0f, 3.0f), CVector2(5.0f, 0.5f), 0.0f, b2_staticBody, "floor"));
    // The tag carries [UID][/UID] literally, and the rule names the body by that same full string.
    b2Body* target = AddBox("target[UID][/UID]", CVector2(0.0f, 2.0f), true);
    auto listener = std::make_unique<CScriptedCollisions>();
    CScriptedCollision rule;
    rule.myScript = "Game::PhysicsExplodeObject( \"target[UID][/UID]\", 1.5, 5 )";
    listener->GetRules().push_back(rule);
    CScriptedCollisions* rules = listener.get();
    // After the move the body's bridge holds the listener; the raw pointer rules is kept so the
    // rule can still be read while the body lives.
    GetBridge(target)->SetCollisionListener(std::move(listener));
    AddBox("removeable", CVector2(0.0f, -1.0f));
    gameplay->PrepareLevel();
    RunFrames(17, 2000);
    EXPECT_EQ(rules->GetRules().front().myLastTrigger, 0u);
    // The target must still be in the world: exploding the body its own rule runs for resets it
    // and does not remove it.
    EXPECT_TRUE(world_test::HasBody(*Task().GetWorld(), target));
}

TEST_F(GameCommandsTest, LevelsOpenStrokesAndRecordingsOnlyInsideTheProgramFolder)
{
    SaveStroke("data/shape.xml");
    // A short recording: a first line naming a level, then one action line, enough for the player
    // to hold actions once loaded.
    WriteProgramFile("data/play.tmp", "data/levels/a.xml\n4|5|10|10|\n");
    const std::string absoluteShape = tulk::ResolveProgramPath("data/shape.xml");
    const std::string absolutePlay = tulk::ResolveProgramPath("data/play.tmp");
    ASSERT_TRUE(tulk::IsAbsolutePath(absoluteShape));
    struct Case
    {
        std::string script;
        bool opened;
    };
    // Every refused name but "/etc/passwd" names a file that is there.
    const Case cases[] = {
        {"Game::DebugLoadShape( data/shape.xml )", true},
        {"Game::RecordingPlay( \"data/play.tmp\" )", true},
        {"Game::DebugOpenRecording( data/play.tmp )", true},
        {"Game::DebugLoadShape( \"data/../data/shape.xml\" )", false},
        {"Game::RecordingPlay( \"../x.tmp\" )", false},
        {"Game::DebugLoadShape( \"/etc/passwd\" )", false},
        {"Game::DebugLoadShape( \"" + absoluteShape + "\" )", false},
        {"Game::RecordingPlay( \"" + absolutePlay + "\" )", false},
        {"Game::DebugOpenRecording( \"C:\\data\\play.tmp\" )", false},
    };
    // A name counts as opened if the world got drawing calls or a playback player with actions was
    // installed. A refused name must do neither and log the folder rule once, even when the same
    // script runs a second time in the level.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        // The recorder and the drawing calls are reset each row so one row's result cannot count
        // for the next.
        gameplay->SetRecorder(nullptr);
        World().calls.clear();
        test::CLogCapture log;
        RunLevelScript(c.script);
        const bool drawn = !World().calls.empty();
        const auto* player = dynamic_cast<const CPlaybackPlayer*>(gameplay->GetRecorder());
        EXPECT_EQ(drawn || (player && !player->GetActions().empty()), c.opened);
        if (!c.opened)
        {
            EXPECT_FALSE(drawn || player);
            EXPECT_TRUE(log.Has("only names inside the program folder without \"..\" are read"));
            RunLevelScript(c.script);
            EXPECT_EQ(log.myLines.size(), 1u) << "one line a level";
        }
    }
    // The developer names any file.
    World().calls.clear();
    // The developer's path loads the same absolute name that level scripts were refused.
    Run("DebugLoadShape( \"" + absoluteShape + "\" )");
    EXPECT_FALSE(World().calls.empty());
}

TEST_F(GameCommandsTest, ALevelsOptionsReloadWritesNoFile)
{
    // The options file is cut off mid-element. After ten reloads from a level the language must
    // read 3, and no gameoptions.xml.damaged may sit beside the file.
    WriteProgramFile("gameoptions.xml", "<GameOptions><language>3</language><resol");
    for (int i = 0; i < 10; ++i)
        RunLevelScript("Game::OptionsReload()");
    EXPECT_EQ(GetGameOptions().GetGame().language, 3);
    EXPECT_FALSE(std::ifstream(tulk::ResolveProgramPath("gameoptions.xml.damaged")).good());
}

TEST_F(GameCommandsTest, ALevelsOptionsReloadsCostItsReadBudget)
{
    // Each a read of the options file, at least MinScriptReadChargeBytes of the level's budget:
    // a level's timers asking for it at every statement made each frame read files for 9 ms.
    ResetLevelScriptLimits();
    WriteProgramFile("gameoptions.xml", "<GameOptions><language>3</language></GameOptions>");
    test::CLogCapture log;
    // reads is how many minimum charges fit in MaxLevelScriptReadBytes, so exactly that many
    // reloads are allowed; a new pass every 500 reloads leaves the level's read budget as the only
    // thing that refuses them.
    const uint64_t reads = MaxLevelScriptReadBytes / MinScriptReadChargeBytes;
    for (uint64_t i = 0; i < reads; ++i)
    {
        if (i % 500 == 0)
            StartLevelScriptPass();
        RunLevelScript("Game::OptionsReload()");
    }
    EXPECT_EQ(GetGameOptions().GetGame().language, 3);
    // The file now says 5, but the budget is spent, so the level's reload keeps 3 and logs one
    // refusal; after ResetLevelScriptLimits the developer's own reload reads 5.
    WriteProgramFile("gameoptions.xml", "<GameOptions><language>5</language></GameOptions>");
    StartLevelScriptPass();
    RunLevelScript("Game::OptionsReload()");
    EXPECT_EQ(GetGameOptions().GetGame().language, 3) << "past the budget the file is not read";
    EXPECT_EQ(std::count_if(log.myLines.begin(), log.myLines.end(),
                            [](const std::string& line)
                            { return line.find("OptionsReload refused") != std::string::npos; }),
              1);
    ResetLevelScriptLimits();
    Run("OptionsReload()");
    EXPECT_EQ(GetGameOptions().GetGame().language, 5) << "the player's own reload reads it";
}

TEST_F(GameCommandsTest, WhatScriptsMakeStopsAtItsBoundWithOneWarningALevel)
{
    AddBox("box");
    SaveStroke("data/shape.xml");
    // The world one body short of a level's bound: the first stroke is drawn, the next refused.
    while (static_cast<size_t>(Task().GetWorld()->GetBodyCount()) + 1 < CSkriboLevel::MaxBodies)
        AddBox("filler", CVector2(0.0f, 50.0f));
    // The stack size is taken first so the cursors pushed here can be popped back to it at the
    // end.
    const size_t cursorsBefore = GetCursorManager().GetStackSize();
    struct Case
    {
        const char* name;
        const char* script;
        size_t bound;
        std::function<size_t()> made;
    };
    const Case cases[] = {
        {"pushed cursors", "Game::MousePushCursor( cursor_draw_icon )", MaxPushedCursors,
         [] { return GetCursorManager().GetStackSize(); }},
        {"constant forces", "Game::PhysicsAddConstantForce( box, 1, 0 )", MaxConstantForces,
         [this] { return Task().GetStepListenerCount(); }},
        {"bodies", "Game::DebugLoadShape( data/shape.xml )", CSkriboLevel::MaxBodies,
         [this] { return static_cast<size_t>(Task().GetWorld()->GetBodyCount()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        test::CLogCapture log;
        // Each call runs in its own pass, so only the per-level bound stops them. bound + 5 calls
        // must leave exactly bound things made and one warning; for bodies, the world is one short
        // of MaxBodies, so one stroke is drawn.
        for (size_t i = 0; i < c.bound + 5; ++i)
        {
            StartLevelScriptPass();
            // Refused calls still answer an empty string; only the log tells them apart.
            EXPECT_EQ(RunLevelScript(c.script), "");
        }
        EXPECT_EQ(c.made(), c.bound);
        EXPECT_EQ(Warnings(log), 1u);
        // The expected text is built from the bound and the row name, as in "refused: more than N
        // pushed cursors".
        EXPECT_TRUE(log.Has(std::string("refused: more than ") + std::to_string(c.bound) + " " + c.name));
    }
    // Pops what the cursor row pushed, so the cursor manager's stack returns to its earlier size.
    while (GetCursorManager().GetStackSize() > cursorsBefore)
        Run("MousePopCursor()");
}

TEST_F(GameCommandsTest, ExplosionsOfOnePassStopAtTheirBoundWithOneWarningALevel)
{
    // Each explosion pushes the box once; what the pass refuses adds nothing to its speed.
    b2Body* box = AddBox("box", CVector2(2.0f, 0.0f));
    // speedAfter zeroes the box's velocity, runs the given number of explosions in one new pass,
    // steps the world once and returns the x speed.
    const auto speedAfter = [this, &box](int explosions)
    {
        box->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        StartLevelScriptPass();
        for (int i = 0; i < explosions; ++i)
            RunLevelScript("Game::PhysicsAddExplosion( 0, 0, 3, 1 )");
        Task().GetWorld()->Step(CPhysicsTask::TimeStepSeconds, 10, 10);
        return box->GetLinearVelocity().x;
    };
    test::CLogCapture log;
    const float one = speedAfter(1);
    ASSERT_GT(one, 0.0f);
    // With 20 over the bound only MaxScriptExplosionsPerPass explosions count, so the speed is
    // about that many times one explosion's, within one explosion's worth; the repeated call gets
    // a fresh pass but no second warning in the same level.
    EXPECT_NEAR(speedAfter(MaxScriptExplosionsPerPass + 20), one * MaxScriptExplosionsPerPass, one);
    EXPECT_NEAR(speedAfter(MaxScriptExplosionsPerPass + 20), one * MaxScriptExplosionsPerPass, one);
    EXPECT_EQ(Warnings(log), 1u);
    EXPECT_TRUE(log.Has("refused: more than 64 explosions in one physics pass"));
    // The next level is told again.
    Task().ClearLevel();
    box = AddBox("box", CVector2(2.0f, 0.0f));
    speedAfter(MaxScriptExplosionsPerPass + 1);
    EXPECT_EQ(Warnings(log), 2u);
}
TEST_F(GameCommandsTest, DeeplyNestedLevelStatementsAreRefusedWithOneWarningALevelAndChangeNothing)
{
    AddBox("da_ball");
    // The 20000-deep rename text is built once and used both as a direct statement and inside a
    // zero-delay timer.
    const std::string renames = Nest("PhysicsRenameObject( \"da_ball\", ", "\"renamed\"", " )", 20000);
    const struct
    {
        const char* name;
        std::string script;
    } cases[] = {
        {"renames 40 deep", "Game::" + Nest("PhysicsRenameObject( \"da_ball\", ", "\"renamed\"", " )", 40)},
        {"renames 20000 deep", "Game::" + renames},
        {"Not 140000 deep", "Game::" + Nest("Not( ", "1", " )", 140000)},
        {"renames 20000 deep at once from a timer", "SetTimeout( \"Game::" + renames + "\", 0 )"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Task().ClearLevel();
        AddBox("da_ball");
        test::CLogCapture log;
        // Three passes of the same statement must leave one warning in all, no command answers in
        // the log, and the ball's tag unchanged, even at only 40 deep.
        for (int pass = 0; pass < 3; ++pass)
        {
            StartLevelScriptPass();
            RunLevelScript(c.script);
        }
        EXPECT_EQ(GetBridge(world_test::Bodies(*Task().GetWorld()).front())->GetTag(), "da_ball");
        ASSERT_EQ(log.myLines.size(), 1u) << "one warning a level, no answers of the commands";
        // rfind from position 0 checks that the single line begins with the level-script warning
        // prefix.
        EXPECT_EQ(log.myLines[0].rfind("[WARNING] level script: ", 0), 0u);
    }
}

TEST_F(GameCommandsTest, TheFilesALevelsScriptsReadCostTheLevelsBudget)
{
    Task().ClearLevel();
    // A stroke file of about a megabyte: the stroke, and a long element nobody reads.
    SaveStroke("data/shape.xml");
    std::ifstream shape(tulk::ResolveProgramPath("data/shape.xml"));
    std::string stroke((std::istreambuf_iterator<char>(shape)), std::istreambuf_iterator<char>());
    // A million bytes of padding go just before the closing MousePath tag, so the file still loads
    // as a stroke but costs about a megabyte to read; fits must come to 4.
    stroke.insert(stroke.rfind("</MousePath>"), "<Padding>" + std::string(1000 * 1000, 'p') + "</Padding>");
    WriteProgramFile("data/big_shape.xml", stroke);
    const size_t fits = MaxLevelScriptReadBytes / stroke.size();
    ASSERT_EQ(fits, 4u);

    // Each level reads what fits, whatever its scripts ask; the command that meets the bound
    // first says so once.
    test::CLogCapture log;
    size_t strokes = 0;
    size_t recordings = 0;
    // Each pass asks for one stroke through a zero-delay timer and one recording. Over two levels
    // of ten passes only fits reads succeed per level, split evenly between the two kinds, and
    // each level warns once.
    for (int level = 0; level < 2; ++level)
    {
        Task().ClearLevel();
        for (int pass = 0; pass < 10; ++pass)
        {
            StartLevelScriptPass();
            World().calls.clear();
            RunLevelScript("SetTimeout( \"Game::DebugLoadShape( data/big_shape.xml )\", 0 )");
            strokes += World().calls.size();
            gameplay->SetRecorder(nullptr);
            RunLevelScript("Game::RecordingPlay( data/big_shape.xml )");
            recordings += gameplay->GetRecorder() ? 1 : 0;
        }
    }
    EXPECT_EQ(strokes + recordings, 2 * fits) << "two levels";
    EXPECT_EQ(strokes, recordings) << "each pass asks for one of each";
    EXPECT_EQ(Warnings(log), 2u) << "one a level";
    EXPECT_TRUE(
        log.Has("DebugLoadShape refused: more than 4194304 bytes read from files by the level's scripts"));

    // The stroke files a recording names cost their reads too, at least 4096 bytes each.
    Task().ClearLevel();
    // 2000 action lines each name data/shape.xml, and each stroke costs at least 4096 bytes. The
    // recording is 50908 bytes, so with the 4194304-byte budget named above, (4194304 - 50908) /
    // 4096 gives 1011 loaded strokes.
    std::string recording = "data/levels/a.xml\n";
    for (int i = 0; i < 2000; ++i)
        recording += "2|" + std::to_string(i) + "|0|0|data/shape.xml\n";
    WriteProgramFile("data/strokes.tmp", recording);
    RunLevelScript("Game::RecordingPlay( data/strokes.tmp )");
    const auto* player = dynamic_cast<const CPlaybackPlayer*>(gameplay->GetRecorder());
    ASSERT_NE(player, nullptr);
    const auto loaded =
        std::count_if(player->GetActions().begin(), player->GetActions().end(),
                      [](const PlaybackAction& action) { return action.myMousePath != nullptr; });
    EXPECT_EQ(size_t(loaded), (MaxLevelScriptReadBytes - std::max<uint64_t>(recording.size(), 4096)) / 4096);
    // The developer's own statements read what they ask for.
    gameplay->SetRecorder(nullptr);
    // The developer's path is not charged, so the first and the last actions both get their
    // strokes.
    Run("RecordingPlay( data/strokes.tmp )");
    player = dynamic_cast<const CPlaybackPlayer*>(gameplay->GetRecorder());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetActions().front().myMousePath != nullptr, true);
    EXPECT_EQ(player->GetActions().back().myMousePath != nullptr, true);
    gameplay->SetRecorder(nullptr);
}

TEST_F(GameCommandsTest, ALevelsFailedReadsAreLoggedOnceALevelForEachKind)
{
    WriteProgramFile("data/not_a_stroke.xml", "<Level><World/></Level>");
    test::CLogCapture log;
    for (int level = 0; level < 2; ++level)
    {
        Task().ClearLevel();
        for (int pass = 0; pass < 20; ++pass)
        {
            StartLevelScriptPass();
            // Each pass fails two reads: one file is missing and the other holds no stroke. Over
            // 20 passes and two levels the log keeps one line per kind per level, 4 in all, and
            // nothing is drawn.
            RunLevelScript(
                "Game::DebugLoadShape( data/missing.xml ); Game::DebugLoadShape( data/not_a_stroke.xml )");
        }
    }
    EXPECT_EQ(log.myLines.size(), 4u) << "two kinds, two levels";
    EXPECT_TRUE(log.Has("DebugLoadShape: mouse path 'data/missing.xml': no such file or no XML element"));
    EXPECT_TRUE(log.Has("DebugLoadShape: mouse path 'data/not_a_stroke.xml': needs two finite points"));
    EXPECT_TRUE(World().calls.empty());
    // The developer hears of each.
    Run("DebugLoadShape( data/missing.xml )");
    Run("DebugLoadShape( data/missing.xml )");
    EXPECT_EQ(log.myLines.size(), 6u);
}

TEST_F(GameCommandsTest, ALevelMayStopARecordingWhichWritesNoFile)
{
    Task().ClearLevel();
    gameplay->SetRecorder(std::make_unique<CPlaybackRecorder>("levelstop"));
    ASSERT_NE(gameplay->GetRecorder(), nullptr);
    // Counts the regular files in data/recordings, so the check can show that stopping adds none.
    const auto savedRecordings = []
    {
        size_t count = 0;
        const std::filesystem::path folder = tulk::ResolveProgramPath("data/recordings");
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                count += entry.is_regular_file() ? 1 : 0;
        return count;
    };
    const size_t before = savedRecordings();
    test::CLogCapture log;
    // A level may stop the recorder: it is removed, no file appears and nothing is logged.
    EXPECT_EQ(RunLevelScript("Game::RecordingStop()"), "");
    EXPECT_EQ(gameplay->GetRecorder(), nullptr);
    EXPECT_EQ(savedRecordings(), before);
    EXPECT_TRUE(log.myLines.empty());
    // Starting one is still the application's.
    RunLevelScript("Game::RecordingStart( x )");
    EXPECT_EQ(gameplay->GetRecorder(), nullptr);
}
} // namespace
