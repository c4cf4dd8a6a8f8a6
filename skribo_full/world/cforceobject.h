#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

namespace tulk
{
class CXmlSerializer;
}

/// Whether force objects show their arrows: the level editor turns it on while editing and off
/// while it simulates; off otherwise.
bool AreForceArrowsVisible();
void SetForceArrowsVisible(bool visible);

/// A level's marker of a push: the tail of an arrow and its direction (world units, stored in
/// level files unscaled). A wall pin on the arrow becomes the mount of a rocket pushing the body
/// under it. Owned by the physics task's force-object list. The arrow sprite exists only while
/// arrows are shown.
class CForceObject
{
public:
    static constexpr const char* ArrowSprite = "data/gfx/forcearrow.xml";

    /// At (0, 0), pointing up with length 5 (y grows downwards).
    CForceObject();

    /// Makes the arrow when arrows are shown and it has none; turns an existing arrow to the
    /// direction and puts its pivot (the tail) on the tail's screen point.
    void UpdateArrow();
    /// Turns tail and tip about the pivot by the angle (radians).
    void Move(float angle, const tulk::CVector2& pivot);
    /// The point lies on the arrow: from the tail (included) to the tip (excluded) along the
    /// direction, and within 0.5 to either side (the side in the negative perpendicular
    /// included, the other excluded).
    bool HitTest(const tulk::CVector2& point);
    /// The world point lies on the arrow as it is shown: from the tail along the direction for
    /// the picture's length, within half the picture's height to either side. False while no
    /// arrow is shown. A short push's own box (HitTest) may lie wholly under the wall pin it
    /// acts on; the editor grabs the arrow by its picture too.
    bool ArrowCovers(const tulk::CVector2& point) const;
    /// atan2 of the direction, radians; 0 for no direction.
    float GetAngle() const;
    /// The content of a "ForceObject" element; reading keeps a missing child's value.
    void Serialize(tulk::CXmlSerializer& serializer);

    const tulk::CVector2& GetDirection() const { return myForceDirection; }
    void SetDirection(const tulk::CVector2& direction) { myForceDirection = direction; }
    const tulk::CVector2& GetPosition() const { return myForcePosition; }
    void SetPosition(const tulk::CVector2& position) { myForcePosition = position; }
    /// None while arrows are hidden (until the next UpdateArrow with arrows shown).
    tulk::CSprite* GetArrow() const { return myArrow.Get(); }

private:
    tulk::CVector2 myForceDirection{0.0f, -5.0f};
    tulk::CVector2 myForcePosition;
    tulk::CSharedPtr<tulk::CSprite> myArrow;
};
