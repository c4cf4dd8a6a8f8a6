#pragma once

#include <cstdint>

namespace tulk
{
/// An RGBA colour with byte channels. The masks and shifts say where each channel sits in a
/// packed 32-bit colour: red in the low byte, alpha in the high byte.
struct CColor
{
    static constexpr uint32_t RedMask = 0x000000ffu;
    static constexpr uint32_t GreenMask = 0x0000ff00u;
    static constexpr uint32_t BlueMask = 0x00ff0000u;
    static constexpr uint32_t AlphaMask = 0xff000000u;
    static constexpr uint8_t RedShift = 0;
    static constexpr uint8_t GreenShift = 8;
    static constexpr uint8_t BlueShift = 16;
    static constexpr uint8_t AlphaShift = 24;

    constexpr CColor() = default;
    constexpr CColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha)
    {
    }

    /// The channels packed by the masks and shifts above.
    constexpr uint32_t Packed() const
    {
        return (uint32_t(r) << RedShift) | (uint32_t(g) << GreenShift) | (uint32_t(b) << BlueShift) |
               (uint32_t(a) << AlphaShift);
    }

    constexpr bool operator==(const CColor& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    constexpr bool operator!=(const CColor& other) const { return !(*this == other); }

    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
};
} // namespace tulk
