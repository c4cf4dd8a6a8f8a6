#pragma once

#include "tulk/platform/cworkguard.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tulk
{
/// Frees an SDL surface when the guard that holds it goes away.
struct CSdlSurfaceDeleter
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

/// Sole owner of one SDL surface, so that an early return cannot leak it.
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, CSdlSurfaceDeleter>;

/// The bytes the pixels of a surface of that size take: SDL pads each row to whole 32-bit words.
/// Sizes past what any heap holds (a file's header says what it likes) answer the most there is.
inline int64_t SdlSurfaceBytes(int64_t width, int64_t height, int bytesPerPixel)
{
    const int64_t rowBytes = (std::clamp<int64_t>(width, 0, INT32_MAX) * bytesPerPixel + 3) / 4 * 4;
    const int64_t rows = std::clamp<int64_t>(height, 0, INT32_MAX);
    return rows > 0 && rowBytes > INT64_MAX / rows ? INT64_MAX : rowBytes * rows;
}

/// A new surface of that size and layout, or null when SDL cannot make it or when the work it
/// is made for may not take its pixels: a picture is the largest block work makes, so it is
/// asked about before it exists (IsWorkStopped).
inline SdlSurfacePtr NewSdlSurface(int width, int height, int bitsPerPixel, Uint32 redMask, Uint32 greenMask,
                                   Uint32 blueMask, Uint32 alphaMask)
{
    if (IsWorkStopped(SdlSurfaceBytes(width, height, (bitsPerPixel + 7) / 8)))
        return nullptr;
    return SdlSurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, bitsPerPixel, redMask, greenMask,
                                              blueMask, alphaMask));
}

/// A copy of the surface in the display's layout (with alpha when asked), asked about as
/// NewSdlSurface; null when refused or when SDL cannot convert it.
inline SdlSurfacePtr NewDisplayFormatCopy(SDL_Surface* surface, bool withAlpha)
{
    if (IsWorkStopped(SdlSurfaceBytes(surface->w, surface->h, 4)))
        return nullptr;
    return SdlSurfacePtr(withAlpha ? SDL_DisplayFormatAlpha(surface) : SDL_DisplayFormat(surface));
}
} // namespace tulk
