#pragma once

#include "tulk/gfx/sdlsurfaceptr.h"
#include "tulk/util/ccolor.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace tulk::test
{
/// Pixel layouts the tests draw on: the display's usual ARGB, the byte order RGBA, the
/// display's 32 bits without alpha (a screen), the handset's 16-bit 5-6-5 and 24-bit.
enum class Layout
{
    Argb8888,
    Xrgb8888,
    Rgba8888,
    Rgb565,
    Rgb888,
};

inline SdlSurfacePtr MakeSurface(int width, int height, Layout layout = Layout::Argb8888)
{
    switch (layout)
    {
    case Layout::Argb8888:
        return SdlSurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00,
                                                  0x000000ff, 0xff000000));
    case Layout::Xrgb8888:
        return SdlSurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0));
    case Layout::Rgba8888:
        return SdlSurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0x000000ff, 0x0000ff00,
                                                  0x00ff0000, 0xff000000));
    case Layout::Rgb565:
        return SdlSurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0));
    case Layout::Rgb888:
        return SdlSurfacePtr(
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0x00ff00, 0x0000ff, 0));
    }
    return nullptr;
}

/// Fills every pixel with a colour mapped through the surface's format.
inline void FillSurface(SDL_Surface* surface, const CColor& color)
{
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
}

/// A distinct colour per position, so a misplaced pixel shows.
inline CColor PatternColor(int x, int y)
{
    return CColor(uint8_t(x * 16 + 1), uint8_t(y * 16 + 2), uint8_t((x + y) * 8 + 3), uint8_t(200 + x % 50));
}
} // namespace tulk::test
