/*
 * Exercises erasing and lookup through CPhysicsTaskFacade and its CPhysicsTask: the game's
 * EraseAt, the task's EraseBodyAt with and without editor rights, the editor eraser's order, rope
 * naming, FindBodyById and dragging. Each test gets a fresh facade whose undo snapshot callback
 * counts its calls. The fixture clears the collision pair table on teardown, because
 * DisableCollisionBetween records pairs in it and GetCollisionPairTable reaches the same table
 * from every test.
 */
#include "skribo_full/world/cphysicstaskfacade.h"

#include "skribo_full/world/ccollisionpairtable.h"

#include "tests/skribo_full/world/worldtestsupport.h"

namespace
{
using tulk::CVector2;
using world_test::CBodyRecipe;
using world_test::HasBody;
using world_test::MakeBody;

class ErasingTest : public ::testing::Test
{
protected:
    ErasingTest()
    {
        facade.SetUndoSnapshot(
            [this]
            {
                ++snapshots;
                return true;
            });
    }
    ~ErasingTest() override { GetCollisionPairTable().Clear(); }

    CPhysicsTask& Task() { return facade.GetTask(); }
    b2World& World() { return *Task().GetWorld(); }
    b2Body* Make(const CBodyRecipe& recipe) { return MakeBody(World(), recipe); }
    // Draws a horizontal rope 3 long at the given point through the facade. removeable decides
    // whether its tag carries the removeable_ prefix and whether the game may erase it.
    void AddRope(const CVector2& at, bool removeable)
    {
        CDrawnBody line;
        line.position = at;
        line.outline = {{0, 0}, {3, 0}};
        line.removeable = removeable;
        facade.AddRope(line, tulk::CColor());
    }
    // Counts bodies whose bridge tag contains part anywhere, so "da_rope" matches both removeable
    // and fixed ropes; bodies without a bridge are skipped.
    int CountTagged(const std::string& part)
    {
        int count = 0;
        for (b2Body* body : world_test::Bodies(World()))
            count += GetBridge(body) && GetBridge(body)->GetTag().find(part) != std::string::npos ? 1 : 0;
        return count;
    }

    CPhysicsTaskFacade facade;
    int snapshots = 0;
};

TEST_F(ErasingTest, ADrawnRopeTakesANameNoRopeOfTheLevelHasAndIsErasedAlone)
{
    // The level's own rope carries the name the first drawn rope would otherwise take.
    Task().BuildRope({0, 0}, 0.0f, {{0, 0}, {3, 0}}, tulk::CColor(), "removeable_da_rope_1");
    Task().BuildRope({0, 3}, 0.0f, {{0, 0}, {3, 0}}, tulk::CColor(), "da_rope_2");
    // The drawn ropes skip the taken numbers 1 and 2 and get 3 and 4. Each rope is 3 long and has
    // three pieces.
    AddRope({0, 6}, true);
    AddRope({0, 9}, false);
    EXPECT_EQ(CountTagged("removeable_da_rope_3"), 3);
    EXPECT_EQ(CountTagged("da_rope_4"), 3);
    EXPECT_EQ(Task().GetRopes().size(), 4u) << "each rope recorded under its own name";
    // With the editor flag false, erasing at 1,6 takes the removeable drawn rope.
    EXPECT_TRUE(Task().EraseBodyAt({1, 6}, false));
    EXPECT_EQ(CountTagged("removeable_da_rope_1"), 3) << "the level's rope stays";
    EXPECT_EQ(CountTagged("removeable_da_rope_3"), 0);
    // A number freed by erasing is taken again.
    AddRope({0, 12}, true);
    EXPECT_EQ(CountTagged("removeable_da_rope_3"), 3);
}

TEST_F(ErasingTest, TheGameErasesOnlyRemoveableDrawingsWithinReach)
{
    // Reach: the 0.5 box is erased at 0.7 but not at 0.76, and a turn of 0.6 brings a corner
    // within reach of 0.8. A tag that contains removeable anywhere counts; static bodies and other
    // tags are not erased.
    struct Case
    {
        CBodyRecipe body;
        CVector2 point;
        bool erased;
    } cases[] = {
        {{{0, 0}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "removeable"}, {0, 0}, true},
        {{{0, 0}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "removeable"}, {0.7f, 0}, true},
        {{{0, 0}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "removeable"}, {0.76f, 0}, false},
        {{{0, 0}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "my_removeable_box"}, {0, 0}, true},
        {{{0, 0}, {0.5f, 0.5f}, 0.0f, b2_staticBody, "removeable"}, {0, 0}, false},
        {{{0, 0}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "da_ball"}, {0, 0}, false},
        {{{0, 0}, {0.5f, 0.5f}, 0.6f, b2_dynamicBody, "removeable"}, {0.8f, 0}, true},
    };
    for (const Case& c : cases)
    {
        b2Body* body = Make(c.body);
        EXPECT_EQ(facade.EraseAt(c.point), c.erased) << c.body.tag << " at " << c.point.x;
        EXPECT_EQ(HasBody(World(), body), !c.erased);
        // Clears the level between cases, so each case's body is alone in the world.
        Task().ClearLevel();
    }
    EXPECT_EQ(snapshots, int(std::size(cases))) << "a snapshot after every erase, also of nothing";
}

TEST_F(ErasingTest, TheEditorErasesAnyBodyAtOnce)
{
    b2Body* wall = Make({{0, 0}, {0.5f, 0.5f}, 0.0f, b2_staticBody});
    // With the editor flag true, even a static untagged body is erased.
    EXPECT_TRUE(Task().EraseBodyAt({0.1f, 0}, true));
    EXPECT_FALSE(HasBody(World(), wall)) << "gone before the next step";
}

TEST_F(ErasingTest, ErasingAtAPinTakesOnlyThePin)
{
    b2Body* box = Make({{0, 0}, {1, 1}, 0.0f, b2_dynamicBody, "removeable"});
    // Two pins share one point; the first is marked as not removeable.
    CUserPin& pin = Task().GetUserPins().AddPinOnBody({0.2f, 0}, box, {});
    pin.SetRemoveable(false);
    Task().GetUserPins().AddPinOnBody({0.2f, 0}, box, {});
    // The first erase removes the erasable pin but reports false and leaves the box.
    EXPECT_FALSE(facade.EraseAt({0.2f, 0}));
    EXPECT_TRUE(HasBody(World(), box));
    EXPECT_EQ(Task().GetUserPins().GetPins().size(), 1u) << "the pin that cannot be erased stays";
    EXPECT_TRUE(facade.EraseAt({0.2f, 0})) << "then the drawing under it";
}

TEST_F(ErasingTest, ErasingOnePieceOfARopeTakesTheWholeRope)
{
    // Two removeable ropes and one fixed rope, three pieces each.
    AddRope({0, 0}, true);
    AddRope({0, 3}, true);
    AddRope({0, 6}, false);
    ASSERT_EQ(CountTagged("da_rope"), 9);
    EXPECT_TRUE(facade.EraseAt({1.5f, 0}));
    EXPECT_EQ(CountTagged("da_rope"), 6);
    EXPECT_FALSE(facade.EraseAt({1.5f, 6})) << "a rope the player may not erase";
    EXPECT_EQ(CountTagged("da_rope"), 6);
    EXPECT_TRUE(Task().EraseBodyAt({1.5f, 6}, true));
    EXPECT_EQ(CountTagged("da_rope"), 3);
    // The remaining rope of three pieces keeps its two joints; the erased ropes took their joints
    // with them.
    EXPECT_EQ(World().GetJointCount(), 2);
}

TEST_F(ErasingTest, TheEditorsEraserTakesPinsArrowsStarsThenBodies)
{
    b2Body* box = Make({{0, 0}, {1, 1}});
    // At one point, each call of the editor's EraseAt takes a single kind: first the wall pin,
    // then the star, then the box.
    Task().AddWallPin(std::make_unique<CWallPin>());
    Task().GetWallPins().back()->SetWorldPosition({0, 0});
    Task().AddCollectable(CVector2(0, 0));
    Task().AddCollectable(CVector2(5, 5));
    EXPECT_EQ(Task().CollectableAt({5.5f, 5}), 1);
    EXPECT_EQ(Task().CollectableAt({6, 5}), -1) << "strictly inside";
    Task().EraseAt({0, 0});
    EXPECT_TRUE(Task().GetWallPins().empty());
    Task().EraseAt({0, 0});
    ASSERT_EQ(Task().GetCollectables().size(), 1u);
    EXPECT_EQ(Task().GetCollectables()[0].GetIndex(), 0) << "the last star took the erased one's place";
    EXPECT_TRUE(HasBody(World(), box));
    Task().EraseAt({0, 0});
    EXPECT_FALSE(HasBody(World(), box));
}

TEST_F(ErasingTest, BodiesAreFoundByTheirExactName)
{
    Make({{0, 0}, {1, 1}, 0.0f, b2_dynamicBody, "door_1"});
    Make({{3, 0}, {1, 1}, 0.0f, b2_dynamicBody, "door"});
    b2Body* door = Make({{6, 0}, {1, 1}, 0.0f, b2_dynamicBody, "door"});
    EXPECT_EQ(Task().FindBodyById("door"), door) << "the first in the world's order: the newest";
    EXPECT_EQ(Task().FindBodyById("Door"), nullptr);
    EXPECT_EQ(Task().FindBodyById(""), nullptr) << "bodies without bridge are not named";
    // RemoveBodiesWithTag also matches the exact tag: both door bodies go, while door_1 stays.
    Task().RemoveBodiesWithTag("door");
    EXPECT_EQ(Task().FindBodyById("door"), nullptr);
    EXPECT_NE(Task().FindBodyById("door_1"), nullptr);
}

TEST_F(ErasingTest, AnErasedBodyLeavesNoPairEntriesOrPinJoints)
{
    b2Body* a = Make({{0, 0}, {1, 1}, 0.0f, b2_dynamicBody, "removeable"});
    b2Body* b = Make({{0.5f, 0}, {1, 1}, 0.0f, b2_dynamicBody, "removeable"});
    CUserPin& pin = Task().GetUserPins().AddPinOnBody({3, 0}, Task().GetGroundBody(), {});
    // The pin joins the ground to a and lists a, so erasing a must drop both the joint and the
    // pin's record of it.
    pin.CreateJoint(Task().GetGroundBody(), a, {0.9f, 0});
    pin.AddBody(a);
    // Disabling collision between a and b adds one reason to the pair table, and erasing a must
    // remove it.
    DisableCollisionBetween(a, b);
    ASSERT_EQ(GetCollisionPairTable().GetReasonCount(a, b), 1);
    EXPECT_TRUE(facade.EraseAt({-0.8f, 0}));
    EXPECT_EQ(GetCollisionPairTable().GetSize(), 0u);
    EXPECT_TRUE(pin.GetJoints().empty());
    EXPECT_EQ(World().GetJointCount(), 0);
}
TEST_F(ErasingTest, ADraggedBodyPutsItsCentreOfMassAtThePoint)
{
    CDrawnBody triangle;
    triangle.shapeType = ShapeType::Polygon;
    triangle.position = CVector2(1, 1);
    triangle.angle = 0.3f;
    triangle.outline = {{0, 0}, {3, 0}, {0, 3}};
    b2Body* body = facade.AddPolygon(triangle);
    ASSERT_TRUE(body);
    // A triangle's centre of mass lies away from its first vertex, so moving the body origin to
    // the point would miss it.
    ASSERT_GT((GetBodyPosition(body) - CVector2(1, 1)).Length(), 0.5f) << "the centre is not the origin";
    // DragBodyTo is expected to place the centre of mass at the point, keep the angle at 0.3 and
    // move the bridge with the body.
    CPhysicsTask::DragBodyTo(body, {5, -2});
    EXPECT_NEAR(GetBodyPosition(body).x, 5.0f, 1e-5f);
    EXPECT_NEAR(GetBodyPosition(body).y, -2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.3f);
    EXPECT_NEAR(GetBridge(body)->GetPosition().x, 5.0f, 1e-5f) << "the sprites follow";
}
} // namespace
