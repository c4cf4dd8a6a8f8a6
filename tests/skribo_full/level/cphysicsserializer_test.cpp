// Bodies and shapes of the World element: defaults, caps, scaling and what is written.
#include "skribo_full/level/cphysicsserializer.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"

#include "tests/skribo_full/level/leveltestsupport.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <limits>

namespace
{
using level_test::LevelTest;
using tulk::CVector2;

class WorldElementTest : public LevelTest
{
protected:
    /// Reads one Body element (its content given) as the only body of a level.
    b2Body* ReadBody(const std::string& content, const std::string& attributes = "")
    {
        // The attributes string is pasted straight after "<Body", so it must begin with a space,
        // as in " linearDamping=\"0.2\"". The body is wrapped in a minimal Level with an empty
        // Background, so each call reads a whole level again.
        Read("<Level><Background/><World><Bodies><Body" + attributes + ">" + content +
             "</Body></Bodies></World></Level>");
        // Returns the first non-ground body in Box2D's list, or nullptr when the level made none;
        // tests that read several bodies use Fixtures or their own loops instead.
        for (b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
            if (body != task.GetGroundBody())
                return body;
        return nullptr;
    }
    // Box2D puts each new fixture at the head of the list, so inserting every one at the front
    // restores creation order: index 0 is the first Shape element of the file.
    static std::vector<const b2Fixture*> Fixtures(const b2Body* body)
    {
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            fixtures.insert(fixtures.begin(), f);
        return fixtures;
    }
    static std::string Shape(const std::string& type, const std::string& content)
    {
        return "<Shape shape_type=\"" + type + "\">" + content + "</Shape>";
    }
    // Puts count vertices evenly on a circle of the given radius, starting at angle 0. For
    // example, count 4 with radius 5 gives about (5,0), (0,5), (-5,0) and (0,-5), as a shape_type
    // 2 with density 1.
    static std::string Polygon(int count, float radius)
    {
        std::string vertices;
        for (int i = 0; i < count; ++i)
        {
            const float angle = 6.2831853f * float(i) / float(count);
            vertices += "<Vertex x=\"" + std::to_string(radius * std::cos(angle)) + "\" y=\"" +
                        std::to_string(radius * std::sin(angle)) + "\"/>";
        }
        return Shape("2", "<Density>1</Density><Vertices>" + vertices + "</Vertices>");
    }
};

// Three Shape children and one Other child give three fixtures, so only Shape elements make
// fixtures.
TEST_F(WorldElementTest, ShapeDefaultsFollowTheirKind)
{
    b2Body* body =
        ReadBody("<Shapes>" + Shape("0", "") + Shape("1", "<LocalPosition x=\"10\" y=\"10\"/>") +
                 Shape("0", "<Density>-3</Density><Radius>2</Radius><LocalRotation>1.5</LocalRotation>") +
                 "<Other/></Shapes>");
    ASSERT_NE(body, nullptr);
    const std::vector<const b2Fixture*> fixtures = Fixtures(body);
    ASSERT_EQ(fixtures.size(), 3u);
    const float defaultDensity = GetGameOptions().GetGameplay().physicsDefaultDensity;
    // Radius 2 becomes 1.25 in the third shape, a factor of 0.625, so a missing Radius here acts
    // as radius 1.
    EXPECT_FLOAT_EQ(fixtures[0]->GetShape()->m_radius, 0.625f) << "a circle without Radius";
    EXPECT_FLOAT_EQ(fixtures[0]->GetDensity(), defaultDensity) << "no Density";
    EXPECT_FLOAT_EQ(fixtures[0]->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(fixtures[0]->GetRestitution(), 0.0f);
    ASSERT_EQ(fixtures[1]->GetType(), b2Shape::e_polygon);
    const auto* box = static_cast<const b2PolygonShape*>(fixtures[1]->GetShape());
    EXPECT_EQ(box->m_count, 4);
    // LocalPosition x 10 ends at 7.81 on the horizontal, a factor of 0.781, unlike the 0.625
    // applied to radii.
    EXPECT_NEAR(box->m_centroid.x, 7.81f, 1e-4f);
    EXPECT_NEAR(box->m_vertices[2].x - box->m_vertices[0].x, 2.0f, 1e-4f) << "half extents 1 x 1";
    // Density -3 is treated as missing and gets the options' default.
    EXPECT_FLOAT_EQ(fixtures[2]->GetDensity(), defaultDensity) << "a negative density";
    EXPECT_FLOAT_EQ(fixtures[2]->GetShape()->m_radius, 1.25f);
    // Any shape with a nonzero density leaves the body dynamic.
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
}

TEST_F(WorldElementTest, ShapesOfDensityZeroMakeAStaticBody)
{
    // With every shape of density 0, the body becomes static and the density is kept as 0 rather
    // than defaulted.
    b2Body* body = ReadBody("<Shapes>" + Shape("0", "<Density>0</Density>") + "</Shapes>");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetDensity(), 0.0f);
    EXPECT_EQ(body->GetType(), b2_staticBody);
}

TEST_F(WorldElementTest, ARotationThatIsNoUsableAngleIsADamagedValue)
{
    // 3.4e38 radians turned a body's picture by an angle past any integer: undefined behaviour
    // where the picture turned.
    const struct
    {
        const char* rotation;
        float angle;
        bool damaged;
    } cases[] = {
        {"3.4e38", 0.0f, true},
        {"-3.4e38", 0.0f, true},
        {"2e6", 0.0f, true},
        {"0.5", 0.5f, false},
        {"-12.5", -12.5f, false},
        // Not numbers to the reader: the default angle.
        {"inf", 0.0f, false},
        {"nan", 0.0f, false},
    };
    // Each rotation goes both to the body and to its picture's InitialRotation. Values too large
    // to use (±3.4e38, 2e6) log one warning for each and fall back to angle 0, while inf and nan
    // fail to parse and fall back silently.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rotation);
        test::CLogCapture log;
        b2Body* body = ReadBody(std::string("<Rotation>") + c.rotation + "</Rotation><Shapes>" +
                                Shape("0", "<Density>1</Density>") +
                                "</Shapes><Gfx type=\"drawing_collection\"><InitialRotation>" + c.rotation +
                                "</InitialRotation><DrawingData><DrawData "
                                "version=\"1.3.1\"><Points><DrawData>10,10;60,40;</DrawData></Points>"
                                "</DrawData></DrawingData></Gfx>");
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->GetAngle(), c.angle);
        EXPECT_EQ(log.Has("[WARNING] level body: its rotation"), c.damaged);
        EXPECT_EQ(log.Has("[WARNING] body picture: its rotation"), c.damaged);
        // The bridge's rotation offset matches the body's angle in every case.
        EXPECT_FLOAT_EQ(GetBridge(body)->GetRotationOffset(), c.angle);
        // The body's picture turns with it, whatever angle it is given.
        GetBridge(body)->SetTransform(GetBodyPosition(body), std::numeric_limits<float>::infinity(),
                                      CVector2());
        GetBridge(body)->SetTransform(GetBodyPosition(body), 3.4e38f, CVector2());
    }
}

TEST_F(WorldElementTest, BodiesAndPolygonsAreCapped)
{
    std::string shapes;
    // 65 shapes are one more than the cap the next check expects, assuming the cap is 64.
    for (int i = 0; i < 65; ++i)
        shapes += Shape("0", "<Density>1</Density>");
    b2Body* body = ReadBody("<Shapes>" + shapes + "</Shapes>");
    EXPECT_EQ(Fixtures(body).size(), CShapeDefRecord::MaxShapesPerBody);

    // A 9-vertex polygon keeps one fixture but only 8 vertices.
    body = ReadBody("<Shapes>" + Polygon(9, 5.0f) + "</Shapes>");
    ASSERT_EQ(Fixtures(body).size(), 1u);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(Fixtures(body)[0]->GetShape())->m_count, 8);
}

TEST_F(WorldElementTest, ABoxIsWrittenAsAPolygonAndDampingReadsBack)
{
    // The box has LocalRotation 2 inside a body turned by 0.5. On writing, the box turns into a
    // four-vertex polygon with LocalRotation 0, while the body keeps Rotation 0.5.
    ReadBody("<Position x=\"64\" y=\"48\"/><Rotation>0.5</Rotation><Shapes>" +
                 Shape("1", "<Density>1</Density><LocalRotation>2</LocalRotation>") + "</Shapes>",
             " linearDamping=\"0.2\" angularDamping=\"0.1\"");
    const std::string first = Write();
    EXPECT_NE(first.find("linearDamping=\"0.2\""), std::string::npos) << first;
    EXPECT_NE(first.find("angularDamping=\"0.1\""), std::string::npos) << first;
    EXPECT_NE(first.find("shape_type=\"2\""), std::string::npos);
    EXPECT_EQ(first.find("shape_type=\"1\""), std::string::npos);
    EXPECT_NE(first.find("<LocalRotation>0</LocalRotation>"), std::string::npos);
    EXPECT_NE(first.find("<Rotation>0.5</Rotation>"), std::string::npos);
    size_t vertices = 0;
    // Each search starts one character past the previous hit, so every "<Vertex " is counted once.
    for (size_t at = first.find("<Vertex "); at != std::string::npos; at = first.find("<Vertex ", at + 1))
        ++vertices;
    EXPECT_EQ(vertices, 4u);
    // Reading the written text and writing again must give exactly the same text.
    Read(first);
    EXPECT_EQ(Write(), first);
}

TEST_F(WorldElementTest, TheGroundAndUnsavedBodiesAreNotWritten)
{
    b2BodyDef definition;
    // This first body has a bridge marked as not saved with the level. The one after it has no
    // bridge at all, and neither one may be written.
    b2Body* piece = task.GetWorld()->CreateBody(&definition);
    auto bridge = std::make_unique<CSkriboGraphicsBridge>();
    bridge->SetSavedWithLevel(false);
    AttachBridge(piece, std::move(bridge));
    task.GetWorld()->CreateBody(&definition);
    EXPECT_EQ(Write().find("<Body"), std::string::npos) << "a rope piece, a body without a bridge";

    std::vector<b2Body*> made;
    for (float x : {1.0f, 2.0f})
    {
        definition.position.Set(x, 1.0f);
        made.push_back(task.GetWorld()->CreateBody(&definition));
        AttachBridge(made.back(), std::make_unique<CSkriboGraphicsBridge>());
    }
    // GetSavedBodies lists bridged bodies oldest first, though Box2D's list is newest first. The
    // unsaved piece and the bare body are left out.
    EXPECT_EQ(GetSavedBodies(*task.GetWorld(), task.GetGroundBody()), made) << "oldest first";
}

TEST_F(WorldElementTest, OnlyBodyChildrenMakeBodies)
{
    // Empty Body elements still make bodies; the Note sibling makes none.
    Read("<Level><World><Bodies><Body/><Note/><Body/></Bodies></World></Level>");
    size_t count = 0;
    for (b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
        count += body != task.GetGroundBody();
    EXPECT_EQ(count, 2u) << "children of other names are skipped";
}
} // namespace
