#include "skribo_full/world/physicsbody.h"

#include "tests/skribo_full/world/worldtestsupport.h"

#include <cfloat>
#include <cmath>

namespace
{
using tulk::CVector2;
using world_test::CLogRecorder;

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
        if (!shape)
            continue;
        b2MassData mass;
        shape->ComputeMass(&mass, 1.0f);
        EXPECT_GT(mass.mass, 0.0f) << c.name;
    }
}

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
    SetBodyPosition(body, {5.0f, 5.0f}, float(M_PI / 2));
    EXPECT_NEAR(GetBodyPosition(body).x, 5.0f, 1e-5f);
    EXPECT_NEAR(GetBodyPosition(body).y, 5.0f, 1e-5f);
    EXPECT_NEAR(body->GetPosition().y, 3.0f, 1e-5f);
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
        body->CreateFixture(&box, 0.0f);
        body->CreateFixture(&box, density);
        MakeStaticWhenMassless(body);
        EXPECT_EQ(body->GetType() == b2_staticBody, density == 0.0f);
    }
}
} // namespace
