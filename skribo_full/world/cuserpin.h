#pragma once

#include "skribo_full/world/ccollisionpairtable.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <memory>
#include <vector>

class b2Body;
class b2Joint;
class b2World;

namespace tulk
{
class CXmlSerializer;
}

/// A pin holding bodies together at one point: fixed to its own body, joined by a revolute
/// joint at the pin to every further body under it, and keeping the bodies it holds from
/// colliding with each other (through reasons in the body-pair table, which it takes back when
/// it lets go). Owned by the user-pin container. Its joints live in the world; the pin destroys
/// them when it goes or lets go of a body, and forgets one the world destroyed (RemoveJoint).
class CUserPin
{
public:
    static constexpr const char* DefaultSprite = "data/gfx/game_pin_01.xml";

    /// Not fixed, removeable, its reach the option userPinInGameRadius. The world is not owned
    /// and must outlive the pin (or be null: then no joint is made).
    explicit CUserPin(b2World* world);
    /// Destroys its joints and takes back its reasons.
    ~CUserPin();
    CUserPin(const CUserPin&) = delete;
    CUserPin& operator=(const CUserPin&) = delete;

    /// A pin standing free at a world point: not fixed, not removeable. No sprite: the default.
    void Place(const tulk::CVector2& position, const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// A pin fixed to a body (when one is given) at a world point.
    void PlaceOnBody(b2Body* body, const tulk::CVector2& position,
                     const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// Follows the own body; a pin without one stays where it is.
    void UpdatePosition();
    /// The point lies strictly within the reach plus `extra`.
    bool HitTest(const tulk::CVector2& point, float extra) const;
    /// A revolute joint between a and b at the anchor (world point), listed by the pin; none
    /// without a world.
    b2Joint* CreateJoint(b2Body* a, b2Body* b, const tulk::CVector2& anchor);
    /// Keeps a newly joined body from colliding with the bodies the pin already holds (and,
    /// through a rope, with the rope's pieces touching them); then lists it.
    void AddBody(b2Body* body);
    /// Lets go of the body: its joints are destroyed and its reasons taken back.
    void DetachBody(const b2Body* body);
    /// Destroys every joint of the pin.
    void DestroyJoints();
    /// Forgets a joint the world destroyed.
    void RemoveJoint(const b2Joint* joint);
    /// The content of a "UserPin" element; reading leaves the pin unfixed (the level set-up
    /// fixes it).
    void Serialize(tulk::CXmlSerializer& serializer);

    /// The own body's world point of the anchor, or the position for a pin without one.
    tulk::CVector2 GetWorldPoint() const;
    const tulk::CVector2& GetPosition() const { return myPosition; }
    b2Body* GetBody() const { return myBody; }
    float GetRadius() const { return myRadius; }
    bool IsAttached() const { return myAttached; }
    bool IsRemoveable() const { return myRemoveable; }
    void SetRemoveable(bool removeable) { myRemoveable = removeable; }
    const std::vector<b2Body*>& GetBodies() const { return myBodies; }
    const std::vector<b2Joint*>& GetJoints() const { return myJoints; }
    b2World* GetWorld() const { return myWorld; }
    tulk::CSprite* GetSprite() const { return mySprite.Get(); }
    const tulk::CSharedPtr<tulk::CSprite>& GetSpriteHandle() const { return mySprite; }

private:
    void SetSprite(const tulk::CSharedPtr<tulk::CSprite>& sprite);
    void ShowSprite();
    /// Keeps the pieces of r's rope that touch b from colliding with b (r itself excepted).
    void DisableCollisionWithRope(b2Body* rope, b2Body* body);
    void KeepApart(b2Body* a, b2Body* b);

    /// In the own body's frame (its origin).
    tulk::CVector2 myLocalAnchor;
    b2Body* myBody = nullptr;
    /// World units.
    tulk::CVector2 myPosition;
    float myRadius;
    std::vector<b2Body*> myBodies;
    std::vector<b2Joint*> myJoints;
    std::vector<std::unique_ptr<CCollisionPairRecord>> myPairs;
    tulk::CSharedPtr<tulk::CSprite> mySprite;
    b2World* myWorld;
    bool myAttached = false;
    bool myRemoveable = true;
};
