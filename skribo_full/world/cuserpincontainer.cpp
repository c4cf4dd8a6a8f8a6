/*
 * Keeps the pins of one world and answers point queries by a linear scan in list order. Placed or
 * read pins stay unfixed until AttachAllPins fixes each one to a body under it or to the ground.
 * AttachPinsToBody then joins each new body to every fixed pin that reaches it. When a body goes,
 * DetachBody makes every pin let go of it, and MovePinOff replaces a pin fixed to it with a new
 * pin on one of the bodies it held. RemoveJoint passes a joint destroyed by the world on to every
 * pin.
 */
#include "skribo_full/world/cuserpincontainer.h"

#include "skribo_full/world/bodyqueries.h"
#include "tulk/util/geometry.h"

#include <box2d/b2_joint.h>

using tulk::CSharedPtr;
using tulk::CSprite;
using tulk::CVector2;

namespace
{
float SquaredDistance(const CVector2& a, const CVector2& b)
{
    const CVector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}
} // namespace

CUserPin& CUserPinContainer::AddPin(const CVector2& position, const CSharedPtr<CSprite>& sprite)
{
    myPins.push_back(std::make_unique<CUserPin>(myWorld));
    myPins.back()->Place(position, sprite);
    return *myPins.back();
}

CUserPin& CUserPinContainer::AddPinOnBody(const CVector2& position, b2Body* body,
                                          const CSharedPtr<CSprite>& sprite)
{
    myPins.push_back(std::make_unique<CUserPin>(myWorld));
    myPins.back()->PlaceOnBody(body, position, sprite);
    return *myPins.back();
}

void CUserPinContainer::AddReadPin(std::unique_ptr<CUserPin> pin)
{
    // A null pin is ignored.
    if (pin)
        myPins.push_back(std::move(pin));
}

CUserPin* CUserPinContainer::PinAt(const CVector2& point, float extra) const
{
    for (const std::unique_ptr<CUserPin>& pin : myPins)
    {
        // The first hit in list order wins, not the nearest.
        if (pin->HitTest(point, extra))
            return pin.get();
    }
    return nullptr;
}

CUserPin* CUserPinContainer::NearestPin(const CVector2& point) const
{
    return NearestPinExcept(point, nullptr);
}

CUserPin* CUserPinContainer::NearestPinExcept(const CVector2& point, const CUserPin* excluded) const
{
    CUserPin* nearest = nullptr;
    float best = 0.0f;
    for (const std::unique_ptr<CUserPin>& pin : myPins)
    {
        const float distance = SquaredDistance(pin->GetPosition(), point);
        // best is read only once nearest is set; strict < keeps the earlier pin on a tie: for
        // squared distances 4, 4, 1 the third wins, and for 4, 4 the first.
        if (pin.get() != excluded && (!nearest || distance < best))
        {
            nearest = pin.get();
            best = distance;
        }
    }
    return nearest;
}

int CUserPinContainer::CountPinsNear(const CVector2& point, float squaredLimit) const
{
    int count = 0;
    for (const std::unique_ptr<CUserPin>& pin : myPins)
        count += SquaredDistance(pin->GetPosition(), point) <= squaredLimit ? 1 : 0;
    return count;
}

bool CUserPinContainer::IsAnyPinInside(const std::vector<CVector2>& outline) const
{
    for (const std::unique_ptr<CUserPin>& pin : myPins)
    {
        // Uses the world point, which follows the pin's own body, rather than the stored position.
        if (tulk::IsPointInPolygon(pin->GetWorldPoint(), outline))
            return true;
    }
    return false;
}

bool CUserPinContainer::RemovePinAt(const CVector2& point)
{
    for (size_t i = 0; i < myPins.size(); ++i)
    {
        // Only removeable pins, with no extra reach.
        if (myPins[i]->IsRemoveable() && myPins[i]->HitTest(point, 0.0f))
        {
            // Moved out first so that the pin lives past the swap; its joints are destroyed, and
            // at scope end its destructor takes back its reasons.
            std::unique_ptr<CUserPin> pin = std::move(myPins[i]);
            myPins[i] = std::move(myPins.back());
            myPins.pop_back();
            pin->DestroyJoints();
            return true;
        }
    }
    return false;
}

void CUserPinContainer::AttachAllPins()
{
    for (const std::unique_ptr<CUserPin>& pin : myPins)
    {
        // Fixed pins keep their body.
        if (pin->IsAttached())
            continue;
        const std::vector<b2Body*> bodies = GetBodiesAtPoint(*myWorld, pin->GetPosition(), true);
        // The empty sprite handle makes SetSprite load the default picture, replacing any picture
        // the pin had.
        pin->PlaceOnBody(bodies.empty() ? myGroundBody : bodies.front(), pin->GetPosition(),
                         CSharedPtr<CSprite>());
    }
}

void CUserPinContainer::AttachPinsToBody(b2Body* body)
{
    std::vector<CUserPin*> chosen;
    for (const std::unique_ptr<CUserPin>& pin : myPins)
    {
        // Reach is measured from the pin's current world point to the body.
        if (DistanceToBody(pin->GetWorldPoint(), body) < pin->GetRadius())
            chosen.push_back(pin.get());
    }
    for (CUserPin* pin : chosen)
    {
        // A pin on the body itself holds it already: a joint of a body with itself is no
        // joint (the physics library stops the program on one).
        if (!pin->GetBody() || pin->GetBody() == body)
            continue;
        // The own body and the new body are joined at the pin's stored position.
        pin->CreateJoint(pin->GetBody(), body, pin->GetPosition());
        pin->AddBody(body);
    }
}

void CUserPinContainer::DetachBody(b2Body* body)
{
    std::vector<std::unique_ptr<CUserPin>> setAside;
    // The index stays put after a removal so that the pin swapped in from the back is checked too.
    for (size_t i = 0; i < myPins.size();)
    {
        if (myPins[i]->GetBody() == body)
        {
            // Set aside whole so that MovePinOff can still read the old pin's joints; those joints
            // are destroyed when setAside goes at the end.
            setAside.push_back(std::move(myPins[i]));
            myPins[i] = std::move(myPins.back());
            myPins.pop_back();
            continue;
        }
        myPins[i]->DetachBody(body);
        ++i;
    }
    // Runs after the loop because AddPinOnBody appends to myPins.
    for (const std::unique_ptr<CUserPin>& pin : setAside)
        MovePinOff(*pin, body);
}

void CUserPinContainer::MovePinOff(const CUserPin& pin, b2Body* body)
{
    b2Body* successor = nullptr;
    for (b2Joint* joint : pin.GetJoints())
    {
        // A joint with the body on both sides is skipped.
        if (joint->GetBodyA() == body && joint->GetBodyB() == body)
            continue;
        if (joint->GetBodyA() == body || joint->GetBodyB() == body)
        {
            // The successor is the other end of the first joint that touches the body.
            successor = joint->GetBodyB() != body ? joint->GetBodyB() : joint->GetBodyA();
            break;
        }
    }
    // A pin that held nothing else just goes.
    if (!successor)
        return;
    // The new pin keeps position and picture but is removeable, whatever the old one was.
    CUserPin& moved = AddPinOnBody(pin.GetPosition(), successor, pin.GetSpriteHandle());
    for (b2Joint* joint : pin.GetJoints())
    {
        // Example: a pin fixed to A with joints A-B and A-C; when A goes, B is the successor and
        // the new pin joins B to C.
        for (b2Body* other : {joint->GetBodyB(), joint->GetBodyA()})
        {
            if (other == body || other == successor || !moved.GetBody())
                continue;
            moved.CreateJoint(successor, other, moved.GetPosition());
            moved.AddBody(other);
        }
    }
}

void CUserPinContainer::RemoveJoint(const b2Joint* joint)
{
    for (const std::unique_ptr<CUserPin>& pin : myPins)
        pin->RemoveJoint(joint);
}
