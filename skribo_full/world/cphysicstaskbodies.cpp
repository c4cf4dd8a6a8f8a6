// Bodies from recognised shapes, the ball and its kick, and the picture of a whole level.
// Members of CPhysicsTask.
#include "skribo_full/world/cphysicstask.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/bodyqueries.h"
#include "skribo_full/world/bodyshapes.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

using tulk::CVector2;

namespace
{
constexpr const char* BallSprite = "data/gfx/the_ball.xml";
constexpr const char* StarPictureFile = "data/gfx/drawing_thestar.xml";
constexpr const char* BallPictureFile = "data/gfx/drawing_theball.xml";
/// The level picture spans the design space, pixels.
const tulk::CPoint DesignSpaceCorner(1024, 768);

/// The drawn outline in the body's frame: offsets are drawn unrotated, and the body turns its
/// shapes by its angle.
std::vector<CVector2> BodyFrameOutline(const CDrawnBody& drawn)
{
    std::vector<CVector2> outline;
    outline.reserve(drawn.outline.size());
    for (CVector2 p : drawn.outline)
    {
        if (drawn.angle != 0.0f)
            p.Rotate(-drawn.angle);
        outline.push_back(p);
    }
    return outline;
}

float DrawnDensity(const CDrawnBody& drawn)
{
    return drawn.isStatic ? 0.0f : GetGameOptions().GetGameplay().physicsDefaultDensity;
}

/// The ball's bridge, made as a level's ball is read: the ball picture's strokes (the ball the
/// levels show), turning about their middle. Without the picture, the ball's sprite file.
std::unique_ptr<CSkriboGraphicsBridge> MakeBallBridge()
{
    auto bridge = std::make_unique<CSkriboGraphicsBridge>();
    if (tulk::CXmlNodePtr picture = tulk::ReadXmlFile(BallPictureFile))
    {
        const tulk::CXmlNodePtr gfx = tulk::MakeXmlNode("Gfx");
        gfx->SetAttribute("type", tulk::CTypedValue("drawing_collection"));
        tulk::CXmlNode* centre = gfx->AddChild(tulk::MakeXmlNode("CenterPoint"));
        centre->SetAttribute("x", tulk::CTypedValue(0.5f));
        centre->SetAttribute("y", tulk::CTypedValue(0.5f));
        picture->SetName("DrawingData");
        gfx->AddChild(std::move(picture));
        tulk::XmlReadNode(gfx.get(), *bridge);
    }
    if (!bridge->GetMainSprite())
    {
        tulk::LogLine(tulk::LogWarning, std::string("[WARNING] the ball: cannot read ") + BallPictureFile +
                                            "; its sprite instead");
        bridge = std::make_unique<CSkriboGraphicsBridge>(
            tulk::CSharedPtr<tulk::CSprite>(tulk::GetSpriteFactory().LoadSprite(BallSprite)));
    }
    return bridge;
}

/// Adds a copy of the picture with its bounds' centre moved onto the point.
void AddPictureAt(CSkriboDrawingGroup& result, const CSkriboDrawingGroup& picture, const CVector2& centre)
{
    std::unique_ptr<CSkriboDrawingData> copy = CloneDrawingData(&picture);
    if (!copy)
        return;
    copy->UpdateBounds();
    copy->MoveBy(centre - (copy->BoundsMin + copy->BoundsMax) * 0.5f);
    AddDrawingToGroup(result, std::move(copy));
}
} // namespace

void CPhysicsTask::RefuseMaking(const std::string& what, const std::string& reason)
{
    if (!myBodyRefusalLogged)
        tulk::LogLine(tulk::LogWarning, "[WARNING] " + what + " is not made: " + reason +
                                            " (later ones are refused without a word)");
    myBodyRefusalLogged = true;
}

size_t CPhysicsTask::CountBodies() const
{
    size_t count = 0;
    for (const b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (body != myGroundBody && !(bridge && bridge->IsRopePiece()))
            ++count;
    }
    return count;
}

b2Body* CPhysicsTask::CreateDrawnBody(const CDrawnBody& drawn, const std::vector<b2FixtureDef>& fixtures,
                                      std::unique_ptr<CSkriboGraphicsBridge> bridge)
{
    // Past the backstop the level is ended: nothing more is made for it.
    if (fixtures.empty() || myWorld->IsLocked() || tulk::IsWorkStopped())
        return nullptr;
    if (myKeepsBodyBound && CountBodies() >= MaxBodies)
    {
        RefuseMaking("a drawn body", "the world holds " + std::to_string(MaxBodies) + " bodies");
        return nullptr;
    }
    b2BodyDef definition;
    definition.type = drawn.isStatic ? b2_staticBody : b2_dynamicBody;
    definition.position = ToB2(drawn.position);
    definition.angle = drawn.angle;
    b2Body* body = myWorld->CreateBody(&definition);
    for (size_t i = 0; i < fixtures.size() && i < MaxBodyShapes; ++i)
        CreateCheckedFixture(body, fixtures[i], "drawn body");
    if (!body->GetFixtureList())
    {
        myWorld->DestroyBody(body);
        return nullptr;
    }
    MakeStaticWhenMassless(body);
    if (drawn.removeable)
        bridge->SetTag("removeable");
    // Before the first turn: a sprite turned once cannot be turned back to 0.
    bridge->SetRotationOffset(drawn.pictureAngle);
    CSkriboGraphicsBridge* attached = AttachBridge(body, std::move(bridge));
    // A picture painted where the stroke was drawn stays there: it turns about the body's centre
    // of mass, so placing that point on the body moves nothing. Turning about its own middle, a
    // polygon's or a curved line's picture would show off by the gap between the two until the
    // level is next read.
    if (tulk::CSprite* picture = drawn.sprite.Get())
    {
        const tulk::CPoint turn = GetCamera().WorldToScreen(GetBodyPosition(body));
        picture->SetCenterPoint(turn.x - picture->GetX(), turn.y - picture->GetY());
    }
    attached->SetTransform(GetBodyPosition(body), body->GetAngle(), CVector2());
    return body;
}

b2Body* CPhysicsTask::CreateDrawnBody(const CDrawnBody& drawn, const std::vector<CShapeDefinition>& shapes,
                                      std::unique_ptr<CSkriboGraphicsBridge> bridge)
{
    std::vector<b2FixtureDef> fixtures(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        fixtures[i].shape = &shapes[i].shape;
        fixtures[i].friction = shapes[i].friction;
        fixtures[i].restitution = shapes[i].restitution;
        fixtures[i].density = shapes[i].density;
    }
    return CreateDrawnBody(drawn, fixtures, std::move(bridge));
}

bool CPhysicsTask::ShouldBeHollow(const CDrawnBody& drawn) const
{
    if (!GetGameOptions().GetGameplay().physicsDoHollowObjectsIfSomethingIsInside || drawn.outline.size() < 3)
        return false;
    // The inside tests want the closing point repeated.
    std::vector<CVector2> outline = TranslatePoints(drawn.position, drawn.outline);
    outline.push_back(outline.front());
    return !myUserPins->IsAnyPinInside(outline) && IsAnythingInsidePolygon(*myWorld, outline);
}

b2Body* CPhysicsTask::AddPrimitiveBody(const CDrawnBody& drawn)
{
    auto bridge = std::make_unique<CSkriboGraphicsBridge>(drawn.sprite);
    if (!ShouldBeHollow(drawn))
        return CreatePrimitiveBody(drawn, std::move(bridge));
    tulk::LogLine(tulk::LogSuccess,
                  "There was something inside: doing a " + std::to_string(int(drawn.shapeType)));
    return CreateOutlineBody(drawn, std::move(bridge));
}

b2Body* CPhysicsTask::AddPolygonBody(const CDrawnBody& drawn)
{
    auto bridge = std::make_unique<CSkriboGraphicsBridge>(drawn.sprite);
    if (!ShouldBeHollow(drawn))
        return CreatePolygonBody(drawn, std::move(bridge));
    tulk::LogLine(tulk::LogSuccess, "There was something inside the polygon");
    return CreateOutlineBody(drawn, std::move(bridge));
}

b2Body* CPhysicsTask::AddStrokeBody(const CDrawnBody& drawn)
{
    return CreateOutlineBody(drawn, std::make_unique<CSkriboGraphicsBridge>(drawn.sprite));
}

b2Body* CPhysicsTask::CreatePrimitiveBody(const CDrawnBody& drawn,
                                          std::unique_ptr<CSkriboGraphicsBridge> bridge)
{
    // A level file can ask for a flat or inside-out box, which has no mass to compute.
    const bool circular = drawn.shapeType == ShapeType::Circle;
    if (!(drawn.size.x > MinObjectSize && (circular || drawn.size.y > MinObjectSize)))
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] a box or circle too small to make was skipped");
        return nullptr;
    }
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef fixture;
    fixture.friction = DefaultFriction;
    fixture.density = DrawnDensity(drawn);
    fixture.restitution = GetGameOptions().GetGameplay().physicsDefaultRestitution;
    if (drawn.shapeType == ShapeType::Box)
    {
        box.SetAsBox(drawn.size.x * 0.5f, drawn.size.y * 0.5f);
        fixture.shape = &box;
    }
    else if (drawn.shapeType == ShapeType::Circle)
    {
        circle.m_radius = drawn.size.x * 0.5f;
        fixture.shape = &circle;
    }
    else
    {
        return nullptr;
    }
    return CreateDrawnBody(drawn, std::vector<b2FixtureDef>{fixture}, std::move(bridge));
}

b2Body* CPhysicsTask::CreatePolygonBody(const CDrawnBody& drawn,
                                        std::unique_ptr<CSkriboGraphicsBridge> bridge)
{
    if (drawn.outline.empty())
        return nullptr;
    return CreateDrawnBody(
        drawn, CreateMergedPolygonShapes(BodyFrameOutline(drawn), DefaultFriction, DrawnDensity(drawn)),
        std::move(bridge));
}

b2Body* CPhysicsTask::CreateOutlineBody(const CDrawnBody& drawn,
                                        std::unique_ptr<CSkriboGraphicsBridge> bridge)
{
    return CreateDrawnBody(
        drawn, CreatePolygonLineShape(BodyFrameOutline(drawn), DefaultFriction, DrawnDensity(drawn), false),
        std::move(bridge));
}

b2Body* CPhysicsTask::CreateBall(const CVector2& position)
{
    b2CircleShape circle;
    circle.m_radius = BallRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = DefaultFriction;
    // What reading the ball from a level gives it, so that a level written and read again
    // plays the same.
    fixture.restitution = GetGameOptions().GetGameplay().skriboBallRestitution;
    CDrawnBody drawn;
    drawn.position = position;
    drawn.removeable = false;
    std::unique_ptr<CSkriboGraphicsBridge> bridge = MakeBallBridge();
    bridge->SetTag(CSkriboGraphicsBridge::BallTag);
    bridge->CreateResetState();
    return CreateDrawnBody(drawn, std::vector<b2FixtureDef>{fixture}, std::move(bridge));
}

b2Body* CPhysicsTask::FindBall() const
{
    for (b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (bridge && bridge->IsBall())
            return body;
    }
    return nullptr;
}

void CPhysicsTask::KickBall(const CVector2& force, float torque)
{
    b2Body* ball = FindBall();
    if (!ball)
        return;
    // The force that would carry the ball's horizontal momentum in one step.
    const float cancel = ball->GetMass() * ball->GetLinearVelocity().x / TimeStepSeconds;
    const bool wasAwake = ball->IsAwake();
    ball->SetAwake(true);
    bool kick = false;
    float fx = force.x;
    if ((fx > 0.0f && cancel < fx) || (fx < 0.0f && cancel > fx))
    {
        fx -= cancel;
        kick = true;
    }
    float t = torque;
    const float spin = ball->GetAngularVelocity();
    if ((t > 0.0f && spin < t) || (t < 0.0f && spin > t))
    {
        t -= spin;
        kick = true;
    }
    if (wasAwake)
    {
        fx *= 0.5f;
        t *= 0.5f;
    }
    if (!kick)
        return;
    ball->ApplyTorque(t, true);
    // At the ball's centre as it is now (the last step's centre only differs when the ball
    // was moved by hand since, and would then turn the push into a spin).
    ball->ApplyForceToCenter(b2Vec2(fx, 0.0f), true);
}

std::unique_ptr<CSkriboDrawingGroup> CPhysicsTask::CreateBallAndStarDrawings() const
{
    auto result = std::make_unique<CSkriboDrawingGroup>();
    CSkriboDrawingGroup star;
    CSkriboDrawingGroup ball;
    if (!tulk::LoadXmlFile(star, StarPictureFile))
        tulk::LogLine(tulk::LogWarning,
                      std::string("[WARNING] level picture: cannot read ") + StarPictureFile);
    if (!tulk::LoadXmlFile(ball, BallPictureFile))
        tulk::LogLine(tulk::LogWarning,
                      std::string("[WARNING] level picture: cannot read ") + BallPictureFile);
    for (const IPhysicsTaskListener* listener : myTaskListeners)
        listener->AddToLevelPicture(*result);
    for (const b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (!bridge)
            continue;
        if (std::unique_ptr<CSkriboDrawingData> placed = bridge->PlaceDrawingImage())
            AddDrawingToGroup(*result, std::move(placed));
        if (bridge->IsBall() && bridge->GetMainSprite() && !ball.IsEmpty())
            AddPictureAt(*result, ball, bridge->GetMainSprite()->GetCenterPosition());
    }
    for (const CCollectable& collectable : myCollectables)
    {
        if (collectable.GetSprite() && !star.IsEmpty())
            AddPictureAt(*result, star, collectable.GetSprite()->GetCenterPosition());
    }
    AddDrawingToGroup(*result, MakePointDrawing(tulk::CPoint(0, 0)));
    AddDrawingToGroup(*result, MakePointDrawing(DesignSpaceCorner));
    return result;
}
