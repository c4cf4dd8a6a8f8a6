#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

namespace tulk
{
class CXmlSerializer;
}

/// A star: a circle at a fixed place in the world with a sprite. The ball takes it when their
/// circles overlap; taking it removes the sprite and tells the star listener. Held by value in
/// the physics task's star list; copies share the sprite.
class CCollectable
{
public:
    static constexpr const char* SpriteFile = "data/gfx/collectable.xml";

    /// Not taken, index -1, at (0, 0) with radius 1, the sprite loaded from SpriteFile.
    CCollectable();

    /// The first take releases the sprite and tells the star listener (when one is set) the
    /// index and the star's screen point; every take marks the star taken.
    void Take();

    /// The content of a "Collectable" element; the position is in the design space on file, the
    /// radius as it is. Reading loads the named sprite at the star and leaves the star untaken
    /// and out of any list (index -1).
    void Serialize(tulk::CXmlSerializer& serializer);

    /// Strictly inside the star's circle.
    bool Contains(const tulk::CVector2& point) const;
    /// The circles overlap strictly: touching circles do not.
    bool Overlaps(const tulk::CVector2& centre, float radius) const;

    bool IsTaken() const { return myTaken; }
    /// The star's place in the star list; -1 while it is in none.
    int GetIndex() const { return myIndex; }
    void SetIndex(int index) { myIndex = index; }
    /// World units.
    const tulk::CVector2& GetPosition() const { return myPosition; }
    void SetPosition(const tulk::CVector2& position) { myPosition = position; }
    float GetRadius() const { return myRadius; }
    void SetRadius(float radius) { myRadius = radius; }
    /// None once taken.
    tulk::CSprite* GetSprite() const { return mySprite.Get(); }

private:
    bool myTaken = false;
    int myIndex = -1;
    tulk::CSharedPtr<tulk::CSprite> mySprite;
    tulk::CVector2 myPosition;
    float myRadius = 1.0f;
};
