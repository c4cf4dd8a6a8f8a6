/*
 * Prepares a surface for resampling. Sources with 4 bytes or 1 byte per pixel are used directly;
 * other depths go through a 32-bit RGBA copy that the wrapper owns. The chosen surface stays
 * locked from construction until destruction. MakeResult creates an empty result in the same
 * layout, or an 8-bit surface with the same palette. FinishResult then sets per-surface alpha or
 * copies the colour key. NarrowToSourceLayout turns such a 32-bit result back into a 16-bit
 * source's layout when nothing visible changes, and BilinearMix weights four 32-bit pixels byte by
 * byte.
 */
#include "tulk/gfx/resamplingsource.h"

#include "tulk/gfx/imageresampling.h"

namespace tulk
{
namespace
{
/// SDL 1.2 keeps a surface's pitch in 16 bits: 16383 32-bit pixels per row at most.
constexpr int MaxResultSide = 16383;
} // namespace

CResamplingSource::CResamplingSource(SDL_Surface* source)
{
    if (!source)
        return;
    const int bytes = source->format->BytesPerPixel;
    if (bytes == 4 || bytes == 1)
    {
        mySurface = source;
    }
    else
    {
        // If this allocation fails, mySurface stays null, and MakeResult returns null for every
        // size.
        myConverted = NewSdlSurface(source->w, source->h, 32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000);
        if (!myConverted)
            return;
        SDL_UpperBlit(source, nullptr, myConverted.get(), nullptr);
        mySurface = myConverted.get();
    }
    // myLocked records whether the lock succeeded, so the destructor unlocks only what it locked.
    myLocked = SDL_LockSurface(mySurface) == 0;
}

CResamplingSource::~CResamplingSource()
{
    if (myLocked)
        SDL_UnlockSurface(mySurface);
}

SdlSurfacePtr CResamplingSource::MakeResult(int width, int height) const
{
    // Sides outside 1..MaxResultSide give no surface, keeping the row pitch within SDL's 16-bit
    // limit.
    if (!mySurface || width < 1 || height < 1 || width > MaxResultSide || height > MaxResultSide)
        return nullptr;
    const SDL_PixelFormat* format = mySurface->format;
    if (IsPalette())
    {
        SdlSurfacePtr result = NewSdlSurface(width, height, 8, 0, 0, 0, 0);
        // Copying the palette makes result indices mean the same colours as source indices.
        if (result && format->palette)
            SDL_SetColors(result.get(), format->palette->colors, 0, format->palette->ncolors);
        return result;
    }
    return NewSdlSurface(width, height, 32, format->Rmask, format->Gmask, format->Bmask, format->Amask);
}

void CResamplingSource::FinishResult(SDL_Surface* result) const
{
    // A 32-bit result gets per-pixel blending switched on; a palette result takes over the
    // source's key, with RLE requested.
    if (!IsPalette())
        SDL_SetAlpha(result, SDL_SRCALPHA, 255);
    else if (mySurface->flags & SDL_SRCCOLORKEY)
        SDL_SetColorKey(result, SDL_SRCCOLORKEY | SDL_RLEACCEL, mySurface->format->colorkey);
}

namespace
{
/// Whether every pixel is opaque or clear, and whether some are clear.
bool IsOpaqueOrClear(SDL_Surface* copy, bool& anyClear)
{
    const uint32_t alphaMask = copy->format->Amask;
    anyClear = false;
    for (int y = 0; y < copy->h; ++y)
    {
        const uint32_t* row = PixelRow32(copy, y);
        for (int x = 0; x < copy->w; ++x)
        {
            // Alpha is compared in place against the mask: 0 means clear, the full mask means
            // opaque, and anything else ends the scan.
            const uint32_t alpha = row[x] & alphaMask;
            if (alpha == 0)
                anyClear = true;
            else if (alpha != alphaMask)
                return false;
        }
    }
    return true;
}
} // namespace

SDL_Surface* NarrowToSourceLayout(SDL_Surface* copy, const SDL_Surface* source)
{
    if (!copy || !source || copy->format->BytesPerPixel != 4 || copy->format->Amask == 0 ||
        source->format->BytesPerPixel != 2 || SDL_MUSTLOCK(copy))
        return nullptr;
    // Surface alpha counts as SDL counts it: below opaque only.
    if ((source->flags & SDL_SRCALPHA) && source->format->alpha != SDL_ALPHA_OPAQUE)
        return nullptr;
    bool anyClear = false;
    // A clear pixel can only be shown through the source's key, so without one the copy cannot
    // narrow.
    if (!IsOpaqueOrClear(copy, anyClear) || (anyClear && !(source->flags & SDL_SRCCOLORKEY)))
        return nullptr;
    const SDL_PixelFormat* to = source->format;
    SdlSurfacePtr narrow = NewSdlSurface(copy->w, copy->h, 16, to->Rmask, to->Gmask, to->Bmask, to->Amask);
    if (!narrow)
        return nullptr;
    const SDL_PixelFormat* from = copy->format;
    const auto key = static_cast<uint16_t>(to->colorkey);
    for (int y = 0; y < copy->h; ++y)
    {
        const uint32_t* in = PixelRow32(copy, y);
        auto* out = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(narrow->pixels) + y * narrow->pitch);
        for (int x = 0; x < copy->w; ++x)
        {
            Uint8 r, g, b;
            SDL_GetRGB(in[x], from, &r, &g, &b);
            // Clear pixels take the key value; the others are mapped from their RGB into the
            // 16-bit format.
            out[x] = (in[x] & from->Amask) == 0 ? key : static_cast<uint16_t>(SDL_MapRGB(narrow->format, r, g, b));
        }
    }
    if (source->flags & SDL_SRCCOLORKEY)
        SDL_SetColorKey(narrow.get(), SDL_SRCCOLORKEY, to->colorkey);
    // Ownership passes to the caller.
    return narrow.release();
}

uint32_t BilinearMix(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int fractionX, int fractionY)
{
    uint32_t mixed = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = (c00 >> shift) & 255;
        const int b = (c01 >> shift) & 255;
        const int c = (c10 >> shift) & 255;
        const int d = (c11 >> shift) & 255;
        // Fractions are 16.16 fixed point: a = 0, b = 255 and fractionX = 32768 give 127.
        const int top = (a + (((b - a) * fractionX) >> 16)) & 255;
        const int bottom = (c + (((d - c) * fractionX) >> 16)) & 255;
        const int value = top + (((bottom - top) * fractionY) >> 16);
        mixed |= (uint32_t(value) & 255u) << shift;
    }
    return mixed;
}
} // namespace tulk
