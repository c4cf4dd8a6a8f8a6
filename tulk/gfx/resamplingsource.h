#pragma once

#include "tulk/gfx/sdlsurfaceptr.h"

#include <SDL.h>

#include <cstdint>

namespace tulk
{
/// The source of one resampling, readable as 32-bit or palette pixels: the caller's surface
/// itself, or a 32-bit copy of it for other depths (freed with this object). Locked while
/// this object lives.
class CResamplingSource
{
public:
    explicit CResamplingSource(SDL_Surface* source);
    ~CResamplingSource();
    CResamplingSource(const CResamplingSource&) = delete;
    CResamplingSource& operator=(const CResamplingSource&) = delete;

    /// None when the source was missing or could not be converted.
    SDL_Surface* Get() const { return mySurface; }
    bool IsPalette() const { return mySurface && mySurface->format->BytesPerPixel == 1; }
    /// A zeroed result of the source's own layout (32-bit masks, or the palette).
    SdlSurfacePtr MakeResult(int width, int height) const;
    /// Alpha on for 32-bit results; the source's colour key for palette results.
    void FinishResult(SDL_Surface* result) const;

private:
    SdlSurfacePtr myConverted;
    SDL_Surface* mySurface = nullptr;
    bool myLocked = false;
};

inline uint32_t* PixelRow32(SDL_Surface* surface, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
}

inline uint8_t* PixelRow8(SDL_Surface* surface, int y)
{
    return static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
}

/// Fills a zoom result of any size from a prepared source, by the filter the sizes and
/// the quality choose; false when the work may not take a filter's own buffer (see
/// IsWorkStopped), the result then unfilled.
bool FillZoomed(const CResamplingSource& source, SDL_Surface* result, int quality);

/// Bilinear mix of four 32-bit pixels, each byte a channel, by 16-bit fractions across
/// (c00 to c01) and down (c00 to c10).
uint32_t BilinearMix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int fractionX, int fractionY);
} // namespace tulk
