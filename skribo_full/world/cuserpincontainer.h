#pragma once

#include "skribo_full/world/cuserpin.h"

#include <memory>
#include <vector>

/// The user pins of one world, in the order they were added; owns them. The physics task makes
/// a new container with every new world and deletes the old one before its world goes.
class CUserPinContainer
{
public:
    /// Neither pointer is owned; both must outlive the container. The ground body holds pins
    /// that stand on nothing.
    CUserPinContainer(b2World* world, b2Body* groundBody) : myWorld(world), myGroundBody(groundBody) {}
    ~CUserPinContainer() { Clear(); }
    CUserPinContainer(const CUserPinContainer&) = delete;
    CUserPinContainer& operator=(const CUserPinContainer&) = delete;

    /// A free pin (not fixed, not removeable) at a world point.
    CUserPin& AddPin(const tulk::CVector2& position, const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// A pin fixed to the body at a world point (removeable).
    CUserPin& AddPinOnBody(const tulk::CVector2& position, b2Body* body,
                           const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// Takes a pin read from a level file.
    void AddReadPin(std::unique_ptr<CUserPin> pin);

    /// The first pin the point hits, or none.
    CUserPin* PinAt(const tulk::CVector2& point, float extra) const;
    /// The pin nearest to the point (the earlier on a tie), or none.
    CUserPin* NearestPin(const tulk::CVector2& point) const;
    CUserPin* NearestPinExcept(const tulk::CVector2& point, const CUserPin* excluded) const;
    /// Pins at most sqrt(squaredLimit) from the point.
    int CountPinsNear(const tulk::CVector2& point, float squaredLimit) const;
    /// Some pin's current world point lies inside the closed outline.
    bool IsAnyPinInside(const std::vector<tulk::CVector2>& outline) const;
    /// Removes the first removeable pin the point hits; the last pin takes its place.
    bool RemovePinAt(const tulk::CVector2& point);

    /// Fixes every pin not fixed yet to the first body under it, or to the ground body, with the
    /// default picture.
    void AttachAllPins();
    /// Joins a new body to every fixed pin that reaches it.
    void AttachPinsToBody(b2Body* body);
    /// Before a body is reset or destroyed: every pin lets go of it; a pin fixed to it moves to
    /// the next body it held (keeping its place and picture) or goes when it held nothing else.
    void DetachBody(b2Body* body);
    /// Forgets a joint the world destroyed.
    void RemoveJoint(const b2Joint* joint);
    /// Destroys and deletes every pin.
    void Clear() { myPins.clear(); }

    const std::vector<std::unique_ptr<CUserPin>>& GetPins() const { return myPins; }
    b2World* GetWorld() const { return myWorld; }

private:
    /// Puts a new pin on the next body that a pin whose own body goes held, joined to the
    /// others it held; nothing when it held nothing else.
    void MovePinOff(const CUserPin& pin, b2Body* body);

    std::vector<std::unique_ptr<CUserPin>> myPins;
    b2World* myWorld;
    b2Body* myGroundBody;
};
