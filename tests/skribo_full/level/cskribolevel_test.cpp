// The Level element: versions, element order, scaling, round trips, legacy formats, ropes and
// the level file itself.
#include "skribo_full/level/cskribolevel.h"

#include "skribo_full/level/ilevelbodybuilder.h"
#include "skribo_full/level/levelversion.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"

#include "tests/skribo_full/level/leveltestsupport.h"
#include "tests/support/temporaryfolder.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <filesystem>

namespace
{
using level_test::LevelTest;
using level_test::ReadRepositoryFile;
using tulk::CVector2;

// Each name is read from data/levels/<name>.xml in the repository.
const char* const ShippedLevels[] = {"level_01_shapes", "level_02_rocket", "level_03_rope",
                                     "level_04_legacy121", "level_05_legacy11"};

// Returns child element names in document order, so the tests can compare sequences directly.
std::vector<std::string> ChildNames(const tulk::CXmlNode& node)
{
    std::vector<std::string> names;
    for (const tulk::CXmlNode* child = node.GetFirstChild(); child; child = child->GetNextSibling())
        names.push_back(child->GetName());
    return names;
}

// Collects every non-ground body in creation order. Box2D lists bodies newest first, so inserting
// at the front reverses that order.
std::vector<b2Body*> Bodies(CPhysicsTask& task)
{
    std::vector<b2Body*> bodies;
    for (b2Body* body = task.GetWorld()->GetBodyList(); body; body = body->GetNext())
        if (body != task.GetGroundBody())
            bodies.insert(bodies.begin(), body);
    return bodies;
}

/// A body of one circle shape with the restitution, at design (10, 10).
std::string CircleBody(const std::string& restitution, const std::string& tag = "")
{
    // The restitution and tag are pasted in unescaped, so they must be valid XML text.
    return "<Body><Position x=\"10\" y=\"10\"/><Shapes><Shape shape_type=\"0\"><Radius>1</Radius>"
           "<Restitution>" +
           restitution + "</Restitution></Shape></Shapes><Gfx><GameSpecificData>" + tag +
           "</GameSpecificData></Gfx></Body>";
}

/// Records what the level asks of the facade.
class CRecordingBuilder : public ILevelBodyBuilder
{
public:
    // Stores the kind as an int and leaves vertexCount at 0. The bridge is dereferenced, so the
    // level must always pass one. Returning nullptr means no body is created in the world.
    b2Body* CreatePrimitiveBody(const CVector2& position, float, const CVector2& size, PrimitiveKind kind,
                                std::unique_ptr<CSkriboGraphicsBridge> bridge, bool isStatic) override
    {
        calls.push_back({static_cast<int>(kind), position, size, bridge->GetTag(), isStatic, 0});
        return nullptr;
    }
    // Kind 2 marks a polygon call; size stays zero and only the vertex count is kept.
    b2Body* CreatePolygonBody(const CVector2& position, float, const std::vector<CVector2>& vertices,
                              std::unique_ptr<CSkriboGraphicsBridge> bridge, bool isStatic) override
    {
        calls.push_back({2, position, CVector2(), bridge->GetTag(), isStatic, vertices.size()});
        return nullptr;
    }
    // Ropes are stored so GetRopePoints can answer later by name, and so tests can read them
    // directly.
    void BuildRope(const std::vector<CVector2>& points, const tulk::CColor& color,
                   const std::string& name) override
    {
        ropes.push_back({name, color, points});
    }
    // Linear search by tag; the first match wins. On a miss it returns false and leaves points
    // untouched.
    bool GetRopePoints(const std::string& name, std::vector<CVector2>& points) const override
    {
        for (const CRopeData& rope : ropes)
        {
            if (rope.tag == name)
            {
                points = rope.points;
                return true;
            }
        }
        return false;
    }

    struct CCall
    {
        int kind;
        CVector2 position;
        CVector2 size;
        std::string tag;
        bool isStatic;
        size_t vertexCount;
    };
    std::vector<CCall> calls;
    std::vector<CRopeData> ropes;
};

// Each shipped file is read, written, read from that text and written again; the two writes must
// match. After reading, the level reports the current version whatever the file said.
TEST_F(LevelTest, ShippedLevelsWriteReadAndWriteTheSameText)
{
    for (const char* name : ShippedLevels)
    {
        Read(ReadRepositoryFile(std::string("data/levels/") + name + ".xml"));
        const std::string first = Write();
        Read(first);
        const std::string second = Write();
        // Finds the first differing index and prints 240 characters around it in both texts. For
        // example, a difference at 500 shows characters 380 to 619, and one at 50 shows from 0.
        size_t at = 0;
        while (at < first.size() && at < second.size() && first[at] == second[at])
            ++at;
        EXPECT_EQ(second, first) << name << ": first difference at "
                                 << first.substr(at < 120 ? 0 : at - 120, 240) << " / "
                                 << second.substr(at < 120 ? 0 : at - 120, 240);
        EXPECT_EQ(level.GetVersion(), CurrentLevelVersion) << name;
    }
}

// Checks that a save and reread keep the body count, each star's position to 1e-4, the background
// element count and the events text.
TEST_F(LevelTest, ShippedLevelsKeepEveryObjectThroughASave)
{
    Read(ReadRepositoryFile("data/levels/level_01_shapes.xml"));
    const size_t bodies = Bodies(task).size();
    const std::vector<CCollectable> stars = task.GetCollectables();
    const size_t elements = level.GetBackground().GetElements().size();
    const std::string events = level.GetEventsText();
    Read(Write());
    EXPECT_EQ(Bodies(task).size(), bodies);
    ASSERT_EQ(task.GetCollectables().size(), stars.size());
    for (size_t i = 0; i < stars.size(); ++i)
    {
        EXPECT_NEAR(task.GetCollectables()[i].GetPosition().x, stars[i].GetPosition().x, 1e-4f);
        EXPECT_NEAR(task.GetCollectables()[i].GetPosition().y, stars[i].GetPosition().y, 1e-4f);
    }
    EXPECT_EQ(level.GetBackground().GetElements().size(), elements);
    EXPECT_EQ(level.GetEventsText(), events);
    EXPECT_FALSE(events.empty());
}

TEST_F(LevelTest, SavingWritesTheEightElementsInOrder)
{
    const std::vector<std::string> order = {"Events",       "Background", "Collectables", "WallPins",
                                            "ForceObjects", "UserPins",   "World",        "Ropes"};
    // Even an empty level writes all eight elements.
    EXPECT_EQ(ChildNames(*level.SaveLevelToXml()), order) << "an empty level";
    // The children are given in reverse order here, yet the save still follows the fixed order and
    // stamps the current version.
    Read("<Level><Ropes/><World/><UserPins/><ForceObjects/><WallPins/><Collectables>"
         "<Collectable><Position x=\"1\" "
         "y=\"1\"/></Collectable></Collectables><Background/><Events/></Level>");
    const tulk::CXmlNodePtr saved = level.SaveLevelToXml();
    EXPECT_EQ(ChildNames(*saved), order) << "read in another order";
    EXPECT_EQ(saved->GetAttribute("version")->GetString(), CurrentLevelVersion);
    EXPECT_EQ(task.GetCollectables().size(), 1u);
}

TEST_F(LevelTest, EventsAreReadFromVersion150On)
{
    const struct
    {
        const char* versionAttribute;
        bool read;
    } cases[] = {
        {" version=\"1.4.0\"", false}, {" version=\"1.5.0\"", true}, {"", true}, {" version=\"2.0\"", true}};
    for (const auto& c : cases)
    {
        Read(std::string("<Level") + c.versionAttribute +
             "><Events><OnEvent "
             "event=\"event_startup\"><ExecuteScript>Go()</ExecuteScript></OnEvent></Events></Level>");
        EXPECT_EQ(!level.GetEventsText().empty(), c.read) << c.versionAttribute;
        EXPECT_EQ(Write().find("Go()") != std::string::npos, c.read) << c.versionAttribute;
    }
}

TEST_F(LevelTest, EventsGoThroughTheirSerializerWhenOneIsSet)
{
    std::vector<std::string> seen;
    // With a serializer set, reading hands it the Events element as current, with OnEvent as its
    // first child. Writing lets it add the children itself.
    level.SetEventsSerializer(
        [&seen](tulk::CXmlSerializer& serializer)
        {
            if (serializer.IsReading())
                seen.push_back(serializer.GetCurrent()->GetFirstChild()->GetName());
            else
                serializer.AddChild(tulk::MakeXmlNode("OnEvent"));
        });
    Read("<Level><Events><OnEvent/></Events></Level>");
    EXPECT_EQ(seen, std::vector<std::string>{"OnEvent"});
    EXPECT_NE(Write().find("<OnEvent"), std::string::npos);
}

TEST_F(LevelTest, OldFilesGiveEveryBodyTheDefaultRestitution)
{
    const float defaultRestitution = GetGameOptions().GetGameplay().physicsDefaultRestitution;
    const struct
    {
        const char* version;
        float expected;
    } cases[] = {
        {"1.5.4", defaultRestitution}, {"1.3.0", defaultRestitution}, {"1.5.5", 0.0f}, {"1.7.0", 0.0f}};
    for (const auto& c : cases)
    {
        Read(std::string("<Level version=\"") + c.version + "\"><World><Bodies>" + CircleBody("0") +
             "</Bodies></World></Level>");
        ASSERT_EQ(Bodies(task).size(), 1u);
        EXPECT_FLOAT_EQ(Bodies(task)[0]->GetFixtureList()->GetRestitution(), c.expected) << c.version;
    }
}

TEST_F(LevelTest, PositionsAreScaledFromTheDesignSpaceAndBack)
{
    // Positions go from design units to physics units at x*0.781 and y*0.625. For example, (100,
    // 200) becomes (78.1, 125), and the body's (10, 10) becomes (7.81, 6.25).
    Read("<Level><Collectables><Collectable><Position x=\"100\" y=\"200\"/><Radius>1.5</Radius></Collectable>"
         "</Collectables><World><Bodies>" +
         CircleBody("0.5") + "</Bodies></World></Level>");
    ASSERT_EQ(task.GetCollectables().size(), 1u);
    EXPECT_FLOAT_EQ(task.GetCollectables()[0].GetPosition().x, 100 * 0.781f);
    EXPECT_FLOAT_EQ(task.GetCollectables()[0].GetPosition().y, 200 * 0.625f);
    EXPECT_FLOAT_EQ(task.GetCollectables()[0].GetRadius(), 1.5f) << "star radii are not scaled";
    b2Body* body = Bodies(task).at(0);
    EXPECT_NEAR(GetBodyPosition(body).x, 7.81f, 1e-5f);
    EXPECT_NEAR(GetBodyPosition(body).y, 6.25f, 1e-5f);
    // A radius of 1 becomes 0.625, the vertical factor.
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius, 0.625f);

    // Writing turns the scaled values back into the file's 100, 200 and radius 1, without moving
    // anything in the world.
    const std::string saved = Write();
    EXPECT_NE(saved.find("<Position x=\"100\" y=\"200\" >"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Radius>1</Radius>"), std::string::npos) << saved;
    EXPECT_FLOAT_EQ(task.GetCollectables()[0].GetPosition().x, 100 * 0.781f) << "saving moves nothing";
}

TEST_F(LevelTest, AnyRootNameIsReadAsALevel)
{
    // The root's name is not checked. Stars are numbered 0, 1, 2 in file order.
    Read("<Something><Collectables><Collectable/><Collectable/><Collectable/></Collectables></Something>");
    ASSERT_EQ(task.GetCollectables().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(task.GetCollectables()[size_t(i)].GetIndex(), i);
}

TEST_F(LevelTest, Version11KeepsItsStarsUnderTheLevel)
{
    // At version "1.1", only Collectable children directly under Level are read (three here) and
    // the Collectables list is ignored.
    Read("<Level version=\"1.1\"><Collectable><Position x=\"10\" y=\"10\"/></Collectable><Collectable/>"
         "<Collectables><Collectable/><Collectable/><Collectable/></Collectables><Collectable/></Level>");
    ASSERT_EQ(task.GetCollectables().size(), 3u) << "the list element is not read";
    EXPECT_EQ(task.GetCollectables()[2].GetIndex(), 2);
    EXPECT_FLOAT_EQ(task.GetCollectables()[0].GetPosition().x, 7.81f);

    // "1.1.0" reads only the list, giving one star.
    Read("<Level version=\"1.1.0\"><Collectable/><Collectables><Collectable/></Collectables></Level>");
    EXPECT_EQ(task.GetCollectables().size(), 1u) << "1.1.0 is the 1.2.0 form";
}

TEST_F(LevelTest, LegacyBodiesGoToTheBuilderScaledOnlyInPosition)
{
    CRecordingBuilder builder;
    level.SetBodyBuilder(&builder);
    test::CLogCapture log;
    // With a builder set, each legacy body goes to it. The Joint child is skipped, shape 5 is
    // logged as unrecognized, and a warning notes that the file is in an older format.
    Read("<Level version=\"1.2.0\"><World iterations=\"10\"><Joint/>"
         "<Body shape=\"0\" is_static=\"1\"><Position x=\"100\" y=\"100\"/><Radius x=\"4\" y=\"2\"/>"
         "<GameSpecificData>ground</GameSpecificData></Body>"
         "<Body shape=\"1\"><Radius x=\"2\" y=\"2\"/><GameSpecificData>da_ball</GameSpecificData></Body>"
         "<Body shape=\"2\"><PolygonVertices><Vertex x=\"0\" y=\"0\"/><Vertex x=\"10\" y=\"0\"/>"
         "<Vertex x=\"0\" y=\"10\"/></PolygonVertices></Body>"
         "<Body shape=\"5\"/></World></Level>");
    ASSERT_EQ(builder.calls.size(), 3u);
    EXPECT_EQ(builder.calls[0].kind, 0) << "shape 0 is a box in legacy files";
    EXPECT_TRUE(builder.calls[0].isStatic);
    // Position 100 is scaled to 78.1 and 62.5, but the Radius size 4 stays unscaled.
    EXPECT_FLOAT_EQ(builder.calls[0].position.x, 78.1f);
    EXPECT_FLOAT_EQ(builder.calls[0].position.y, 62.5f);
    EXPECT_FLOAT_EQ(builder.calls[0].size.x, 4.0f) << "sizes are not scaled";
    EXPECT_EQ(builder.calls[0].tag, "ground");
    EXPECT_EQ(builder.calls[1].kind, 1);
    EXPECT_EQ(builder.calls[1].tag, "da_ball");
    EXPECT_EQ(builder.calls[2].kind, 2);
    EXPECT_EQ(builder.calls[2].vertexCount, 3u);
    EXPECT_TRUE(log.Has("OldSerializerHelper::AddToWorld() - unrecognized shape"));
    EXPECT_TRUE(log.Has("The current file is in older version of the game"));
    // The recording builder makes no bodies, and only the unrecognized body is left in the legacy
    // list.
    ASSERT_EQ(level.GetLegacyBodies().size(), 1u) << "the unknown kind is left";
}

TEST_F(LevelTest, LegacyVerticesAreKeptUnscaledWithoutABuilder)
{
    // Without a builder, legacy bodies stay as records whose vertices are not scaled. Wall pins
    // and stars are still read into the task.
    level.SetBodyBuilder(nullptr);
    Read(ReadRepositoryFile("data/levels/level_04_legacy121.xml"));
    const std::vector<COldBodyRecord>& bodies = level.GetLegacyBodies();
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(bodies[2].vertices.size(), 3u);
    EXPECT_FLOAT_EQ(bodies[2].vertices[1].x, 1.0f);
    EXPECT_NEAR(bodies[1].position.x, 4.0f, 1e-4f);
    EXPECT_EQ(task.GetWallPins().size(), 1u);
    EXPECT_EQ(task.GetCollectables().size(), 1u);
}

TEST_F(LevelTest, LegacyBodiesAndRopesAreMadeByTheTask)
{
    // With the default builder, both legacy files become three real bodies in creation order and
    // no legacy records remain.
    for (const char* name : {"level_04_legacy121", "level_05_legacy11"})
    {
        Read(ReadRepositoryFile(std::string("data/levels/") + name + ".xml"));
        EXPECT_TRUE(level.GetLegacyBodies().empty()) << name;
        const std::vector<b2Body*> bodies = Bodies(task);
        ASSERT_EQ(bodies.size(), 3u) << name;
        EXPECT_EQ(bodies[0]->GetType(), b2_staticBody) << name;
        EXPECT_EQ(GetBridge(bodies[1])->GetTag(), "da_ball") << name;
        EXPECT_NEAR(GetBodyPosition(bodies[1]).x, 4.0f, 1e-3f) << name;
        EXPECT_EQ(bodies[1]->GetFixtureList()->GetType(), b2Shape::e_circle) << name;
    }
    Read(ReadRepositoryFile("data/levels/level_03_rope.xml"));
    // The rope read from the file is written back as one RopeBody whose vertices start at the
    // given point.
    ASSERT_EQ(task.GetRopes().count("da_rope_1"), 1u);
    const std::string saved = Write();
    EXPECT_NE(saved.find("<RopeBody game_specific=\"da_rope_1\" >"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<Vertices>-4.2254,-2.08;"), std::string::npos)
        << "the rope's first point: " << saved;
}

TEST_F(LevelTest, ALegacyPolygonAroundAnotherBodyIsSolid)
{
    // A small circle (1 unit across) and a square polygon of 4 units drawn around it: the square
    // is read as the level describes it, not tested for hollowness as a stroke would be.
    Read("<Level version=\"1.2.0\"><World>"
         "<Body shape=\"1\"><Position x=\"12.8\" y=\"16\"/><Radius x=\"1\" y=\"1\"/><Gfx/></Body>"
         "<Body shape=\"2\"><Position x=\"12.8\" y=\"16\"/><Gfx/><PolygonVertices>"
         "<Vertex x=\"-2\" y=\"-2\"/><Vertex x=\"2\" y=\"-2\"/><Vertex x=\"2\" y=\"2\"/>"
         "<Vertex x=\"-2\" y=\"2\"/></PolygonVertices></Body></World></Level>");
    // Bodies are in creation order, so the square is at index 1. At density 1 the mass equals the
    // area, so one solid 4 by 4 square gives 16.
    const std::vector<b2Body*> bodies = Bodies(task);
    ASSERT_EQ(bodies.size(), 2u);
    const b2Body* square = bodies[1];
    const b2Vec2 centre = square->GetPosition();
    bool covered = false;
    float area = 0.0f;
    for (const b2Fixture* fixture = square->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        covered = covered || fixture->TestPoint(centre);
        b2MassData mass;
        fixture->GetShape()->ComputeMass(&mass, 1.0f);
        area += mass.mass;
    }
    EXPECT_TRUE(covered) << "the square's middle is inside it";
    EXPECT_NEAR(area, 16.0f, 0.1f) << "one solid square, 4 by 4";
}

TEST_F(LevelTest, BodiesOfEveryFormatKeepTheirPicturesInitialRotation)
{
    // A body turned by half a radian whose picture was painted turned as much: shown unturned.
    const std::string picture =
        "<Gfx type=\"drawing_collection\"><InitialRotation>0.5</InitialRotation>"
        "<CenterPoint x=\"0.5\" y=\"0.5\"/><DrawingData><DrawData is_erasable=\"0\"><Points>"
        "<DrawData>100,100;200,100;200,150;100,150;100,100;</DrawData></Points></DrawData>"
        "</DrawingData></Gfx>";
    const std::string turned = "<Position x=\"10\" y=\"10\"/><Rotation>0.5</Rotation>";
    const std::string square =
        "<Vertex x=\"-2\" y=\"-1\"/><Vertex x=\"2\" y=\"-1\"/><Vertex x=\"2\" y=\"1\"/>"
        "<Vertex x=\"-2\" y=\"1\"/>";
    const struct
    {
        const char* name;
        std::string level;
    } cases[] = {
        {"1.7.0", "<Level version=\"1.7.0\"><World><Bodies><Body>" + turned +
                      "<Shapes><Shape shape_type=\"2\"><Vertices>" + square + "</Vertices></Shape></Shapes>" +
                      picture + "</Body></Bodies></World></Level>"},
        {"1.2.1 box", "<Level version=\"1.2.1\"><World><Body shape=\"0\">" + turned +
                          "<Radius x=\"4\" y=\"2\"/>" + picture + "</Body></World></Level>"},
        {"1.2.0 polygon", "<Level version=\"1.2.0\"><World><Body shape=\"2\">" + turned + picture +
                              "<PolygonVertices>" + square + "</PolygonVertices></Body></World></Level>"},
        {"1.1 box", "<Level version=\"1.1\"><World><Body shape=\"0\">" + turned +
                        "<Radius x=\"4\" y=\"2\"/>" + picture + "</Body></World></Level>"},
    };
    // Each format gives the body angle 0.5. The picture's own rotation, reduced into [-π, π] by
    // std::remainder, must be about 0, and InitialRotation 0.5 must be written back unchanged.
    for (const auto& entry : cases)
    {
        Read(entry.level);
        const std::vector<b2Body*> bodies = Bodies(task);
        ASSERT_EQ(bodies.size(), 1u) << entry.name;
        const CSkriboGraphicsBridge* bridge = GetBridge(bodies[0]);
        ASSERT_NE(bridge->GetMainSprite(), nullptr) << entry.name;
        EXPECT_NEAR(bodies[0]->GetAngle(), 0.5f, 1e-5f) << entry.name;
        const double shown = bridge->GetMainSprite()->GetRotationRadians();
        EXPECT_NEAR(std::remainder(shown, 2.0 * M_PI), 0.0, 1e-4)
            << entry.name << ": the picture is drawn turned once, by the file";
        EXPECT_NE(Write().find("<InitialRotation>0.5</InitialRotation>"), std::string::npos) << entry.name;
    }
}

TEST_F(LevelTest, RopesAreBuiltFromTheirPointsAndKeptWithoutABuilder)
{
    // Without a builder, ropes are kept as level records and still written with their tag.
    level.SetBodyBuilder(nullptr);
    Read(ReadRepositoryFile("data/levels/level_03_rope.xml"));
    ASSERT_EQ(level.GetRopes().size(), 1u);
    EXPECT_EQ(level.GetRopes()[0].tag, "da_rope_1");
    EXPECT_NEAR(level.GetRopes()[0].points.front().x, -3.3f, 1e-4f);
    EXPECT_NE(Write().find("game_specific=\"da_rope_1\""), std::string::npos);

    CRecordingBuilder builder;
    level.SetBodyBuilder(&builder);
    // With a builder, each RopeBody is handed to BuildRope and the Other sibling is ignored.
    // Points are scaled, so 20 and 10 become 15.62 and 6.25.
    Read("<Level><Ropes><RopeBody game_specific=\"da_rope_7\"><RopeData><Vertices>10,10;20,10;</Vertices>"
         "</RopeData></RopeBody><Other/></Ropes></Level>");
    ASSERT_EQ(builder.ropes.size(), 1u);
    EXPECT_EQ(builder.ropes[0].tag, "da_rope_7");
    EXPECT_EQ(builder.ropes[0].color, tulk::CColor(0, 0, 0, 255)) << "a rope without colour is black";
    ASSERT_EQ(builder.ropes[0].points.size(), 2u);
    EXPECT_FLOAT_EQ(builder.ropes[0].points[1].x, 20 * 0.781f);
    EXPECT_FLOAT_EQ(builder.ropes[0].points[1].y, 10 * 0.625f);
}

TEST_F(LevelTest, RopesAreWrittenOnceFromTheWorldsPieces)
{
    CRecordingBuilder builder;
    level.SetBodyBuilder(&builder);
    // The builder reports the rope's points in physics units. Three unsaved pieces share the
    // rope's tag and colour.
    builder.ropes.push_back({"da_rope_2", tulk::CColor(), {CVector2(7.81f, 6.25f), CVector2(15.62f, 6.25f)}});
    for (int i = 0; i < 3; ++i)
    {
        b2BodyDef definition;
        b2Body* piece = task.GetWorld()->CreateBody(&definition);
        auto bridge = std::make_unique<CSkriboGraphicsBridge>();
        bridge->SetTag("da_rope_2");
        bridge->SetSavedWithLevel(false);
        bridge->SetColor(tulk::CColor(10, 20, 30, 255));
        AttachBridge(piece, std::move(bridge));
    }
    const std::string saved = Write();
    // The same first and last index means exactly one RopeBody, however many pieces carry the tag.
    // Points are written back in design units, 10,10;20,10, with the pieces' colour.
    EXPECT_EQ(saved.find("<RopeBody"), saved.rfind("<RopeBody")) << "one rope: " << saved;
    EXPECT_NE(saved.find("<RopeBody"), std::string::npos) << saved;
    EXPECT_NE(saved.find("10,10;20,10;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("r=\"10\""), std::string::npos) << "the pieces' colour";
    EXPECT_EQ(saved.find("<Body"), std::string::npos) << "rope pieces are not bodies of the level";
}

TEST_F(LevelTest, AMissingFileLeavesTheLevel)
{
    Read("<Level><Collectables><Collectable/></Collectables></Level>");
    // A failed load returns false and leaves the star from the previous read in place.
    EXPECT_FALSE(level.LoadLevel("no_such_level.xml"));
    EXPECT_EQ(task.GetCollectables().size(), 1u);
}

TEST_F(LevelTest, SavingReportsFailureAndReadsBack)
{
    tulk::CTemporaryFolder folder;
    Read(ReadRepositoryFile("data/levels/level_01_shapes.xml"));
    const std::string text = Write();
    const std::string file = folder.Path("saved.xml");
    // Saving and then loading the same file must reproduce the same text.
    ASSERT_TRUE(level.SaveLevel(file));
    EXPECT_TRUE(level.LoadLevel(file));
    EXPECT_EQ(Write(), text);

    std::filesystem::create_directories(folder.Path("taken"));
    test::CLogCapture log;
    // Saving onto an existing directory fails, logs an error and leaves the directory in place. A
    // path through missing folders also fails.
    EXPECT_FALSE(level.SaveLevel(folder.Path("taken")));
    EXPECT_TRUE(log.Has("[ERROR]"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("taken")));
    EXPECT_FALSE(level.SaveLevel(folder.Path("missing/folder/level.xml")));
}

TEST_F(LevelTest, BrokenLevelsLogAndFallBack)
{
    const struct
    {
        const char* name;
        const char* text;
        const char* logged;
    } cases[] = {
        {"unknown shape",
         "<Level><World><Bodies><Body><Shapes><Shape "
         "shape_type=\"9\"/></Shapes></Body></Bodies></World></Level>",
         "shape_type 9"},
        {"two vertices",
         "<Level><World><Bodies><Body><Shapes><Shape shape_type=\"2\"><Vertices><Vertex x=\"0\" y=\"0\"/>"
         "<Vertex x=\"1\" y=\"1\"/></Vertices></Shape></Shapes></Body></Bodies></World></Level>",
         "fewer than 3"},
        {"concave",
         "<Level><World><Bodies><Body><Shapes><Shape shape_type=\"2\"><Vertices><Vertex x=\"0\" y=\"0\"/>"
         "<Vertex x=\"4\" y=\"0\"/><Vertex x=\"1\" y=\"1\"/><Vertex x=\"0\" y=\"4\"/></Vertices></Shape>"
         "</Shapes></Body></Bodies></World></Level>",
         "not convex"},
        {"negative radius",
         "<Level><World><Bodies><Body><Shapes><Shape "
         "shape_type=\"0\"><Radius>-2</Radius></Shape></Shapes></Body>"
         "</Bodies></World></Level>",
         "positive radius"},
        {"far outside",
         "<Level><World><Bodies><Body><Position x=\"1e30\" y=\"0\"/><Shapes><Shape shape_type=\"0\">"
         "<Radius>1e20</Radius></Shape></Shapes></Body></Bodies></World></Level>",
         "far outside any level"},
        {"speck far from its body",
         "<Level><World><Bodies><Body><Shapes><Shape shape_type=\"0\"><LocalPosition x=\"3000\" y=\"0\"/>"
         "<Radius>0.0001</Radius><Density>1</Density></Shape></Shapes></Body></Bodies></World></Level>",
         "shape skipped"},
        {"flat legacy box",
         "<Level version=\"1.2.0\"><World><Body shape=\"0\"><Radius x=\"2\" y=\"0\"/></Body>"
         "</World></Level>",
         "too small"},
        {"legacy box turned inside out",
         "<Level version=\"1.2.0\"><World><Body shape=\"0\"><Radius x=\"-2\" y=\"2\"/></Body>"
         "</World></Level>",
         "too small"},
        {"star picture outside the program",
         "<Level><Collectables><Collectable gfx_file=\"../../etc/passwd\"/></Collectables></Level>",
         "refused"},
        {"absolute background element",
         "<Level><Background><BackgroundHandler><ExternalBackgroundElement filename=\"/etc/passwd\" "
         "id=\"x\"/>"
         "</BackgroundHandler></Background></Level>",
         "refused"},
        {"legacy background outside",
         "<Level version=\"1.2.0\"><Background>..\\secret.xml</Background></Level>", "refused"},
    };
    // Each broken level must log its phrase and still write a document that begins with a Level
    // element.
    for (const auto& c : cases)
    {
        test::CLogCapture log;
        Read(c.text);
        EXPECT_TRUE(log.Has(c.logged)) << c.name;
        EXPECT_EQ(Write().find("<Level"), 0u) << c.name;
    }
    // The last case's level has no stars, and none remain after reading it.
    EXPECT_EQ(task.GetCollectables().size(), 0u);
}
} // namespace
