// Erasing bodies and level objects, and finding them by point or by name. Members of
// CPhysicsTask; DestroyBody itself, which every removal goes through, lives with the frame.
#include "skribo_full/world/cphysicstask.h"

#include "skribo_full/world/bodyqueries.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/physicsbody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

using tulk::CVector2;

namespace
{
/// The eraser reaches bodies nearer than this, world units (of those FindBodiesNear offers).
constexpr float EraseReach = 0.25f;
constexpr const char* RopeTagMark = "da_rope";

/// Removes the first entry the test accepts; the last entry takes its place.
template <class T, class Test> bool SwapRemoveFirst(std::vector<std::unique_ptr<T>>& list, Test test)
{
    for (size_t i = 0; i < list.size(); ++i)
    {
        if (!test(*list[i]))
            continue;
        std::unique_ptr<T> removed = std::move(list[i]);
        list[i] = std::move(list.back());
        list.pop_back();
        return true;
    }
    return false;
}
} // namespace

bool CPhysicsTask::EraseBodyAt(const CVector2& point, bool editorMode)
{
    if (!myWorld)
        return false;
    // In the game a pin goes first, and alone: the drawing under it stays.
    if (!editorMode && myUserPins->RemovePinAt(point))
        return false;
    const CBodiesNear near = FindBodiesNear(*myWorld, point, editorMode);
    if (!near.nearest || !(near.distance < EraseReach))
        return false;
    const CSkriboGraphicsBridge* bridge = GetBridge(near.nearest);
    if (bridge && bridge->GetTag().find(RopeTagMark) != std::string::npos)
        RemoveBodiesWithTag(bridge->GetTag());
    else
        DestroyBody(near.nearest);
    return true;
}

void CPhysicsTask::RemoveBodiesWithTag(const std::string& tag)
{
    // The tag is copied: it may be the tag of a bridge deleted on the way.
    const std::string wanted = tag;
    b2Body* next = nullptr;
    for (b2Body* body = myWorld->GetBodyList(); body; body = next)
    {
        next = body->GetNext();
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (bridge && bridge->GetTag() == wanted)
            DestroyBody(body);
    }
}

void CPhysicsTask::EraseAt(const CVector2& point)
{
    if (RemoveWallPinAt(point) || RemoveForceObjectAt(point) || myUserPins->RemovePinAt(point))
        return;
    const int star = CollectableAt(point);
    if (star >= 0)
    {
        RemoveCollectable(star, true);
        return;
    }
    EraseBodyAt(point, true);
}

b2Body* CPhysicsTask::FindBodyById(const std::string& name) const
{
    for (b2Body* body = myWorld->GetBodyList(); body; body = body->GetNext())
    {
        const CSkriboGraphicsBridge* bridge = GetBridge(body);
        if (bridge && bridge->GetTag() == name)
            return body;
    }
    return nullptr;
}

CWallPin* CPhysicsTask::WallPinAt(const CVector2& point, float extra) const
{
    for (const std::unique_ptr<CWallPin>& pin : myWallPins)
    {
        if (pin->HitTest(point, extra))
            return pin.get();
    }
    return nullptr;
}

CForceObject* CPhysicsTask::ForceObjectAt(const CVector2& point) const
{
    for (const std::unique_ptr<CForceObject>& force : myForceObjects)
    {
        if (force->HitTest(point))
            return force.get();
    }
    return nullptr;
}

bool CPhysicsTask::RemoveWallPinAt(const CVector2& point)
{
    return SwapRemoveFirst(myWallPins, [&point](const CWallPin& pin) { return pin.HitTest(point, 0.0f); });
}

bool CPhysicsTask::RemoveForceObjectAt(const CVector2& point)
{
    return SwapRemoveFirst(myForceObjects, [&point](CForceObject& force) { return force.HitTest(point); });
}

int CPhysicsTask::CollectableAt(const CVector2& point) const
{
    for (size_t i = 0; i < myCollectables.size(); ++i)
    {
        if (!myCollectables[i].IsTaken() && myCollectables[i].Contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void CPhysicsTask::AddCollectable(const CVector2& point)
{
    CCollectable star;
    star.SetPosition(point);
    if (tulk::CSprite* sprite = star.GetSprite())
    {
        const tulk::CPoint screen = GetCamera().WorldToScreen(point);
        sprite->MoveToInt(screen.x, screen.y);
    }
    AddCollectable(star);
}

void CPhysicsTask::DragBodyTo(b2Body* body, const CVector2& centre)
{
    if (!body)
        return;
    SetBodyPosition(body, centre, body->GetAngle());
    if (CSkriboGraphicsBridge* bridge = GetBridge(body))
        bridge->SetTransform(GetBodyPosition(body), body->GetAngle(), CVector2());
}
