/*
 * Implements the user pin, which is either placed free or fixed to a body and then joined to
 * further bodies. The container joins each further body with CreateJoint and lists it with
 * AddBody, which also records pair reasons so that the held bodies, and any rope pieces touching
 * them, stop colliding. The pin keeps three lists in step: held bodies, its joints in the world,
 * and pair records. DetachBody prunes all three for one body, and the destructor destroys every
 * joint and takes back every reason.
 */
#include "skribo_full/world/cuserpin.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/designspace.h"
#include "skribo_full/world/pairoverflow.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/util/datafilename.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>

using tulk::CSharedPtr;
using tulk::CSprite;
using tulk::CVector2;

namespace
{
/// A rope longer than this is a broken chain (a loop): the walk along it stops.
constexpr int MaxRopeWalk = 10000;

/// Some fixture of a touches or overlaps some fixture of b.
bool Touch(const b2Body* a, const b2Body* b)
{
    // Tests every fixture pair with child index 0 at the bodies' current transforms; the first
    // overlap answers true, so the result holds only for where the bodies stand now.
    for (const b2Fixture* fa = a->GetFixtureList(); fa; fa = fa->GetNext())
    {
        for (const b2Fixture* fb = b->GetFixtureList(); fb; fb = fb->GetNext())
        {
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, a->GetTransform(), b->GetTransform()))
                return true;
        }
    }
    return false;
}

bool IsRopePiece(const b2Body* body)
{
    const CSkriboGraphicsBridge* bridge = GetBridge(body);
    return bridge && bridge->IsRopePiece();
}

/// Removes every entry for which the test holds; the last entry takes a removed one's place.
template <class T, class Test> void SwapRemoveIf(std::vector<T>& entries, Test test)
{
    // The index is not advanced after a removal, so the entry moved in from the back is tested
    // too; order is not kept, e.g. removing a from [a, b, c] leaves [c, b].
    for (size_t i = 0; i < entries.size();)
    {
        if (test(entries[i]))
        {
            entries[i] = std::move(entries.back());
            entries.pop_back();
        }
        else
        {
            ++i;
        }
    }
}
} // namespace

CUserPin::CUserPin(b2World* world)
    : myRadius(GetGameOptions().GetGameplay().userPinInGameRadius), myWorld(world)
{
}

CUserPin::~CUserPin()
{
    // Joints go first; then each pair record gives its reason back to the table, so no reason
    // outlives the pin.
    DestroyJoints();
    for (const std::unique_ptr<CCollisionPairRecord>& pair : myPairs)
        GetCollisionPairTable().TakeBackReason(pair->a, pair->b);
}

void CUserPin::SetSprite(const CSharedPtr<CSprite>& sprite)
{
    // An invalid handle loads DefaultSprite instead, so Place and PlaceOnBody with an empty handle
    // still show the default picture.
    if (sprite.IsValid())
        mySprite = sprite;
    else
        mySprite.Reset(tulk::GetSpriteFactory().LoadSprite(DefaultSprite));
}

void CUserPin::ShowSprite()
{
    if (!mySprite.IsValid())
        return;
    // The sprite is moved to the camera's screen point of the world position.
    const tulk::CPoint screen = GetCamera().WorldToScreen(myPosition);
    mySprite->MoveToInt(screen.x, screen.y);
    mySprite->SetFollowsView(true);
}

void CUserPin::Place(const CVector2& position, const CSharedPtr<CSprite>& sprite)
{
    myRemoveable = false;
    myAttached = false;
    myPosition = position;
    SetSprite(sprite);
    ShowSprite();
}

void CUserPin::PlaceOnBody(b2Body* body, const CVector2& position, const CSharedPtr<CSprite>& sprite)
{
    myAttached = true;
    // The pin counts as fixed even with a null body; then myBody keeps its value (null for a new
    // pin) and GetWorldPoint answers the plain position.
    if (body)
    {
        // Stored in the body's frame so that GetWorldPoint follows the body as it moves and turns.
        myLocalAnchor = ToVector2(body->GetLocalPoint(ToB2(position)));
        myBody = body;
    }
    myPosition = position;
    SetSprite(sprite);
    ShowSprite();
}

CVector2 CUserPin::GetWorldPoint() const
{
    return myBody ? ToVector2(myBody->GetWorldPoint(ToB2(myLocalAnchor))) : myPosition;
}

void CUserPin::UpdatePosition()
{
    myPosition = GetWorldPoint();
    ShowSprite();
}

bool CUserPin::HitTest(const CVector2& point, float extra) const
{
    const CVector2 d = myPosition - point;
    const float reach = myRadius + extra;
    // Squared distance against squared reach, strictly less: with radius 1, extra 0.5 and a point
    // 1.5 away, 2.25 < 2.25 is false.
    return d.x * d.x + d.y * d.y < reach * reach;
}

b2Joint* CUserPin::CreateJoint(b2Body* a, b2Body* b, const CVector2& anchor)
{
    // Without a world, with a null body or with a body joined to itself, no joint is made or
    // listed; so myJoints holds joints only when myWorld is set.
    if (!myWorld || !a || !b || a == b)
        return nullptr;
    b2RevoluteJointDef definition;
    definition.Initialize(a, b, ToB2(anchor));
    // The two joined bodies do not collide through this joint, so no pair reason is needed between
    // them.
    definition.collideConnected = false;
    b2Joint* joint = myWorld->CreateJoint(&definition);
    // Listed so that DetachBody, DestroyJoints and the destructor can destroy it.
    myJoints.push_back(joint);
    return joint;
}

void CUserPin::KeepApart(b2Body* a, b2Body* b)
{
    myPairs.push_back(DisableCollisionForPin(a, b));
}

void CUserPin::AddBody(b2Body* body)
{
    for (b2Body* held : myBodies)
    {
        // One reason per held body; when both are rope pieces only the first branch runs, walking
        // the new body's rope.
        KeepApart(body, held);
        if (IsRopePiece(body))
            DisableCollisionWithRope(body, held);
        else if (IsRopePiece(held))
            DisableCollisionWithRope(held, body);
        // Once IsPairOverflow reports true, the remaining held bodies get no reason.
        if (IsPairOverflow())
            break;
    }
    // The own body is joined to the new body with collideConnected off, so only rope pieces need
    // reasons here.
    if (myBody)
    {
        if (IsRopePiece(body))
            DisableCollisionWithRope(body, myBody);
        else if (IsRopePiece(myBody))
            DisableCollisionWithRope(myBody, body);
    }
    myBodies.push_back(body);
}

void CUserPin::DisableCollisionWithRope(b2Body* rope, b2Body* body)
{
    // The start bridge is taken as present because both callers check IsRopePiece first.
    const CSkriboGraphicsBridge* start = GetBridge(rope);
    for (const bool forward : {false, true})
    {
        b2Body* piece = forward ? start->GetNextRopePiece() : start->GetPreviousRopePiece();
        // The walk runs backward, then forward, and stops at a rope end, on returning to the
        // start, after MaxRopeWalk steps, or at a piece without a bridge.
        for (int walked = 0; piece && piece != rope && walked < MaxRopeWalk; ++walked)
        {
            const CSkriboGraphicsBridge* bridge = GetBridge(piece);
            if (!bridge)
                break;
            // Only pieces that overlap the body now get a reason.
            if (Touch(piece, body))
                KeepApart(piece, body);
            piece = forward ? bridge->GetNextRopePiece() : bridge->GetPreviousRopePiece();
        }
    }
}

void CUserPin::DetachBody(const b2Body* body)
{
    SwapRemoveIf(myBodies, [body](const b2Body* held) { return held == body; });
    SwapRemoveIf(myJoints,
                 [this, body](b2Joint* joint)
                 {
                     if (joint->GetBodyA() != body && joint->GetBodyB() != body)
                         return false;
                     // No world check: a listed joint exists only when myWorld is set.
                     myWorld->DestroyJoint(joint);
                     return true;
                 });
    SwapRemoveIf(myPairs,
                 [body](const std::unique_ptr<CCollisionPairRecord>& pair)
                 {
                     if (pair->a != body && pair->b != body)
                         return false;
                     GetCollisionPairTable().TakeBackReason(pair->a, pair->b);
                     return true;
                 });
}

void CUserPin::DestroyJoints()
{
    for (b2Joint* joint : myJoints)
        myWorld->DestroyJoint(joint);
    // Clearing the list keeps the destructor's own call from destroying anything twice.
    myJoints.clear();
}

void CUserPin::RemoveJoint(const b2Joint* joint)
{
    // Only forgets the joint; the world has already destroyed it.
    SwapRemoveIf(myJoints, [joint](const b2Joint* listed) { return listed == joint; });
}

void CUserPin::Serialize(tulk::CXmlSerializer& serializer)
{
    // The locals start at the default sprite and the option's radius, so writing always stores
    // these, not the pin's actual sprite.
    std::string fileName = DefaultSprite;
    float radius = GetGameOptions().GetGameplay().userPinInGameRadius;
    tulk::SerializeAttribute(serializer, "gfx_file", fileName);
    tulk::SerializeAttribute(serializer, "removeable", myRemoveable);
    CVector2 design = WorldToDesign(myPosition);
    tulk::SerializeObject(serializer, "Position", design);
    // The reach is always the option's; the value on file is only for the reader's eyes.
    tulk::SerializeElement(serializer, "Radius", radius);
    // Writing stops here and leaves the pin unchanged.
    if (serializer.IsWriting())
        return;
    myPosition = DesignToWorld(design);
    // An empty or refused file name leaves the pin without a sprite, and ShowSprite then does
    // nothing.
    if (fileName.empty() || !tulk::CheckDataFileName(fileName, "user pin"))
        mySprite.Release();
    else
        mySprite.Reset(tulk::GetSpriteFactory().LoadSprite(fileName));
    // Unfixed and holding no bodies; AttachAllPins fixes it later.
    myBody = nullptr;
    myBodies.clear();
    myAttached = false;
    ShowSprite();
}
