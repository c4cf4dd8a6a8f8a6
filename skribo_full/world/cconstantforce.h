#pragma once

#include "skribo_full/world/isteplistener.h"
#include "tulk/util/cvector2.h"

class b2Body;

/// Pushes one body with a fixed force and torque at a fixed point of the body before every
/// world step: a rocket, or a script's constant force. A step listener of the physics task,
/// which owns it and drops it when its body is reset or destroyed.
class CConstantForce : public IStepListener
{
public:
    /// `applyPoint` is in the body's centre-of-mass frame; with `isRelative` the force turns with
    /// the body. The speed limit is the force's length.
    CConstantForce(b2Body* body, const tulk::CVector2& force, float torque, const tulk::CVector2& applyPoint,
                   bool isRelative);

    /// Wakes the body (so it never sleeps while pushed), then pushes unless it already moves
    /// faster than the speed limit with its velocity leaning towards the force.
    void Step(float timeStep) override;
    bool RefersTo(const b2Body* body) const override { return body == myBody; }

    b2Body* GetBody() const { return myBody; }
    const tulk::CVector2& GetForce() const { return myForce; }
    const tulk::CVector2& GetApplyPoint() const { return myApplyPoint; }
    bool IsRelative() const { return myIsRelative; }

private:
    b2Body* myBody;
    tulk::CVector2 myForce;
    float myTorque;
    tulk::CVector2 myApplyPoint;
    bool myIsRelative;
    float mySpeedLimit;
};
