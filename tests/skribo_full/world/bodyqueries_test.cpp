/*
 * Checks the world query helpers on a Box2D world: listing bodies under a point or inside a box,
 * polygon bounds, whether a body is removeable, distances from a point to shapes and bodies, the
 * nearest-body search, radial pushes and containment in an outline. Bodies come from
 * world_test::MakeBody through the fixture's Make. A recipe gives the position, half extents,
 * radius, body type, tag and a bridge flag, and the default recipe is a non-static box of half
 * extent 0.5 at the given point. Script text helpers and sprite hit tests are checked at the end.
 */
#include "skribo_full/world/bodyqueries.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/scripttexts.h"
#include "skribo_full/world/spritehittest.h"
#include "tulk/gfx/csprite.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <cfloat>
#include <cmath>

namespace
{
using tulk::CRect;
using tulk::CVector2;
using world_test::CBodyRecipe;
using world_test::MakeBody;

class BodyQueriesTest : public ::testing::Test
{
protected:
    // DeleteBridge runs on every body still in the world before the world member is destroyed. The
    // outline test removes its ball's bridge and body itself, so that body is not met here.
    void TearDown() override
    {
        for (b2Body* body : world_test::Bodies(world))
            DeleteBridge(body);
    }
    b2Body* Make(const CBodyRecipe& recipe) { return MakeBody(world, recipe); }

    // Each test gets a fresh world, so bodies made in one test never answer another test's
    // queries.
    b2World world{b2Vec2(0.0f, 10.0f)};
};

// The box has two fixtures over (0.1, 0.1) yet appears once. The static ground also covers that
// point and joins the list only when the last argument is true, and (0, 5) lies over nothing.
TEST_F(BodyQueriesTest, BodiesUnderAPointAreListedOnceAndStaticOnesOnRequest)
{
    b2Body* ground = Make({{0.0f, 0.0f}, {5.0f, 1.0f}, 0.0f, b2_staticBody});
    b2Body* box = Make({{0.0f, 0.0f}});
    // A second fixture of the same body over the same point.
    b2PolygonShape inner;
    inner.SetAsBox(0.2f, 0.2f);
    box->CreateFixture(&inner, 1.0f);
    Make({{3.0f, 0.0f}});
    EXPECT_EQ(GetBodiesAtPoint(world, {0.1f, 0.1f}, false), std::vector<b2Body*>{box});
    const std::vector<b2Body*> all = GetBodiesAtPoint(world, {0.1f, 0.1f}, true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(std::find(all.begin(), all.end(), ground), all.end());
    EXPECT_TRUE(GetBodiesAtPoint(world, {0.0f, 5.0f}, true).empty());
}

// Fifteen bodies are stacked on one spot, and both the point query and the box query stop at ten,
// so results in a crowded place are cut short.
TEST_F(BodyQueriesTest, AtMostTenFixturesAreExaminedUnderAPoint)
{
    for (int i = 0; i < 15; ++i)
        Make({{0.0f, 0.0f}});
    EXPECT_EQ(GetBodiesAtPoint(world, {0.0f, 0.0f}, false).size(), 10u);
    b2AABB box;
    box.lowerBound = b2Vec2(-1.0f, -1.0f);
    box.upperBound = b2Vec2(1.0f, 1.0f);
    EXPECT_EQ(QueryBodiesInBox(world, box).size(), 10u);
}

TEST_F(BodyQueriesTest, BoxQueriesUseEachFixturesOwnBox)
{
    b2Body* box = Make({{0.0f, 0.0f}});
    b2AABB query;
    // 0.05 beside the box: inside the tree's widened box, outside the fixture's own.
    query.lowerBound = b2Vec2(0.55f, -0.1f);
    query.upperBound = b2Vec2(1.0f, 0.1f);
    EXPECT_TRUE(QueryBodiesInBox(world, query).empty());
    // Moving the left side to 0.45 overlaps the box, whose edge is at 0.5.
    query.lowerBound.x = 0.45f;
    EXPECT_EQ(QueryBodiesInBox(world, query), std::vector<b2Body*>{box});
}

// With no points the bounds start at +1000000 for the low corner and −1000000 for the high one and
// are never narrowed. The three points give the per-axis minimum (−2, −1) and maximum (4, 5).
TEST_F(BodyQueriesTest, PolygonBoundsOfNothingIsTheInvertedBox)
{
    const b2AABB empty = PolygonBounds({});
    EXPECT_EQ(empty.lowerBound, b2Vec2(1000000.0f, 1000000.0f));
    EXPECT_EQ(empty.upperBound, b2Vec2(-1000000.0f, -1000000.0f));
    const b2AABB bounds = PolygonBounds({{1, 5}, {-2, 3}, {4, -1}});
    EXPECT_EQ(bounds.lowerBound, b2Vec2(-2.0f, -1.0f));
    EXPECT_EQ(bounds.upperBound, b2Vec2(4.0f, 5.0f));
}

// Only a non-static body whose bridge carries the removeable tag counts, and the longer tag
// "removeable_da_rope_3" also counts. A static body, another tag, a body without a bridge and a
// null pointer do not.
TEST_F(BodyQueriesTest, RemoveableMeansNotStaticAndTaggedSo)
{
    const struct
    {
        const char* tag;
        bool bridge;
        b2BodyType type;
        bool removeable;
    } cases[] = {
        {"removeable", true, b2_dynamicBody, true}, {"removeable_da_rope_3", true, b2_dynamicBody, true},
        {"removeable", true, b2_staticBody, false}, {"crate", true, b2_dynamicBody, false},
        {"", false, b2_dynamicBody, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRemoveable(Make({{0.0f, 0.0f}, {0.5f, 0.5f}, 0.0f, c.type, c.tag, c.bridge})),
                  c.removeable)
            << c.tag;
    EXPECT_FALSE(IsRemoveable(nullptr));
}

TEST_F(BodyQueriesTest, DistancesAreWorldUnitsForEveryShape)
{
    b2Body* circle = Make({{0.0f, 0.0f}, {}, 1.0f});
    b2Body* box = Make({{10.0f, 0.0f}, {1.0f, 1.0f}});
    box->SetTransform(box->GetPosition(), float(M_PI / 4));
    // The corner of a box of half extent 1 lies 1 × √2 from its centre, so the last case puts the
    // point exactly 1 beyond the turned corner.
    const float diagonal = std::sqrt(2.0f);
    const struct
    {
        b2Body* body;
        CVector2 point;
        float toShape;
        float toBody;
    } cases[] = {
        {circle, {0.5f, 0.0f}, 0.0f, 0.0f},
        {circle, {3.0f, 0.0f}, 2.0f, 2.0f},
        // Inside a polygon the shape distance is to the nearest edge; the body says 0.
        {box, {10.0f, 0.0f}, 1.0f, 0.0f},
        // The turned box's corner points along +x.
        {box, {10.0f + diagonal + 1.0f, 0.0f}, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(DistanceToShape(c.point, c.body->GetFixtureList()), c.toShape, 1e-5f) << c.point.x;
        EXPECT_NEAR(DistanceToBody(c.point, c.body), c.toBody, 1e-5f) << c.point.x;
    }
    b2BodyDef definition;
    // A body with no fixtures has no distance to measure and gives FLT_MAX.
    EXPECT_EQ(DistanceToBody({0.0f, 0.0f}, world.CreateBody(&definition)), FLT_MAX);
}

TEST_F(BodyQueriesTest, FindBodiesNearComparesCirclesAndPolygonsAlike)
{
    // A polygon 0.9 away and a circle 1.0 away: the polygon is nearer.
    b2Body* box = Make({{-1.4f, 0.0f}, {0.5f, 0.5f}, 0.0f, b2_dynamicBody, "removeable"});
    Make({{1.5f, 0.0f}, {}, 0.5f, b2_dynamicBody, "removeable"});
    // The crate at (0, 0.3) with radius 0.2 is only 0.1 from the origin, nearer than the box at
    // 0.9. So the first search, with false, must leave out the crate, which is not removeable. The
    // second search, with true, takes it in and finds the point inside it.
    b2Body* fixed = Make({{0.0f, 0.3f}, {}, 0.2f, b2_dynamicBody, "crate"});
    CBodiesNear near = FindBodiesNear(world, {0.0f, 0.0f}, false);
    EXPECT_EQ(near.nearest, box);
    EXPECT_NEAR(near.distance, 0.9f, 1e-5f);
    EXPECT_FALSE(near.inside);
    near = FindBodiesNear(world, {0.0f, 0.3f}, true);
    EXPECT_EQ(near.nearest, fixed);
    EXPECT_TRUE(near.inside);
    EXPECT_EQ(near.containing, std::vector<b2Body*>{fixed});
    EXPECT_EQ(FindBodiesNear(world, {20.0f, 0.0f}, true).nearest, nullptr);
}

TEST_F(BodyQueriesTest, AnExplosionPushesEachBodyOnce)
{
    // Two bodies of equal mass beside the centre; one has four fixtures in reach.
    b2Body* several = Make({{1.0f, 0.0f}});
    b2Body* single = Make({{-1.0f, 0.0f}});
    b2PolygonShape piece;
    // The three extra fixtures have density 0, so both bodies keep the same mass and differ only
    // in fixture count. Equal and opposite velocities after one step show that the push is applied
    // per body, not per fixture.
    for (int i = 0; i < 3; ++i)
    {
        piece.SetAsBox(0.5f, 0.5f);
        several->CreateFixture(&piece, 0.0f);
    }
    Make({{10.0f, 0.0f}});
    ForBodiesInRadius(world, {0.0f, 0.0f}, 1.0f, 100.0f);
    // One step of 0.017 turns the pushes into velocities, and the body at +1 must move along +x
    // faster than 1.
    world.Step(0.017f, 10, 10);
    EXPECT_NEAR(several->GetLinearVelocity().x, -single->GetLinearVelocity().x, 1e-4f);
    EXPECT_GT(several->GetLinearVelocity().x, 1.0f);
}

TEST_F(BodyQueriesTest, BodiesWhollyInsideAnOutlineAreFound)
{
    // The fifth point closes the 4 by 4 square by repeating the first. The box at (5, 5) lies
    // outside it, and the circle of radius 2.5 exceeds the half side of 2.
    const std::vector<CVector2> square = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}};
    Make({{5.0f, 5.0f}});
    EXPECT_FALSE(IsAnythingInsidePolygon(world, square));
    b2Body* big = Make({{0.0f, 0.0f}, {}, 2.5f, b2_dynamicBody, "removeable"});
    EXPECT_FALSE(IsAnythingInsidePolygon(world, square)) << "a circle larger than the outline";
    GetBridge(big)->SetTag(CSkriboGraphicsBridge::BallTag);
    // 65 percent of the ball's radius, 1.625, fits.
    EXPECT_TRUE(IsAnythingInsidePolygon(world, square));
    DeleteBridge(big);
    world.DestroyBody(big);
    // A box of half extent 1 at the centre lies wholly inside the square.
    Make({{0.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_TRUE(IsAnythingInsidePolygon(world, square));
}

// ReplaceUidTags puts the id between each [UID] and the next [/UID], dropping whatever stood
// there, and leaves an opening tag with no closing one after it alone. Applying it twice leaves
// only the second id, 3.
TEST(ScriptTextsTest, UidTagsTakeTheIdBetweenThem)
{
    const struct
    {
        const char* text;
        const char* result;
    } cases[] = {
        {"no tags", "no tags"},
        {"[UID][/UID]", "[UID]7[/UID]"},
        {"a[UID]old[/UID]b[UID][/UID]", "a[UID]7[/UID]b[UID]7[/UID]"},
        {"[UID]only opening", "[UID]only opening"},
        // A closing tag before the opening one is not its pair.
        {"[/UID]x[UID]y", "[/UID]x[UID]y"},
        {"[/UID]x[UID]y[/UID]", "[/UID]x[UID]7[/UID]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceUidTags(c.text, "7"), c.result) << c.text;
    EXPECT_EQ(ReplaceUidTags(ReplaceUidTags("[UID]x[/UID]", "12"), "3"), "[UID]3[/UID]");
}

// Only the exact key "rocketImpactThreshold" returns the option as a float. The lower-cased key
// and the empty key give an int value instead, which is 0 for the empty key. The option lives in
// the shared game options, so it is set back to 5.0 at the end.
TEST(ScriptTextsTest, OnlyTheExactKeyGivesTheRocketThreshold)
{
    GetGameOptions().GetGameplay().rocketImpactThreshold = 7.5f;
    EXPECT_EQ(GetRocketImpactThreshold("rocketImpactThreshold").GetFloat(), 7.5f);
    EXPECT_TRUE(GetRocketImpactThreshold("rocketimpactthreshold").Holds<int>());
    EXPECT_EQ(GetRocketImpactThreshold("").GetInt(), 0);
    GetGameOptions().GetGameplay().rocketImpactThreshold = 5.0f;
}

// Turning the 40 by 20 rect by 90 degrees keeps its centre at (30, 30) and swaps its width and
// height, giving (20, 10, 20, 40). At angle 0 the rect is unchanged.
TEST(SpriteHitTest, RotatedRectanglesGrowToTheirTurnedCorners)
{
    EXPECT_EQ(RotatedRectCorners(CRect(10, 20, 40, 20), 0.0f), CRect(10, 20, 40, 20));
    EXPECT_EQ(RotatedRectCorners(CRect(10, 20, 40, 20), float(M_PI / 2)), CRect(20, 10, 20, 40));
}

// With the first argument 4, the sprite's box of 100..120 by 100..110 widens to 96..124 by
// 96..114. The point at x = 97 hits only through the widening. The segment along y = 105 crosses
// the box although both its ends are outside. Line y = 90 lies 10 above the top, beyond the
// widening.
TEST(SpriteHitTest, TheEraserTouchesTheWidenedBox)
{
    tulk::CSprite sprite;
    sprite.SetRect(CRect(100, 100, 20, 10));
    const struct
    {
        CVector2 a, b;
        bool hit;
    } cases[] = {
        {{110, 105}, {110, 105}, true}, {{90, 90}, {130, 90}, false}, {{97, 105}, {97, 105}, true},
        {{90, 105}, {130, 105}, true},  {{60, 50}, {60, 200}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPointInSprite(4.0f, c.a, c.b, sprite), c.hit) << c.a.x << "," << c.a.y;
}
} // namespace
