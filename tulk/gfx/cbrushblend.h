#pragma once

#include "tulk/gfx/iblendfunction.h"

namespace tulk
{
/// Brush types; the numbers are stored in brush files by name (BrushTypeToName).
enum BrushType : int
{
    BrushSkribo = 0,
    BrushNormalAlpha = 1,
    BrushEraser = 2,
};

/// Type 0: paint over what is there, opacity grows toward the source's but never past the
/// maximum.
class CBrushBlendSkribo : public IBlendFunction
{
public:
    CColor Blend(const CColor& source, const CColor& target, int maxAlpha) const override;
};

/// Type 1: paint over what is there, opacities add up to the maximum.
class CBrushBlendNormalAlpha : public IBlendFunction
{
public:
    CColor Blend(const CColor& source, const CColor& target, int maxAlpha) const override;
};

/// Type 2: takes opacity away where the source is opaque; colours stay.
class CBrushBlendEraser : public IBlendFunction
{
public:
    CColor Blend(const CColor& source, const CColor& target, int maxAlpha) const override;
    bool RemovesPaint() const override { return true; }
};

/// The shared blend of a brush type; types other than 1 and 2 take type 0's. Static objects,
/// never deleted by the caller.
const IBlendFunction* GetBrushBlend(int type);
} // namespace tulk
