/*
 * Fires a cannon: on a hit, if enough global-timer time has passed since the last shot, it turns
 * the muzzle offset by the body's angle, adds the body's position, and runs a level script that
 * schedules an explosion there after the configured delay. Serialize reads and writes the offset
 * and the explosion's radius, force and delay.
 */
#include "skribo_full/world/ccannoncollision.h"

#include "skribo_full/world/levelscript.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_body.h>

#include <sstream>

void CCannonCollision::OnCollision(b2Body*, float, const tulk::CVector2&)
{
    if (!myBody)
        return;
    const uint32_t now = tulk::GetGlobalTimer().GetTime();
    // Unsigned subtraction gives elapsed time even across a 32-bit wrap. With delay 500 and last
    // shot 1000, a hit at 2400 is ignored (1400 ≤ 1500) and one at 2600 fires.
    if (now - myLastShot <= myExplosionTime + ReloadMs)
        return;
    myLastShot = now;
    // Turning the offset by the body's angle keeps the shot point fixed relative to the rotating
    // cannon.
    const b2Rot turn(myBody->GetAngle());
    const b2Vec2 offset = b2Mul(turn, ToB2(myRelativePosition));
    const tulk::CVector2 point = GetBodyPosition(myBody) + ToVector2(offset);
    RunLevelScript(MakeShotStatement(point));
}

std::string CCannonCollision::MakeShotStatement(const tulk::CVector2& point) const
{
    std::ostringstream text;
    text << "SetTimeOut( \"Game::PhysicsAddExplosion(" << point.x << ", " << point.y << ", "
         << myExplosionRadius << ", " << myExplosionForce << ")\", " << myExplosionTime << ");";
    return text.str();
}

void CCannonCollision::Serialize(tulk::CXmlSerializer& serializer)
{
    // The type attribute is only written; reading does not consume it here.
    if (serializer.IsWriting())
    {
        std::string type = GetName();
        tulk::SerializeAttribute(serializer, "type", type);
    }
    tulk::SerializeObject(serializer, "RelativePosition", myRelativePosition);
    tulk::SerializeElement(serializer, "ExplosionRadius", myExplosionRadius);
    tulk::SerializeElement(serializer, "ExplosionForce", myExplosionForce);
    tulk::SerializeElement(serializer, "ExplosionTime", myExplosionTime);
}
