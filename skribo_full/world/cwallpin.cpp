/*
 * Runs a wall pin, a sprite pin whose world position comes from a screen point through the camera
 * and whose reach starts at an option. Dragging raises the sprite to a fixed depth and plays
 * "on_drag"; release restores the saved depth and plays "normal". The pin can show a single-axis
 * sprite or serve as a rocket mount that follows a point stored in its body's frame. Reading from
 * a level resets joints, mount and drag state.
 */
#include "skribo_full/world/cwallpin.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/designspace.h"
#include "skribo_full/world/physicsbody.h"
#include "tulk/util/datafilename.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/util/random.h"
#include "tulk/xml/cxmlserializer.h"

#include <box2d/b2_body.h>

#include <algorithm>

using tulk::CPoint;
using tulk::CVector2;

namespace
{
// The default constructor draws its sprite number from this range through RandomInt.
constexpr int FirstOrdinarySprite = 2;
constexpr int LastOrdinarySprite = 5;
/// A dragged pin is drawn in front of everything.
constexpr int DragDepth = -10;
} // namespace

CWallPin::CWallPin() : myRadius(GetGameOptions().GetGameplay().wallPinInGameRadius)
{
    LoadSprite(SpriteFile(tulk::RandomInt(FirstOrdinarySprite, LastOrdinarySprite)));
}

// A drag followed by a release sets the screen and world positions and leaves the sprite at its
// own depth on "normal".
CWallPin::CWallPin(const CPoint& screenPoint, int spriteNumber)
    : myRadius(GetGameOptions().GetGameplay().wallPinInGameRadius)
{
    LoadSprite(SpriteFile(spriteNumber));
    OnDrag(screenPoint);
    OnRelease();
}

std::string CWallPin::SpriteFile(int number)
{
    // Number 3 gives "data/gfx/pin_03.xml".
    return "data/gfx/pin_0" + std::to_string(number) + ".xml";
}

void CWallPin::LoadSprite(const std::string& fileName)
{
    mySprite.Reset(tulk::GetSpriteFactory().LoadSprite(fileName));
}

void CWallPin::ShowAt(const CPoint& screenPoint)
{
    myScreenPosition = screenPoint;
    if (mySprite.IsValid())
    {
        mySprite->MoveToInt(screenPoint.x, screenPoint.y);
        mySprite->SetFollowsView(true);
    }
}

bool CWallPin::HitTest(const CVector2& point, float extra) const
{
    // The same squared, strict test as the user pin's.
    const CVector2 d = myPosition - point;
    const float reach = myRadius + extra;
    return d.x * d.x + d.y * d.y < reach * reach;
}

void CWallPin::OnDrag(const CPoint& screenPoint)
{
    // Only the first drag call saves the depth, so the restored depth is the one from before the
    // drag, never DragDepth.
    if (!myDragging)
    {
        myDragging = true;
        if (mySprite.IsValid())
        {
            mySprite->PlayAnimation("on_drag");
            mySavedDepth = mySprite->GetZ();
            mySprite->SetZ(DragDepth);
        }
    }
    ShowAt(screenPoint);
    // The world position follows the screen point, not the other way round.
    myPosition = GetCamera().ScreenToWorld(screenPoint);
}

void CWallPin::OnRelease()
{
    // A release without a drag does nothing, so the depth is not overwritten.
    if (!myDragging)
        return;
    myDragging = false;
    if (mySprite.IsValid())
    {
        mySprite->PlayAnimation("normal");
        mySprite->SetZ(mySavedDepth);
    }
}

void CWallPin::SetWorldPosition(const CVector2& position)
{
    myPosition = position;
    ShowAt(GetCamera().WorldToScreen(position));
}

void CWallPin::SetSingleAxis(bool singleAxis)
{
    mySingleAxis = singleAxis;
    // Turning the option off leaves the pin without a sprite; ShowAt still stores the screen
    // point.
    if (singleAxis)
        LoadSprite(SingleAxisSprite);
    else
        mySprite.Release();
    if (mySprite.IsValid())
        mySprite->PlayAnimation("normal");
    ShowAt(GetCamera().WorldToScreen(myPosition));
}

void CWallPin::SetRocketMount(b2Body* body)
{
    myRocketMount = true;
    myMountBody = body;
    // With a null body the pin counts as a mount but has nothing to follow; otherwise the local
    // point lets FollowMountBody recover the world point after the body moves.
    if (body)
        myMountPoint = ToVector2(body->GetLocalPoint(ToB2(myPosition)));
}

void CWallPin::FollowMountBody()
{
    if (myMountBody)
        SetWorldPosition(ToVector2(myMountBody->GetWorldPoint(ToB2(myMountPoint))));
}

void CWallPin::ForgetBody(const b2Body* body)
{
    // The mount flag stays set; only the body link is dropped.
    if (myMountBody == body)
        myMountBody = nullptr;
}

void CWallPin::RemoveJoint(const b2Joint* joint)
{
    // Drops every copy of the joint and keeps the order of the rest.
    myJoints.erase(std::remove(myJoints.begin(), myJoints.end(), joint), myJoints.end());
}

void CWallPin::Serialize(tulk::CXmlSerializer& serializer)
{
    // Writing stores the current sprite's name, or an empty name without one.
    std::string fileName = mySprite.IsValid() ? mySprite->GetName() : std::string();
    tulk::SerializeAttribute(serializer, "gfx_file", fileName);
    CVector2 design = WorldToDesign(myPosition);
    tulk::SerializeObject(serializer, "Position", design);
    // Unlike the user pin, the radius read from the file replaces the option's value.
    tulk::SerializeElement(serializer, "Radius", myRadius);
    if (serializer.IsWriting())
        return;
    myPosition = DesignToWorld(design);
    if (fileName.empty() || !tulk::CheckDataFileName(fileName, "wall pin"))
        mySprite.Release();
    else
        mySprite.Reset(tulk::GetSpriteFactory().LoadSprite(fileName));
    // Reading leaves the pin with no joints, no mount and no drag.
    myJoints.clear();
    myRocketMount = false;
    myMountBody = nullptr;
    myDragging = false;
    if (mySprite.IsValid())
        mySprite->PlayAnimation("normal");
    ShowAt(GetCamera().WorldToScreen(myPosition));
}
