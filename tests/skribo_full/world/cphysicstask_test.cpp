/*
 * These tests cover the physics task that steps the world and reports to listeners. Bodies fall
 * under gravity, and bridges follow them even when moved by hand. The ball takes stars and
 * completes the level. Resettable bodies are put back when they leave the playing field, and
 * bodies are destroyed past the world bound. Listeners hear impacts, a pair overflow freezes the
 * world, and the file also covers clearing the level, default restitution and ball rechecks.
 * Recording listeners for stars, task events, steps and collisions capture what the task reports.
 * TearDown restores the star listener and the options, because these are shared between tests.
 */
#include "skribo_full/world/cphysicstask.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/istarlistener.h"
#include "skribo_full/world/pairoverflow.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <box2d/b2_contact.h>

#include <cmath>

namespace
{
using tulk::CVector2;
using world_test::CBodyRecipe;
using world_test::CLogRecorder;
using world_test::HasBody;
using world_test::MakeBody;

class CRecordingStarListener : public IStarListener
{
public:
    void OnStarCollected(int index, const CVector2& screenPoint) override
    {
        indices.push_back(index);
        points.push_back(screenPoint);
    }
    std::vector<int> indices;
    std::vector<CVector2> points;
};

class CRecordingTaskListener : public IPhysicsTaskListener
{
public:
    void OnBodyLeaving(b2Body* body) override { leaving.push_back(body); }
    // Level time is summed, so a test can compare it with the number of steps run.
    void OnLevelTime(int milliseconds) override { time += milliseconds; }
    void OnLevelCleared() override { ++clears; }
    std::vector<b2Body*> leaving;
    int time = 0;
    int clears = 0;
};

class CCountingStepListener : public IStepListener
{
public:
    // RefersTo matches the watched body, which lets the task drop this listener when that body is
    // reset, as the field test expects.
    CCountingStepListener(const b2Body* body, int& steps) : myBody(body), mySteps(steps) {}
    void Step(float) override { ++mySteps; }
    bool RefersTo(const b2Body* body) const override { return body == myBody; }

private:
    const b2Body* myBody;
    // The counter belongs to the test and must outlive the listener the task keeps.
    int& mySteps;
};

/// Records every impact; can destroy the other body on the first one.
class CRecordingCollisionListener : public ICollisionListener
{
public:
    explicit CRecordingCollisionListener(CPhysicsTask* destroyer = nullptr) : myDestroyer(destroyer) {}
    std::string GetName() const override { return "recording"; }
    void Reset() override { ++resets; }
    void OnCollision(b2Body* other, float impact, const CVector2&) override
    {
        others.push_back(other);
        impacts.push_back(impact);
        // Only the first impact destroys the other body, so later impacts show what the listener
        // still hears after the destroy request.
        if (myDestroyer && others.size() == 1)
            myDestroyer->DestroyBody(other);
    }
    void Serialize(tulk::CXmlSerializer&) override {}

    std::vector<b2Body*> others;
    std::vector<float> impacts;
    int resets = 0;

private:
    CPhysicsTask* myDestroyer;
};

class PhysicsTaskTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetStarListener(nullptr);
        GetGameOptions().SetDebugFlag(DebugFlag::PhysicsShowCollisions, false);
        GetGameOptions().GetGameplay().gameResetThingsIfLevelFinished = false;
    }

    b2World& World() { return *task.GetWorld(); }
    b2Body* Make(const CBodyRecipe& recipe) { return MakeBody(World(), recipe); }
    void Run(int passes)
    {
        for (int i = 0; i < passes; ++i)
            task.Update(0.016f);
    }
    // A star with only a position and radius set, added by copy.
    CCollectable Star(const CVector2& position, float radius)
    {
        CCollectable star;
        star.SetPosition(position);
        star.SetRadius(radius);
        return star;
    }

    CPhysicsTask task;
};

TEST_F(PhysicsTaskTest, BodiesFallUnderGravityAndTheirBridgesFollow)
{
    b2Body* box = Make({{0.0f, 0.0f}});
    b2Body* floor = Make({{0.0f, 5.0f}, {5.0f, 0.5f}, 0.0f, b2_staticBody});
    Run(30);
    const CVector2 position = GetBodyPosition(box);
    // Half of g t^2 after 30 steps of 0.017 s, give or take the solver's rounding.
    EXPECT_NEAR(position.y, 0.5f * 10.0f * 0.51f * 0.51f, 0.1f);
    EXPECT_FLOAT_EQ(position.x, 0.0f);
    // After each update the bridge holds the same position as its body.
    EXPECT_EQ(GetBridge(box)->GetPosition(), position);
    EXPECT_EQ(GetBodyPosition(floor), CVector2(0.0f, 5.0f));
}

TEST_F(PhysicsTaskTest, ASleepingBodyMovedByHandIsFollowed)
{
    Make({{0.0f, 2.0f}, {5.0f, 0.5f}, 0.0f, b2_staticBody});
    b2Body* box = Make({{0.0f, 1.0f}});
    // 120 steps let the box fall asleep on the floor. A position set by hand must still reach the
    // bridge within one update.
    Run(120);
    ASSERT_FALSE(box->IsAwake());
    SetBodyPosition(box, {3.0f, 1.0f}, 0.0f);
    Run(1);
    EXPECT_NEAR(GetBridge(box)->GetPosition().x, 3.0f, 1e-4f);
}

TEST_F(PhysicsTaskTest, TheBallTakesStarsItsCircleOverlapsStrictly)
{
    CRecordingStarListener listener;
    SetStarListener(&listener);
    // The ball has radius 0.5 at the origin. Star 0 is 1.5 away, exactly 0.5 + 1, so it is not
    // taken. Star 1 is 1.49 away, inside 1.5, and star 2 is 1 away, inside 0.5 + 0.75 = 1.25, so
    // both are taken.
    Make({{0.0f, 0.0f}, {}, 0.5f, b2_staticBody, CSkriboGraphicsBridge::BallTag});
    // Touching circles: 1.5 apart with radii 0.5 and 1.
    task.AddCollectable(Star({1.5f, 0.0f}, 1.0f));
    task.AddCollectable(Star({0.0f, 1.49f}, 1.0f));
    task.AddCollectable(Star({-1.0f, 0.0f}, 0.75f));
    Run(1);
    EXPECT_FALSE(task.GetCollectables()[0].IsTaken());
    EXPECT_TRUE(task.GetCollectables()[1].IsTaken());
    EXPECT_TRUE(task.GetCollectables()[2].IsTaken());
    EXPECT_EQ(task.GetCollectables()[1].GetSprite(), nullptr);
    EXPECT_EQ(listener.indices, (std::vector<int>{1, 2}));
    // Star 1 at y 1.49: 1.49 × 32 = 47.68, plus 0.5 gives 48.18, truncated to 48 below the
    // origin's 365.
    EXPECT_EQ(listener.points[0], CVector2(399.0f, 365.0f + 48.0f));
    EXPECT_FALSE(task.IsLevelComplete());
    EXPECT_EQ(task.GetBallPosition(), CVector2(0.0f, 0.0f));
}

TEST_F(PhysicsTaskTest, TakingTheLastStarCompletesTheLevelInTheSameUpdate)
{
    Run(1);
    EXPECT_FALSE(task.IsLevelComplete()) << "a level without stars never completes";
    b2Body* ball = Make({{0.0f, 0.0f}, {}, 0.5f, b2_dynamicBody, CSkriboGraphicsBridge::BallTag});
    task.AddCollectable(Star({0.0f, 2.0f}, 0.5f));
    bool completed = false;
    // The ball falls onto the star at y 2. Each update checks that completion and taking the star
    // happen in the same update.
    for (int i = 0; i < 100 && !completed; ++i)
    {
        task.Update(0.016f);
        completed = task.IsLevelComplete();
        if (completed)
            EXPECT_TRUE(task.GetCollectables()[0].IsTaken());
        else
            EXPECT_FALSE(task.GetCollectables()[0].IsTaken());
    }
    EXPECT_TRUE(completed);
    EXPECT_GT(GetBodyPosition(ball).y, 0.9f);
}

TEST_F(PhysicsTaskTest, RemovingAStarMovesTheLastIntoItsPlace)
{
    for (float x : {1.0f, 2.0f, 3.0f})
        task.AddCollectable(Star({x, 0.0f}, 0.5f));
    // Removal swaps in the last star (x 3), and indices are renumbered to match positions.
    task.RemoveCollectable(0, true);
    ASSERT_EQ(task.GetCollectables().size(), 2u);
    EXPECT_EQ(task.GetCollectables()[0].GetPosition(), CVector2(3.0f, 0.0f));
    EXPECT_EQ(task.GetCollectables()[0].GetIndex(), 0);
    EXPECT_EQ(task.GetCollectables()[1].GetIndex(), 1);
}

TEST_F(PhysicsTaskTest, AResettableBodyPastTheFieldIsPutBackAtRest)
{
    CRecordingTaskListener listener;
    task.AddTaskListener(&listener);
    int steps = 0;
    b2Body* box = Make({{2.0f, 1.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "crate", true, true});
    task.AddStepListener(std::make_unique<CCountingStepListener>(box, steps));
    // Each point lies outside the field. Every update must restore the creation position (2, 1)
    // with angle 0 and no velocity, tell the task listener, and drop the box's step listener.
    for (const CVector2 outside : {CVector2(0.0f, 15.5f), CVector2(-36.0f, 0.0f), CVector2(0.0f, -41.0f)})
    {
        SetBodyPosition(box, outside, 1.0f);
        box->SetLinearVelocity(b2Vec2(3.0f, -2.0f));
        task.Update(0.016f);
        EXPECT_EQ(GetBodyPosition(box), CVector2(2.0f, 1.0f)) << outside.x << ", " << outside.y;
        EXPECT_EQ(box->GetAngle(), 0.0f);
        EXPECT_EQ(box->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    }
    EXPECT_EQ(task.GetStepListenerCount(), 0u);
    EXPECT_EQ(listener.leaving, (std::vector<b2Body*>(3, box)));
    // Inside the field (its edges included) nothing happens.
    SetBodyPosition(box, {35.0f, 14.0f}, 0.0f);
    task.Update(0.016f);
    EXPECT_NEAR(GetBodyPosition(box).x, 35.0f, 1e-4f);
    task.RemoveTaskListener(&listener);
}

TEST_F(PhysicsTaskTest, AfterCompletionAFallenResettableBodyIsDestroyedUnlessTheOptionSaysReset)
{
    for (const bool resetAfterFinish : {false, true})
    {
        // Adding and removing the only star leaves a completed level. The box then starts at y 20,
        // outside the field, and only the reset option keeps it.
        task.ClearLevel();
        GetGameOptions().GetGameplay().gameResetThingsIfLevelFinished = resetAfterFinish;
        task.AddCollectable(Star({0.0f, 0.0f}, 1.0f));
        task.RemoveCollectable(0, false);
        task.Update(0.016f);
        ASSERT_TRUE(task.IsLevelComplete());
        b2Body* box = Make({{0.0f, 20.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "crate", true, true});
        GetBridge(box)->GetResetState()->position = CVector2(1.0f, 1.0f);
        task.Update(0.016f);
        EXPECT_EQ(HasBody(World(), box), resetAfterFinish);
    }
}

TEST_F(PhysicsTaskTest, OnlyTheWorldBoundEndsABodyWithoutResetState)
{
    CLogRecorder log;
    // x 40 is outside the field but inside the bound. The bodies have no reset state, so only
    // moving them to 60 and 70 destroys them, and their pair-table entry goes with them.
    b2Body* drawn = Make({{40.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "removeable"});
    b2Body* ball = Make({{0.0f, 0.0f}, {}, 0.5f, b2_dynamicBody, CSkriboGraphicsBridge::BallTag});
    GetCollisionPairTable().AddReason(drawn, ball);
    task.Update(0.016f);
    EXPECT_TRUE(HasBody(World(), drawn)) << "outside the playing field, inside the bound";
    SetBodyPosition(drawn, {60.0f, 0.0f}, 0.0f);
    SetBodyPosition(ball, {0.0f, 70.0f}, 0.0f);
    task.Update(0.016f);
    EXPECT_FALSE(HasBody(World(), drawn));
    EXPECT_FALSE(HasBody(World(), ball));
    EXPECT_EQ(GetCollisionPairTable().GetSize(), 0u);
    EXPECT_EQ(log.Count("[ERROR]"), 0) << "the ball has no reset state, so it is no longer resettable";
}

TEST_F(PhysicsTaskTest, AResettableBodyThatLeapsPastTheBoundIsLoggedAndDestroyed)
{
    CLogRecorder log;
    b2Body* box = Make({{0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "crate", true, true});
    // Moved beyond the bound at once: the bound test runs before the field test.
    SetBodyPosition(box, {0.0f, 60.0f}, 0.0f);
    task.Update(0.016f);
    EXPECT_FALSE(HasBody(World(), box));
    EXPECT_EQ(log.Count("A resetable body passed the boarders and leaked and died."), 1);
}

TEST_F(PhysicsTaskTest, UpdateWithoutTimePlacesSpritesButNeitherStepsNorRunsLevelTime)
{
    CRecordingTaskListener listener;
    task.AddTaskListener(&listener);
    int steps = 0;
    b2Body* box = Make({{0.0f, 0.0f}});
    task.AddStepListener(std::make_unique<CCountingStepListener>(box, steps));
    SetBodyPosition(box, {3.0f, -2.0f}, 0.5f);
    // A zero-time update copies the body to its bridge and runs step listeners once, but adds no
    // level time and does not move bodies. The next update adds one TimeStepMilliseconds.
    task.Update(0.0f);
    EXPECT_EQ(GetBodyPosition(box), CVector2(3.0f, -2.0f));
    EXPECT_EQ(GetBridge(box)->GetPosition(), CVector2(3.0f, -2.0f));
    EXPECT_EQ(GetBridge(box)->GetAngle(), 0.5f);
    EXPECT_EQ(listener.time, 0);
    EXPECT_EQ(steps, 1);
    task.Update(0.016f);
    EXPECT_EQ(listener.time, CPhysicsTask::TimeStepMilliseconds);
    EXPECT_GT(GetBodyPosition(box).y, -2.0f);
    task.RemoveTaskListener(&listener);
}

TEST_F(PhysicsTaskTest, ImpactsReachListenersOfBodiesWithBridges)
{
    b2Body* falling = Make({{0.0f, 0.0f}});
    // Restitution makes the box bounce. The bridge owns the listener, and the raw pointer stays
    // readable while the bridge lives.
    falling->GetFixtureList()->SetRestitution(0.8f);
    auto* listener = new CRecordingCollisionListener;
    GetBridge(falling)->SetCollisionListener(std::unique_ptr<ICollisionListener>(listener));
    b2Body* floor = Make({{0.0f, 2.0f}, {5.0f, 0.5f}, 0.0f, b2_staticBody, "floor"});
    Run(40);
    ASSERT_FALSE(listener->others.empty());
    EXPECT_EQ(listener->others.front(), floor);
    // Measured after the step: the speed it bounces off with.
    EXPECT_GT(*std::max_element(listener->impacts.begin(), listener->impacts.end()), 2.0f);
}

TEST_F(PhysicsTaskTest, ContactsWithBodiesWithoutBridgeAreToldOnlyInDebugMode)
{
    for (const bool debug : {false, true})
    {
        task.ClearLevel();
        GetGameOptions().SetDebugFlag(DebugFlag::PhysicsShowCollisions, debug);
        b2Body* falling = Make({{0.0f, 1.0f}});
        auto* listener = new CRecordingCollisionListener;
        GetBridge(falling)->SetCollisionListener(std::unique_ptr<ICollisionListener>(listener));
        // This floor has no bridge. Its contacts with the box reach the box's listener only when
        // the debug flag is set.
        Make({{0.0f, 2.0f}, {5.0f, 0.5f}, 0.0f, b2_staticBody, "", false});
        Run(30);
        EXPECT_EQ(listener->others.empty(), !debug);
    }
}

TEST_F(PhysicsTaskTest, ABodyDestroyedByAListenerGoesAfterTheLastImpact)
{
    b2Body* falling = Make({{0.0f, 1.0f}, {1.0f, 0.5f}});
    b2Body* floor = Make({{0.0f, 2.0f}, {5.0f, 0.5f}, 0.0f, b2_staticBody, "floor"});
    auto* first = new CRecordingCollisionListener(&task);
    auto* second = new CRecordingCollisionListener(&task);
    GetBridge(falling)->SetCollisionListener(std::unique_ptr<ICollisionListener>(first));
    GetBridge(floor)->SetCollisionListener(std::unique_ptr<ICollisionListener>(second));
    Run(30);
    // The falling box's listener destroyed the floor on its first impact: the floor's listener
    // went with the floor's bridge and heard nothing more, the box still heard the contact's
    // other point, and the floor left the world after the last impact.
    EXPECT_FALSE(HasBody(World(), floor));
    // The first impact can come with one or two contact points, hence one or two recorded impacts,
    // all with the floor.
    EXPECT_GE(first->others.size(), 1u);
    EXPECT_LE(first->others.size(), 2u);
    for (const b2Body* other : first->others)
        EXPECT_EQ(other, floor);
    EXPECT_TRUE(HasBody(World(), falling));
}

TEST_F(PhysicsTaskTest, AFullPairTableFreezesTheWorldUntilTheLevelIsCleared)
{
    CLogRecorder log;
    int steps = 0;
    // 100 circles on one spot make 4950 pairs, more than the world admits.
    std::vector<b2Body*> circles;
    for (int i = 0; i < 100; ++i)
        circles.push_back(Make({{0.01f * float(i % 10), 0.01f * float(i / 10)}, {}, 1.0f}));
    task.AddStepListener(std::make_unique<CCountingStepListener>(circles[0], steps));
    task.Update(0.016f);
    ASSERT_TRUE(IsPairOverflow());
    EXPECT_LE(World().GetContactCount(), MaxContactPairs);
    EXPECT_EQ(log.Count("[ERROR]"), 1);
    const CVector2 frozen = GetBodyPosition(circles[42]);
    for (int i = 0; i < 5; ++i)
        task.Update(0.016f);
    EXPECT_EQ(GetBodyPosition(circles[42]), frozen);
    // Six updates give six steps: listeners keep running while bodies stay frozen, and the error
    // is logged only once.
    EXPECT_EQ(steps, 6) << "step listeners still run while frozen";
    EXPECT_EQ(log.Count("[ERROR]"), 1);

    // Clearing the level ends the overflow, and a new box falls again.
    task.ClearLevel();
    EXPECT_FALSE(IsPairOverflow());
    b2Body* box = Make({{0.0f, 0.0f}});
    task.Update(0.016f);
    EXPECT_GT(GetBodyPosition(box).y, 0.0f);
}

TEST_F(PhysicsTaskTest, ClearLevelEmptiesEverythingAndMakesANewWorld)
{
    CRecordingTaskListener listener;
    task.AddTaskListener(&listener);
    int steps = 0;
    b2Body* box = Make({{0.0f, 0.0f}});
    b2Body* other = Make({{3.0f, 0.0f}});
    task.AddStepListener(std::make_unique<CCountingStepListener>(box, steps));
    task.AddCollectable(Star({0.0f, 0.0f}, 1.0f));
    GetCollisionPairTable().AddReason(box, other);
    // ClearLevel reports one clear and both bodies leaving. It drops the step listeners, stars and
    // pair-table entries. Only a static ground body without fixtures is left in the new world.
    task.ClearLevel();
    EXPECT_EQ(listener.clears, 1);
    EXPECT_EQ(listener.leaving.size(), 2u);
    EXPECT_EQ(task.GetStepListenerCount(), 0u);
    EXPECT_TRUE(task.GetCollectables().empty());
    EXPECT_EQ(GetCollisionPairTable().GetSize(), 0u);
    EXPECT_EQ(World().GetBodyCount(), 1);
    EXPECT_EQ(World().GetBodyList(), task.GetGroundBody());
    EXPECT_EQ(task.GetGroundBody()->GetType(), b2_staticBody);
    EXPECT_EQ(task.GetGroundBody()->GetFixtureList(), nullptr);
    task.RemoveTaskListener(&listener);
}

TEST_F(PhysicsTaskTest, DefaultRestitutionGoesToTheBallAlwaysAndToOthersInOldFiles)
{
    for (const bool allBodies : {false, true})
    {
        task.ClearLevel();
        b2Body* ball = Make({{0.0f, 0.0f}, {}, 0.5f, b2_dynamicBody, CSkriboGraphicsBridge::BallTag});
        b2Body* box = Make({{3.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "crate"});
        b2Body* bouncy = Make({{6.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "crate"});
        b2Body* bare = Make({{9.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "", false});
        bouncy->GetFixtureList()->SetRestitution(0.9f);
        // The ball always gets 0.3. Bodies left at 0 get 0.15 only when all bodies are asked for,
        // and a restitution already set, 0.9, stays.
        task.ApplyDefaultRestitution(allBodies);
        EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetRestitution(), 0.3f);
        EXPECT_FLOAT_EQ(box->GetFixtureList()->GetRestitution(), allBodies ? 0.15f : 0.0f);
        EXPECT_FLOAT_EQ(bare->GetFixtureList()->GetRestitution(), allBodies ? 0.15f : 0.0f);
        EXPECT_FLOAT_EQ(bouncy->GetFixtureList()->GetRestitution(), 0.9f);
    }
}

TEST_F(PhysicsTaskTest, RecheckBallPositionLogsMissingAndSeveralBalls)
{
    CLogRecorder log;
    // With no ball an error is logged. One ball is recorded with its position and velocity as its
    // reset state. A second ball logs once, and every line is at error level.
    task.RecheckBallPosition();
    EXPECT_EQ(log.Count("couldn't find any reference to the ball"), 1);
    b2Body* first = Make({{1.0f, 2.0f}, {}, 0.5f, b2_dynamicBody, CSkriboGraphicsBridge::BallTag});
    first->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    task.RecheckBallPosition();
    EXPECT_EQ(task.GetBallResetState().position, CVector2(1.0f, 2.0f));
    EXPECT_EQ(task.GetBallResetState().linearVelocity, CVector2(1.0f, 0.0f));
    Make({{4.0f, 2.0f}, {}, 0.5f, b2_dynamicBody, CSkriboGraphicsBridge::BallTag});
    task.RecheckBallPosition();
    EXPECT_EQ(log.Count("found multiple balls"), 1);
    for (const auto& line : log.lines)
        EXPECT_EQ(line.second, tulk::LogError) << line.first;
}
} // namespace
