// Rotation of SDL surfaces.
//
// The result is sized to hold the whole turned image. Each result row walks the source
// along the rotated axis in 16.16 fixed point (one add per pixel); the start of every row
// is computed afresh, so rounding never accumulates down the image. With quality on, the
// four neighbours are mixed bilinearly; positions one pixel outside the source on the top
// and left edge still sample it, with the missing neighbours taken from the nearest edge
// pixel, which keeps the outline from being eaten by half a pixel.
#include "tulk/gfx/imageresampling.h"

#include "tulk/gfx/resamplingsource.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tulk
{
namespace
{
constexpr double RadiansPerDegree = 0.017453292522222223; // 3.141592654 / 180
constexpr double MinAngleDegrees = 0.001;

/// The source walk of one rotation: where each result row starts and how a column steps.
struct CRotationWalk
{
    int64_t RowStartX(int y) const { return startX - int64_t(y) * sinStep; }
    int64_t RowStartY(int y) const { return startY + int64_t(y) * cosStep; }

    int64_t startX = 0;
    int64_t startY = 0;
    int64_t cosStep = 0;
    int64_t sinStep = 0;
};

CRotationWalk MakeWalk(const SDL_Surface* source, const SDL_Surface* result, const CRotatedSize& size)
{
    CRotationWalk walk;
    walk.sinStep = int64_t(size.sinZoom * 65536.0);
    walk.cosStep = int64_t(size.cosZoom * 65536.0);
    const int64_t cx = result->w / 2;
    const int64_t cy = result->h / 2;
    walk.startX = (65536 - walk.cosStep) * cx + cy * walk.sinStep + int64_t(source->w - result->w) * 32768;
    walk.startY = cy * 65536 - cx * walk.sinStep - cy * walk.cosStep + int64_t(source->h - result->h) * 32768;
    return walk;
}

int64_t Whole(int64_t fixed)
{
    return fixed >> 16;
}

void RotateNearest32(SDL_Surface* source, SDL_Surface* result, const CRotationWalk& walk)
{
    for (int y = 0; y < result->h; ++y)
    {
        int64_t sx = walk.RowStartX(y);
        int64_t sy = walk.RowStartY(y);
        uint32_t* to = PixelRow32(result, y);
        for (int x = 0; x < result->w; ++x, sx += walk.cosStep, sy += walk.sinStep)
        {
            const int64_t px = Whole(sx);
            const int64_t py = Whole(sy);
            if (px >= 0 && py >= 0 && px < source->w && py < source->h)
                to[x] = PixelRow32(source, int(py))[px];
        }
    }
}

void RotateBilinear32(SDL_Surface* source, SDL_Surface* result, const CRotationWalk& walk)
{
    const int lastX = source->w - 1;
    const int lastY = source->h - 1;
    for (int y = 0; y < result->h; ++y)
    {
        int64_t sx = walk.RowStartX(y);
        int64_t sy = walk.RowStartY(y);
        uint32_t* to = PixelRow32(result, y);
        for (int x = 0; x < result->w; ++x, sx += walk.cosStep, sy += walk.sinStep)
        {
            const int64_t px = Whole(sx);
            const int64_t py = Whole(sy);
            if (px < -1 || py < -1 || px > lastX || py > lastY)
                continue;
            const int left = int(std::max<int64_t>(px, 0));
            const int right = int(std::min<int64_t>(px + 1, lastX));
            const uint32_t* top = PixelRow32(source, int(std::max<int64_t>(py, 0)));
            const uint32_t* bottom = PixelRow32(source, int(std::min<int64_t>(py + 1, lastY)));
            to[x] = BilinearMix(top[left], top[right], bottom[left], bottom[right], int(sx & 0xffff),
                                int(sy & 0xffff));
        }
    }
}

void RotatePalette(SDL_Surface* source, SDL_Surface* result, const CRotationWalk& walk)
{
    const uint8_t background = uint8_t(source->format->colorkey);
    for (int y = 0; y < result->h; ++y)
    {
        int64_t sx = walk.RowStartX(y);
        int64_t sy = walk.RowStartY(y);
        uint8_t* to = PixelRow8(result, y);
        for (int x = 0; x < result->w; ++x, sx += walk.cosStep, sy += walk.sinStep)
        {
            const int64_t px = Whole(sx);
            const int64_t py = Whole(sy);
            const bool inside = px >= 0 && py >= 0 && px < source->w && py < source->h;
            to[x] = inside ? PixelRow8(source, int(py))[px] : background;
        }
    }
}

SDL_Surface* RotatePrepared(const CResamplingSource& prepared, double degrees, double zoom, int quality)
{
    SDL_Surface* source = prepared.Get();
    SdlSurfacePtr result;
    if (std::fabs(degrees) <= MinAngleDegrees)
    {
        int width = 0;
        int height = 0;
        ZoomedSize(source->w, source->h, zoom, zoom, width, height);
        result = prepared.MakeResult(width, height);
        if (!result || !FillZoomed(prepared, result.get(), quality))
            return nullptr;
    }
    else
    {
        const CRotatedSize size = RotatedSize(source->w, source->h, degrees, zoom);
        result = prepared.MakeResult(size.width, size.height);
        if (!result)
            return nullptr;
        const CRotationWalk walk = MakeWalk(source, result.get(), size);
        if (prepared.IsPalette())
            RotatePalette(source, result.get(), walk);
        else if (quality == 0)
            RotateNearest32(source, result.get(), walk);
        else
            RotateBilinear32(source, result.get(), walk);
    }
    prepared.FinishResult(result.get());
    return result.release();
}
} // namespace

CRotatedSize RotatedSize(int width, int height, double degrees, double zoom)
{
    const double radians = degrees * RadiansPerDegree;
    CRotatedSize size;
    size.sinZoom = std::sin(radians) * zoom;
    size.cosZoom = std::cos(radians) * zoom;
    const double x = width / 2;
    const double y = height / 2;
    const double halfWidth = std::max(std::fabs(size.cosZoom * x + size.sinZoom * y),
                                      std::fabs(size.cosZoom * x - size.sinZoom * y));
    const double halfHeight = std::max(std::fabs(size.sinZoom * x + size.cosZoom * y),
                                       std::fabs(size.sinZoom * x - size.cosZoom * y));
    // Far past any surface SDL can make, yet inside int: the result then simply fails.
    constexpr double LargestHalf = 1e9;
    size.width = 2 * std::max(1, int(std::ceil(std::min(halfWidth, LargestHalf))));
    size.height = 2 * std::max(1, int(std::ceil(std::min(halfHeight, LargestHalf))));
    return size;
}

SDL_Surface* RotateZoomSurface(SDL_Surface* source, double degrees, double zoom, int quality)
{
    // A turn or zoom that is no number has no picture: its walk would step by no number.
    if (!std::isfinite(degrees) || !std::isfinite(zoom))
        return nullptr;
    try
    {
        const CResamplingSource prepared(source);
        if (!prepared.Get() || prepared.Get()->w < 1 || prepared.Get()->h < 1)
            return nullptr;
        return RotatePrepared(prepared, degrees, zoom, quality);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}
} // namespace tulk
