/*
 * Tests user pins as a `CPhysicsTask` holds them, through its `CUserPinContainer`. They cover
 * finding pins by distance, fixing pins to the ground or to a body, and the joints and
 * collision-pair entries that attaching makes. They also cover what happens to a pin when a body
 * it holds is destroyed, whether by the task or by the world directly. Last comes reading a pin
 * from XML and writing it back. Each test gets a fresh fixture, so pins, bodies and joints start
 * empty every time.
 */
#include "skribo_full/world/cuserpincontainer.h"

#include "skribo_full/world/ccollisionpairtable.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/xmltreetext.h"

#include <box2d/b2_joint.h>

namespace
{
using tulk::CSharedPtr;
using tulk::CSprite;
using tulk::CVector2;
using world_test::CBodyRecipe;
using world_test::MakeBody;

class UserPinTest : public ::testing::Test
{
protected:
    // Bodies are made in the task's own world, so `task.DestroyBody` and the pin container see the
    // same bodies the pins hold.
    b2Body* Make(const CBodyRecipe& recipe) { return MakeBody(*task.GetWorld(), recipe); }
    CUserPinContainer& Pins() { return task.GetUserPins(); }
    /// The bodies joined by the pin's joints, each joint as (body A, body B).
    static std::vector<std::pair<b2Body*, b2Body*>> Joined(const CUserPin& pin)
    {
        // Pairs keep the order of `GetJoints()`, so comparing against a literal list also checks
        // the order in which joints were made.
        std::vector<std::pair<b2Body*, b2Body*>> pairs;
        for (b2Joint* joint : pin.GetJoints())
            pairs.push_back({joint->GetBodyA(), joint->GetBodyB()});
        return pairs;
    }

    CPhysicsTask task;
};

TEST_F(UserPinTest, PinsAreFoundStrictlyInsideTheirReach)
{
    Pins().AddPin({0.0f, 0.0f}, {});
    Pins().AddPin({1.0f, 0.0f}, {});
    // The pin's reach is 0.35 (the written `Radius` below shows it). A point exactly 0.35 away
    // misses and 0.34 hits, so the test is strict.
    EXPECT_EQ(Pins().PinAt({0.35f, 0.0f}, 0.0f), nullptr) << "on the edge";
    EXPECT_EQ(Pins().PinAt({0.34f, 0.0f}, 0.0f), Pins().GetPins()[0].get());
    // At 0.7 the point is 0.3 from the second pin and 0.7 from the first, so only the second is
    // within reach.
    EXPECT_EQ(Pins().PinAt({0.7f, 0.0f}, 0.0f), Pins().GetPins()[1].get());
    // Halfway between them both are as near; the earlier that is not excluded wins.
    EXPECT_EQ(Pins().NearestPin({0.5f, 0.0f}), Pins().GetPins()[0].get());
    EXPECT_EQ(Pins().NearestPinExcept({0.5f, 0.0f}, Pins().GetPins()[0].get()), Pins().GetPins()[1].get());
    // Both pins are 0.5 from the point, and the count drops from two to none between 0.25 and
    // 0.24.
    EXPECT_EQ(Pins().CountPinsNear({0.5f, 0.0f}, 0.25f), 2);
    EXPECT_EQ(Pins().CountPinsNear({0.5f, 0.0f}, 0.24f), 0);
    // The closed outline spans x from -1 to 0.5 and y from -1 to 1, so it encloses the pin at the
    // origin.
    EXPECT_TRUE(Pins().IsAnyPinInside({{-1, -1}, {0.5f, -1}, {0.5f, 1}, {-1, 1}, {-1, -1}}));
}

TEST_F(UserPinTest, APinOnNothingIsFixedToTheGroundAndStaysWhereItIs)
{
    CUserPin& pin = Pins().AddPin({5.0f, 5.0f}, {});
    // A pin added without a body cannot be removed by the player.
    EXPECT_FALSE(pin.IsRemoveable());
    Pins().AttachAllPins();
    EXPECT_TRUE(pin.IsAttached());
    // `AttachAllPins` gives a bodiless pin the ground body, and a step leaves it exactly where it
    // was added.
    EXPECT_EQ(pin.GetBody(), task.GetGroundBody());
    task.Update(0.016f);
    EXPECT_EQ(pin.GetPosition(), CVector2(5.0f, 5.0f));
}

TEST_F(UserPinTest, APinWithoutBodyKeepsItsPlaceWhenTheWorldSteps)
{
    CUserPin& pin = Pins().AddPin({3.0f, -2.0f}, {});
    task.Update(0.016f);
    EXPECT_EQ(pin.GetPosition(), CVector2(3.0f, -2.0f));
}

TEST_F(UserPinTest, APinFollowsItsBody)
{
    b2Body* box = Make({{0.0f, 0.0f}});
    CUserPin& pin = Pins().AddPinOnBody({0.2f, 0.1f}, box, {});
    // A pin placed on a body can be removed, unlike a ground pin.
    EXPECT_TRUE(pin.IsRemoveable());
    for (int i = 0; i < 10; ++i)
        task.Update(0.016f);
    // The box starts at the origin, so the pin's local point equals its starting world point (0.2,
    // 0.1). After ten steps the pin must match that local point carried by the box.
    const CVector2 expected = ToVector2(box->GetWorldPoint(b2Vec2(0.2f, 0.1f)));
    EXPECT_NEAR(pin.GetPosition().x, expected.x, 1e-5f);
    EXPECT_NEAR(pin.GetPosition().y, expected.y, 1e-5f);
    // The pin's y started at 0.1, so being past 0.2 proves the body really moved and the pin was
    // not just left in place.
    EXPECT_GT(pin.GetPosition().y, 0.2f);
}

TEST_F(UserPinTest, BodiesJoinedByAPinPassThroughEachOther)
{
    b2Body* p = Make({{0.0f, 0.0f}});
    b2Body* q = Make({{0.3f, 0.0f}});
    b2Body* r = Make({{0.0f, 0.3f}});
    CUserPin& pin = Pins().AddPinOnBody({0.1f, 0.1f}, p, {});
    // Each `AttachPinsToBody` adds one joint from the pin's own body to the new body, in call
    // order: first p–q, then p–r.
    Pins().AttachPinsToBody(q);
    Pins().AttachPinsToBody(r);
    ASSERT_EQ(Joined(pin), (std::vector<std::pair<b2Body*, b2Body*>>{{p, q}, {p, r}}));
    // q and r share no joint, yet the pin alone keeps them from colliding through the collision
    // pair table.
    EXPECT_FALSE(GetCollisionPairTable().ShouldCollide(q, r));
    // `GetBodies` lists only the bodies attached later, not the pin's own body p.
    EXPECT_EQ(pin.GetBodies(), (std::vector<b2Body*>{q, r}));
}

TEST_F(UserPinTest, RemovingThePinsOwnBodyMovesThePinToTheNext)
{
    b2Body* p = Make({{0.0f, 0.0f}});
    b2Body* q = Make({{0.3f, 0.0f}});
    b2Body* r = Make({{0.0f, 0.3f}});
    // The pin is marked not removeable on purpose, to show that moving it to another body resets
    // that flag.
    Pins().AddPinOnBody({0.1f, 0.1f}, p, {}).SetRemoveable(false);
    Pins().AttachPinsToBody(q);
    Pins().AttachPinsToBody(r);
    task.DestroyBody(p);
    ASSERT_EQ(Pins().GetPins().size(), 1u);
    const CUserPin& moved = *Pins().GetPins()[0];
    // With p gone, the first attached body q takes the pin over at the pin's unchanged position.
    // The joints are rebuilt as a single q–r joint.
    EXPECT_EQ(moved.GetBody(), q);
    EXPECT_EQ(moved.GetPosition(), CVector2(0.1f, 0.1f));
    EXPECT_TRUE(moved.IsRemoveable());
    ASSERT_EQ(Joined(moved), (std::vector<std::pair<b2Body*, b2Body*>>{{q, r}}));
    EXPECT_FALSE(moved.GetJoints()[0]->GetCollideConnected()) << "the joint keeps Q and R apart";
    // Only one joint is left in the whole world, so none of the joints to p survive.
    EXPECT_EQ(task.GetWorld()->GetJointCount(), 1);
}

TEST_F(UserPinTest, RemovingAHeldBodyLeavesTheOthersJoined)
{
    b2Body* p = Make({{0.0f, 0.0f}});
    b2Body* q = Make({{0.3f, 0.0f}});
    b2Body* r = Make({{0.0f, 0.3f}});
    CUserPin& pin = Pins().AddPinOnBody({0.1f, 0.1f}, p, {});
    Pins().AttachPinsToBody(q);
    Pins().AttachPinsToBody(r);
    task.DestroyBody(r);
    // Destroying r removes only the p–r joint and drops r from the held bodies.
    EXPECT_EQ(Joined(pin), (std::vector<std::pair<b2Body*, b2Body*>>{{p, q}}));
    EXPECT_EQ(pin.GetBodies(), std::vector<b2Body*>{q});
    // With r gone, no reason is left for keeping q and r apart.
    EXPECT_EQ(GetCollisionPairTable().GetReasonCount(q, r), 0);
}

TEST_F(UserPinTest, ABodyThatIsPinnedAloneTakesThePinWithIt)
{
    b2Body* p = Make({{0.0f, 0.0f}});
    Pins().AddPinOnBody({0.1f, 0.1f}, p, {});
    task.DestroyBody(p);
    // With no other body to move to, the pin is erased together with its body.
    EXPECT_TRUE(Pins().GetPins().empty());
}

TEST_F(UserPinTest, OnlyRemoveablePinsAreErased)
{
    b2Body* p = Make({{0.0f, 0.0f}});
    b2Body* q = Make({{0.3f, 0.0f}});
    Pins().AddPin({5.0f, 5.0f}, {});
    Pins().AddPinOnBody({0.1f, 0.1f}, p, {});
    Pins().AttachPinsToBody(q);
    // The ground pin at (5, 5) is not removeable, so `RemovePinAt` refuses it and returns false.
    EXPECT_FALSE(Pins().RemovePinAt({5.0f, 5.0f}));
    EXPECT_TRUE(Pins().RemovePinAt({0.1f, 0.1f}));
    EXPECT_EQ(Pins().GetPins().size(), 1u);
    EXPECT_EQ(task.GetWorld()->GetJointCount(), 0);
    // Removing the pin destroys its p–q joint and its entry in the pair table, so p and q collide
    // again.
    EXPECT_TRUE(GetCollisionPairTable().ShouldCollide(p, q));
}

TEST_F(UserPinTest, JointsTheWorldDestroysAreForgotten)
{
    b2Body* p = Make({{0.0f, 0.0f}});
    b2Body* q = Make({{0.3f, 0.0f}});
    CUserPin& pin = Pins().AddPinOnBody({0.1f, 0.1f}, p, {});
    Pins().AttachPinsToBody(q);
    ASSERT_EQ(pin.GetJoints().size(), 1u);
    // Past the task: the world destroys the body and tells only about the joint.
    DeleteBridge(q);
    // The world's own destroy bypasses the task. The pin must learn of the joint through the
    // world's notice, or it would keep a pointer to a destroyed joint.
    task.GetWorld()->DestroyBody(q);
    EXPECT_TRUE(pin.GetJoints().empty());
}

TEST_F(UserPinTest, AReadPinShowsItsPictureUntilItIsFixed)
{
    auto pin = std::make_unique<CUserPin>(task.GetWorld());
    const tulk::CXmlNodePtr element = tulk::ReadXmlString(
        "<UserPin gfx_file=\"data/gfx/game_pin_03.xml\" removeable=\"0\"><Position x=\"128\" y=\"64\"/>"
        "<Radius>9</Radius></UserPin>");
    // Reading takes the sprite file and the removeable flag from the attributes. The position is
    // scaled: x by 0.781 and y from 64 to 40.
    tulk::XmlReadNode(element.get(), *pin);
    EXPECT_EQ(pin->GetSprite()->GetName(), "data/gfx/game_pin_03.xml");
    EXPECT_FLOAT_EQ(pin->GetPosition().x, 128.0f * 0.781f);
    EXPECT_FLOAT_EQ(pin->GetPosition().y, 40.0f);
    EXPECT_FALSE(pin->IsRemoveable());
    EXPECT_FALSE(pin->HitTest(pin->GetPosition() + CVector2(1.0f, 0.0f), 0.0f))
        << "the file's radius is ignored";
    // Adding the read pin and attaching it swaps the file's picture for the default sprite.
    Pins().AddReadPin(std::move(pin));
    Pins().AttachAllPins();
    EXPECT_EQ(Pins().GetPins()[0]->GetSprite()->GetName(), CUserPin::DefaultSprite);
    // Writing undoes the position scaling back to 128 and 64. It writes the fixed reach 0.35
    // rather than the file's 9, and the default sprite's file name.
    EXPECT_EQ(tulk::DescribeTree(tulk::XmlWriteNode(*Pins().GetPins()[0], "UserPin").get()),
              "UserPin(gfx_file=data/gfx/game_pin_01.xml,removeable=0){Position(x=128,y=64) Radius\"0.35\"}");
}
} // namespace
