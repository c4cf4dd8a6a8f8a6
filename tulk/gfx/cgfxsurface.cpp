#include "tulk/gfx/cgfxsurface.h"

namespace tulk
{
CPixelGrid::CPixelGrid(int gridWidth, int gridHeight)
    : width(gridWidth > 0 ? gridWidth : 0), height(gridHeight > 0 ? gridHeight : 0),
      colors(size_t(width) * size_t(height), CColor(0, 0, 0, 255))
{
}

void CGfxSurface::SetLoadingImages(CGfxSurface* picture, CGfxSurface* bar)
{
    DeleteSurface(picture);
    DeleteSurface(bar);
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
