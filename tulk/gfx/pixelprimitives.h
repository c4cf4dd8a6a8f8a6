#pragma once

#include "tulk/util/ccolor.h"
#include "tulk/util/crect.h"

#include <SDL.h>

#include <cstdint>

namespace tulk
{
// Pixel-level routines on SDL software surfaces. They address pixel memory directly through
// the pitch and never lock: every surface of the system is a software surface.

/// Writes an already mapped value at (x, y) for 1 to 4 bytes per pixel. The caller clips.
void PutPixelRaw(SDL_Surface* surface, int x, int y, uint32_t pixel);
/// The value stored at (x, y) for 1 to 4 bytes per pixel; 0 for other depths.
uint32_t GetPixelRaw(const SDL_Surface* surface, int x, int y);

/// The colour at (x, y) read through the surface's own format; opaque when it has no alpha.
CColor ReadColor(const SDL_Surface* surface, int x, int y);
/// Writes a colour at (x, y) mapped through the surface's own format.
void WriteColor(SDL_Surface* surface, int x, int y, const CColor& color);

/// Mixes a mapped value into the pixel at (x, y) by an opacity 0..255, channel by channel
/// (alpha too when the format has it); 255 writes the value as it is. The caller clips.
void PutPixelAlpha(SDL_Surface* surface, int x, int y, uint32_t pixel, int alpha);

/// Copies pixels unblended, alpha included, from a source rectangle to a target rectangle
/// of the same corner alignment; both are clipped to their surfaces (what falls outside on
/// one side is dropped on the other as well). Surfaces of different formats are converted
/// pixel by pixel. Answers 0, or -1 without surfaces.
int BlitCopy32(SDL_Surface* source, CRect sourceRect, SDL_Surface* target, CRect targetRect);

/// Raises the target's opacity where the source is opaque, never touching the target's
/// colour; both surfaces need an alpha channel, else -1. Clipped as BlitCopy32.
int BlitAlphaMax32(SDL_Surface* source, CRect sourceRect, SDL_Surface* target, CRect targetRect);

/// The line the game logs when storing an undo state takes far too long.
const char* ProfilerTooLongMessage();
} // namespace tulk
