#include "skribo_full/world/cforceobject.h"

#include "skribo_full/world/ccamera.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/xml/cxmlserializer.h"

#include <cmath>

using tulk::CVector2;

namespace
{
/// Half the width of an arrow for hit tests, world units.
constexpr float ArrowHalfWidth = 0.5f;
/// The smallest turn a sprite takes, radians; less is no turn.
constexpr float SmallestTurnRadians = 0.000075f;
constexpr float WholeTurnRadians = 6.2831853f;

/// The turn the sprite shows, radians in [-pi, pi]: a picture read with a centre point
/// reports a whole turn (2 pi) for none.
float ShownTurn(const tulk::CSprite& sprite)
{
    return std::remainder(sprite.GetRotationRadians(), WholeTurnRadians);
}

bool ourArrowsVisible = false;
} // namespace

bool AreForceArrowsVisible()
{
    return ourArrowsVisible;
}

void SetForceArrowsVisible(bool visible)
{
    ourArrowsVisible = visible;
}

CForceObject::CForceObject()
{
    UpdateArrow();
}

void CForceObject::UpdateArrow()
{
    const float angle = GetAngle();
    // A sprite cannot be turned back to 0 (it keeps its last turn): an arrow that shows a turn
    // (made while the object still had its default direction, or turned by hand) is made
    // again. One that shows none is kept, whatever its rotation reads.
    if (ourArrowsVisible && myArrow.IsValid() && angle == 0.0f &&
        std::fabs(ShownTurn(*myArrow)) > SmallestTurnRadians)
        myArrow.Reset(nullptr);
    if (ourArrowsVisible && !myArrow.IsValid())
        myArrow.Reset(tulk::GetSpriteFactory().LoadSprite(ArrowSprite));
    if (!myArrow.IsValid())
        return;
    myArrow->SetRotation(angle);
    const tulk::CPoint tail = GetCamera().WorldToScreen(myForcePosition);
    myArrow->MoveToInt(tail.x, tail.y);
    myArrow->SetFollowsView(true);
}

void CForceObject::Move(float angle, const CVector2& pivot)
{
    CVector2 tail = myForcePosition;
    CVector2 tip = myForcePosition + myForceDirection;
    tail.RotateAbout(pivot, angle);
    tip.RotateAbout(pivot, angle);
    myForcePosition = tail;
    myForceDirection = tip - tail;
    UpdateArrow();
}

bool CForceObject::HitTest(const CVector2& point)
{
    UpdateArrow();
    CVector2 local = point;
    local.RotateAbout(myForcePosition, -GetAngle());
    const CVector2 low(myForcePosition.x, myForcePosition.y - ArrowHalfWidth);
    const CVector2 high(myForcePosition.x + myForceDirection.Length(), myForcePosition.y + ArrowHalfWidth);
    return tulk::PointInBox(local, low, high);
}

bool CForceObject::ArrowCovers(const CVector2& point) const
{
    if (!myArrow.IsValid())
        return false;
    // The picture points along +x with its tail at the middle of its left edge.
    const tulk::CRect picture = myArrow->GetRect();
    const CVector2& pixelsPerUnit = GetCamera().GetScale();
    CVector2 local = point;
    local.RotateAbout(myForcePosition, -GetAngle());
    const float halfHeight = float(picture.h) * 0.5f / pixelsPerUnit.y;
    const CVector2 low(myForcePosition.x, myForcePosition.y - halfHeight);
    const CVector2 high(myForcePosition.x + float(picture.w) / pixelsPerUnit.x,
                        myForcePosition.y + halfHeight);
    return tulk::PointInBox(local, low, high);
}

float CForceObject::GetAngle() const
{
    const CVector2 unit = myForceDirection.Normalized();
    return std::atan2(unit.y, unit.x);
}

void CForceObject::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeObject(serializer, "ForcePosition", myForcePosition);
    tulk::SerializeObject(serializer, "ForceDirection", myForceDirection);
    if (serializer.IsReading())
        UpdateArrow();
}
