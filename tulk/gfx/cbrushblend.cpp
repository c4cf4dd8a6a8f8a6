/*
 * Mixes one source pixel into a target pixel for each of the three brush types, and hands out one
 * shared blend object per type. Skribo and normal-alpha paint colour through PaintColor and differ
 * only in how opacity grows up to maxAlpha. The eraser keeps colour and only lowers opacity. A
 * source of opacity 0 leaves the target unchanged in all three.
 */
#include "tulk/gfx/cbrushblend.h"

#include <algorithm>

namespace tulk
{
namespace
{
/// 1/255 as the brushes have always rounded it.
constexpr float ByteUnit = 0.003921569f;

uint8_t ToByte(float value, int high = 255)
{
    // Truncates toward zero, then clamps to 0..high, with high itself held to 0..255; for example,
    // 300.7 with high 200 gives 200.
    return uint8_t(std::clamp(static_cast<int>(value), 0, std::clamp(high, 0, 255)));
}

/// Pure source colour on black, else the source mixed in by its opacity; the alpha is the
/// caller's.
CColor PaintColor(const CColor& source, const CColor& target)
{
    if (target.r == 0 && target.g == 0 && target.b == 0)
        return CColor(source.r, source.g, source.b, target.a);
    const float s = source.a * ByteUnit;
    return CColor(ToByte(source.r * s + target.r * (1.0f - s)), ToByte(source.g * s + target.g * (1.0f - s)),
                  ToByte(source.b * s + target.b * (1.0f - s)), target.a);
}
} // namespace

CColor CBrushBlendSkribo::Blend(const CColor& source, const CColor& target, int maxAlpha) const
{
    if (source.a == 0)
        return target;
    CColor result = PaintColor(source, target);
    const float sa = source.a;
    const float ta = target.a;
    // At or past maxAlpha the target's opacity stays as it is.
    if (target.a < maxAlpha)
    {
        // A stronger source closes part of the gap: sa 200 over ta 100 gives 200/255·100 + 100 ≈
        // 178. Otherwise half the source is added: sa 100 over ta 150 gives 200.
        const float grown = sa > ta ? sa * ByteUnit * (sa - ta) + ta : sa * 0.5f + ta;
        result.a = ToByte(std::min(grown, float(maxAlpha)), maxAlpha);
    }
    return result;
}

CColor CBrushBlendNormalAlpha::Blend(const CColor& source, const CColor& target, int maxAlpha) const
{
    if (source.a == 0)
        return target;
    CColor result = PaintColor(source, target);
    // Opacities add: 100 over 100 gives 200, capped at maxAlpha.
    result.a = ToByte((target.a * ByteUnit + source.a * ByteUnit) * 255.0f, maxAlpha);
    return result;
}

CColor CBrushBlendEraser::Blend(const CColor& source, const CColor& target, int /*maxAlpha*/) const
{
    if (source.a == 0 || target.a == 0)
        return target;
    CColor result = target;
    // The target keeps the share the source leaves: source 51 over target 200 gives 160.
    result.a = ToByte((1.0f - source.a * ByteUnit) * target.a);
    return result;
}

const IBlendFunction* GetBrushBlend(int type)
{
    static const CBrushBlendSkribo skribo;
    static const CBrushBlendNormalAlpha normalAlpha;
    static const CBrushBlendEraser eraser;
    switch (type)
    {
    case BrushNormalAlpha:
        return &normalAlpha;
    case BrushEraser:
        return &eraser;
    default:
        return &skribo;
    }
}
} // namespace tulk
