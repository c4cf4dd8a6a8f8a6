/*
 * These tests cover the collision pair table. It counts, for each unordered pair of bodies, the
 * reasons the pair must not collide. Pins and scripts add reasons; taking back or dropping them
 * lets the pair collide again once the count reaches zero. Bodies whose pairs change are queued
 * and refiltered once before the next world step, and the tests check that through real stepping
 * in a CPhysicsTask. The file also covers the overflow guard that freezes a world with too many
 * overlapping pairs, and the contact filter's group-then-category rule. TearDown clears the table
 * because GetCollisionPairTable returns one shared instance.
 */
#include "skribo_full/world/ccollisionpairtable.h"

#include "skribo_full/world/cphysicscontactfilter.h"
#include "skribo_full/world/pairoverflow.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <box2d/b2_contact.h>

#include <functional>

namespace
{
using world_test::CBodyRecipe;
using world_test::CLogRecorder;
using world_test::MakeBody;

class CollisionPairTableTest : public ::testing::Test
{
protected:
    void TearDown() override { GetCollisionPairTable().Clear(); }

    b2Body* Make(const CBodyRecipe& recipe) { return MakeBody(*task.GetWorld(), recipe); }

    // A contact may name either body as fixture A, so both orders are checked. A contact that
    // exists but is not touching does not count.
    bool Touching(const b2Body* a, const b2Body* b)
    {
        for (b2Contact* c = task.GetWorld()->GetContactList(); c; c = c->GetNext())
        {
            const b2Body* first = c->GetFixtureA()->GetBody();
            const b2Body* second = c->GetFixtureB()->GetBody();
            if (c->IsTouching() && ((first == a && second == b) || (first == b && second == a)))
                return true;
        }
        return false;
    }

    CPhysicsTask task;
    CCollisionPairTable& table = GetCollisionPairTable();
};

TEST_F(CollisionPairTableTest, ReasonsStackAndAreGivenBackOneByOne)
{
    b2Body* a = Make({{0.0f, 0.0f}});
    b2Body* b = Make({{3.0f, 0.0f}});
    EXPECT_TRUE(table.ShouldCollide(a, b));
    // The pair is unordered: (a, b) and (b, a) add to the same count, which is why it reads 2.
    const auto first = DisableCollisionForPin(a, b);
    const auto second = DisableCollisionForPin(b, a);
    EXPECT_EQ(table.GetReasonCount(b, a), 2);
    table.TakeBackReason(first->a, first->b);
    // One pin reason is left, so the pair stays apart whichever way round it is asked.
    EXPECT_FALSE(table.ShouldCollide(a, b)) << "one pin still joins them";
    EXPECT_FALSE(table.ShouldCollide(b, a));
    table.TakeBackReason(second->a, second->b);
    EXPECT_TRUE(table.ShouldCollide(b, a));
}

TEST_F(CollisionPairTableTest, AScriptLettingAPairCollideDropsOnlyItsOwnReasons)
{
    b2Body* a = Make({{0.0f, 0.0f}});
    b2Body* b = Make({{3.0f, 0.0f}});
    const auto pin = DisableCollisionForPin(a, b);
    // One pin reason plus two script reasons give 3. Letting the pair collide by script drops both
    // script reasons, in either order, and leaves the pin's one.
    DisableCollisionByScript(a, b);
    DisableCollisionByScript(b, a);
    EXPECT_EQ(table.GetReasonCount(a, b), 3);
    EnableCollisionByScript(a, b);
    EXPECT_FALSE(table.ShouldCollide(a, b)) << "the pin still joins them";
    table.TakeBackReason(pin->a, pin->b);
    // Taking the same pin back a second time leaves the count at zero rather than going below it.
    table.TakeBackReason(pin->a, pin->b);
    EXPECT_EQ(table.GetReasonCount(a, b), 0) << "never below 0";
    EXPECT_TRUE(table.ShouldCollide(a, b));
}

TEST_F(CollisionPairTableTest, RemoveBodyDropsItsPairsOnEitherSide)
{
    b2Body* a = Make({{0.0f, 0.0f}});
    b2Body* b = Make({{3.0f, 0.0f}});
    b2Body* c = Make({{6.0f, 0.0f}});
    table.AddReason(a, b);
    table.AddReason(c, a);
    table.AddReason(b, c);
    // Removing a drops (a, b) and (c, a), whichever side a sits on, while (b, c) stays, so one
    // entry remains.
    table.RemoveBody(a);
    EXPECT_TRUE(table.ShouldCollide(a, b));
    EXPECT_TRUE(table.ShouldCollide(c, a));
    EXPECT_FALSE(table.ShouldCollide(b, c));
    EXPECT_EQ(table.GetSize(), 1u);
}

TEST_F(CollisionPairTableTest, DisablingAPairInContactSeparatesItAtTheNextStep)
{
    b2Body* floor = Make({{0.0f, 2.0f}, {5.0f, 0.5f}, 0.0f, b2_staticBody});
    b2Body* box = Make({{0.0f, 1.0f}});
    // Twenty steps of 0.016 s let the box settle on the floor. Gravity points along +y, so falling
    // raises y.
    for (int i = 0; i < 20; ++i)
        task.Update(0.016f);
    ASSERT_TRUE(Touching(box, floor));
    const float restingY = GetBodyPosition(box).y;
    // The pair is already in contact, so disabling it must end the existing contact as well as
    // preventing new ones. The box dropping more than 0.5 below its resting height shows that.
    DisableCollisionBetween(box, floor);
    for (int i = 0; i < 20; ++i)
        task.Update(0.016f);
    EXPECT_FALSE(Touching(box, floor));
    EXPECT_GT(GetBodyPosition(box).y, restingY + 0.5f) << "the box falls through the floor";
}

TEST_F(CollisionPairTableTest, AScriptLettingAnOverlappingPairCollideAgainSeparatesItAtOnce)
{
    b2Body* floor = Make({{0.0f, 2.0f}, {5.0f, 0.5f}, 0.0f, b2_staticBody});
    b2Body* box = Make({{0.0f, 1.0f}});
    // The pair is kept apart from the start, so the box sinks into the floor over eight steps.
    // Re-enabling it must then create the contact for the overlap that already exists.
    DisableCollisionByScript(box, floor);
    for (int i = 0; i < 8; ++i)
        task.Update(0.016f);
    ASSERT_FALSE(Touching(box, floor));
    EnableCollisionByScript(floor, box);
    task.Update(0.016f);
    task.Update(0.016f);
    EXPECT_TRUE(Touching(box, floor)) << "the box sinking into the floor is pushed out";
}

TEST_F(CollisionPairTableTest, BodiesKeptApartOnOnePinAreRefilteredOnceEachAtTheNextStep)
{
    // A pin holding hundreds of bodies keeps each pair apart: every body is filtered again once
    // before the step, not once for each body it is kept from, which would hand the library
    // each box hundreds of times to pair with all it overlaps.
    std::vector<b2Body*> held;
    // Forty boxes 0.01 apart all overlap, so 40 × 39 / 2 = 780 pairs are disabled, yet only 40
    // refilters are queued, one per body.
    for (int i = 0; i < 40; ++i)
        held.push_back(Make({{0.01f * float(i), 0.0f}, {}, 0.5f}));
    for (size_t i = 0; i < held.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            DisableCollisionBetween(held[i], held[j]);
    EXPECT_EQ(table.GetQueuedRefilterCount(), held.size());
    // Removing a body also takes it out of the refilter queue.
    table.RemoveBody(held.back());
    EXPECT_EQ(table.GetQueuedRefilterCount(), held.size() - 1) << "a body gone is not refiltered";
    task.Update(0.016f);
    EXPECT_EQ(table.GetQueuedRefilterCount(), 0u);
    // Only the removed body's pairs have no reason left, so it alone touches each of the other 39.
    EXPECT_EQ(task.GetWorld()->GetContactCount(), int(held.size()) - 1)
        << "only the body dropped from the table collides, with each of the others";
}

TEST_F(CollisionPairTableTest, QueuedRefiltersRunInTheOrderTheyWereQueuedNotByAddress)
{
    // The library pairs refiltered bodies in the order it is handed them and puts each new
    // contact at the head of the world's list: the order a replayed recording meets its
    // contacts in must not follow where the allocator put the bodies.
    b2Body* left = Make({{0.0f, 0.0f}});
    b2Body* right = Make({{20.0f, 0.0f}});
    b2Body* leftGround = Make({{0.0f, 0.4f}, {2.0f, 0.5f}, 0.0f, b2_staticBody});
    b2Body* rightGround = Make({{20.0f, 0.4f}, {2.0f, 0.5f}, 0.0f, b2_staticBody});
    table.AddScriptReason(left, leftGround);
    table.AddScriptReason(right, rightGround);
    task.Update(0.016f);
    ASSERT_EQ(task.GetWorld()->GetContactCount(), 0);

    // Queued from the higher address down: address order is the reverse of queue order.
    const bool leftHigher = std::less<b2Body*>()(right, left);
    b2Body* queuedFirst = leftHigher ? left : right;
    b2Body* queuedLast = leftHigher ? right : left;
    table.DropScriptReasons(left, leftGround);
    table.DropScriptReasons(right, rightGround);
    RefilterBody(queuedFirst);
    RefilterBody(queuedLast);
    task.Update(0.016f);
    ASSERT_EQ(task.GetWorld()->GetContactCount(), 2);
    const b2Contact* newest = task.GetWorld()->GetContactList();
    EXPECT_TRUE(newest->GetFixtureA()->GetBody() == queuedLast ||
                newest->GetFixtureB()->GetBody() == queuedLast)
        << "the body queued last makes the newest contact";
}

TEST_F(CollisionPairTableTest, APileThatNeverCollidesStillStopsTheWorldPastThePairsAStepMaySortOut)
{
    // Ropes laid on top of each other collide with nothing, yet every step the library offers
    // each of their overlapping pairs again: past the bound the world stands still.
    CLogRecorder log;
    std::vector<b2Body*> pile;
    for (int i = 0; i < 300; ++i)
        pile.push_back(Make({{0.001f * float(i), 0.0f}, {}, 0.5f}));
    for (b2Body* body : pile)
    {
        // A shared negative group index means the bodies never collide, as the filter cases at the
        // end of the file show. Yet 300 overlapping bodies still make 300 × 299 / 2 = 44850
        // broad-phase pairs, past the bound.
        b2Filter apart;
        apart.groupIndex = -1;
        body->GetFixtureList()->SetFilterData(apart);
    }
    task.Update(0.016f);
    EXPECT_TRUE(IsPairOverflow());
    EXPECT_EQ(task.GetWorld()->GetContactCount(), 0);
    // The overflow is logged once.
    EXPECT_EQ(log.Count("pairs of overlapping bodies to sort out in one step"), 1);
    const CVector2 frozen = GetBodyPosition(pile[7]);
    task.Update(0.016f);
    // A second update leaves the frozen world unmoved.
    EXPECT_EQ(GetBodyPosition(pile[7]), frozen);
}

// An equal non-zero group decides on its own: positive means collide, even with masks of 0, and
// negative means never. Otherwise each body's category must appear in the other's mask. For
// example, mask 0xFFFD lacks category 2, and in the last case 2 & 0x0002 and 1 & 0x0001 are both
// set.
TEST(ContactFilterTest, GroupsDecideBeforeCategories)
{
    struct Case
    {
        int16 groupA, groupB;
        uint16 categoryA, maskA, categoryB, maskB;
        bool collide;
    } cases[] = {
        {0, 0, 1, 0xFFFF, 1, 0xFFFF, true},    {3, 3, 1, 0, 1, 0, true},
        {-3, -3, 1, 0xFFFF, 1, 0xFFFF, false}, {-3, 3, 1, 0xFFFF, 1, 0xFFFF, true},
        {0, 0, 2, 0xFFFF, 1, 0xFFFD, false},   {0, 0, 2, 0xFFFE, 1, 0xFFFF, false},
        {0, 0, 2, 0x0001, 1, 0x0002, true},
    };
    b2World world(b2Vec2(0.0f, 10.0f));
    // Two bodies without bridges in their own world; only their fixtures' filter data is used, and
    // nothing is stepped.
    b2Body* a = MakeBody(world, {{0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "", false});
    b2Body* b = MakeBody(world, {{0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "", false});
    for (const Case& c : cases)
    {
        b2Filter filterA;
        filterA.groupIndex = c.groupA;
        filterA.categoryBits = c.categoryA;
        filterA.maskBits = c.maskA;
        b2Filter filterB;
        filterB.groupIndex = c.groupB;
        filterB.categoryBits = c.categoryB;
        filterB.maskBits = c.maskB;
        a->GetFixtureList()->SetFilterData(filterA);
        b->GetFixtureList()->SetFilterData(filterB);
        // Both argument orders are checked because the filter must give the same answer either
        // way.
        EXPECT_EQ(CPhysicsContactFilter::FiltersAdmit(a->GetFixtureList(), b->GetFixtureList()), c.collide)
            << c.groupA << " " << c.groupB << " " << c.categoryA << " " << c.maskB;
        EXPECT_EQ(CPhysicsContactFilter::FiltersAdmit(b->GetFixtureList(), a->GetFixtureList()), c.collide);
    }
}
} // namespace
