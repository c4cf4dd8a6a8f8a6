/*
 * Pushes one body with a fixed force and torque each step, turning the force with the body when
 * relative and pausing while the body outruns the speed limit.
 */
#include "skribo_full/world/cconstantforce.h"

#include "skribo_full/world/physicsbody.h"

#include <box2d/b2_body.h>

using tulk::CVector2;

CConstantForce::CConstantForce(b2Body* body, const CVector2& force, float torque, const CVector2& applyPoint,
                               bool isRelative)
    : myBody(body), myForce(force), myTorque(torque), myApplyPoint(applyPoint), myIsRelative(isRelative),
      mySpeedLimit(force.Length())
{
}

void CConstantForce::Step(float)
{
    if (!myBody)
        return;
    myBody->SetAwake(true);
    const b2Vec2 force = myIsRelative ? b2Mul(myBody->GetTransform().q, ToB2(myForce)) : ToB2(myForce);
    // The force as it acts now: a turned rocket is limited along the way it points.
    const b2Vec2 velocity = myBody->GetLinearVelocity();
    const float speed = velocity.Length();
    // The push is skipped when the velocity leans towards the force and the speed passes the
    // limit: v = (10, 0) and f = (4, 0) give |v - f| = 6 < 10 and 10 > 4.
    if ((velocity - force).Length() < speed && speed > mySpeedLimit)
        return;
    myBody->ApplyForce(force, ToB2(GetCentreFramePoint(myBody, myApplyPoint)), false);
    myBody->ApplyTorque(myTorque, false);
}
