#pragma once

#include "tulk/util/cpoint.h"

namespace tulk
{
/// A rectangle with an angle, as a transform maps it; `valid` is 1 when it could be mapped.
struct CTransformedRect
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float angle = 0.0f;
    int valid = 1;
};

/// Maps rectangles and points between screen and view; the game's camera is one. The current
/// transform is set with Gfx::SetScreenTransform (none means the identity).
class CScreenTransform
{
public:
    virtual ~CScreenTransform() = default;
    virtual bool IsIdentity() const = 0;
    virtual CTransformedRect TransformRect(float x, float y, float w, float h, float angle) const = 0;
    /// Where the centre of the pixel (x, y) goes: the one-pixel rectangle around it mapped,
    /// and the middle of the result taken.
    virtual CPoint MapPixelCentre(CPoint point) const;
};

/// Leaves everything where it is.
class CIdentityTransform : public CScreenTransform
{
public:
    bool IsIdentity() const override { return true; }
    CTransformedRect TransformRect(float x, float y, float w, float h, float angle) const override;
};
} // namespace tulk
