/*
 * Checks CSkriboGraphicsBridge, the object that places a body's sprites from its transform and
 * holds its tag, picture, drawing, colour, reset state, collision listener and rope links, and
 * that reads and writes itself as a Gfx element. The fixture stands on a sprite test base with a
 * picture factory: Read builds a new bridge from XML, and Write gives DescribeTree's compact text
 * of the written element. CCountingSprite counts how often the bridge places it, and CIdListener
 * keeps the owner id a bridge hands its listener while being read.
 */
#include "skribo_full/world/cskribographicsbridge.h"

#include "skribo_full/drawing/cskribodrawingdata.h"

#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cphysicstaskfacade.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/xmltreetext.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <cmath>

namespace
{
using tulk::CSharedPtr;
using tulk::CSprite;
using tulk::CVector2;
using world_test::CLogRecorder;

/// Counts how often the bridge places it.
class CCountingSprite : public CSprite
{
public:
    explicit CCountingSprite(tulk::CGfxSurface* image) : CSprite(image) {}
    // Counts each placement and still moves, so a test can tell a skipped placement from a
    // repeated one.
    void MoveToInt(int x, int y) override
    {
        ++moves;
        CSprite::MoveToInt(x, y);
    }
    int moves = 0;
};

/// A listener kind for reading tests: keeps the owner id it was given.
class CIdListener : public ICollisionListener
{
public:
    std::string GetName() const override { return "id_test"; }
    void Reset() override {}
    void OnCollision(b2Body*, float, const CVector2&) override {}
    // Keeps the id handed over, so a test can compare the ids of two reads.
    void SetOwnerId(unsigned id) override { ownerId = id; }
    // Writes only its type, which is all the bridge needs to rebuild it by name.
    void Serialize(tulk::CXmlSerializer& serializer) override
    {
        if (serializer.IsWriting())
            serializer.SetAttribute("type", tulk::CTypedValue(GetName()));
    }
    unsigned ownerId = 0;
};

class GraphicsBridgeTest : public tulk::test::CSpriteTest
{
protected:
    // A 40 × 20 picture at the crate path used by several tests below.
    void SetUp() override
    {
        CSpriteTest::SetUp();
        factory.AddPicture("data/gfx/crate.png", 40, 20);
    }

    // Builds a counting sprite of the given size on the screen layer; the bridge's CSharedPtr
    // takes it over.
    CCountingSprite* NewSprite(int width, int height)
    {
        auto* sprite = new CCountingSprite(tulk::Gfx::NewBuffer(width, height, 255));
        sprite->SetParent(tulk::GetScreenLayer());
        return sprite;
    }

    /// Reads a Gfx element into a new bridge.
    std::unique_ptr<CSkriboGraphicsBridge> Read(const tulk::CXmlNode* node)
    {
        auto bridge = std::make_unique<CSkriboGraphicsBridge>();
        tulk::XmlReadNode(node, *bridge);
        return bridge;
    }
    std::unique_ptr<CSkriboGraphicsBridge> Read(const std::string& text)
    {
        return Read(tulk::ReadXmlString(text).get());
    }

    // Writes the bridge as a Gfx element and returns its compact text.
    std::string Write(CSkriboGraphicsBridge& bridge)
    {
        return tulk::DescribeTree(tulk::XmlWriteNode(bridge, "Gfx").get());
    }
};

// SetTransform places the sprite only when the place or angle changes. A second identical call
// leaves the count at 1, and a turn alone places it again with rotation 0.5.
TEST_F(GraphicsBridgeTest, SpritesMoveOnlyWhenTheBodyMoved)
{
    CCountingSprite* sprite = NewSprite(40, 20);
    CSkriboGraphicsBridge bridge{CSharedPtr<CSprite>(sprite)};
    bridge.SetTransform({1.0f, 2.0f}, 0.0f, {});
    bridge.SetTransform({1.0f, 2.0f}, 0.0f, {});
    EXPECT_EQ(sprite->moves, 1);
    // The screen point of (1, 2); the sprite's middle lies within a pixel of it.
    EXPECT_NEAR(sprite->GetCenterPosition().x, 431.0f, 1.0f);
    EXPECT_NEAR(sprite->GetCenterPosition().y, 429.0f, 1.0f);
    bridge.SetTransform({1.0f, 2.0f}, 0.5f, {});
    EXPECT_EQ(sprite->moves, 2) << "a body that only turns is placed again";
    EXPECT_FLOAT_EQ(sprite->GetRotationRadians(), 0.5f);
}

// The body is made at angle 0.5 from a picture already painted at 0.5, so the sprite's rotation
// stays a whole number of turns. Turning the body to 0.75 and refreshing gives the sprite 0.75 -
// 0.5 = 0.25.
TEST_F(GraphicsBridgeTest, ATurnedBodyMadeFromATurnedPictureDoesNotTurnItAgain)
{
    CPhysicsTaskFacade facade;
    CCountingSprite* sprite = NewSprite(64, 32);
    CDrawnBody drawn;
    drawn.shapeType = ShapeType::Box;
    drawn.position = {2.0f, 1.0f};
    drawn.size = {2.0f, 1.0f};
    drawn.angle = 0.5f;
    drawn.pictureAngle = 0.5f;
    drawn.sprite = CSharedPtr<CSprite>(sprite);
    b2Body* body = facade.AddObject(drawn);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
    // The picture turns about the body's centre of mass: a sprite given a centre of its own
    // reads as turned by a whole turn until it first turns.
    EXPECT_NEAR(std::remainder(sprite->GetRotationRadians(), 6.2831853f), 0.0f, 1e-5f)
        << "the picture stays as it was painted";
    // From there it turns with the body.
    body->SetTransform(body->GetPosition(), 0.75f);
    // An Update of zero length refreshes the sprites without moving time on.
    facade.GetTask().Update(0.0f);
    EXPECT_NEAR(sprite->GetRotationRadians(), 0.25f, 1e-5f);
}

// The camera view shifts the drawn picture but not the sprite's rect: after a 40-pixel pan, red
// shows at 5 + 40 = 45 pixels into the rect and black at 5. After a camera reset, red is back at
// 5.
TEST_F(GraphicsBridgeTest, ABodysPictureIsDrawnThroughTheCameraView)
{
    factory.AddPicture("data/gfx/red.png", 10, 10, tulk::CColor(255, 0, 0, 255));
    CSharedPtr<CSprite> sprite(tulk::GetSpriteFactory().LoadSprite("data/gfx/red.png"));
    CSkriboGraphicsBridge bridge{sprite};
    bridge.SetTransform({0.0f, 0.0f}, 0.0f, {});
    EXPECT_TRUE(sprite->FollowsView());
    // The camera pans the view 40 pixels right: the body is shown there, its place unchanged.
    CCameraTransform& view = GetCamera().GetTransform();
    view.SetView(0.0f, {1.0f, 1.0f}, view.GetCentre() + CVector2(40.0f, 0.0f));
    ClearScreen();
    tulk::GetScreenLayer()->Update();
    const tulk::CRect place = sprite->GetRect();
    EXPECT_EQ(ScreenPixel(place.x + 45, place.y + 5), tulk::CColor(255, 0, 0, 255));
    EXPECT_EQ(ScreenPixel(place.x + 5, place.y + 5), tulk::CColor(0, 0, 0, 255));
    GetCamera().ResetCameraTransform();
    ClearScreen();
    tulk::GetScreenLayer()->Update();
    EXPECT_EQ(ScreenPixel(place.x + 5, place.y + 5), tulk::CColor(255, 0, 0, 255));
}

// Added while the main sprite is at 30°, the extra sprite keeps rotation 0 (mod a full turn). When
// the main sprite turns to 60°, the extra turns by the 30° difference.
TEST_F(GraphicsBridgeTest, AnAddedSpriteKeepsItsOrientationAndTurnsAboutTheMainSprite)
{
    CCountingSprite* main = NewSprite(40, 20);
    CSkriboGraphicsBridge bridge{CSharedPtr<CSprite>(main)};
    const float thirty = float(M_PI / 6);
    bridge.SetTransform({0.0f, 0.0f}, thirty, {});
    CCountingSprite* extra = NewSprite(10, 10);
    extra->MoveTo(main->GetX() + 50, main->GetY());
    bridge.AddSprite(CSharedPtr<CSprite>(extra));
    bridge.UpdateSprites();
    const float fullTurn = float(2 * M_PI);
    EXPECT_NEAR(std::remainder(extra->GetRotationRadians(), fullTurn), 0.0f, 1e-6f);
    bridge.SetTransform({1.0f, 0.0f}, 2.0f * thirty, {});
    EXPECT_NEAR(std::remainder(extra->GetRotationRadians(), fullTurn), thirty, 1e-6f);
    EXPECT_NEAR(extra->GetCenterPosition().x, main->GetCenterPosition().x, 1.0f);
    EXPECT_NEAR(extra->GetCenterPosition().y, main->GetCenterPosition().y, 1.0f);
}

// A bridge with a picture writes type=file, its tag, InitialRotation, a CenterPoint of (0.5, 0.5)
// and the file name. One tagged as the ball with no picture writes reset_phys_pos=1 and its tag
// only.
TEST_F(GraphicsBridgeTest, APlainBridgeWritesItsTagThenItsPicture)
{
    CSkriboGraphicsBridge bridge{
        CSharedPtr<CSprite>(tulk::GetSpriteFactory().LoadSprite("data/gfx/crate.png"))};
    bridge.SetTag("crate");
    EXPECT_EQ(Write(bridge), "Gfx(type=file){GameSpecificData\"crate\" InitialRotation\"0\" "
                             "CenterPoint(x=0.5,y=0.5) GfxFilename\"data/gfx/crate.png\"}");
    CSkriboGraphicsBridge empty;
    empty.SetTag(CSkriboGraphicsBridge::BallTag);
    EXPECT_EQ(Write(empty), "Gfx(reset_phys_pos=1){GameSpecificData\"da_ball\"}");
}

// A write-then-read keeps the tag, the picture name, the pixel centre (10, 5) and the presence of
// a reset state.
TEST_F(GraphicsBridgeTest, AWrittenBridgeReadsBackWithItsPictureAndCentre)
{
    CSkriboGraphicsBridge bridge{
        CSharedPtr<CSprite>(tulk::GetSpriteFactory().LoadSprite("data/gfx/crate.png"))};
    bridge.GetMainSprite()->SetCenterPoint(10, 5);
    bridge.SetTag("crate");
    bridge.CreateResetState();
    const std::unique_ptr<CSkriboGraphicsBridge> copy = Read(tulk::XmlWriteNode(bridge, "Gfx").get());
    EXPECT_EQ(copy->GetTag(), "crate");
    ASSERT_NE(copy->GetMainSprite(), nullptr);
    EXPECT_EQ(copy->GetMainSprite()->GetName(), "data/gfx/crate.png");
    ASSERT_NE(copy->GetMainSprite()->GetRotationData(), nullptr);
    EXPECT_EQ(copy->GetMainSprite()->GetRotationData()->centreX, 10.0f);
    EXPECT_EQ(copy->GetMainSprite()->GetRotationData()->centreY, 5.0f);
    EXPECT_NE(copy->GetResetState(), nullptr);
}

// CenterPoint is read as a fraction of the picture size. The far-out values are not applied, while
// (-2, 3), outside the picture, still is.
TEST_F(GraphicsBridgeTest, CentrePointsOutsideTheFileOrBeyondReasonAreNotApplied)
{
    const struct
    {
        const char* centre;
        bool applied;
    } cases[] = {
        {"x=\"0.5\" y=\"0.5\"", true},   {"x=\"-10000\" y=\"0.5\"", false}, {"x=\"0.5\" y=\"-1e9\"", false},
        {"x=\"1e30\" y=\"0.5\"", false}, {"x=\"-2\" y=\"3\"", true},
    };
    for (const auto& c : cases)
    {
        const auto bridge = Read(std::string("<Gfx type=\"file\"><CenterPoint ") + c.centre +
                                 "/><GfxFilename>data/gfx/crate.png</GfxFilename></Gfx>");
        ASSERT_NE(bridge->GetMainSprite(), nullptr);
        EXPECT_EQ(bridge->GetMainSprite()->GetRotationData() != nullptr, c.applied) << c.centre;
    }
    const auto half = Read("<Gfx type=\"file\"><CenterPoint x=\"0.5\" y=\"0.5\"/>"
                           "<GfxFilename>data/gfx/crate.png</GfxFilename></Gfx>");
    // 0.5 × 40 = 20 and 0.5 × 20 = 10 pixels.
    EXPECT_EQ(half->GetMainSprite()->GetRotationData()->centreX, 20.0f);
    EXPECT_EQ(half->GetMainSprite()->GetRotationData()->centreY, 10.0f);
}

// Reading gives a reset state only to the ball tag. An empty file name or an unknown type leaves
// the bridge with no picture.
TEST_F(GraphicsBridgeTest, ReadingGivesTheBallAResetStateAndLeavesOthersWithoutPicture)
{
    EXPECT_NE(Read("<Gfx><GameSpecificData>da_ball</GameSpecificData></Gfx>")->GetResetState(), nullptr);
    EXPECT_EQ(Read("<Gfx><GameSpecificData>crate</GameSpecificData></Gfx>")->GetResetState(), nullptr);
    EXPECT_EQ(Read("<Gfx type=\"file\"><GfxFilename></GfxFilename></Gfx>")->GetMainSprite(), nullptr);
    EXPECT_EQ(
        Read("<Gfx type=\"hologram\"><GfxFilename>data/gfx/crate.png</GfxFilename></Gfx>")->GetMainSprite(),
        nullptr);
}

// Each read hands its listener the next owner id, and the tag's [UID]…[/UID] part is filled in
// with that id. An unknown listener type leaves none and is logged once.
TEST_F(GraphicsBridgeTest, ListenersReadWithABridgeGetTheNextOwnerIds)
{
    RegisterCollisionListenerType("id_test", [] { return std::make_unique<CIdListener>(); });
    const std::string text = "<Gfx><GameSpecificData>gun[UID]name[/UID]</GameSpecificData>"
                             "<CollisionListener type=\"id_test\"/></Gfx>";
    const auto first = Read(text);
    const auto second = Read(text);
    const auto* firstListener = dynamic_cast<CIdListener*>(first->GetCollisionListener());
    const auto* secondListener = dynamic_cast<CIdListener*>(second->GetCollisionListener());
    ASSERT_NE(firstListener, nullptr);
    ASSERT_NE(secondListener, nullptr);
    EXPECT_EQ(secondListener->ownerId, firstListener->ownerId + 1);
    EXPECT_EQ(first->GetTag(), "gun[UID]" + std::to_string(firstListener->ownerId) + "[/UID]");
    EXPECT_NE(Write(*first).find("CollisionListener(type=id_test)"), std::string::npos);

    CLogRecorder log;
    const auto unknown = Read("<Gfx><CollisionListener type=\"trampoline\"/></Gfx>");
    EXPECT_EQ(unknown->GetCollisionListener(), nullptr);
    EXPECT_EQ(log.Count("couldn't create a new ICollisionListener of type: trampoline"), 1);
}

// The main sprite sits at (100, 100) and is 40 × 20, so its centre is (120, 110).
TEST_F(GraphicsBridgeTest, ADrawingIsCarriedIntoTheBodysFrame)
{
    CCountingSprite* main = NewSprite(40, 20);
    main->MoveTo(100, 100);
    CSkriboGraphicsBridge bridge{CSharedPtr<CSprite>(main)};
    ASSERT_EQ(bridge.GetCenterPoint(), CVector2(120.0f, 110.0f));
    // The body moved 30 pixels right and turned a quarter since the bridge was made.
    const float quarter = float(M_PI / 2);
    // The body is now at screen (150, 110) and turned a quarter.
    bridge.SetTransform(GetCamera().ScreenToWorld(tulk::CPoint(150, 110)), quarter, {});
    auto stroke = std::make_unique<CSkriboDrawingData>(std::vector<CVector2>{{150, 110}, {160, 110}},
                                                       tulk::CColor(0, 0, 0, 255), tulk::CPoint(150, 110));
    // The stroke from (150, 110) to (160, 110) is carried back into the frame the bridge was made
    // in.
    bridge.AddDrawing(std::move(stroke));
    ASSERT_NE(bridge.GetDrawing(), nullptr);
    ASSERT_EQ(bridge.GetDrawing()->children.size(), 1u);
    const std::vector<CVector2>& points = bridge.GetDrawing()->children[0]->Points;
    // Back at the centre it was made at, and turned back by the quarter.
    EXPECT_NEAR(points[0].x, 120.0f, 1.5f);
    EXPECT_NEAR(points[0].y, 110.0f, 1.5f);
    EXPECT_NEAR(points[1].x - points[0].x, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(points[1].y - points[0].y), 10.0f, 1e-3f);

    // UpdateDrawingOffset returns the bridge's own group, turned by -quarter about the bridge's
    // centre point.
    CSkriboDrawingGroup* group = bridge.UpdateDrawingOffset();
    ASSERT_EQ(group, bridge.GetDrawing());
    ASSERT_NE(group->Transform, nullptr);
    EXPECT_FLOAT_EQ(group->Transform->angle, -quarter);
    EXPECT_EQ(group->Transform->pivot, bridge.GetCenterPoint());
}

// Writing a drawn bridge gives type=drawing_collection with SpriteColor and DrawingData. Reading
// back keeps both colours and paints the drawing into a main sprite centred on the bridge's centre
// point.
TEST_F(GraphicsBridgeTest, ADrawnBodyWritesItsDrawingAndColour)
{
    CSkriboGraphicsBridge bridge{CSharedPtr<CSprite>(NewSprite(40, 20))};
    // A drawing of one point has no extent: it turns about its middle.
    bridge.AddDrawing(std::make_unique<CSkriboDrawingData>(std::vector<CVector2>{{20, 10}},
                                                           tulk::CColor(1, 2, 3, 255), tulk::CPoint(20, 10)));
    bridge.SetColor(tulk::CColor(10, 20, 30, 255));
    const tulk::CXmlNodePtr written = tulk::XmlWriteNode(bridge, "Gfx");
    const std::string text = tulk::DescribeTree(written.get());
    EXPECT_NE(text.find("Gfx(type=drawing_collection){GameSpecificData SpriteColor("), std::string::npos)
        << text;
    EXPECT_NE(text.find("CenterPoint(x=0.5,y=0.5) DrawingData"), std::string::npos) << text;
    const auto copy = Read(written.get());
    EXPECT_EQ(copy->GetColor(), tulk::CColor(10, 20, 30, 255));
    ASSERT_NE(copy->GetDrawing(), nullptr);
    ASSERT_EQ(copy->GetDrawing()->children.size(), 1u);
    EXPECT_EQ(copy->GetDrawing()->children[0]->Color, tulk::CColor(1, 2, 3, 255));
    ASSERT_NE(copy->GetMainSprite(), nullptr) << "the drawing is painted into the body's picture";
    EXPECT_EQ(copy->GetCenterPoint(), copy->GetMainSprite()->GetCenterPosition());
}

// A single DrawingData under type=drawing is wrapped in a group of one child with its three points
// and gets a painted picture. An empty collection paints nothing.
TEST_F(GraphicsBridgeTest, ASingleDrawingIsReadIntoAGroup)
{
    const auto bridge =
        Read("<Gfx type=\"drawing\"><DrawingData version=\"1.3.1\"><CenterPoint x=\"128\" y=\"160\"/>"
             "<Points><DrawData>128,160;256,160;256,320;</DrawData></Points></DrawingData></Gfx>");
    ASSERT_NE(bridge->GetDrawing(), nullptr);
    ASSERT_EQ(bridge->GetDrawing()->children.size(), 1u);
    EXPECT_EQ(bridge->GetDrawing()->children[0]->Points.size(), 3u);
    EXPECT_NE(bridge->GetMainSprite(), nullptr);
    EXPECT_EQ(Read("<Gfx type=\"drawing_collection\"/>")->GetMainSprite(), nullptr) << "nothing to paint";
}

/// A line drawn from (306, 300) to (606, 330) on the screen, as the level files keep it: its
/// drawing's own centre is the body's origin, which for a line lies far off its points. Its
/// picture is 310 x 40 pixels (5 pixels of margin around the points).
std::string LineGfx(const std::string& centrePoint)
{
    return "<Gfx type=\"drawing_collection\"><CenterPoint " + centrePoint +
           "/><DrawingData><DrawData version=\"1.3.1\"><CenterPoint x=\"8\" y=\"2\"/><Points><DrawData>"
           "391.805,480;775.928,528;</DrawData></Points></DrawData></DrawingData></Gfx>";
}

// A CenterPoint of (0.25, 0.75) on the 310 × 40 picture gives 0.25 × 310 = 77.5, kept as 77, and
// 0.75 × 40 = 30. Each of four write-then-read rounds keeps that centre, and the bridge's centre
// point stays on it.
TEST_F(GraphicsBridgeTest, ALinesPictureTurnsWhereItsCentrePointSaysThroughEveryRewrite)
{
    std::unique_ptr<CSkriboGraphicsBridge> bridge = Read(LineGfx("x=\"0.25\" y=\"0.75\""));
    for (int generation = 0; generation < 4; ++generation)
    {
        const CSprite* picture = bridge->GetMainSprite();
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->GetRect().w, 310);
        ASSERT_EQ(picture->GetRect().h, 40);
        ASSERT_NE(picture->GetRotationData(), nullptr);
        EXPECT_EQ(picture->GetRotationData()->centreX, 77.0f) << "generation " << generation;
        EXPECT_EQ(picture->GetRotationData()->centreY, 30.0f) << "generation " << generation;
        EXPECT_EQ(bridge->GetCenterPoint(), picture->GetCenterPosition()) << "generation " << generation;
        bridge = Read(tulk::XmlWriteNode(*bridge, "Gfx").get());
    }
}

// A centre far off the picture is not used: the picture turns about its middle (155, 20) of 310 ×
// 40, the miss is logged once, and the bridge writes (0.5, 0.5) back.
TEST_F(GraphicsBridgeTest, ACentrePointOffItsDrawingTurnsThePictureAboutItsMiddle)
{
    // As saved when the centre was taken from the drawing's own centre.
    CLogRecorder log;
    const auto bridge = Read(LineGfx("x=\"-0.999999\" y=\"-9.96667\""));
    const CSprite* picture = bridge->GetMainSprite();
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetRotationData(), nullptr);
    EXPECT_EQ(picture->GetRotationData()->centreX, 155.0f);
    EXPECT_EQ(picture->GetRotationData()->centreY, 20.0f);
    EXPECT_EQ(log.Count("lies off the picture"), 1);
    EXPECT_NE(Write(*bridge).find("CenterPoint(x=0.5,y=0.5)"), std::string::npos) << Write(*bridge);
}

// Deleting the middle piece's bridge clears the next link of the piece before it and the previous
// link of the piece after it. The link from piece 2 back to piece 0 is left as it was.
TEST_F(GraphicsBridgeTest, DeletingTheMiddleRopePieceClearsBothBackLinks)
{
    b2World world(b2Vec2(0.0f, 10.0f));
    b2Body* pieces[3];
    for (int i = 0; i < 3; ++i)
        pieces[i] = world_test::MakeBody(world, {{float(i), 0.0f}, {0.5f, 0.1f}});
    GetBridge(pieces[0])->SetNextRopePiece(pieces[1]);
    GetBridge(pieces[1])->SetPreviousRopePiece(pieces[0]);
    GetBridge(pieces[1])->SetNextRopePiece(pieces[2]);
    GetBridge(pieces[2])->SetPreviousRopePiece(pieces[1]);
    GetBridge(pieces[2])->SetNextRopePiece(pieces[0]);
    DeleteBridge(pieces[1]);
    EXPECT_EQ(GetBridge(pieces[1]), nullptr);
    EXPECT_EQ(GetBridge(pieces[0])->GetNextRopePiece(), nullptr);
    EXPECT_EQ(GetBridge(pieces[2])->GetPreviousRopePiece(), nullptr);
    EXPECT_EQ(GetBridge(pieces[2])->GetNextRopePiece(), pieces[0]);
    // Deletes the two remaining bridges at the end of the test.
    DeleteBridge(pieces[0]);
    DeleteBridge(pieces[2]);
}
} // namespace
