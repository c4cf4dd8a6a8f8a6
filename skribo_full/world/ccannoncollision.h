#pragma once

#include "skribo_full/world/icollisionlistener.h"

#include <cstdint>

/// A cannon: when its body is hit it fires an explosion next to it after a delay, at most once
/// per delay plus a second (global timer milliseconds). The shot is a level script
/// ("SetTimeOut" of an explosion statement), so a reset of the cannon does not cancel it.
class CCannonCollision : public ICollisionListener
{
public:
    static constexpr const char* TypeName = "cannon";
    /// The least gap between two shots beyond the explosion's delay, ms.
    static constexpr uint32_t ReloadMs = 1000;

    std::string GetName() const override { return TypeName; }
    void Reset() override {}
    void OnCollision(b2Body* otherBody, float impact, const tulk::CVector2& contactPoint) override;
    /// Children "RelativePosition", "ExplosionRadius", "ExplosionForce", "ExplosionTime"; a
    /// missing one leaves its field.
    void Serialize(tulk::CXmlSerializer& serializer) override;

    /// The statement a shot runs for an explosion at the point: floats in six significant
    /// digits, no space after the explosion's parenthesis, no semicolon inside the quotes.
    std::string MakeShotStatement(const tulk::CVector2& point) const;

    uint32_t GetLastShot() const { return myLastShot; }
    void SetRelativePosition(const tulk::CVector2& position) { myRelativePosition = position; }
    void SetExplosion(float radius, float force, uint32_t delayMs)
    {
        myExplosionRadius = radius;
        myExplosionForce = force;
        myExplosionTime = delayMs;
    }

private:
    uint32_t myLastShot = 0;
    /// In the body's frame.
    tulk::CVector2 myRelativePosition;
    float myExplosionRadius = 0.0f;
    float myExplosionForce = 0.0f;
    uint32_t myExplosionTime = 0;
};
