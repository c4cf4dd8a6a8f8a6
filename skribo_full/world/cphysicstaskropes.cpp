// Ropes: a chain of short box bodies along a drawn line, neighbours joined at their shared end
// by revolute joints, the ends joined to the user pins there. Members of CPhysicsTask.
//
// Pieces are separate bodies rather than one body with many boxes, so the rope bends; their
// boxes reach past both ends so that the chain shows no gaps when it bends. All pieces share a
// negative group: pieces never collide with each other, of one rope or of two, which keeps a
// bent rope from pushing itself apart at its joints. A distance or rope joint from pin to pin
// was rejected: it hangs and swings but cannot wrap around or lie on a body.
#include "skribo_full/world/cphysicstask.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/bodyshapes.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/random.h"

#include <box2d/b2_body.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

using tulk::CVector2;

namespace
{
/// A rope sprite is this many pixels wider than the piece it shows, so neighbours overlap.
constexpr int RopeSpriteExtraPixels = 8;

/// A rope sprite of one of the five files, sized to the target width: a random window of a
/// wider image, a narrower one stretched.
tulk::CSharedPtr<tulk::CSprite> LoadRopeSprite(const tulk::CColor& colour, int targetWidth)
{
    const std::string file =
        CPhysicsTask::RopeSpriteFile(colour, tulk::RandomInt(1, CPhysicsTask::RopeSpriteCount));
    tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(file));
    if (!sprite.IsValid())
        return sprite;
    const tulk::CRect rect = sprite->GetRect();
    if (rect.w > targetWidth)
    {
        // Offsets 0 .. w - t - 2; an image one pixel wider than the target shows its left part.
        const int range = rect.w - targetWidth - 1;
        const int x = range > 0 ? tulk::RandomInt(0, range - 1) : 0;
        sprite->SetImageRect(tulk::CRect(x, 0, targetWidth, rect.h));
    }
    else if (rect.w < targetWidth)
    {
        sprite->Resize(targetWidth, rect.h);
    }
    return sprite;
}
} // namespace

std::string CPhysicsTask::RopeSpriteFile(const tulk::CColor& colour, int index)
{
    // The pen colours' blue bytes pick the coloured sets.
    const char* suffix = "";
    if (colour.b == 55)
        suffix = "_red";
    else if (colour.b == 102)
        suffix = "_green";
    else if (colour.b == 25 || colour.b == 221)
        suffix = "_blue";
    return "data/gfx/rope_piece_0" + std::to_string(index) + suffix + ".png";
}

void CPhysicsTask::AddRope(const CVector2& position, float angle, const std::vector<CVector2>& points,
                           bool removeable, const tulk::CColor& colour)
{
    BuildRope(position, angle, points, colour, FreeRopeName(removeable));
}

std::string CPhysicsTask::FreeRopeName(bool removeable) const
{
    // A name taken twice would make two ropes one: erased together, saved as one. A number
    // that either form of the name uses is taken, so no rope's name lies inside another's. The
    // record of an erased rope is replaced when its name is taken again.
    for (int number = 1;; ++number)
    {
        const std::string plain = "da_rope_" + std::to_string(number);
        if (!FindBodyById(plain) && !FindBodyById("removeable_" + plain))
            return removeable ? "removeable_" + plain : plain;
    }
}

std::vector<CPhysicsTask::CRopePieceBody> CPhysicsTask::BuildRopePieces(const CVector2& position,
                                                                        const std::vector<CVector2>& points)
{
    std::vector<CRopePieceBody> bodies;
    if (myWorld->IsLocked() || tulk::IsWorkStopped())
        return bodies;
    const COptionsGameplay& options = GetGameOptions().GetGameplay();
    const std::vector<CRopePiece> pieces =
        CreateRopeSegmentShapes(points, options.ropeExtents, options.ropeOverlap);
    const size_t held = size_t(myWorld->GetBodyCount()) - 1 - CountBodies();
    if (myKeepsBodyBound && held + pieces.size() > MaxRopePieces)
    {
        RefuseMaking("a rope",
                     "the world would hold more than " + std::to_string(MaxRopePieces) + " rope pieces");
        return bodies;
    }
    for (const CRopePiece& piece : pieces)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position = ToB2(position + piece.box.centre);
        definition.angle = piece.box.angle;
        b2Body* body = myWorld->CreateBody(&definition);
        b2PolygonShape box = SegmentBoxShape({CVector2(), 0.0f, piece.box.halfExtents});
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.friction = options.ropeFriction;
        fixture.density = options.ropeDensity;
        fixture.restitution = 0.0f;
        fixture.filter.groupIndex = RopeGroup;
        if (!CreateCheckedFixture(body, fixture, "rope piece"))
        {
            myWorld->DestroyBody(body);
            break;
        }
        MakeStaticWhenMassless(body);
        bodies.push_back({body, 2.0f * (piece.box.halfExtents.x - options.ropeOverlap)});
    }
    for (size_t k = 1; k < bodies.size(); ++k)
    {
        b2RevoluteJointDef joint;
        joint.Initialize(bodies[k - 1].body, bodies[k].body, ToB2(position + pieces[k].start));
        joint.collideConnected = false;
        myWorld->CreateJoint(&joint);
    }
    return bodies;
}

void CPhysicsTask::BuildRope(const CVector2& position, float angle, const std::vector<CVector2>& points,
                             const tulk::CColor& colour, const std::string& name)
{
    const std::vector<CRopePieceBody> pieces = BuildRopePieces(position, points);
    if (pieces.empty())
        return;
    b2Body* previous = nullptr;
    for (const CRopePieceBody& made : pieces)
    {
        b2Body* piece = made.body;
        // As long as the line the piece covers (the last may be shorter), a little longer.
        const int targetWidth = int(GetCamera().GetScale().x * made.length + 0.5f) + RopeSpriteExtraPixels;
        auto bridge = std::make_unique<CSkriboGraphicsBridge>(LoadRopeSprite(colour, targetWidth));
        bridge->SetColor(colour);
        bridge->SetSavedWithLevel(false);
        bridge->SetTag(name);
        if (previous)
        {
            bridge->SetPreviousRopePiece(previous);
            GetBridge(previous)->SetNextRopePiece(piece);
        }
        CSkriboGraphicsBridge* attached = AttachBridge(piece, std::move(bridge));
        attached->SetTransform(GetBodyPosition(piece), piece->GetAngle(), CVector2());
        previous = piece;
    }
    AttachRopeEnd(position + points.front(), pieces.front().body);
    AttachRopeEnd(position + points.back(), pieces.back().body);
    CShapeRecord record;
    record.type = ShapeType::Box;
    record.centre = position;
    record.angle = angle;
    record.weight = 0.91f;
    record.points = points;
    myRopes[name] = record;
}

void CPhysicsTask::AttachRopeEnd(const CVector2& end, b2Body* piece)
{
    CUserPin* pin = myUserPins->PinAt(end, 0.0f);
    if (!pin || !pin->GetBody())
        return;
    pin->CreateJoint(pin->GetBody(), piece, pin->GetPosition());
    pin->AddBody(piece);
}

bool CPhysicsTask::GetRopePoints(const std::string& name, std::vector<CVector2>& points) const
{
    const auto rope = myRopes.find(name);
    if (rope == myRopes.end())
        return false;
    points.clear();
    for (CVector2 p : rope->second.points)
    {
        p.Rotate(rope->second.angle);
        points.push_back(rope->second.centre + p);
    }
    return true;
}
