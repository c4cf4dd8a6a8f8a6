#pragma once

#include <SDL.h>

namespace tulk
{
/// How a zoom fills its result, chosen from the sizes and the quality setting.
enum class ZoomFilter
{
    Nearest,  // quality 0
    Bilinear, // enlarging or mild shrinking
    Box,      // strong shrinking: the average of boxSize x boxSize source pixels
    Lanczos,  // narrower without growing taller: two separable passes, a = 2
};

struct CZoomChoice
{
    ZoomFilter filter = ZoomFilter::Nearest;
    int boxSize = 1;
};

struct CRotatedSize
{
    int width = 0;
    int height = 0;
    double cosZoom = 0.0;
    double sinZoom = 0.0;
};

/// A new surface scaled by two factors, or none without a source or when memory runs out.
/// 32-bit and palette sources are read directly, other depths through a 32-bit copy; the
/// result is 32-bit with per-surface alpha on, or 8-bit with the source's palette and key.
/// Owned by the caller.
SDL_Surface* ZoomSurface(SDL_Surface* source, double zoomX, double zoomY, int quality);
/// A new surface turned by an angle in degrees and scaled by zoom, sized to hold the
/// whole turned image; parts the source does not cover stay 0. None as ZoomSurface, and for a
/// turn or zoom that is not finite.
SDL_Surface* RotateZoomSurface(SDL_Surface* source, double degrees, double zoom, int quality);

/// Each factor at least 0.001; each side the integer part of side * factor, at least 1.
/// A 32-bit copy that ZoomSurface or RotateZoomSurface made of a 16-bit source, back in the
/// source's own layout with its colour key (blits from it are plain copies, several times
/// faster than per-pixel alpha across layouts). Only where that shows exactly the same: every
/// pixel of the copy opaque or clear, a clear pixel only where the source has a key to stand
/// for it, and no surface alpha below opaque on the source. None otherwise; the copy is left as it is.
SDL_Surface* NarrowToSourceLayout(SDL_Surface* copy, const SDL_Surface* source);

void ZoomedSize(int width, int height, double zoomX, double zoomY, int& newWidth, int& newHeight);
CRotatedSize RotatedSize(int width, int height, double degrees, double zoom);
CZoomChoice ChooseZoomFilter(int width, int height, int newWidth, int newHeight, int quality);

double Sinc(double x);
float Lanczos2(double x);
} // namespace tulk
