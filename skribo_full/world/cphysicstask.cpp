/*
 * Runs the rigid-body world of one level. ClearLevel replaces the whole b2World, and with it the
 * fixtureless ground body, the user-pin container and the contact filter wired to it. Update
 * drives each fixed step through the step listeners, the world step, sprites and pins following
 * their bodies, collision dispatch and the completion check. Every removal of a body passes
 * through ReleaseBodyLinks, so task listeners, step listeners and user pins drop the body before
 * it goes. DestroyBody holds back the library's destroy while impacts are told or the world is
 * locked, and myWorldGeneration lets a dispatch notice that a listener cleared the level.
 */
#include "skribo_full/world/cphysicstask.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/bodyqueries.h"
#include "skribo_full/world/ccollisionpairtable.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/pairoverflow.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/util/clogger.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cassert>

using tulk::CVector2;

namespace
{
/// The playing field: a resettable body whose centre leaves it is reset. y grows downwards,
/// so the field reaches far up (-40) and ends just below the screen (15).
constexpr float FieldMinX = -35.0f;
constexpr float FieldMaxX = 35.0f;
constexpr float FieldMinY = -40.0f;
constexpr float FieldMaxY = 15.0f;
const b2Vec2 Gravity(0.0f, 10.0f);

/// One impact to tell: both bodies, the relative speed at the point and the world point.
struct CImpact
{
    b2Body* first;
    b2Body* second;
    // The length of the two bodies' relative velocity at the contact point, not an impulse.
    float impact;
    CVector2 point;
};

// True when no fixture child's bounding box overlaps the bound; a body without fixtures has
// nothing to test and never counts as gone.
bool LeftTheBound(const b2Body* body, const b2AABB& bound)
{
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
    {
        for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child)
        {
            if (b2TestOverlap(fixture->GetAABB(child), bound))
                return false;
        }
    }
    return body->GetFixtureList() != nullptr;
}

// Only the listening body's own listener is called, with the other body as the partner;
// DispatchCollisions calls this once for each side of an impact.
void TellImpact(b2Body* listening, b2Body* other, const CImpact& impact)
{
    const CSkriboGraphicsBridge* bridge = GetBridge(listening);
    if (bridge && bridge->GetCollisionListener())
        bridge->GetCollisionListener()->OnCollision(other, impact.impact, impact.point);
}
} // namespace

CPhysicsTask::CPhysicsTask()
{
    // ClearLevel builds the first world, so the task always holds a world from construction on.
    ClearLevel();
}

CPhysicsTask::~CPhysicsTask()
{
    // ClearLevel leaves a fresh world behind; its user pins are dropped before that world, as in
    // ClearLevel, since they are bound to it.
    ClearLevel();
    myUserPins.reset();
    myWorld.reset();
}

void CPhysicsTask::CreateWorld()
{
    const COptionsGameplay& options = GetGameOptions().GetGameplay();
    // The bound spans plus or minus the option values around the origin: width 100 and height 60
    // give (-100, -60) to (100, 60). FollowBodies destroys moving bodies that leave it.
    myWorldBound.lowerBound = b2Vec2(-options.physicsWorldWidth, -options.physicsWorldHeight);
    myWorldBound.upperBound = b2Vec2(options.physicsWorldWidth, options.physicsWorldHeight);
    myWorld = std::make_unique<b2World>(Gravity);
    myWorld->SetAllowSleeping(true);
    // The filter and the destruction listener are set before any body exists, so every new pair
    // and every joint destroyed with a body reaches them.
    myWorld->SetContactFilter(&myContactFilter);
    myWorld->SetDestructionListener(this);
    myContactFilter.SetWorld(myWorld.get());
    const b2BodyDef groundDefinition;
    myGroundBody = myWorld->CreateBody(&groundDefinition);
    myUserPins = std::make_unique<CUserPinContainer>(myWorld.get(), myGroundBody);
    // A new generation tells a running DispatchCollisions that its gathered impacts name bodies of
    // a dropped world.
    ++myWorldGeneration;
    // StepWorld does nothing while the flag is up, so a new world is what ends an overflow freeze.
    ClearPairOverflow();
}

void CPhysicsTask::ClearLevel()
{
    // Step listeners go first, because they refer to bodies (RefersTo) of the world about to be
    // emptied.
    ClearStepListeners();
    if (myWorld)
        DestroyEveryBody();
    // Bodies waiting here were just destroyed by DestroyEveryBody; keeping them would destroy them
    // a second time later.
    myDeferredDestroys.clear();
    myBodyRefusalLogged = false;
    // The pins go before their world: those on the ground body may still hold joints.
    myUserPins.reset();
    myWorld.reset();
    CreateWorld();
    myWallPins.clear();
    myForceObjects.clear();
    myLevelComplete = false;
    myRopes.clear();
    // Listeners hear OnLevelCleared only after the new world exists, so they can already use it.
    for (IPhysicsTaskListener* listener : myTaskListeners)
        listener->OnLevelCleared();
    // This also runs when there was no world to empty (the first call), so the shared pair table
    // never carries entries into a new level.
    GetCollisionPairTable().Clear();
    myCollectables.clear();
}

void CPhysicsTask::DestroyEveryBody()
{
    b2Body* next = nullptr;
    // next is read before the body is destroyed, since a destroyed body's GetNext can no longer be
    // used.
    for (b2Body* body = myWorld->GetBodyList(); body; body = next)
    {
        next = body->GetNext();
        if (body == myGroundBody)
            continue;
        ReleaseBodyLinks(body);
        DeleteBridge(body);
        myWorld->DestroyBody(body);
    }
    // Every entry names a body gone now (the ground never pairs with itself): the table empties
    // at once rather than body by body, which is quadratic on a level of many pinned bodies.
    GetCollisionPairTable().Clear();
}

void CPhysicsTask::ReleaseBodyLinks(b2Body* body)
{
    for (IPhysicsTaskListener* listener : myTaskListeners)
        listener->OnBodyLeaving(body);
    RemoveStepListenersOf(body);
    myUserPins->DetachBody(body);
}

void CPhysicsTask::RecheckBallPosition()
{
    if (!myWorld)
        return;
    int balls = 0;
    // Each ball overwrites the reset state, so with several balls the last one in the world's body
    // list wins.
    for (const b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (!bridge || !bridge->IsBall())
            continue;
        myBallResetState.position = GetBodyPosition(body);
        myBallResetState.linearVelocity = ToVector2(body->GetLinearVelocity());
        myBallResetState.angularVelocity = body->GetAngularVelocity();
        ++balls;
    }
    if (balls == 0)
        tulk::LogLine(
            tulk::LogError,
            "CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball in this level.");
    else if (balls > 1)
        tulk::LogLine(tulk::LogError,
                      "CPhysicsTask::RecheckBallPosition() - found multiple balls in this level, "
                      "couldn't figure out which to use.");
}

void CPhysicsTask::ApplyDefaultRestitution(bool allBodies)
{
    const COptionsGameplay& options = GetGameOptions().GetGameplay();
    for (b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        const bool ball = bridge && bridge->IsBall();
        // Bodies other than the ball are touched only with allBodies; the ball always takes
        // skriboBallRestitution.
        if (!ball && !allBodies)
            continue;
        const float restitution = ball ? options.skriboBallRestitution : options.physicsDefaultRestitution;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        {
            // Only fixtures still at 0 take the default, so a level's own restitution stays; a
            // fixture meant to be 0 cannot be told apart from one left unset.
            if (fixture->GetRestitution() == 0.0f)
                fixture->SetRestitution(restitution);
        }
    }
}

void CPhysicsTask::Update(float dt)
{
    // Listeners run before the step so that their forces act in it; they always get the fixed
    // step, never the frame's dt.
    for (const std::unique_ptr<IStepListener>& listener : myStepListeners)
        listener->Step(TimeStepSeconds);
    StepWorld(dt);
    if (dt > 0.0f)
    {
        for (IPhysicsTaskListener* listener : myTaskListeners)
            listener->OnLevelTime(TimeStepMilliseconds);
    }
    // Dispatch runs even while an overflow freezes the world, so bodies deferred by DestroyBody
    // are still destroyed.
    DispatchCollisions();
    UpdateLevelComplete();
}

void CPhysicsTask::StepWorld(float dt)
{
    // While the flag is up the world stays frozen until ClearLevel makes a new one.
    if (IsPairOverflow())
        return;
    if (dt <= 0.0f)
    {
        // With dt <= 0 sprites are only placed from their bodies, with zero velocity, so the
        // editor shows moved bodies without any simulation.
        for (b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
        {
            if (CSkriboGraphicsBridge* bridge = GetBridge(body))
                bridge->SetTransform(GetBodyPosition(body), body->GetAngle(), CVector2());
        }
        return;
    }
    // Queued pair-table changes are applied and the filter's count restarts before the step, so
    // every pair the step judges sees the current table and a fresh budget.
    GetCollisionPairTable().RefilterQueued();
    myContactFilter.StartStep();
    // The same count serves as both velocity and position iterations.
    myWorld->Step(TimeStepSeconds, SolverIterations, SolverIterations);
    // Following happens after the step, outside the library's callbacks, where bodies may be reset
    // or destroyed.
    FollowBodies();
    FollowPins();
}

void CPhysicsTask::FollowBodies()
{
    // Bodies that left the world bound are skipped here and go afterwards. A sleeping body has
    // not moved since it was last followed (SetBodyPosition wakes what it moves), so most of a
    // settled level costs nothing here; static bodies are few and always followed.
    std::vector<b2Body*> escaped;
    b2Body* next = nullptr;
    for (b2Body* body = myWorld->GetBodyList(); body; body = next)
    {
        next = body->GetNext();
        // Kinematic bodies count as dynamic here; only static bodies are followed even when they
        // do not sleep.
        const bool dynamic = body->GetType() != b2_staticBody;
        if (dynamic && !body->IsAwake())
            continue;
        if (dynamic && LeftTheBound(body, myWorldBound))
        {
            escaped.push_back(body);
            continue;
        }
        if (CSkriboGraphicsBridge* bridge = GetBridge(body))
        {
            bridge->SetTransform(GetBodyPosition(body), body->GetAngle(), CVector2());
            if (bridge->IsBall())
                TakeStars(body);
        }
        CheckBodyBounds(body);
    }
    for (b2Body* body : escaped)
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        // A ball or resettable body lost this way is logged, since it cannot be reset any more.
        if (bridge && (bridge->IsBall() || bridge->GetResetState()))
            tulk::LogLine(tulk::LogError,
                          "Physics broken, kinda. A resetable body passed the boarders and leaked and died.");
        DestroyBody(body);
    }
}

void CPhysicsTask::FollowPins()
{
    // A wall pin's joints all sit at the pin; the world moves them with their bodies. A rocket's
    // mount has no joint and rides the body it pushes.
    for (const std::unique_ptr<CWallPin>& pin : myWallPins)
    {
        // A pin's joints all share its point, so the last joint's anchor A gives the pin's world
        // position.
        if (!pin->GetJoints().empty())
            pin->SetWorldPosition(ToVector2(pin->GetJoints().back()->GetAnchorA()));
        else
            pin->FollowMountBody();
    }
    for (const std::unique_ptr<CUserPin>& pin : myUserPins->GetPins())
        pin->UpdatePosition();
}

void CPhysicsTask::TakeStars(b2Body* ball)
{
    const b2Fixture* first = ball->GetFixtureList();
    // Stars are taken only by a ball whose first fixture is a circle, using that circle's radius;
    // otherwise myBallPosition keeps its old value.
    if (!first || first->GetType() != b2Shape::e_circle)
        return;
    myBallPosition = GetBodyPosition(ball);
    const float radius = first->GetShape()->m_radius;
    // Taken stars stay in the list (remove is false), so the indices do not shift during this
    // loop.
    for (size_t i = 0; i < myCollectables.size(); ++i)
    {
        if (!myCollectables[i].IsTaken() && myCollectables[i].Overlaps(myBallPosition, radius))
            RemoveCollectable(static_cast<int>(i), false);
    }
}

void CPhysicsTask::CheckBodyBounds(b2Body* body)
{
    const CSkriboGraphicsBridge* bridge = GetBridge(body);
    if (!bridge || !bridge->GetResetState())
        return;
    const CVector2 p = GetBodyPosition(body);
    // The field limits are inclusive: a centre at exactly x = 35 stays in play.
    if (p.x >= FieldMinX && p.x <= FieldMaxX && p.y >= FieldMinY && p.y <= FieldMaxY)
        return;
    // Before completion the body is always reset; after it, reset only with
    // gameResetThingsIfLevelFinished, else destroyed.
    if (!myLevelComplete || GetGameOptions().GetGameplay().gameResetThingsIfLevelFinished)
        ResetBody(body);
    else
        DestroyBody(body);
}

void CPhysicsTask::ResetBody(b2Body* body)
{
    const CSkriboGraphicsBridge* bridge = GetBridge(body);
    if (!bridge || !bridge->GetResetState())
        return;
    const CResetState state = *bridge->GetResetState();
    // Releasing the links drops the body's step listeners and user-pin joints, so a rocket or pin
    // no longer acts on the reset body.
    ReleaseBodyLinks(body);
    SetBodyPosition(body, state.position, state.angle);
    // Putting the body to sleep clears the force and torque gathered on it.
    body->SetAwake(false);
    body->SetAwake(true);
    // The velocities come from the stored reset state and are set after the body is awake again.
    body->SetLinearVelocity(ToB2(state.linearVelocity));
    body->SetAngularVelocity(state.angularVelocity);
}

void CPhysicsTask::DestroyBody(b2Body* body)
{
    assert(body != myGroundBody);
    // With asserts compiled out, null and the ground body are still refused here.
    if (!body || body == myGroundBody)
        return;
    // A body already waiting to be destroyed is skipped, so a second call during a dispatch
    // neither releases nor destroys it twice.
    if (std::find(myDeferredDestroys.begin(), myDeferredDestroys.end(), body) != myDeferredDestroys.end())
        return;
    ReleaseBodyLinks(body);
    for (const std::unique_ptr<CWallPin>& pin : myWallPins)
        pin->ForgetBody(body);
    DeleteBridge(body);
    GetCollisionPairTable().RemoveBody(body);
    // Links, bridge and pair entries go at once and only the library's destroy waits; with its
    // bridge deleted, impacts still queued for this body find no listener on its side.
    if (myDispatching || myWorld->IsLocked())
        myDeferredDestroys.push_back(body);
    else
        myWorld->DestroyBody(body);
}

void CPhysicsTask::DestroyDeferredBodies()
{
    std::vector<b2Body*> bodies;
    // The list is swapped out first, so the member is empty before any destroy runs.
    bodies.swap(myDeferredDestroys);
    for (b2Body* body : bodies)
        myWorld->DestroyBody(body);
}

void CPhysicsTask::DispatchCollisions()
{
    const bool debug = GetGameOptions().GetDebugFlag(DebugFlag::PhysicsShowCollisions);
    // Most levels have no listener at all: then there is nothing to tell.
    if (!CSkriboGraphicsBridge::AnyBridgeListens() && !debug)
    {
        DestroyDeferredBodies();
        return;
    }
    std::vector<CImpact> impacts;
    for (b2Contact* contact = myWorld->GetContactList(); contact; contact = contact->GetNext())
    {
        const b2Manifold* manifold = contact->GetManifold();
        // Overlapping bounding boxes without manifold points are not impacts.
        if (manifold->pointCount == 0)
            continue;
        b2Body* first = contact->GetFixtureA()->GetBody();
        b2Body* second = contact->GetFixtureB()->GetBody();
        const CSkriboGraphicsBridge* firstBridge = GetBridge(first);
        const CSkriboGraphicsBridge* secondBridge = GetBridge(second);
        // Without the debug flag both bodies need a bridge; with it, a contact where only one body
        // is bridged still goes on if that body listens.
        if (!debug && (!firstBridge || !secondBridge))
            continue;
        const bool firstListens = firstBridge && firstBridge->GetCollisionListener();
        const bool secondListens = secondBridge && secondBridge->GetCollisionListener();
        if (!firstListens && !secondListens)
            continue;
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        for (int32 i = 0; i < manifold->pointCount; ++i)
        {
            const b2Vec2 point = world.points[i];
            // First minus second at the point: a body falling at 3 onto a static floor gives an
            // impact of 3.
            const b2Vec2 relative = first->GetLinearVelocityFromWorldPoint(point) -
                                    second->GetLinearVelocityFromWorldPoint(point);
            impacts.push_back({first, second, relative.Length(), ToVector2(point)});
        }
    }
    // Impacts are gathered before any listener runs, so listeners that destroy bodies cannot
    // change the contact list being walked.
    const unsigned generation = myWorldGeneration;
    myDispatching = true;
    for (const CImpact& impact : impacts)
    {
        TellImpact(impact.first, impact.second, impact);
        // A listener that cleared the level replaced the world; the remaining impacts name bodies
        // of the old world, so telling stops.
        if (generation != myWorldGeneration)
            break;
        TellImpact(impact.second, impact.first, impact);
        if (generation != myWorldGeneration)
            break;
    }
    myDispatching = false;
    // Bodies destroyed by listeners go now that no gathered impact is being told.
    DestroyDeferredBodies();
}

void CPhysicsTask::UpdateLevelComplete()
{
    // An empty star list is never complete, so a level without stars never sets this flag.
    myLevelComplete =
        !myCollectables.empty() && std::all_of(myCollectables.begin(), myCollectables.end(),
                                               [](const CCollectable& star) { return star.IsTaken(); });
}

void CPhysicsTask::RemoveCollectable(int index, bool remove)
{
    assert(index >= 0 && index < static_cast<int>(myCollectables.size()));
    if (index < 0 || index >= static_cast<int>(myCollectables.size()))
        return;
    if (!remove)
    {
        myCollectables[index].Take();
        return;
    }
    // The last record moves into the gap: removing index 0 from A, B, C leaves C, B, renumbered 0
    // and 1.
    myCollectables[index] = myCollectables.back();
    myCollectables.pop_back();
    for (size_t i = 0; i < myCollectables.size(); ++i)
        myCollectables[i].SetIndex(static_cast<int>(i));
}

void CPhysicsTask::AddCollectable(const CCollectable& star)
{
    myCollectables.push_back(star);
    myCollectables.back().SetIndex(static_cast<int>(myCollectables.size()) - 1);
}

void CPhysicsTask::AddStepListener(std::unique_ptr<IStepListener> listener)
{
    // A null listener is ignored.
    if (listener)
        myStepListeners.push_back(std::move(listener));
}

void CPhysicsTask::RemoveStepListenersOf(const b2Body* body)
{
    for (size_t i = 0; i < myStepListeners.size();)
    {
        if (myStepListeners[i]->RefersTo(body))
        {
            // Swap and pop: i is not advanced, so the listener moved into place is checked too;
            // the order of listeners is not kept.
            myStepListeners[i] = std::move(myStepListeners.back());
            myStepListeners.pop_back();
        }
        else
        {
            ++i;
        }
    }
}

void CPhysicsTask::ClearStepListeners()
{
    myStepListeners.clear();
}

void CPhysicsTask::AddTaskListener(IPhysicsTaskListener* listener)
{
    // Null and duplicates are ignored, so a listener is told each event once.
    if (listener &&
        std::find(myTaskListeners.begin(), myTaskListeners.end(), listener) == myTaskListeners.end())
        myTaskListeners.push_back(listener);
}

void CPhysicsTask::RemoveTaskListener(IPhysicsTaskListener* listener)
{
    myTaskListeners.erase(std::remove(myTaskListeners.begin(), myTaskListeners.end(), listener),
                          myTaskListeners.end());
}

void CPhysicsTask::AddWallPin(std::unique_ptr<CWallPin> pin)
{
    if (pin)
        myWallPins.push_back(std::move(pin));
}

void CPhysicsTask::AddForceObject(std::unique_ptr<CForceObject> force)
{
    if (force)
        myForceObjects.push_back(std::move(force));
}

std::vector<b2Body*> CPhysicsTask::GetBodiesAt(const CVector2& point, bool includeStatic) const
{
    // myWorld is dereferenced without a check; the task holds a world from construction until
    // destruction.
    return GetBodiesAtPoint(*myWorld, point, includeStatic);
}

void CPhysicsTask::SayGoodbye(b2Joint* joint)
{
    // The world destroys a body's joints with it: no pin may keep one.
    for (const std::unique_ptr<CWallPin>& pin : myWallPins)
        pin->RemoveJoint(joint);
    // myUserPins can be null here, between its reset in ClearLevel or the destructor and the
    // making of the next container.
    if (myUserPins)
        myUserPins->RemoveJoint(joint);
}
