// Scaling of SDL surfaces.
//
// Per-pixel stepping is 16.16 fixed point: one table per axis holds each result column's
// (row's) source position. The integer part picks the source pixel, the fraction weighs its
// neighbour. Reads past the last column or row are clamped to the image edge, so the
// bilinear filter never reads outside the pixels (the last source column simply repeats).
// Strong shrinking averages square boxes instead, because a two-tap filter would skip most
// source pixels and alias. Shrinking in width only uses two separable Lanczos passes (a = 2)
// through an intermediate image; the filter support is 2 source pixels either side, and
// the weights of each output position are normalised to sum 1, and each sum is rounded once,
// so that a uniform image stays exactly uniform.
#include "tulk/gfx/imageresampling.h"

#include "tulk/gfx/resamplingsource.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace tulk
{
namespace
{
constexpr double Pi = 3.141592654;
constexpr double MinZoom = 0.001;

/// Source positions in 16.16 fixed point for every result index along one axis.
std::vector<uint32_t> PositionTable(int sourceSize, int resultSize)
{
    const uint32_t step = uint32_t(double(sourceSize) * 65536.0 / resultSize);
    std::vector<uint32_t> table(static_cast<size_t>(resultSize));
    for (int i = 0; i < resultSize; ++i)
        table[size_t(i)] = uint32_t(uint64_t(i) * step);
    return table;
}

int SourceIndex(uint32_t position, int size)
{
    return std::min(int(position >> 16), size - 1);
}

void ZoomNearest32(SDL_Surface* source, SDL_Surface* result)
{
    const std::vector<uint32_t> columns = PositionTable(source->w, result->w);
    const std::vector<uint32_t> rows = PositionTable(source->h, result->h);
    for (int y = 0; y < result->h; ++y)
    {
        const uint32_t* from = PixelRow32(source, SourceIndex(rows[size_t(y)], source->h));
        uint32_t* to = PixelRow32(result, y);
        for (int x = 0; x < result->w; ++x)
            to[x] = from[SourceIndex(columns[size_t(x)], source->w)];
    }
}

void ZoomBilinear32(SDL_Surface* source, SDL_Surface* result)
{
    const std::vector<uint32_t> columns = PositionTable(source->w, result->w);
    const std::vector<uint32_t> rows = PositionTable(source->h, result->h);
    for (int y = 0; y < result->h; ++y)
    {
        const int sy = SourceIndex(rows[size_t(y)], source->h);
        const uint32_t* top = PixelRow32(source, sy);
        const uint32_t* bottom = PixelRow32(source, std::min(sy + 1, source->h - 1));
        const int fractionY = rows[size_t(y)] & 0xffff;
        uint32_t* to = PixelRow32(result, y);
        for (int x = 0; x < result->w; ++x)
        {
            const int sx = SourceIndex(columns[size_t(x)], source->w);
            const int right = std::min(sx + 1, source->w - 1);
            to[x] = BilinearMix(top[sx], top[right], bottom[sx], bottom[right], columns[size_t(x)] & 0xffff,
                                fractionY);
        }
    }
}

uint32_t BoxAverage(SDL_Surface* source, int left, int top, int size)
{
    uint32_t sums[4] = {0, 0, 0, 0};
    for (int j = 0; j < size; ++j)
    {
        const uint32_t* row = PixelRow32(source, std::min(top + j, source->h - 1));
        for (int i = 0; i < size; ++i)
        {
            const uint32_t pixel = row[std::min(left + i, source->w - 1)];
            for (int channel = 0; channel < 4; ++channel)
                sums[channel] += (pixel >> (8 * channel)) & 255;
        }
    }
    const uint32_t count = uint32_t(size * size);
    uint32_t average = 0;
    for (int channel = 0; channel < 4; ++channel)
        average |= (sums[channel] / count) << (8 * channel);
    return average;
}

void ZoomBox32(SDL_Surface* source, SDL_Surface* result, int boxSize)
{
    const std::vector<uint32_t> columns = PositionTable(source->w, result->w);
    const std::vector<uint32_t> rows = PositionTable(source->h, result->h);
    for (int y = 0; y < result->h; ++y)
    {
        uint32_t* to = PixelRow32(result, y);
        const int sy = SourceIndex(rows[size_t(y)], source->h);
        for (int x = 0; x < result->w; ++x)
            to[x] = BoxAverage(source, SourceIndex(columns[size_t(x)], source->w), sy, boxSize);
    }
}

/// The first source index and the normalised weights of one Lanczos output position.
struct CTaps
{
    int first = 0;
    std::vector<float> weights;
};

CTaps LanczosTaps(int index, int sourceSize, int resultSize)
{
    const float scale = float(sourceSize) / float(resultSize);
    const float filterScale = scale > 1.0f ? scale : 1.0f;
    const float centre = (float(index) + 0.5f) * scale;
    CTaps taps;
    taps.first = int(std::max(0.0f, centre - 2.0f + 0.5f));
    const int end = int(std::min(float(sourceSize), centre + 2.0f + 0.5f));
    float sum = 0.0f;
    for (int i = taps.first; i < end; ++i)
    {
        taps.weights.push_back(Lanczos2((float(i) - centre + 0.5f) / filterScale));
        sum += taps.weights.back();
    }
    if (sum != 0.0f && sum != 1.0f)
        for (float& weight : taps.weights)
            weight *= 1.0f / sum;
    return taps;
}

/// One filtered pixel from `line`, whose pixels lie `stride` values apart. The sum is rounded
/// once at the end: cutting it after every tap would darken and thin out even a uniform image.
uint32_t FilterPixel(const uint32_t* line, size_t stride, const CTaps& taps)
{
    uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < taps.weights.size(); ++i)
            sum += float((line[(size_t(taps.first) + i) * stride] >> shift) & 255) * taps.weights[i];
        pixel |= uint32_t(std::clamp(std::lround(sum), 0L, 255L)) << shift;
    }
    return pixel;
}

/// False, having filled nothing, when the work may not take the pass's own buffer (as large as
/// a picture of the result's width and the source's height).
bool ZoomLanczos32(SDL_Surface* source, SDL_Surface* result)
{
    const int width = result->w;
    if (IsWorkStopped(SdlSurfaceBytes(width, source->h, 4)))
        return false;
    std::vector<uint32_t> between(size_t(width) * size_t(source->h));
    std::vector<CTaps> columnTaps;
    for (int x = 0; x < width; ++x)
        columnTaps.push_back(LanczosTaps(x, source->w, width));
    for (int y = 0; y < source->h; ++y)
        for (int x = 0; x < width; ++x)
            between[size_t(y) * width + x] = FilterPixel(PixelRow32(source, y), 1, columnTaps[size_t(x)]);
    for (int y = 0; y < result->h; ++y)
    {
        const CTaps taps = LanczosTaps(y, source->h, result->h);
        uint32_t* to = PixelRow32(result, y);
        for (int x = 0; x < width; ++x)
            to[x] = FilterPixel(&between[size_t(x)], size_t(width), taps);
    }
    return true;
}

void ZoomPalette(SDL_Surface* source, SDL_Surface* result)
{
    const std::vector<uint32_t> columns = PositionTable(source->w, result->w);
    const std::vector<uint32_t> rows = PositionTable(source->h, result->h);
    for (int y = 0; y < result->h; ++y)
    {
        const uint8_t* from = PixelRow8(source, SourceIndex(rows[size_t(y)], source->h));
        uint8_t* to = PixelRow8(result, y);
        for (int x = 0; x < result->w; ++x)
            to[x] = from[SourceIndex(columns[size_t(x)], source->w)];
    }
}
} // namespace

void ZoomedSize(int width, int height, double zoomX, double zoomY, int& newWidth, int& newHeight)
{
    zoomX = std::max(zoomX, MinZoom);
    zoomY = std::max(zoomY, MinZoom);
    // Far past any surface SDL can make, yet inside int: the result then simply fails.
    constexpr double LargestSide = 1e9;
    newWidth = std::max(1, int(std::min(double(width) * zoomX, LargestSide)));
    newHeight = std::max(1, int(std::min(double(height) * zoomY, LargestSide)));
}

CZoomChoice ChooseZoomFilter(int width, int height, int newWidth, int newHeight, int quality)
{
    if (quality == 0)
        return {ZoomFilter::Nearest, 1};
    if (width > newWidth && newHeight <= height)
        return {ZoomFilter::Lanczos, 1};
    const int boxSize = width > newWidth ? int(double(width) / newWidth + 0.5) : 1;
    return boxSize > 1 ? CZoomChoice{ZoomFilter::Box, boxSize} : CZoomChoice{ZoomFilter::Bilinear, 1};
}

bool FillZoomed(const CResamplingSource& source, SDL_Surface* result, int quality)
{
    SDL_Surface* from = source.Get();
    if (source.IsPalette())
    {
        ZoomPalette(from, result);
        return true;
    }
    const CZoomChoice choice = ChooseZoomFilter(from->w, from->h, result->w, result->h, quality);
    switch (choice.filter)
    {
    case ZoomFilter::Nearest:
        ZoomNearest32(from, result);
        break;
    case ZoomFilter::Bilinear:
        ZoomBilinear32(from, result);
        break;
    case ZoomFilter::Box:
        ZoomBox32(from, result, choice.boxSize);
        break;
    case ZoomFilter::Lanczos:
        return ZoomLanczos32(from, result);
    }
    return true;
}

SDL_Surface* ZoomSurface(SDL_Surface* source, double zoomX, double zoomY, int quality)
{
    try
    {
        const CResamplingSource prepared(source);
        if (!prepared.Get() || prepared.Get()->w < 1 || prepared.Get()->h < 1)
            return nullptr;
        int width = 0;
        int height = 0;
        ZoomedSize(prepared.Get()->w, prepared.Get()->h, zoomX, zoomY, width, height);
        SdlSurfacePtr result = prepared.MakeResult(width, height);
        if (!result || !FillZoomed(prepared, result.get(), quality))
            return nullptr;
        prepared.FinishResult(result.get());
        return result.release();
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

double Sinc(double x)
{
    if (x == 0.0)
        return 1.0;
    return std::sin(Pi * x) / (Pi * x);
}

float Lanczos2(double x)
{
    if (x < -2.0 || x > 2.0)
        return 0.0f;
    return float(Sinc(x) * Sinc(x * 0.5));
}
} // namespace tulk
