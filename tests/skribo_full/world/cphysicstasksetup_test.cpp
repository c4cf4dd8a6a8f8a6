// Setting a level up for play: wall-pin joints, rockets, game pins and reset positions.
#include "skribo_full/world/cphysicstask.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cconstantforce.h"
#include "skribo_full/world/ccollisionpairtable.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <box2d/b2_joint.h>
#include <box2d/b2_revolute_joint.h>

#include <cmath>

namespace
{
using tulk::CVector2;
using world_test::CBodyRecipe;
using world_test::CLogRecorder;
using world_test::MakeBody;

// Each test gets a fresh CPhysicsTask. The helpers build bodies in that task's own world and hand
// wall pins to it, so the task's joint, pin and step passes see exactly what the test made.
class LevelSetUpTest : public ::testing::Test
{
protected:
    // The recipe's first field is the body's position; the second, where given, is its size; later
    // fields give angle, body type, tag and flags.
    b2Body* Make(const CBodyRecipe& recipe) { return MakeBody(*task.GetWorld(), recipe); }
    // Adds a wall pin at a world position and returns the pin, which the task now owns.
    CWallPin& Pin(const CVector2& at)
    {
        auto pin = std::make_unique<CWallPin>();
        pin->SetWorldPosition(at);
        // Taken before the move, because `pin` is empty once ownership passes to the task; the
        // object itself does not move, so this reference stays valid.
        CWallPin& added = *pin;
        task.AddWallPin(std::move(pin));
        return added;
    }
    // Gives a joint's (A, B) bodies as one pair so a test can check both and their order at once;
    // Box2D's GetBodyA and GetBodyB are not const, hence the casts.
    static std::pair<b2Body*, b2Body*> Bodies(const b2Joint* joint)
    {
        return {const_cast<b2Joint*>(joint)->GetBodyA(), const_cast<b2Joint*>(joint)->GetBodyB()};
    }

    CPhysicsTask task;
};

// A lone dynamic body under a pin is joined to the ground body by one revolute joint, with the box
// as body A. The pin is marked single-axis and takes that sprite, and a game pin is shown at the
// same spot that RemovePinAt refuses to remove.
TEST_F(LevelSetUpTest, APinOverOneBodyFixesItToTheBackground)
{
    b2Body* box = Make({{0.0f, 0.0f}});
    CWallPin& pin = Pin({0.2f, 0.2f});
    // Adding a pin joins nothing; joints are made only by this pass.
    task.CreateWallPinJoints();
    ASSERT_EQ(pin.GetJoints().size(), 1u);
    EXPECT_EQ(pin.GetJoints()[0]->GetType(), e_revoluteJoint);
    EXPECT_EQ(Bodies(pin.GetJoints()[0]), std::make_pair(box, task.GetGroundBody()));
    EXPECT_TRUE(pin.IsSingleAxis());
    EXPECT_EQ(pin.GetSprite()->GetName(), CWallPin::SingleAxisSprite);
    // The shown game pin cannot be erased.
    ASSERT_EQ(task.GetUserPins().GetPins().size(), 1u);
    EXPECT_EQ(task.GetUserPins().GetPins()[0]->GetSprite()->GetName(), "data/gfx/game_pin_02.xml");
    EXPECT_FALSE(task.GetUserPins().RemovePinAt({0.2f, 0.2f}));
    // The body turns about the pin and its anchor stays there.
    for (int i = 0; i < 60; ++i)
        task.Update(0.016f);
    // After 60 steps of 0.016 s the pin still reports within 0.02 of (0.2, 0.2), while gravity has
    // swung the box more than 0.1 radian about it.
    EXPECT_NEAR(pin.GetPosition().x, 0.2f, 0.02f);
    EXPECT_NEAR(pin.GetPosition().y, 0.2f, 0.02f);
    EXPECT_GT(std::fabs(box->GetAngle()), 0.1f);
}

// Two pins over one body make that body static rather than joining it twice: no joint is left in
// the world and neither pin counts as single-axis.
TEST_F(LevelSetUpTest, ASecondPinOverTheSameBodyMakesItImmovable)
{
    b2Body* box = Make({{0.0f, 0.0f}, {1.0f, 0.5f}});
    CWallPin& first = Pin({-0.5f, 0.0f});
    CWallPin& second = Pin({0.5f, 0.0f});
    task.CreateWallPinJoints();
    EXPECT_EQ(box->GetType(), b2_staticBody);
    EXPECT_TRUE(first.GetJoints().empty());
    EXPECT_TRUE(second.GetJoints().empty());
    EXPECT_FALSE(first.IsSingleAxis());
    EXPECT_FALSE(second.IsSingleAxis());
    EXPECT_EQ(task.GetWorld()->GetJointCount(), 0);
    task.Update(0.016f);
    // One step later the static box still sits exactly at the origin.
    EXPECT_EQ(GetBodyPosition(box), CVector2(0.0f, 0.0f));
}

// All three bodies cover (0.1, 0.1). The pin joins them to one another with two joints and none to
// the ground, is hidden, and shows no game pin.
TEST_F(LevelSetUpTest, APinOverSeveralBodiesJoinsThemAndLetsTheThirdPassThrough)
{
    b2Body* first = Make({{0.0f, 0.0f}});
    b2Body* second = Make({{0.0f, 0.0f}, {0.3f, 0.3f}});
    b2Body* third = Make({{0.0f, 0.0f}, {0.2f, 0.2f}});
    CWallPin& pin = Pin({0.1f, 0.1f});
    task.CreateWallPinJoints();
    ASSERT_EQ(pin.GetJoints().size(), 2u);
    // The world lists the newest body first.
    EXPECT_EQ(Bodies(pin.GetJoints()[0]), std::make_pair(third, second));
    EXPECT_EQ(Bodies(pin.GetJoints()[1]), std::make_pair(third, first));
    // The pair table also stops second and first from colliding, although only the joints to third
    // link them.
    EXPECT_FALSE(GetCollisionPairTable().ShouldCollide(second, first));
    EXPECT_FALSE(pin.IsSingleAxis());
    EXPECT_EQ(pin.GetSprite(), nullptr) << "a pin joining bodies is hidden";
    EXPECT_TRUE(task.GetUserPins().GetPins().empty());
}

// With a static body under the pin, the dynamic box is joined to that wall (A = box, B = wall)
// instead of to the ground body.
TEST_F(LevelSetUpTest, APinOverAStaticAndADynamicBodyFixesItToTheStaticOne)
{
    b2Body* wall = Make({{0.0f, 0.0f}, {2.0f, 2.0f}, 0.0f, b2_staticBody});
    b2Body* box = Make({{0.0f, 0.0f}});
    CWallPin& pin = Pin({0.1f, 0.1f});
    task.CreateWallPinJoints();
    ASSERT_EQ(pin.GetJoints().size(), 1u);
    EXPECT_EQ(Bodies(pin.GetJoints()[0]), std::make_pair(box, wall));
}

// A pin on the body under a force arrow makes a rocket. The pin is counted once in the log,
// becomes a rocket mount without joints, and the task gains one step listener that applies the
// force.
TEST_F(LevelSetUpTest, APinOnAForceArrowMakesARocket)
{
    CLogRecorder log;
    b2Body* box = Make({{0.0f, 0.0f}});
    auto force = std::make_unique<CForceObject>();
    force->SetPosition({0.3f, 0.0f});
    force->SetDirection({0.0f, -2.0f});
    task.AddForceObject(std::move(force));
    CWallPin& mount = Pin({0.3f, -0.1f});
    task.CreateWallPinJoints();
    EXPECT_EQ(log.Count("FORCE PIN FOUND!"), 1);
    EXPECT_TRUE(mount.IsRocketMount());
    EXPECT_TRUE(mount.GetJoints().empty());
    ASSERT_EQ(task.GetStepListenerCount(), 1u);
    // With no angular damping, the spin the off-centre force gives survives the one step and can
    // be checked.
    box->SetAngularDamping(0.0f);
    task.Update(0.016f);
    // 50 times the direction, against gravity, at the pin's point of the box (mass 1).
    EXPECT_NEAR(box->GetLinearVelocity().y, (10.0f - 100.0f) * CPhysicsTask::TimeStepSeconds, 1e-3f);
    // The force acts at x = 0.3 and points toward -y, so its torque is 0.3 × (-100) = -30 and the
    // angular velocity turns negative.
    EXPECT_LT(box->GetAngularVelocity(), 0.0f) << "pushed off its centre it turns";
}

// Both mounts of one arrow ride the cart. After 60 steps each sits at the cart's world point of
// its first offset, on screen through the camera. Once the cart is destroyed and a step runs, the
// mount holds no body and keeps its last position.
TEST_F(LevelSetUpTest, ARocketsMountsRideTheBodyTheyPushUntilItGoes)
{
    b2Body* cart = Make({{0.0f, 0.0f}, {1.0f, 0.5f}});
    auto force = std::make_unique<CForceObject>();
    force->SetPosition({-0.6f, 0.0f});
    force->SetDirection({0.3f, 0.0f});
    task.AddForceObject(std::move(force));
    // The cart starts at the origin unturned, so each placing point doubles as the mount's local
    // point on the cart.
    const std::pair<CWallPin*, b2Vec2> mounts[] = {{&Pin({-0.55f, 0.2f}), {-0.55f, 0.2f}},
                                                   {&Pin({-0.4f, -0.2f}), {-0.4f, -0.2f}}};
    task.CreateWallPinJoints();
    for (int i = 0; i < 60; ++i)
        task.Update(0.016f);
    ASSERT_GT(cart->GetPosition().x, 1.0f) << "the rocket drives the cart";
    for (const auto& [pin, local] : mounts)
    {
        ASSERT_EQ(pin->GetMountBody(), cart);
        // Where that local point lies now that the cart has moved and turned.
        const CVector2 expected = ToVector2(cart->GetWorldPoint(local));
        EXPECT_NEAR(pin->GetPosition().x, expected.x, 1e-4f);
        EXPECT_NEAR(pin->GetPosition().y, expected.y, 1e-4f);
        EXPECT_EQ(pin->GetScreenPosition(), GetCamera().WorldToScreen(pin->GetPosition()));
    }
    CWallPin& back = *mounts[0].first;
    const CVector2 left = back.GetPosition();
    task.DestroyBody(cart);
    task.Update(0.016f);
    EXPECT_EQ(back.GetMountBody(), nullptr);
    EXPECT_EQ(back.GetPosition(), left);
}

// Two pins of the same arrow on one body give one step listener, not two, and no joints; both pins
// are rocket mounts.
TEST_F(LevelSetUpTest, TwoPinsOfOneArrowOnOneBodyMakeOneForceThatTurnsWithIt)
{
    Make({{0.0f, 0.0f}, {1.0f, 0.5f}});
    auto force = std::make_unique<CForceObject>();
    force->SetPosition({-0.5f, 0.0f});
    force->SetDirection({2.0f, 0.0f});
    task.AddForceObject(std::move(force));
    CWallPin& first = Pin({-0.2f, 0.0f});
    CWallPin& second = Pin({0.5f, 0.0f});
    task.CreateWallPinJoints();
    EXPECT_TRUE(first.IsRocketMount());
    EXPECT_TRUE(second.IsRocketMount());
    EXPECT_EQ(task.GetStepListenerCount(), 1u);
    EXPECT_EQ(task.GetWorld()->GetJointCount(), 0);
}

// StoreResetPositions stores a state for the ball and for the crate, which is made with both
// trailing flags set, but none for the body tagged "removeable". The missing-state line is logged
// once and the resetting line twice.
TEST_F(LevelSetUpTest, ResetPositionsAreStoredForResettableBodiesAndTheBall)
{
    CLogRecorder log;
    b2Body* ball = Make({{1.0f, 2.0f}, {0.5f, 0.5f}, 0.5f, b2_dynamicBody, CSkriboGraphicsBridge::BallTag});
    b2Body* crate = Make({{4.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "crate", true, true});
    b2Body* drawn = Make({{8.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "removeable"});
    // The crate is moved, turned and set moving before storing. The state takes the place (5, -1)
    // and angle 0.25 as they are now, but a zero linear velocity whatever the body's was.
    SetBodyPosition(crate, {5.0f, -1.0f}, 0.25f);
    crate->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
    task.StoreResetPositions();
    EXPECT_EQ(log.Count("Somehow there's no reset shit for this one"), 1);
    EXPECT_EQ(log.Count("Resetting reset positions"), 2);
    ASSERT_NE(GetBridge(ball)->GetResetState(), nullptr);
    EXPECT_EQ(GetBridge(ball)->GetResetState()->position, CVector2(1.0f, 2.0f));
    const CResetState& state = *GetBridge(crate)->GetResetState();
    EXPECT_EQ(state.position, CVector2(5.0f, -1.0f));
    EXPECT_FLOAT_EQ(state.angle, 0.25f);
    EXPECT_EQ(state.linearVelocity, CVector2());
    EXPECT_EQ(GetBridge(drawn)->GetResetState(), nullptr);
}

// AddUserPin refuses a point on the ball and a point on no body, and accepts one where the two
// boxes overlap. A second point 0.05 away still returns true but adds no pin.
TEST_F(LevelSetUpTest, GamePinsGoOnBodiesButNotOnTheBall)
{
    b2Body* ball = Make({{5.0f, 0.0f}, {0.5f, 0.5f}, 0.5f, b2_dynamicBody, CSkriboGraphicsBridge::BallTag});
    b2Body* lower = Make({{0.0f, 0.0f}});
    b2Body* upper = Make({{0.3f, 0.3f}});
    const tulk::CColor red(190, 25, 24, 255);
    EXPECT_FALSE(task.AddUserPin({5.0f, 0.0f}, "data/gfx/game_pin_01.xml", red));
    EXPECT_FALSE(task.AddUserPin({20.0f, 0.0f}, "data/gfx/game_pin_01.xml", red));
    EXPECT_TRUE(task.AddUserPin({0.2f, 0.2f}, "data/gfx/game_pin_01.xml", red));
    EXPECT_TRUE(task.AddUserPin({0.25f, 0.2f}, "data/gfx/game_pin_01.xml", red)) << "a pin is already there";
    ASSERT_EQ(task.GetUserPins().GetPins().size(), 1u);
    const CUserPin& pin = *task.GetUserPins().GetPins()[0];
    // The nearest body holds the pin; the other one under it is joined once.
    EXPECT_EQ(pin.GetJoints().size(), 1u);
    // The test leaves open which overlapping body holds the pin; either way the other is its only
    // joined body.
    EXPECT_TRUE((pin.GetBody() == lower && pin.GetBodies() == std::vector<b2Body*>{upper}) ||
                (pin.GetBody() == upper && pin.GetBodies() == std::vector<b2Body*>{lower}));
    // With the option on, the point on the ball is accepted. The option is set back straight away
    // so it does not carry into later tests.
    GetGameOptions().GetGameplay().userPinsCanBeAttachedToTheBall = true;
    EXPECT_TRUE(task.AddUserPin({5.0f, 0.0f}, "data/gfx/game_pin_01.xml", red));
    GetGameOptions().GetGameplay().userPinsCanBeAttachedToTheBall = false;
    EXPECT_EQ(task.GetUserPins().GetPins().back()->GetBody(), ball);
}

TEST_F(LevelSetUpTest, APinUnderWhichAnotherBodyLiesIsNeverJoinedToItsOwnBody)
{
    // Each body holds a pin of its own; a third pin where both lie joins the other body to
    // the pins that reach it, which once joined a body to itself and stopped the program.
    b2Body* lower = Make({{0.0f, 0.0f}});
    b2Body* upper = Make({{0.3f, 0.3f}});
    const tulk::CColor red(190, 25, 24, 255);
    ASSERT_TRUE(task.AddUserPin({-0.4f, -0.4f}, "data/gfx/game_pin_01.xml", red));
    ASSERT_TRUE(task.AddUserPin({0.7f, 0.7f}, "data/gfx/game_pin_01.xml", red));
    ASSERT_TRUE(task.AddUserPin({0.2f, 0.2f}, "data/gfx/game_pin_01.xml", red));
    ASSERT_EQ(task.GetUserPins().GetPins().size(), 3u);
    // The first two pins each lie on one body only, at opposite outer corners, so each body holds
    // a pin of its own.
    EXPECT_EQ(task.GetUserPins().GetPins()[0]->GetBody(), lower);
    EXPECT_EQ(task.GetUserPins().GetPins()[1]->GetBody(), upper);
    int joints = 0;
    // Walks every joint in the world and checks that none joins a body to itself.
    for (b2Joint* joint = task.GetWorld()->GetJointList(); joint; joint = joint->GetNext(), ++joints)
        EXPECT_NE(joint->GetBodyA(), joint->GetBodyB());
    EXPECT_GE(joints, 1) << "the third pin joins the two bodies";
    // The third pin holds a single joint of its own.
    EXPECT_EQ(task.GetUserPins().GetPins()[2]->GetJoints().size(), 1u);
}

// The shared pin joins a and b, and the single pin joins c to the ground. RemoveAllJoints(a)
// empties the shared pin's list and leaves b with no joints, while c's ground joint survives.
TEST_F(LevelSetUpTest, RemoveAllJointsLeavesOtherBodiesJoined)
{
    b2Body* a = Make({{0.0f, 0.0f}});
    b2Body* b = Make({{0.0f, 0.0f}, {0.3f, 0.3f}});
    b2Body* c = Make({{3.0f, 0.0f}});
    CWallPin& shared = Pin({0.1f, 0.1f});
    CWallPin& single = Pin({3.1f, 0.1f});
    task.CreateWallPinJoints();
    ASSERT_EQ(task.GetWorld()->GetJointCount(), 2);
    task.RemoveAllJoints(a);
    EXPECT_TRUE(shared.GetJoints().empty());
    ASSERT_EQ(single.GetJoints().size(), 1u);
    EXPECT_EQ(Bodies(single.GetJoints()[0]), std::make_pair(c, task.GetGroundBody()));
    EXPECT_EQ(task.GetWorld()->GetJointCount(), 1);
    EXPECT_EQ(b->GetJointList(), nullptr);
}

// Destroying a pinned body empties the pin's joint list at once, so the following step runs with
// no joint left in the pin.
TEST_F(LevelSetUpTest, AWallPinForgetsTheJointsOfADestroyedBody)
{
    b2Body* box = Make({{0.0f, 0.0f}});
    CWallPin& pin = Pin({0.1f, 0.1f});
    task.CreateWallPinJoints();
    ASSERT_EQ(pin.GetJoints().size(), 1u);
    task.DestroyBody(box);
    EXPECT_TRUE(pin.GetJoints().empty());
    task.Update(0.016f);
}

// In a world without gravity, each case sets a velocity, steps the force and then the world once,
// and checks the x velocity gained. The gain is 10 × TimeStepSeconds (force 10 on a mass of 1)
// when pushed, otherwise 0. Only speed along the force beyond the limit stops the push.
TEST(ConstantForceTest, AFastRocketCoastsAlongItsForceAndIsAlwaysPushedAgainstIt)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* body = MakeBody(world, {{0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "", false});
    CConstantForce rocket(body, {10.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, false);
    const struct
    {
        b2Vec2 velocity;
        bool pushed;
    } cases[] = {
        {{5.0f, 0.0f}, true},   // slower than the limit
        {{12.0f, 0.0f}, false}, // faster, along the force
        {{-12.0f, 0.0f}, true}, // faster, against it
        {{0.0f, 12.0f}, true},  // faster, across it
    };
    for (const auto& c : cases)
    {
        body->SetLinearVelocity(c.velocity);
        rocket.Step(CPhysicsTask::TimeStepSeconds);
        // A lone body with no contacts, so one velocity and one position iteration are enough.
        world.Step(CPhysicsTask::TimeStepSeconds, 1, 1);
        const float gained = body->GetLinearVelocity().x - c.velocity.x;
        EXPECT_NEAR(gained, c.pushed ? 10.0f * CPhysicsTask::TimeStepSeconds : 0.0f, 1e-4f)
            << c.velocity.x << ", " << c.velocity.y;
    }
}

// Stepping even a zero force wakes a sleeping body, and RefersTo reports the body the force was
// made for.
TEST(ConstantForceTest, APushedBodyNeverSleeps)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* body = MakeBody(world, {{0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "", false});
    CConstantForce still(body, {0.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, false);
    body->SetAwake(false);
    still.Step(CPhysicsTask::TimeStepSeconds);
    EXPECT_TRUE(body->IsAwake());
    EXPECT_TRUE(still.RefersTo(body));
}

// The last constructor argument set to true makes the force relative: it turns with the body, so
// at an angle of π/2 the (10, 0) force acts along +y.
TEST(ConstantForceTest, ARelativeForceTurnsWithTheBodyAndIsLimitedAlongItsTurnedDirection)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2Body* body = MakeBody(world, {{0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "", false});
    body->SetTransform(b2Vec2(0.0f, 0.0f), float(M_PI / 2));
    CConstantForce rocket(body, {10.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, true);
    // Turned a quarter, the force points along +y: moving fast along +y it coasts.
    body->SetLinearVelocity(b2Vec2(0.0f, 12.0f));
    rocket.Step(CPhysicsTask::TimeStepSeconds);
    world.Step(CPhysicsTask::TimeStepSeconds, 1, 1);
    // Exactly 12 still: no push was applied.
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().y, 12.0f);
    // Moving fast along +x (where the unturned force would point) it is pushed along +y.
    body->SetLinearVelocity(b2Vec2(12.0f, 0.0f));
    rocket.Step(CPhysicsTask::TimeStepSeconds);
    world.Step(CPhysicsTask::TimeStepSeconds, 1, 1);
    // Speed along x does not count against the turned direction, so y gains 10 × TimeStepSeconds
    // while x keeps its 12.
    EXPECT_NEAR(body->GetLinearVelocity().y, 10.0f * CPhysicsTask::TimeStepSeconds, 1e-4f);
    EXPECT_NEAR(body->GetLinearVelocity().x, 12.0f, 1e-4f);
}
} // namespace
