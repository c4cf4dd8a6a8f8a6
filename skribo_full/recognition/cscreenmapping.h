#pragma once

#include "tulk/util/cpoint.h"
#include "tulk/util/cvector2.h"

/// Maps between the physics world (units, y down) and the pixels of the 800 x 480 screen
/// surface. Strokes are recognised in pixels and answered in world units through it; the camera
/// is one. Its offsets and scales never change.
class CScreenMapping
{
public:
    /// Each coordinate: trunc(world * scale + 0.5) + trunc(offset), truncation toward zero.
    tulk::CPoint WorldToScreen(const tulk::CVector2& world) const;
    /// (screen - offset) / scale per axis, with the untruncated offset: the two directions use
    /// the offset differently (399 one way, 399.872 the other).
    tulk::CVector2 ScreenToWorld(const tulk::CPoint& screen) const;
    /// The same mapping of a float pixel position (stroke analysis works on floats).
    tulk::CVector2 ScreenToWorld(const tulk::CVector2& screen) const;

    const tulk::CVector2& GetOffset() const { return myOffset; }
    const tulk::CVector2& GetScale() const { return myScale; }

private:
    /// The screen point of world (0, 0): the design centre's x (512 x 0.781) and y (584 x 0.625).
    tulk::CVector2 myOffset{399.872f, 365.0f};
    /// Pixels per world unit.
    tulk::CVector2 myScale{32.0f, 32.0f};
};
