#pragma once

#include "tulk/util/cpoint.h"
#include "tulk/gfx/csprite.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"

#include <string>
#include <vector>

class b2Body;
class b2Joint;

namespace tulk
{
class CXmlSerializer;
}

/// A fixed pin a level designer places. It has no joint of its own: setting the level up for
/// play turns it into revolute joints between the bodies under it, or into a joint fixing a
/// single body to the background, or into the mount of a rocket, which rides the body it pushes.
/// Owned by the physics task's wall-pin list. Its joints and the body it rides belong to the
/// world; the pin only lists them, and the task drops a joint from the list when the world
/// destroys it and the body before it destroys the body.
class CWallPin
{
public:
    static constexpr const char* SingleAxisSprite = "data/gfx/single_axis_pin_01.xml";

    /// An ordinary pin with one of the sprites "data/gfx/pin_02.xml" .. "pin_05.xml" at random,
    /// its reach the option wallPinInGameRadius; the sprite is not placed yet.
    CWallPin();
    /// The editor's pin: sprite number n, standing at the screen point.
    CWallPin(const tulk::CPoint& screenPoint, int spriteNumber);

    /// The point lies strictly within the reach plus `extra` (world units).
    bool HitTest(const tulk::CVector2& point, float extra) const;
    /// Starts or continues a drag: the pin and its sprite move to the screen point; the sprite
    /// plays "on_drag" in front of everything until the release.
    void OnDrag(const tulk::CPoint& screenPoint);
    /// Ends a drag: "normal" again at the depth it had; nothing without a drag.
    void OnRelease();
    /// Moves the pin and its sprite to the world point.
    void SetWorldPosition(const tulk::CVector2& position);
    /// A pin fixing a single body shows the single-axis sprite; without the flag it is hidden.
    void SetSingleAxis(bool singleAxis);
    /// The content of a "WallPin" element; the position is in the design space on file.
    void Serialize(tulk::CXmlSerializer& serializer);

    const tulk::CVector2& GetPosition() const { return myPosition; }
    const tulk::CPoint& GetScreenPosition() const { return myScreenPosition; }
    float GetRadius() const { return myRadius; }
    bool IsSingleAxis() const { return mySingleAxis; }
    bool IsRocketMount() const { return myRocketMount; }
    /// Makes the pin a rocket's mount on the body (null: nothing lies under it): it gets no
    /// joint and rides the body at the point where it stands now.
    void SetRocketMount(b2Body* body);
    /// The body a mount rides; null when it rides none or the body went.
    b2Body* GetMountBody() const { return myMountBody; }
    /// A mount moves with the body it rides; nothing for other pins.
    void FollowMountBody();
    /// The body goes: the pin rides it no longer.
    void ForgetBody(const b2Body* body);
    bool IsDragging() const { return myDragging; }
    /// None while the pin is hidden.
    tulk::CSprite* GetSprite() const { return mySprite.Get(); }

    const std::vector<b2Joint*>& GetJoints() const { return myJoints; }
    void AddJoint(b2Joint* joint) { myJoints.push_back(joint); }
    /// Forgets the joints without destroying them (the world or the caller did).
    void ClearJoints() { myJoints.clear(); }
    /// Forgets one joint, keeping the order of the others.
    void RemoveJoint(const b2Joint* joint);

private:
    static std::string SpriteFile(int number);
    void LoadSprite(const std::string& fileName);
    void ShowAt(const tulk::CPoint& screenPoint);

    /// World units.
    tulk::CVector2 myPosition;
    /// Screen pixels where the sprite was last placed.
    tulk::CPoint myScreenPosition;
    tulk::CSharedPtr<tulk::CSprite> mySprite;
    bool mySingleAxis = false;
    std::vector<b2Joint*> myJoints;
    bool myRocketMount = false;
    /// Not owned; with the point of the body's own frame where the mount sits.
    b2Body* myMountBody = nullptr;
    tulk::CVector2 myMountPoint;
    bool myDragging = false;
    float myRadius = 0.0f;
    int mySavedDepth = -10000;
};
