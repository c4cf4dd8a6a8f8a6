#pragma once

#include "skribo_full/play/ccameraanimator.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <string>

namespace tulk
{
class CXmlSerializer;
}

/// A whole view of the map: turn (radians), zoom and the point where the design centre is shown.
struct CMapCameraView
{
    float angle = 0.0f;
    float scale = 1.0f;
    tulk::CVector2 position;
};

/// The island map's camera: holding the pointer in a border zone of the window scrolls the view
/// with acceleration, leaving the zone lets it glide to a stop, and the view never leaves the
/// camera rectangle. It also glides the view to a set view (from island to island). Owned by
/// the island cameras; it writes the camera's view transform.
///
/// Updates are steps of at most one per 16 ms of game time, whatever the frame time, so the
/// speeds are pixels per step.
class CMouseMoveCamera : public tulk::CMouseListener
{
public:
    static constexpr uint32_t StepMs = 16;
    static constexpr int ModeInactive = 0;
    static constexpr int ModeScrolling = 1;
    static constexpr int ModeAnimating = 3;

    /// Listens to every pointer move.
    CMouseMoveCamera();
    ~CMouseMoveCamera() override;

    /// Reads the settings file (root `MouseMoveCamera`) over the current settings; a missing
    /// or unreadable file (the empty name included) changes nothing.
    void LoadSettings(const std::string& filename);
    /// The children WindowSize, MoveBuffer, MaxSpeed, Acceleration, CameraRectLow,
    /// CameraRectHigh and CameraScale; a missing child keeps its value.
    void Serialize(tulk::CXmlSerializer& serializer);

    void OnMouseMove(int x, int y) override;
    /// One scrolling step when 16 ms have passed since the last.
    void Update();
    /// Writes the view position, clamped into the camera rectangle.
    void SetOffset(float x, float y);
    /// The view position that shows the map point, clamped into the rectangle.
    tulk::CVector2 OffsetToCenter(const tulk::CVector2& point) const;
    /// No turn, the settings' zoom, the rectangle's centre.
    CMapCameraView GetHomeView() const;
    /// Glides the view to the given one over the duration (a camera move of the map's own
    /// animator); scrolling waits until it ends.
    void StartMove(const CMapCameraView& view, uint32_t durationMs);
    /// True while a glide runs.
    bool IsMoving() const { return myAnimator.GetSequence() != nullptr; }

    int GetMode() const { return myMode; }
    void SetMode(int mode) { myMode = mode; }
    const tulk::CVector2& GetVelocity() const { return myVelocity; }
    const tulk::CVector2& GetSpeedLimit() const { return mySpeedLimit; }
    const tulk::CVector2& GetPointer() const { return myPointer; }

    tulk::CVector2 WindowSize{1024.0f, 768.0f};
    tulk::CVector2 MoveBuffer{80.0f, 65.0f};
    tulk::CVector2 MaxSpeed{3.0f, 3.0f};
    tulk::CVector2 Acceleration{0.3f, 0.3f};
    tulk::CVector2 CameraRectLow{0.0f, 0.0f};
    tulk::CVector2 CameraRectHigh{1024.0f, 768.0f};
    float CameraScale = 1.0f;

private:
    tulk::CVector2 Clamp(tulk::CVector2 q) const;

    int myMode = ModeScrolling;
    tulk::CVector2 myPointer{512.0f, 384.0f};
    tulk::CVector2 myVelocity;
    tulk::CVector2 mySpeedLimit;
    bool myPointerMoved = false;
    tulk::CTimer myTimer;
    /// The map's own camera animations (the game's global animator is not touched); it puts
    /// the view back to rest when the camera goes.
    CCameraAnimator myAnimator;
};
