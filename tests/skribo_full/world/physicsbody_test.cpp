/*
 * Checks the helpers that stand between level data and Box2D. Polygon points are validated before
 * a b2PolygonShape is built, and per-step damping factors become damping rates. Body positions are
 * read and set as centres of mass, not body origins. Massless bodies become static, and fixtures
 * are checked before they are attached. Each refusal is expected as exactly one warning that
 * carries the label the caller passed.
 */
#include "skribo_full/world/physicsbody.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <box2d/b2_circle_shape.h>

#include <cfloat>
#include <cmath>

namespace
{
using tulk::CVector2;
using world_test::CLogRecorder;

// Both windings are accepted. Refused cases are too few points, near-repeated or collinear points,
// a sliver, a concave outline, nine vertices (over Box2D's default limit of eight) and a NaN
// coordinate.
TEST(PhysicsBodyTest, PolygonsAreValidatedBeforeTheLibrarySeesThem)
{
    const struct
    {
        const char* name;
        std::vector<CVector2> points;
        bool usable;
    } cases[] = {
        {"counter-clockwise triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, true},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"a repeated point", {{0, 0}, {1, 0}, {1.001f, 0.0f}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, false},
        {"sliver", {{0, 0}, {1, 0}, {0.5f, 0.00001f}}, false},
        {"concave", {{0, 0}, {2, 0}, {1, 0.5f}, {2, 2}, {0, 2}}, false},
        {"nine vertices",
         {{0, 0}, {4, 0}, {5, 1}, {6, 3}, {5, 5}, {3, 6}, {1, 5}, {0, 4}, {-0.5f, 2}},
         false},
        {"not a number", {{0, 0}, {1, 0}, {NAN, 1}}, false},
    };
    for (const auto& c : cases)
    {
        CLogRecorder log;
        const std::optional<b2PolygonShape> shape = MakeConvexPolygon(c.points, "level 'x.xml'");
        EXPECT_EQ(shape.has_value(), c.usable) << c.name;
        EXPECT_EQ(log.Count("[WARNING] level 'x.xml': polygon skipped"), c.usable ? 0 : 1) << c.name;
        // Every accepted shape must also weigh more than zero at density 1, so a polygon that
        // passes validation never gives Box2D an empty mass.
        if (!shape)
            continue;
        b2MassData mass;
        shape->ComputeMass(&mass, 1.0f);
        EXPECT_GT(mass.mass, 0.0f) << c.name;
    }
}

// The expected rates follow factor / ((1 - factor) * 0.017). A factor of 0.5 gives 0.5 / 0.0085 ≈
// 58.8, and 0.1 gives 0.1 / 0.0153 ≈ 6.54. Factors at or below 0 give 0, and factors at or above 1
// give FLT_MAX.
TEST(PhysicsBodyTest, DampingFactorsBecomeRates)
{
    const struct
    {
        float factor;
        float rate;
    } cases[] = {
        {0.0f, 0.0f},    {-0.5f, 0.0f},  {0.5f, 0.5f / (0.5f * 0.017f)}, {0.1f, 0.1f / (0.9f * 0.017f)},
        {1.0f, FLT_MAX}, {3.0f, FLT_MAX}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DampingRateFromStepFactor(c.factor), c.rate) << c.factor;
}

TEST(PhysicsBodyTest, PositionsAreCentresOfMass)
{
    b2World world(b2Vec2(0.0f, 10.0f));
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&definition);
    b2PolygonShape box;
    // A box whose centre lies 2 to the right of the body origin.
    box.SetAsBox(0.5f, 0.5f, b2Vec2(2.0f, 0.0f), 0.0f);
    body->CreateFixture(&box, 1.0f);
    EXPECT_EQ(GetBodyPosition(body), CVector2(2.0f, 0.0f));
    // A quarter turn swings the box's offset (2, 0) to (0, 2). With the centre held at (5, 5), the
    // body origin lands at (5, 3), as the checks confirm.
    SetBodyPosition(body, {5.0f, 5.0f}, float(M_PI / 2));
    EXPECT_NEAR(GetBodyPosition(body).x, 5.0f, 1e-5f);
    EXPECT_NEAR(GetBodyPosition(body).y, 5.0f, 1e-5f);
    EXPECT_NEAR(body->GetPosition().y, 3.0f, 1e-5f);
    // The centre-frame point (0.5, 0), turned a quarter turn, is (0, 0.5); added to the centre it
    // gives (5, 5.5).
    const CVector2 corner = GetCentreFramePoint(body, {0.5f, 0.0f});
    EXPECT_NEAR(corner.x, 5.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 5.5f, 1e-5f);
    const CVector2 back = GetCentreFrameLocal(body, corner);
    EXPECT_NEAR(back.x, 0.5f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
}

TEST(PhysicsBodyTest, ABodyWithoutDensityIsStatic)
{
    b2World world(b2Vec2(0.0f, 10.0f));
    for (const float density : {0.0f, 2.0f})
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        // The first fixture always has zero density, so the body is massless only when the second
        // is too.
        body->CreateFixture(&box, 0.0f);
        body->CreateFixture(&box, density);
        MakeStaticWhenMassless(body);
        EXPECT_EQ(body->GetType() == b2_staticBody, density == 0.0f);
    }
}

// The flat box and the far-off speck are each accepted once with zero density or on a static body.
// Their refusals therefore depend on the mass they would add to a dynamic body.
TEST(PhysicsBodyTest, FixturesTheLibraryCannotWeighAreRefused)
{
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2PolygonShape flat;
    flat.SetAsBox(1.0f, 1e-9f);
    b2CircleShape speck;
    speck.m_radius = 1e-4f;
    speck.m_p.Set(50.0f, 0.0f);
    const struct
    {
        const char* name;
        const b2Shape* shape;
        float density;
        b2BodyType type;
        bool made;
    } cases[] = {
        {"a box", &box, 1.0f, b2_dynamicBody, true},
        {"negative density", &box, -1.0f, b2_dynamicBody, false},
        {"density not a number", &box, NAN, b2_dynamicBody, false},
        {"endless density", &box, INFINITY, b2_dynamicBody, false},
        {"flat box", &flat, 1.0f, b2_dynamicBody, false},
        {"flat box without mass", &flat, 0.0f, b2_dynamicBody, true},
        {"speck far from the origin", &speck, 1.0f, b2_dynamicBody, false},
        {"speck on a static body", &speck, 1.0f, b2_staticBody, true},
    };
    for (const auto& c : cases)
    {
        b2World world(b2Vec2(0.0f, 10.0f));
        b2BodyDef definition;
        definition.type = c.type;
        b2Body* body = world.CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.shape = c.shape;
        fixture.density = c.density;
        CLogRecorder log;
        EXPECT_EQ(CreateCheckedFixture(body, fixture, "level body") != nullptr, c.made) << c.name;
        EXPECT_EQ(log.Count("[WARNING] level body: shape skipped"), c.made ? 0 : 1) << c.name;
    }
}
} // namespace
