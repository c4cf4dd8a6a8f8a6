/*
 * Exercises CPhysicsTaskFacade and the CPhysicsTask it owns through drawn input: boxes, circles,
 * outlines, strokes, ropes and ball kicks, checking the Box2D bodies, fixtures, joints and tags
 * that result. Each test gets a fresh fixture, which registers a recording listener on the task
 * and an undo snapshot callback that counts its calls, so a test can assert which notifications
 * and how many snapshots a call caused. The fixture saves the gameplay options reached through
 * GetGameOptions when it is built and writes them back when it is destroyed, because some tests
 * change them. Run advances the task by fixed steps when a test needs simulated motion.
 */
#include "skribo_full/world/cphysicstaskfacade.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/bodyshapes.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

namespace
{
using tulk::CVector2;
using world_test::CBodyRecipe;
using world_test::CircleOutline;
using world_test::CLogRecorder;
using world_test::HasBody;
using world_test::MakeBody;

/// Hears what the facade tells the task's listeners.
class CRecordingListener : public IPhysicsTaskListener
{
public:
    // Notifications the tests do not inspect are ignored; drawn shapes and game events are kept in
    // arrival order, so whole vectors can be compared to check both which calls notified and in
    // what order.
    void OnBodyLeaving(b2Body*) override {}
    void OnLevelTime(int) override {}
    void OnLevelCleared() override {}
    void OnObjectDrawn(ShapeType type) override { drawn.push_back(type); }
    void OnGameEvent(GameEvent event) override { events.push_back(event); }
    void OnGamePinAdded() override { ++pins; }

    std::vector<ShapeType> drawn;
    std::vector<GameEvent> events;
    int pins = 0;
};

// Walks Box2D's singly linked fixture list; tests use the count to tell a solid body with one
// merged fixture from a hollow outline chain or a split polygon. The body must not be null,
// because it is dereferenced.
int FixtureCount(const b2Body* body)
{
    int count = 0;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        ++count;
    return count;
}

class PhysicsFacadeTest : public ::testing::Test
{
protected:
    // The snapshot callback counts each request and reports success, so tests can tell whether
    // drawing or erasing asked for an undo point.
    PhysicsFacadeTest()
    {
        Task().AddTaskListener(&listener);
        facade.SetUndoSnapshot(
            [this]
            {
                ++snapshots;
                return true;
            });
    }
    // The destructor body runs before the members are destroyed, so the listener is detached while
    // both it and the task still exist. Restoring the options keeps a test that flips one, such as
    // hollow objects, from affecting later tests.
    ~PhysicsFacadeTest() override
    {
        Task().RemoveTaskListener(&listener);
        GetGameOptions().GetGameplay() = mySaved;
    }

    CPhysicsTask& Task() { return facade.GetTask(); }
    b2World& World() { return *Task().GetWorld(); }
    // Uses a fixed step of 0.016 per pass; zero or negative passes step nothing.
    void Run(int passes)
    {
        for (int i = 0; i < passes; ++i)
            Task().Update(0.016f);
    }
    // Only type, position, size and outline are set; every other field keeps the CDrawnBody
    // default unless a test overrides it afterwards.
    static CDrawnBody Drawn(ShapeType type, const CVector2& position, const CVector2& size,
                            std::vector<CVector2> outline = {})
    {
        CDrawnBody drawn;
        drawn.shapeType = type;
        drawn.position = position;
        drawn.size = size;
        drawn.outline = std::move(outline);
        return drawn;
    }

    // Members are built in declaration order, so this copy is taken before the facade exists and
    // before the test changes anything.
    COptionsGameplay mySaved = GetGameOptions().GetGameplay();
    CPhysicsTaskFacade facade;
    CRecordingListener listener;
    int snapshots = 0;
};

TEST_F(PhysicsFacadeTest, ObjectsMustBeLargerThanTheSmallestSizeInBothDirections)
{
    // Each case gives a box size, whether a body should result, and how many "Object from hell"
    // lines are expected. 0.03 on either axis is refused while 0.031 on both is accepted, so the
    // limit lies between them; a zero size is refused with the extra log line, and a negative
    // width is refused without it.
    struct Case
    {
        CVector2 size;
        bool made;
        int hellLines;
    } cases[] = {{{0.03f, 1.0f}, false, 0},
                 {{1.0f, 0.03f}, false, 0},
                 {{0.031f, 0.031f}, true, 0},
                 {{0.0f, 0.0f}, false, 1},
                 {{-1.0f, 2.0f}, false, 0}};
    for (const Case& c : cases)
    {
        // A fresh recorder for each case, so the counts belong to that one AddObject call.
        CLogRecorder log;
        const b2Body* body = facade.AddObject(Drawn(ShapeType::Box, {0, 0}, c.size));
        EXPECT_EQ(body != nullptr, c.made) << c.size.x << " x " << c.size.y;
        EXPECT_EQ(log.Count("Object from hell"), c.hellLines);
        EXPECT_EQ(log.Count("No AddObject called, because: "), c.made ? 0 : 1);
    }
    EXPECT_EQ(listener.drawn.size(), 1u) << "only the object made was told";
    EXPECT_EQ(snapshots, 0) << "the drawing tool takes the snapshot once the drawing is on the body";
}

TEST_F(PhysicsFacadeTest, DrawnBodiesHaveTheMaterialAndTagOfDrawings)
{
    b2Body* box = facade.AddObject(Drawn(ShapeType::Box, {1, 2}, {2, 1}));
    b2Body* circle = facade.AddObject(Drawn(ShapeType::Circle, {5, 2}, {1.5f, 1.5f}));
    CDrawnBody fixed = Drawn(ShapeType::Box, {-5, 2}, {2, 1});
    fixed.isStatic = true;
    fixed.removeable = false;
    b2Body* wall = facade.AddObject(fixed);
    ASSERT_TRUE(box && circle && wall);
    EXPECT_EQ(box->GetType(), b2_dynamicBody);
    EXPECT_EQ(wall->GetType(), b2_staticBody);
    EXPECT_EQ(circle->GetFixtureList()->GetType(), b2Shape::e_circle);
    // A size of 1.5 gives a radius of 0.75: the circle's radius is half the drawn size.
    EXPECT_FLOAT_EQ(circle->GetFixtureList()->GetShape()->m_radius, 0.75f);
    for (b2Body* body : {box, circle})
    {
        const b2Fixture* f = body->GetFixtureList();
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.3f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.15f);
        EXPECT_FLOAT_EQ(f->GetDensity(), 1.0f);
        EXPECT_EQ(GetBridge(body)->GetTag(), "removeable");
    }
    // The wall stays out of the material loop; only its empty tag is checked, which follows from
    // removeable being false.
    EXPECT_EQ(GetBridge(wall)->GetTag(), "");
    EXPECT_EQ(GetBridge(box)->GetPosition(), CVector2(1, 2)) << "the bridge is placed at once";
    // The static wall is reported as drawn too, so the listener hears every AddObject that
    // succeeds, in call order.
    EXPECT_EQ(listener.drawn, (std::vector<ShapeType>{ShapeType::Box, ShapeType::Circle, ShapeType::Box}));
}

TEST_F(PhysicsFacadeTest, ASquareOutlineGivesOneMergedFixtureAndAStrokeAChainOfBoxes)
{
    // A 2 by 2 square at density 1 has area and mass 4, so the mass check shows the merged fixture
    // covers the square exactly once.
    b2Body* square =
        facade.AddPolygon(Drawn(ShapeType::Polygon, {0, 0}, {}, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    b2Body* stroke = facade.AddStroke(Drawn(ShapeType::Stroke, {0, -5}, {}, {{0, 0}, {1, 0}, {2, 1}}));
    ASSERT_TRUE(square && stroke);
    EXPECT_EQ(FixtureCount(square), 1) << "its two triangles merged";
    EXPECT_EQ(FixtureCount(stroke), 2) << "an open stroke of 3 points";
    EXPECT_NEAR(square->GetMass(), 4.0f, 1e-4f);
    // Two points make no polygon and one point makes no stroke. Both calls return null and notify
    // nobody, which the drawn count of 2 confirms.
    EXPECT_EQ(facade.AddPolygon(Drawn(ShapeType::Polygon, {0, 0}, {}, {{0, 0}, {1, 0}})), nullptr);
    EXPECT_EQ(facade.AddStroke(Drawn(ShapeType::Stroke, {0, 0}, {}, {{0, 0}})), nullptr);
    EXPECT_EQ(listener.drawn.size(), 2u);
}

TEST_F(PhysicsFacadeTest, AClosedShapeAroundABodyIsHollowUnlessAPinIsInsideToo)
{
    // A small static body at the circle's centre gives the drawing something inside it, which with
    // the hollow option on turns it into an outline chain.
    MakeBody(World(), {{10, 0}, {0.3f, 0.3f}, 0.0f, b2_staticBody});
    const CDrawnBody around = Drawn(ShapeType::Circle, {10, 0}, {4, 4}, CircleOutline(24, 2.0f));
    b2Body* hollow = facade.AddObject(around);
    ASSERT_TRUE(hollow);
    // 24 outline points give 23 fixtures, one for each consecutive pair.
    EXPECT_EQ(FixtureCount(hollow), 23) << "a chain along the drawn outline, not closed";
    const CDrawnBody empty = Drawn(ShapeType::Circle, {-10, 0}, {4, 4}, CircleOutline(24, 2.0f));
    EXPECT_EQ(FixtureCount(facade.AddObject(empty)), 1) << "nothing inside: solid";
    // The pin at 10.5,0 lies inside the circle drawn around 10,0, and the next identical drawing
    // is expected to stay solid because of it.
    Task().GetUserPins().AddPin({10.5f, 0}, {});
    EXPECT_EQ(FixtureCount(facade.AddObject(around)), 1) << "a pin inside keeps it solid";
    // Pins are cleared first, so only the option decides. The static body is still inside, yet the
    // drawing stays solid.
    GetGameOptions().GetGameplay().physicsDoHollowObjectsIfSomethingIsInside = false;
    Task().GetUserPins().Clear();
    EXPECT_EQ(FixtureCount(facade.AddObject(around)), 1);
}

TEST_F(PhysicsFacadeTest, LevelBodiesKeepTheirBridgesTagAndAreNeverHollow)
{
    // A body inside makes these outlines candidates for hollowing, so the counts below show that
    // level creation does not hollow them.
    MakeBody(World(), {{0, 0}, {0.2f, 0.2f}, 0.0f, b2_staticBody});
    CDrawnBody level = Drawn(ShapeType::Circle, {0, 0}, {4, 4}, CircleOutline(12, 2.0f));
    level.removeable = false;
    auto bridge = std::make_unique<CSkriboGraphicsBridge>();
    bridge->SetTag("door");
    // The task takes ownership of the supplied bridge, and the body keeps the bridge's tag rather
    // than one derived from removeable.
    b2Body* body = Task().CreatePrimitiveBody(level, std::move(bridge));
    ASSERT_TRUE(body);
    EXPECT_EQ(FixtureCount(body), 1);
    EXPECT_EQ(GetBridge(body)->GetTag(), "door");
    EXPECT_EQ(FixtureCount(Task().CreatePolygonBody(level, std::make_unique<CSkriboGraphicsBridge>())), 3)
        << "twelve corners in convex pieces of at most eight";
    // 12 corners give 11 fixtures, one for each consecutive pair, with the ring left open.
    EXPECT_EQ(FixtureCount(Task().CreateOutlineBody(level, std::make_unique<CSkriboGraphicsBridge>())), 11);
    EXPECT_TRUE(listener.drawn.empty()) << "no drawing event for level bodies";
}

TEST_F(PhysicsFacadeTest, ATurnedHollowBoxLiesWhereItWasDrawn)
{
    // The static body inside makes the box hollow, so its four outline points become three
    // fixtures.
    MakeBody(World(), {{0, 0}, {0.2f, 0.2f}, 0.0f, b2_staticBody});
    CDrawnBody box = Drawn(ShapeType::Box, {0, 0}, {4, 4}, {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    box.angle = 0.5f;
    b2Body* body = facade.AddObject(box);
    ASSERT_TRUE(body);
    ASSERT_EQ(FixtureCount(body), 3);
    // The bounds start from the first fixture's box and combine every fixture, the first one again
    // included, which changes nothing.
    b2AABB bounds = body->GetFixtureList()->GetAABB(0);
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        bounds.Combine(f->GetAABB(0));
    // The outline points already lie where the box was drawn. Turning them by 0.5 again would push
    // the corners out to about 2(cos 0.5 + sin 0.5) ≈ 2.71, so bounds near 2 show the angle is not
    // applied twice.
    EXPECT_NEAR(bounds.lowerBound.x, -2.0f, 0.06f);
    EXPECT_NEAR(bounds.upperBound.y, 2.0f, 0.06f);
}

TEST_F(PhysicsFacadeTest, NewBodiesAreJoinedToThePinsLyingOnThem)
{
    // A pin on the ground body at the origin lies inside the 1 by 1 box drawn there, so creating
    // the box adds one joint to that pin.
    Task().GetUserPins().AddPinOnBody({0, 0}, Task().GetGroundBody(), {});
    b2Body* box = facade.AddObject(Drawn(ShapeType::Box, {0, 0}, {1, 1}));
    EXPECT_EQ(Task().GetUserPins().GetPins().front()->GetJoints().size(), 1u);
    // With attaching off, the second box also covers the pin but adds no joint.
    facade.SetAttachPins(false);
    facade.AddObject(Drawn(ShapeType::Box, {0.2f, 0}, {1, 1}));
    EXPECT_EQ(Task().GetUserPins().GetPins().front()->GetJoints().size(), 1u);
    const CVector2 start = GetBodyPosition(box);
    // After 60 steps the pinned box is expected to stay within 0.05 of its starting height.
    Run(60);
    EXPECT_NEAR(GetBodyPosition(box).y, start.y, 0.05f) << "the pin holds it up";
}

TEST_F(PhysicsFacadeTest, KicksPushAsMuchAsTheBallDoesNotAlreadyHave)
{
    b2Body* ball = Task().CreateBall({0, 0});
    ASSERT_EQ(Task().FindBall(), ball);
    EXPECT_TRUE(GetBridge(ball)->GetResetState());
    const float mass = ball->GetMass();
    // A sleeping ball: the expected x velocity takes the whole kick of 190 divided by the mass.
    ball->SetAwake(false);
    facade.KickBall({190, 0}, 4.95f);
    Run(1);
    EXPECT_NEAR(ball->GetLinearVelocity().x, 190.0f / mass * 0.017f, 1e-3f)
        << "a sleeping ball: full strength";

    // Moving at 1 along the kick: cancel is the part of the kick the ball already has, mass * 1 /
    // 0.017. The test expects half of what is left, 190 - cancel, to take effect when the strength
    // argument is 0.
    ball->SetLinearVelocity({1.0f, 0.0f});
    ball->SetAngularVelocity(0.0f);
    const float cancel = mass * 1.0f / 0.017f;
    facade.KickBall({190, 0}, 0.0f);
    Run(1);
    EXPECT_NEAR(ball->GetLinearVelocity().x, 1.0f + (190.0f - cancel) * 0.5f / mass * 0.017f, 1e-3f);

    ball->SetLinearVelocity({50.0f, 0.0f});
    ball->SetAngularVelocity(10.0f);
    facade.KickBall({190, 0}, 4.95f);
    Run(1);
    EXPECT_NEAR(ball->GetLinearVelocity().x, 50.0f, 1e-3f) << "already faster than the kick";
    // A leftward kick with negative strength is reported as BallClickRight. The three rightward
    // kicks each reported BallClickLeft, even the one that changed nothing.
    facade.KickBall({-190, 0}, -4.95f);
    EXPECT_EQ(listener.events, (std::vector<GameEvent>{GameEvent::BallClickLeft, GameEvent::BallClickLeft,
                                                       GameEvent::BallClickLeft, GameEvent::BallClickRight}));
}

TEST_F(PhysicsFacadeTest, RopesAreMadeOfJoinedPiecesNamedInTheOrderTheyAreDrawn)
{
    CDrawnBody line = Drawn(ShapeType::Rope, {2, -3}, {}, {{0, 0}, {3.5f, 0}});
    // The first rope is not removeable and the second is. The tags show it: only the second gains
    // the removeable_ prefix.
    line.removeable = false;
    facade.AddRope(line, tulk::CColor(0, 0, 0));
    line.removeable = true;
    facade.AddRope(line, tulk::CColor(0, 0, 55));
    // Counts pieces by tag. The map sorts da_rope_ before removeable_da_rope_, which the begin and
    // rbegin checks rely on.
    std::map<std::string, int> pieces;
    for (b2Body* body : facade.GetAllBodies())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (!bridge)
            continue;
        ++pieces[bridge->GetTag()];
        EXPECT_FALSE(bridge->IsSavedWithLevel());
        EXPECT_EQ(body->GetFixtureList()->GetFilterData().groupIndex, CPhysicsTask::RopeGroup);
        EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), 0.9f);
    }
    ASSERT_EQ(pieces.size(), 2u);
    const std::string first = pieces.begin()->first;
    // The number is read from the digits after the last underscore, so the test does not depend on
    // where the counter starts; the second rope must take the next number.
    const int number = std::stoi(first.substr(first.rfind('_') + 1));
    EXPECT_EQ(first, "da_rope_" + std::to_string(number));
    EXPECT_EQ(pieces.rbegin()->first, "removeable_da_rope_" + std::to_string(number + 1));
    EXPECT_EQ(pieces[first], 4) << "three pieces and the shorter last one";
    EXPECT_EQ(World().GetJointCount(), 6) << "three joints in each rope of four pieces";
    EXPECT_EQ(Task().GetRopes().count(first), 1u);
    // The rope is recorded with its drawn position as centre, and its points come back offset by
    // it: the outline 0,0 to 3.5,0 placed at 2,-3 gives 2,-3 to 5.5,-3.
    EXPECT_EQ(Task().GetRopes().at(first).centre, CVector2(2, -3));
    std::vector<CVector2> points;
    ASSERT_TRUE(Task().GetRopePoints(first, points));
    EXPECT_EQ(points, (std::vector<CVector2>{{2, -3}, {5.5f, -3}})) << "in world units";
    // An unknown name yields false.
    EXPECT_FALSE(Task().GetRopePoints("da_rope_0", points));
    EXPECT_EQ(listener.events, (std::vector<GameEvent>{GameEvent::DrawRope, GameEvent::DrawRope}));
    // Unlike AddObject, each AddRope that makes a rope asks for one snapshot.
    EXPECT_EQ(snapshots, 2);

    facade.AddRope(Drawn(ShapeType::Rope, {0, 0}, {}, {{0, 0}, {0.5f, 0}}), tulk::CColor());
    EXPECT_EQ(Task().GetRopes().size(), 2u) << "too short for a piece: nothing is recorded";
    // ClearLevel also empties the rope records.
    Task().ClearLevel();
    EXPECT_TRUE(Task().GetRopes().empty());
}

TEST_F(PhysicsFacadeTest, ARopeReachesThePinAtItsLastPoint)
{
    CUserPinContainer& pins = Task().GetUserPins();
    // Pins sit at both ends of a vertical rope 3.5 long; the test checks where the last piece's
    // far end lands relative to the second pin.
    pins.AddPinOnBody({0, 0}, Task().GetGroundBody(), {});
    pins.AddPinOnBody({0, 3.5f}, Task().GetGroundBody(), {});
    facade.AddRope(Drawn(ShapeType::Rope, {0, 0}, {}, {{0, 0}, {0, 3.5f}}), tulk::CColor());
    b2Body* last = nullptr;
    // The last piece is the rope piece whose bridge has no next piece.
    for (b2Body* body : facade.GetAllBodies())
        if (GetBridge(body) && GetBridge(body)->IsRopePiece() && !GetBridge(body)->GetNextRopePiece())
            last = body;
    ASSERT_NE(last, nullptr);
    // The piece's far end: its half length less the overlap past its end, along its axis.
    const auto* box = static_cast<const b2PolygonShape*>(last->GetFixtureList()->GetShape());
    float half = 0.0f;
    for (int i = 0; i < box->m_count; ++i)
        half = std::max(half, box->m_vertices[i].x);
    const b2Vec2 end = last->GetWorldPoint(b2Vec2(half - GetGameOptions().GetGameplay().ropeOverlap, 0.0f));
    EXPECT_NEAR(end.x, 0.0f, 1e-4f);
    EXPECT_NEAR(end.y, 3.5f, 1e-4f) << "the rope ends at its pin, not a piece short";
    // The pin at the rope's end gains exactly one joint.
    EXPECT_EQ(pins.GetPins()[1]->GetJoints().size(), 1u);
}

TEST_F(PhysicsFacadeTest, ARopeBetweenTwoPinsHangsFromThem)
{
    CUserPinContainer& pins = Task().GetUserPins();
    pins.AddPinOnBody({0, 0}, Task().GetGroundBody(), {});
    pins.AddPinOnBody({4, 0}, Task().GetGroundBody(), {});
    // The middle point bows the drawn rope 0.8 above the line between the pins, and each pin gets
    // one joint.
    facade.AddRope(Drawn(ShapeType::Rope, {0, 0}, {}, {{0, 0}, {2, 0.8f}, {4, 0}}), tulk::CColor());
    EXPECT_EQ(pins.GetPins()[0]->GetJoints().size(), 1u);
    EXPECT_EQ(pins.GetPins()[1]->GetJoints().size(), 1u);
    Run(120);
    for (b2Body* body : facade.GetAllBodies())
    {
        if (GetBridge(body))
        {
            EXPECT_LT(GetBodyPosition(body).y, 3.0f) << "held between the pins";
        }
    }
}

TEST_F(PhysicsFacadeTest, RopesAndDrawnBodiesStopAtTheWorldsBounds)
{
    // However they come (a recording drew 2,300 strokes into as many bodies), the world makes no
    // more than its bounds: the first refusal of each world is logged.
    CLogRecorder log;
    int made = 0;
    for (int i = 0; i < 200; ++i)
    {
        // A rope counts as made only when the rope records grow; once the piece budget is spent,
        // further AddRope calls add nothing.
        const size_t before = Task().GetRopes().size();
        facade.AddRope(Drawn(ShapeType::Rope, {0, float(i)}, {}, {{0, 0}, {30, 0}}), tulk::CColor());
        made += Task().GetRopes().size() > before ? 1 : 0;
    }
    // Rope pieces are the world's bodies less one and less those CountBodies reports, so they are
    // counted apart from drawn bodies.
    const size_t pieces = size_t(Task().GetWorld()->GetBodyCount()) - 1 - Task().CountBodies();
    EXPECT_LE(pieces, CPhysicsTask::MaxRopePieces);
    EXPECT_GT(pieces, CPhysicsTask::MaxRopePieces * 9 / 10);
    EXPECT_LT(made, 200);
    // 600 boxes of 0.3 on a grid 40 wide exceed MaxBodies. The count stops at the limit, and
    // across both the rope and the box refusals "is not made" is logged once.
    for (int i = 0; i < 600; ++i)
        facade.AddObject(Drawn(ShapeType::Box, {float(i % 40), float(i / 40)}, {0.3f, 0.3f}));
    EXPECT_EQ(Task().CountBodies(), CPhysicsTask::MaxBodies);
    EXPECT_EQ(log.Count("is not made"), 1);
    Task().ClearLevel();
    facade.AddObject(Drawn(ShapeType::Box, {0, 0}, {0.3f, 0.3f}));
    EXPECT_EQ(Task().CountBodies(), 1u) << "a new world starts with its own count";
}

TEST_F(PhysicsFacadeTest, RopeSpritesArePickedByTheBlueByte)
{
    struct Case
    {
        uint8_t blue;
        const char* suffix;
    } cases[] = {{55, "_red"}, {102, "_green"}, {25, "_blue"}, {221, "_blue"}, {0, ""}, {54, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(CPhysicsTask::RopeSpriteFile(tulk::CColor(55, 102, c.blue), 3),
                  std::string("data/gfx/rope_piece_03") + c.suffix + ".png");
}
} // namespace
