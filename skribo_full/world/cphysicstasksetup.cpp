// Setting a level up for play: reset positions, the joints of wall pins, rockets, and the game's
// user pins. Members of CPhysicsTask.
#include "skribo_full/world/cphysicstask.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/bodyqueries.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/cconstantforce.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/cuserpincontainer.h"
#include "skribo_full/world/cwallpin.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/ctypedvalue.h"

#include <box2d/b2_body.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <map>

using tulk::CVector2;

namespace
{
/// A rocket pushes with its arrow's direction times this.
constexpr float RocketForceFactor = 50.0f;
/// The image parameter that holds the colour an image is drawn in.
constexpr int ImageColorParameter = 129;
// Sprite and colour of the non-removeable user pins placed at single-axis wall pins when
// showUserPinsAtSinglePointWallpins is set.
constexpr const char* FixedUserPinSprite = "data/gfx/game_pin_02.xml";
const tulk::CColor FixedUserPinColor(190, 25, 24, 255);

/// A wall pin over a body, found on a force object's arrow.
struct CRocketMount
{
    // First body GetBodiesAt finds under the pin, or null.
    b2Body* body;
    CWallPin* pin;
};

/// A joint fixing a single body to the background at a wall pin.
struct CSingleFix
{
    b2Body* body;
    // The joint from the body to the anchor; a single pin carries no other joint.
    b2Joint* joint;
    CWallPin* pin;
};

/// A second pin fixing the same single body: it can neither move nor turn, and the joints that
/// fixed it to the background go (their pins show nothing more).
void MakeImmovable(b2World& world, b2Body* body, std::vector<CSingleFix>& fixes, bool showSingle)
{
    body->SetType(b2_staticBody);
    // A matching entry is replaced by the last and i stays, so the moved entry is tested too.
    for (size_t i = 0; i < fixes.size();)
    {
        if (fixes[i].body != body)
        {
            ++i;
            continue;
        }
        world.DestroyJoint(fixes[i].joint);
        if (showSingle)
            fixes[i].pin->SetSingleAxis(false);
        fixes[i].pin->ClearJoints();
        fixes[i] = fixes.back();
        fixes.pop_back();
    }
}

// Revolute joint at the anchor; its two bodies stop colliding with each other.
b2Joint* JoinAtPin(b2World& world, b2Body* a, b2Body* b, const CVector2& anchor)
{
    b2RevoluteJointDef definition;
    definition.Initialize(a, b, ToB2(anchor));
    definition.collideConnected = false;
    return world.CreateJoint(&definition);
}
} // namespace

// The current pose of each body with a reset state becomes its reset pose; a ball lacking one gets
// one, and other bodies without one are skipped. The state is rebuilt from its default first, so
// any other field it holds goes back to its default.
void CPhysicsTask::StoreResetPositions()
{
    for (b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
    {
        CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (!bridge)
            continue;
        if (bridge->IsBall() && !bridge->GetResetState())
        {
            tulk::GetLogger() << "Somehow there's no reset shit for this one" << tulk::Write;
            bridge->CreateResetState();
        }
        if (CResetState* state = bridge->GetResetState())
        {
            tulk::GetLogger() << "Resetting reset positions" << tulk::Write;
            *state = CResetState();
            state->position = GetBodyPosition(body);
            state->angle = body->GetAngle();
        }
    }
}

// Pins inside a force object become rockets: records are grouped by body, each body gets one
// CConstantForce at its first pin, and the grouped pins are marked as rocket mounts for
// CreateWallPinJoints to skip. A pin inside two force objects is recorded under both.
void CPhysicsTask::CreateForceObjectForces()
{
    // Keyed by the force object's place in its list, so rockets are made in level order.
    std::map<size_t, std::vector<CRocketMount>> mounts;
    for (const std::unique_ptr<CWallPin>& pin : myWallPins)
    {
        for (size_t i = 0; i < myForceObjects.size(); ++i)
        {
            if (!myForceObjects[i]->HitTest(pin->GetPosition()))
                continue;
            tulk::LogLine(tulk::LogSuccess, "FORCE PIN FOUND!");
            const std::vector<b2Body*> bodies = GetBodiesAt(pin->GetPosition(), true);
            mounts[i].push_back({bodies.empty() ? nullptr : bodies.front(), pin.get()});
        }
    }
    std::vector<CRocketMount> marked;
    // Example: object 0 holds pins A and B on body X and C on body Y. Pass one: B leaves as A's
    // second pin, X gets a two-pin force, A and B are marked, and the list is {C}. Pass two: Y
    // gets a one-pin force from C.
    for (auto& [index, list] : mounts)
    {
        while (!list.empty())
        {
            const CRocketMount first = list.front();
            CWallPin* second = nullptr;
            // Later records on the same body leave too, neither forced nor marked.
            for (size_t j = 1; j < list.size();)
            {
                if (list[j].body != first.body)
                {
                    ++j;
                    continue;
                }
                second = second ? second : list[j].pin;
                list[j] = list.back();
                list.pop_back();
            }
            // A pin over no body makes no force but is still marked, with a null body.
            if (first.body)
            {
                const CVector2 force = myForceObjects[index]->GetDirection() * RocketForceFactor;
                // The last argument tells whether a second pin holds the body.
                const CVector2 local = GetCentreFrameLocal(first.body, first.pin->GetPosition());
                AddStepListener(
                    std::make_unique<CConstantForce>(first.body, force, 0.0f, local, second != nullptr));
            }
            marked.push_back(first);
            if (second)
                marked.push_back({first.body, second});
            list.front() = list.back();
            list.pop_back();
        }
    }
    for (const CRocketMount& mount : marked)
        mount.pin->SetRocketMount(mount.body);
}

// Under each non-rocket pin the last static body found is the anchor (else the ground body); the
// first two others are joined, and further ones are joined to the first. A pin over one body ties
// it to the anchor; a second such pin on the same body makes it static.
void CPhysicsTask::CreateWallPinJoints()
{
    // Must run first: it marks the rocket mounts skipped below.
    CreateForceObjectForces();
    const bool showSingle = GetGameOptions().GetGameplay().showOnlySinglePointWallpins;
    std::map<const b2Body*, int> singlePins;
    std::vector<CSingleFix> fixes;
    for (const std::unique_ptr<CWallPin>& pinHandle : myWallPins)
    {
        CWallPin* pin = pinHandle.get();
        if (pin->IsRocketMount())
            continue;
        const CVector2 at = pin->GetPosition();
        b2Body* anchor = myGroundBody;
        b2Body* first = nullptr;
        b2Body* second = nullptr;
        std::vector<b2Body*> extra;
        for (b2Body* body : GetBodiesAt(at, true))
        {
            if (body->GetType() == b2_staticBody)
                anchor = body;
            else if (!first)
                first = body;
            else if (!second)
                second = body;
            else
                extra.push_back(body);
        }
        if (!first)
            continue;
        const bool single = second == nullptr;
        // Counted only for single pins, so a pin shared by two bodies never makes one immovable.
        if (single && singlePins[first]++ > 0)
        {
            if (showSingle)
                pin->SetSingleAxis(false);
            MakeImmovable(*myWorld, first, fixes, showSingle);
            continue;
        }
        if (single)
            second = anchor;
        // Old joints go first, so running this again does not double them.
        for (b2Joint* joint : pin->GetJoints())
            myWorld->DestroyJoint(joint);
        pin->ClearJoints();
        pin->AddJoint(JoinAtPin(*myWorld, first, second, at));
        // Bodies F, S, E1, E2 give joints F-S, F-E1 and F-E2, and collisions S-E1, S-E2 and E1-E2
        // are switched off.
        for (size_t i = 0; i < extra.size(); ++i)
        {
            pin->AddJoint(JoinAtPin(*myWorld, first, extra[i], at));
            DisableCollisionBetween(second, extra[i]);
            for (size_t j = 0; j < i; ++j)
                DisableCollisionBetween(extra[j], extra[i]);
        }
        if (single)
            fixes.push_back({first, pin->GetJoints().front(), pin});
        if (showSingle)
            pin->SetSingleAxis(single);
    }
    if (!GetGameOptions().GetGameplay().showUserPinsAtSinglePointWallpins)
        return;
    for (const std::unique_ptr<CWallPin>& pin : myWallPins)
    {
        if (!pin->IsSingleAxis())
            continue;
        // AddUserPin answers true without adding when a pin is already there; the count shows a
        // real addition.
        const size_t before = myUserPins->GetPins().size();
        AddUserPin(pin->GetPosition(), FixedUserPinSprite, FixedUserPinColor);
        if (myUserPins->GetPins().size() > before)
            myUserPins->GetPins().back()->SetRemoveable(false);
    }
}

// The nearest body within userPinInGameRadius takes the pin; a ball is refused unless the options
// allow it, and an existing pin there answers true unchanged.
bool CPhysicsTask::AddUserPin(const CVector2& point, const std::string& gfxFile, const tulk::CColor& color)
{
    const COptionsGameplay& options = GetGameOptions().GetGameplay();
    const CBodiesNear near = FindBodiesNear(*myWorld, point, true);
    if (!near.nearest || !(near.distance < options.userPinInGameRadius))
        return false;
    const CSkriboGraphicsBridge* bridge = GetBridge(near.nearest);
    if (!options.userPinsCanBeAttachedToTheBall && bridge && bridge->IsBall())
        return false;
    for (const std::unique_ptr<CUserPin>& pin : myUserPins->GetPins())
    {
        if (pin->GetBody() == near.nearest && pin->HitTest(point, 0.0f))
            return true;
    }
    tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(gfxFile));
    if (sprite.IsValid() && sprite->GetImage())
        sprite->GetImage()->SetParameter(ImageColorParameter, tulk::CTypedValue(color));
    myUserPins->AddPinOnBody(point, near.nearest, sprite);
    if (options.userPinsAttachToMultipleBodies)
    {
        // The search lists a body once per fixture under the point; each is joined once.
        std::vector<b2Body*> joined{near.nearest};
        for (b2Body* other : near.containing)
        {
            if (std::find(joined.begin(), joined.end(), other) != joined.end())
                continue;
            joined.push_back(other);
            myUserPins->AttachPinsToBody(other);
        }
    }
    return true;
}

void CPhysicsTask::RemoveAllJoints(b2Body* body)
{
    myUserPins->DetachBody(body);
    for (const std::unique_ptr<CWallPin>& pin : myWallPins)
    {
        // Copied: RemoveJoint changes the pin's list while it is walked.
        const std::vector<b2Joint*> joints = pin->GetJoints();
        for (b2Joint* joint : joints)
        {
            if (joint->GetBodyA() != body && joint->GetBodyB() != body)
                continue;
            myWorld->DestroyJoint(joint);
            pin->RemoveJoint(joint);
        }
    }
}
