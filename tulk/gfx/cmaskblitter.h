#pragma once

#include "tulk/util/ccolor.h"
#include "tulk/util/cpoint.h"

namespace tulk
{
class CGfxSurface;
class CImageBuffer;
class IBlendFunction;

/// Paints a brush stamp: a grid of opacities, centred on a point, in one colour. One shared
/// instance serves every SDL surface (CGfxSurface::GetBlitter).
class CMaskBlitter
{
public:
    virtual ~CMaskBlitter() = default;

    /// The centre is relative to the surface's shown rectangle. Where the mask is not 0 the
    /// target takes the colour (pure on black, else mixed by the colour's alpha) and its
    /// opacity grows toward the mask value, never past `maxAlpha`. A blend must be given but
    /// its rule is not applied: the stamp paints with its own rule.
    virtual void DrawMask(CGfxSurface* surface, const CImageBuffer* mask, CPoint centre, const CColor& color,
                          const IBlendFunction* blend, int maxAlpha);
};
} // namespace tulk
