#include "tulk/gfx/cmaskblitter.h"

#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/iblendfunction.h"
#include "tulk/gfx/pixelprimitives.h"

#include <algorithm>

namespace tulk
{
namespace
{
CColor StampPixel(CColor target, const CColor& paint, int maskValue, int maxAlpha)
{
    if (target.r == 0 && target.g == 0 && target.b == 0)
    {
        target.r = paint.r;
        target.g = paint.g;
        target.b = paint.b;
    }
    else
    {
        const int a = paint.a;
        target.r = uint8_t((paint.r * a + target.r * (255 - a)) >> 8);
        target.g = uint8_t((paint.g * a + target.g * (255 - a)) >> 8);
        target.b = uint8_t((paint.b * a + target.b * (255 - a)) >> 8);
    }
    int alpha = target.a;
    if (alpha < maxAlpha)
    {
        alpha += maskValue > alpha ? ((maskValue - alpha) * maskValue) / 255 : maskValue / 2;
        target.a = uint8_t(std::clamp(alpha, 0, std::min(maxAlpha, 255)));
    }
    return target;
}
} // namespace

void CMaskBlitter::DrawMask(CGfxSurface* surface, const CImageBuffer* mask, CPoint centre,
                            const CColor& color, const IBlendFunction* blend, int maxAlpha)
{
    if (!surface || surface->IsStatic() || surface->GetKind() != 1 || !mask || !blend)
        return;
    SDL_Surface* pixels = static_cast<CGfxSurfaceSDL*>(surface)->GetSDLSurface();
    if (!pixels)
        return;
    const CRect shown = surface->GetRect();
    // Painting blends are not applied (every brush paints the same way); an erasing blend is.
    const bool erases = blend->RemovesPaint();
    const int left = centre.x - (mask->GetWidth() + 1) / 2;
    const int top = centre.y - (mask->GetHeight() + 1) / 2;
    const int firstColumn = std::max(0, -left);
    const int firstRow = std::max(0, -top);
    const int endColumn = std::min(mask->GetWidth(), surface->GetWidth() - left);
    const int endRow = std::min(mask->GetHeight(), surface->GetHeight() - top);
    for (int j = firstRow; j < endRow; ++j)
    {
        const int y = shown.y + top + j;
        if (y < 0 || y >= pixels->h)
            continue;
        for (int i = firstColumn; i < endColumn; ++i)
        {
            const int x = shown.x + left + i;
            const int maskValue = int(mask->GetValue(i + mask->GetPitch() * j));
            if (maskValue == 0 || x < 0 || x >= pixels->w)
                continue;
            const CColor target = ReadColor(pixels, x, y);
            if (erases)
            {
                // The stamp's opacity here is the mask value scaled by the colour's alpha.
                const CColor source(color.r, color.g, color.b, uint8_t(maskValue * color.a / 255));
                WriteColor(pixels, x, y, blend->Blend(source, target, maxAlpha));
            }
            else
                WriteColor(pixels, x, y, StampPixel(target, color, maskValue, maxAlpha));
        }
    }
}
} // namespace tulk
