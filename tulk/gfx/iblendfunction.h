#pragma once

#include "tulk/util/ccolor.h"

namespace tulk
{
/// How a brush mixes its paint into what lies below; stateless, one shared object per type.
class IBlendFunction
{
public:
    virtual ~IBlendFunction() = default;
    virtual CColor Blend(const CColor& source, const CColor& target, int maxAlpha) const = 0;
    /// True for a blend that takes opacity away (the eraser): the mask blitter applies it
    /// instead of painting, so a live picture shows what lies beneath where it is rubbed out.
    virtual bool RemovesPaint() const { return false; }
};
} // namespace tulk
