/*
 * Base-class behaviour shared by every image: bounds-checked reads of pixel copies, a faded blit
 * made through a temporary alpha copy, the account fallback for copies, and deletion that spares
 * the static null image.
 */
#include "tulk/gfx/cgfxsurface.h"

#include <algorithm>

namespace tulk
{
CPixelGrid::CPixelGrid(int gridWidth, int gridHeight)
    : width(gridWidth > 0 ? gridWidth : 0), height(gridHeight > 0 ? gridHeight : 0),
      colors(size_t(width) * size_t(height), CColor(0, 0, 0, 255))
{
}

uint32_t CPixelBuffer::GetShownPixel(int column, int row) const
{
    // In 64 bits: offsets and pitch come from anywhere and must not overflow.
    const int64_t index = int64_t(xOffset) + column + int64_t(pitch) * (int64_t(yOffset) + row);
    // The index must be below both the stated size and the stored words: width 4, height 3 with 10
    // words refuses index 10.
    const int64_t count = std::min(int64_t(width) * int64_t(height), int64_t(words.size()));
    if (index < 0 || index >= count)
        return 0;
    return words[size_t(index)];
}

void CGfxSurface::SetLoadingImages(CGfxSurface* picture, CGfxSurface* bar)
{
    DeleteSurface(picture);
    DeleteSurface(bar);
}

bool CGfxSurface::BlitFaded(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect, int alpha)
{
    // On failure AlphaCopy answers the null image, whose Blit returns false and which
    // DeleteSurface leaves alone.
    CGfxSurface* faded = AlphaCopy(alpha);
    const bool drawn = faded->Blit(target, sourceRect, targetRect);
    DeleteSurface(faded);
    return drawn;
}

const std::shared_ptr<CPictureAccount>& CGfxSurface::GetCopyAccount() const
{
    return myPictureAccount ? myPictureAccount : CPictureAccount::GetCurrent();
}

void DeleteSurface(CGfxSurface* surface)
{
    if (surface && !surface->IsStatic())
        delete surface;
}

CGfxSurfaceNull* CGfxSurfaceNull::Get()
{
    static CGfxSurfaceNull instance;
    return &instance;
}
} // namespace tulk
