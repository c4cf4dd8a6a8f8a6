/*
 * Scrolls the map camera from the pointer. Pointer moves only record the position. Update, at most
 * once per step, either lets a running glide end, or turns the pointer's place in the window's
 * border zones into an accelerating velocity that moves the clamped view position. Settings come
 * from an XML file through Serialize. StartMove puts a camera move on the map's own animator and
 * holds scrolling until it ends.
 */
#include "skribo_full/map/cmousemovecamera.h"

#include "skribo_full/world/ccamera.h"
#include "tulk/xml/cxmlserializer.h"

#include <algorithm>

using tulk::CVector2;

namespace
{
/// The zone factor of one axis: 1 at the window's edge, 0 at the zone's inner border; the
/// sign says which zone (-1 low side, +1 high side, 0 none).
float ZoneFactor(float p, float buffer, float window, int& side)
{
    side = 0;
    if (p < buffer)
    {
        side = -1;
        // Example with buffer 80 in a 1024 window: p 20 gives 0.75 on the low side, and p 1000
        // gives (1000 - 944) / 80 = 0.7 on the high side.
        return 1.0f - p / buffer;
    }
    if (p > window - buffer)
    {
        side = 1;
        return (p - (window - buffer)) / buffer;
    }
    return 0.0f;
}

float Settle(float v, float limit, float maxSpeed)
{
    // Pulls the speed three quarters of the way onto the limit each step, then caps it at the top
    // speed. Example: v 3 with limit 0.75 gives 0.75 + 0.5625 = 1.3125. With limit 0 outside the
    // zones the speed falls to a quarter each step, which is the glide to a stop.
    v = 0.25f * v + 0.75f * std::clamp(v, -limit, limit);
    return std::clamp(v, -maxSpeed, maxSpeed);
}
} // namespace

CMouseMoveCamera::CMouseMoveCamera()
{
    myTimer.SetMark();
    // Each camera registers here and must reach its destructor to leave the registry.
    tulk::GetMouseListenerRegistry().AddGlobalListener(this);
}

CMouseMoveCamera::~CMouseMoveCamera()
{
    tulk::GetMouseListenerRegistry().Unregister(this);
}

void CMouseMoveCamera::LoadSettings(const std::string& filename)
{
    if (!filename.empty())
        tulk::LoadXmlFile(*this, filename);
}

void CMouseMoveCamera::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::SerializeObject(serializer, "WindowSize", WindowSize);
    tulk::SerializeObject(serializer, "MoveBuffer", MoveBuffer);
    tulk::SerializeObject(serializer, "MaxSpeed", MaxSpeed);
    tulk::SerializeObject(serializer, "Acceleration", Acceleration);
    tulk::SerializeObject(serializer, "CameraRectLow", CameraRectLow);
    tulk::SerializeObject(serializer, "CameraRectHigh", CameraRectHigh);
    tulk::SerializeElement(serializer, "CameraScale", CameraScale);
}

void CMouseMoveCamera::OnMouseMove(int x, int y)
{
    const CVector2 p(static_cast<float>(x), static_cast<float>(y));
    if (p != myPointer)
    {
        myPointer = p;
        myPointerMoved = true;
    }
}

void CMouseMoveCamera::Update()
{
    if (myTimer.GetTimeSinceMark() < StepMs)
        return;
    myTimer.SetMark();
    myPointerMoved = false;
    if (myMode == ModeInactive)
        return;
    myAnimator.Update();
    if (myMode == ModeAnimating)
    {
        // The glide holds scrolling; the first step after it ends scrolls at once.
        if (IsMoving())
            return;
        myMode = ModeScrolling;
    }
    int sideX = 0;
    int sideY = 0;
    const float fx = ZoneFactor(myPointer.x, MoveBuffer.x, WindowSize.x, sideX);
    const float fy = ZoneFactor(myPointer.y, MoveBuffer.y, WindowSize.y, sideY);
    // The factor is squared: 0.75 into the zone gives 3 × 0.5625 = 1.6875 pixels per step.
    mySpeedLimit = CVector2(MaxSpeed.x * fx * fx, MaxSpeed.y * fy * fy);
    myVelocity.x += Acceleration.x * static_cast<float>(sideX);
    myVelocity.y += Acceleration.y * static_cast<float>(sideY);
    myVelocity.x = Settle(myVelocity.x, mySpeedLimit.x, MaxSpeed.x);
    myVelocity.y = Settle(myVelocity.y, mySpeedLimit.y, MaxSpeed.y);
    const CVector2 position = GetCamera().GetPosition();
    // Subtracting moves the view against the velocity. In the left zone side is -1, so the
    // velocity turns negative and the position's x grows.
    SetOffset(position.x - myVelocity.x, position.y - myVelocity.y);
}

CVector2 CMouseMoveCamera::Clamp(CVector2 q) const
{
    // When a low bound exceeds its high bound, the low bound wins.
    q.x = std::max(std::min(q.x, CameraRectHigh.x), CameraRectLow.x);
    q.y = std::max(std::min(q.y, CameraRectHigh.y), CameraRectLow.y);
    return q;
}

void CMouseMoveCamera::SetOffset(float x, float y)
{
    CCameraTransform& view = GetCamera().GetTransform();
    view.SetView(view.GetAngle(), view.GetScale(), Clamp(CVector2(x, y)));
}

CVector2 CMouseMoveCamera::OffsetToCenter(const CVector2& point) const
{
    // Mirrors the point in the window, then scales its offset from the rectangle's centre. Example
    // with default settings and scale 2: x 200 gives 824, then (824 - 512) × 2 + 512 = 1136,
    // clamped to 1024.
    CVector2 q = WindowSize - point;
    const CVector2 c = CameraRectLow + (CameraRectHigh - CameraRectLow) * 0.5f;
    q = (q - c) * CameraScale + c;
    return Clamp(q);
}

CMapCameraView CMouseMoveCamera::GetHomeView() const
{
    CMapCameraView view;
    view.scale = CameraScale;
    view.position = CameraRectLow + (CameraRectHigh - CameraRectLow) * 0.5f;
    return view;
}

void CMouseMoveCamera::StartMove(const CMapCameraView& view, uint32_t durationMs)
{
    // The animator's clock is brought up to now first, so the glide starts from its first
    // step and does not make up for the time the animator stood idle.
    myAnimator.SetSequence(nullptr);
    myAnimator.Update();
    myAnimator.SetSequence(MakeCameraMove(view.angle, view.scale, view.position, durationMs));
    // Scrolling stays held from here until the animator's sequence ends.
    myMode = ModeAnimating;
}
