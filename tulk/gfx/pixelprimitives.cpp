/*
 * Low-level pixel access and blits on SDL software surfaces, addressing memory through pitch and
 * bytes per pixel. PutPixelRaw and GetPixelRaw move raw mapped values for 1 to 4 bytes per pixel.
 * ReadColor and WriteColor convert through the surface format, and the alpha writers and blits are
 * built on top of them. PutPixelAlpha dispatches by depth to a packed-mask mixer, a byte-wise
 * 24-bit mixer or a palette mixer. BlitCopy32 and BlitAlphaMax32 first cut both rectangles to a
 * common size with ClipCopyRects, then walk rows or single pixels. Callers clip coordinates for
 * the single-pixel routines; nothing here checks bounds.
 */
#include "tulk/gfx/pixelprimitives.h"

#include <algorithm>
#include <cstring>

namespace tulk
{
namespace
{
constexpr float InverseByte = 0.003921569f; // 1 / 255

uint8_t* PixelAddress(const SDL_Surface* surface, int x, int y)
{
    // No bounds check: x and y must lie inside the surface, or the address falls outside its
    // pixels.
    return static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
}

/// Cuts both rectangles to one common size that lies inside both surfaces, keeping the
/// source and target corners aligned. False when nothing is left to copy.
bool ClipCopyRects(const SDL_Surface* source, CRect& sourceRect, const SDL_Surface* target, CRect& targetRect)
{
    // Worked case: source {-3,0,10,5} on 20x20 and target {2,0,8,5} on 9x9 give w 8, cutX 3,
    // source x 0, target x 5, then w = min(5, 20, 4) = 4.
    int w = std::min(sourceRect.w, targetRect.w);
    int h = std::min(sourceRect.h, targetRect.h);
    // A negative corner on either side cuts the same amount from both, so corresponding pixels
    // stay paired.
    const int cutX = std::max({0, -sourceRect.x, -targetRect.x});
    const int cutY = std::max({0, -sourceRect.y, -targetRect.y});
    sourceRect.x += cutX;
    targetRect.x += cutX;
    sourceRect.y += cutY;
    targetRect.y += cutY;
    w = std::min({w - cutX, source->w - sourceRect.x, target->w - targetRect.x});
    h = std::min({h - cutY, source->h - sourceRect.y, target->h - targetRect.y});
    if (w < 1 || h < 1)
        return false;
    // Both rectangles leave with one shared size, which the copy loops rely on.
    sourceRect.w = targetRect.w = w;
    sourceRect.h = targetRect.h = h;
    return true;
}

bool SameLayout(const SDL_PixelFormat* a, const SDL_PixelFormat* b)
{
    // Palettes are not compared, so two 8-bit surfaces count as the same layout whatever their
    // colours.
    return a->BytesPerPixel == b->BytesPerPixel && a->Rmask == b->Rmask && a->Gmask == b->Gmask &&
           a->Bmask == b->Bmask && a->Amask == b->Amask;
}

bool IsWholeSurface(const SDL_Surface* surface, const CRect& rect)
{
    return rect.x == 0 && rect.y == 0 && rect.w == surface->w && rect.h == surface->h;
}

/// The mixed channel of `mask`: old + (new - old) * alpha / 256, rounded down, kept in the mask.
uint32_t MixChannel(uint32_t oldValue, uint32_t newValue, uint32_t mask, int alpha)
{
    const int64_t oldChannel = oldValue & mask;
    const int64_t newChannel = newValue & mask;
    // Masks stay in place rather than being shifted down, so a channel can be as large as
    // 0xff000000; int64 holds the product. For example, old 0xff00, new 0, alpha 128 gives 0xff00
    // - 0x7f80 = 0x7f80, and the mask turns it into 0x7f00.
    const int64_t mixed = oldChannel + (((newChannel - oldChannel) * alpha) >> 8);
    return static_cast<uint32_t>(mixed) & mask;
}

void PutPixelAlphaPacked(SDL_Surface* surface, int x, int y, uint32_t pixel, int alpha)
{
    const SDL_PixelFormat* format = surface->format;
    const uint32_t old = GetPixelRaw(surface, x, y);
    uint32_t mixed = MixChannel(old, pixel, format->Rmask, alpha) |
                     MixChannel(old, pixel, format->Gmask, alpha) |
                     MixChannel(old, pixel, format->Bmask, alpha);
    // Without an alpha mask only the three colour channels survive; any other bits of the old
    // value are dropped.
    if (format->Amask != 0)
        mixed |= MixChannel(old, pixel, format->Amask, alpha);
    PutPixelRaw(surface, x, y, mixed);
}

void PutPixelAlpha24(SDL_Surface* surface, int x, int y, uint32_t pixel, int alpha)
{
    const SDL_PixelFormat* format = surface->format;
    uint8_t* address = PixelAddress(surface, x, y);
    for (const uint8_t shift : {format->Rshift, format->Gshift, format->Bshift})
    {
        // A 3-byte pixel is stored low byte first (see PutPixelRaw), so the channel at bit shift s
        // sits at byte s / 8.
        uint8_t& target = address[shift / 8];
        const int channel = (pixel >> shift) & 255;
        // Only alpha 255 copies the channel exactly; otherwise the /256 mix leaves it just short
        // of the new value.
        target = alpha >= 255 ? uint8_t(channel) : uint8_t(target + (((channel - target) * alpha) >> 8));
    }
}

void PutPixelAlphaPalette(SDL_Surface* surface, int x, int y, uint32_t pixel, int alpha)
{
    // A pixel at full opacity, or one on a surface without a palette, writes the index unmixed.
    if (alpha >= 255 || !surface->format->palette)
    {
        PutPixelRaw(surface, x, y, pixel);
        return;
    }
    const SDL_Palette* palette = surface->format->palette;
    const uint32_t oldIndex = GetPixelRaw(surface, x, y);
    // An index past the palette's end on either side leaves the pixel unchanged.
    if (oldIndex >= uint32_t(palette->ncolors) || pixel >= uint32_t(palette->ncolors))
        return;
    const SDL_Color& o = palette->colors[oldIndex];
    const SDL_Color& n = palette->colors[pixel];
    auto mix = [alpha](int oldChannel, int newChannel)
    { return Uint8(oldChannel + (((newChannel - oldChannel) * alpha) >> 8)); };
    // The mix happens on palette RGB values, and SDL_MapRGB then picks the closest entry, so the
    // result is only as fine as the palette.
    PutPixelRaw(surface, x, y, SDL_MapRGB(surface->format, mix(o.r, n.r), mix(o.g, n.g), mix(o.b, n.b)));
}

void CopyRows(SDL_Surface* source, const CRect& sourceRect, SDL_Surface* target, const CRect& targetRect)
{
    const size_t rowBytes = size_t(sourceRect.w) * source->format->BytesPerPixel;
    // memmove keeps the copy correct when source and target are the same surface with overlapping
    // rows.
    for (int row = 0; row < sourceRect.h; ++row)
        std::memmove(PixelAddress(target, targetRect.x, targetRect.y + row),
                     PixelAddress(source, sourceRect.x, sourceRect.y + row), rowBytes);
}

void ConvertPixels(SDL_Surface* source, const CRect& sourceRect, SDL_Surface* target, const CRect& targetRect)
{
    // The slow path for differing layouts: each pixel goes through RGBA and is mapped into the
    // target format.
    for (int row = 0; row < sourceRect.h; ++row)
        for (int column = 0; column < sourceRect.w; ++column)
            WriteColor(target, targetRect.x + column, targetRect.y + row,
                       ReadColor(source, sourceRect.x + column, sourceRect.y + row));
}

int RaisedAlpha(int sourceAlpha, int targetAlpha)
{
    // Worked examples: source 200 on target 100 gives 200*100/255 + 100 = 178; source 50 on target
    // 100 gives 25 + 100 = 125. The result is capped at 255.
    const float raised =
        sourceAlpha > targetAlpha
            ? float(sourceAlpha) * float(sourceAlpha - targetAlpha) * InverseByte + targetAlpha
            : float(sourceAlpha) * 0.5f + targetAlpha;
    return std::min(255, int(raised));
}
} // namespace

void PutPixelRaw(SDL_Surface* surface, int x, int y, uint32_t pixel)
{
    uint8_t* address = PixelAddress(surface, x, y);
    // Unsupported depths are ignored, matching GetPixelRaw's 0.
    switch (surface->format->BytesPerPixel)
    {
    case 1:
        *address = uint8_t(pixel);
        break;
    case 2:
        *reinterpret_cast<uint16_t*>(address) = uint16_t(pixel);
        break;
    case 3:
        address[0] = uint8_t(pixel);
        address[1] = uint8_t(pixel >> 8);
        address[2] = uint8_t(pixel >> 16);
        break;
    case 4:
        *reinterpret_cast<uint32_t*>(address) = pixel;
        break;
    default:
        break;
    }
}

uint32_t GetPixelRaw(const SDL_Surface* surface, int x, int y)
{
    const uint8_t* address = PixelAddress(surface, x, y);
    switch (surface->format->BytesPerPixel)
    {
    case 1:
        return *address;
    case 2:
        return *reinterpret_cast<const uint16_t*>(address);
    case 3:
        return address[0] | uint32_t(address[1]) << 8 | uint32_t(address[2]) << 16;
    case 4:
        return *reinterpret_cast<const uint32_t*>(address);
    default:
        return 0;
    }
}

CColor ReadColor(const SDL_Surface* surface, int x, int y)
{
    CColor color;
    // SDL_GetRGBA reports 255 alpha for formats without an alpha mask.
    SDL_GetRGBA(GetPixelRaw(surface, x, y), surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

void WriteColor(SDL_Surface* surface, int x, int y, const CColor& color)
{
    PutPixelRaw(surface, x, y, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
}

void PutPixelAlpha(SDL_Surface* surface, int x, int y, uint32_t pixel, int alpha)
{
    // 2- and 4-byte pixels share one path because their channels are described by masks.
    switch (surface->format->BytesPerPixel)
    {
    case 2:
    case 4:
        if (alpha >= 255)
            PutPixelRaw(surface, x, y, pixel);
        else
            PutPixelAlphaPacked(surface, x, y, pixel, alpha);
        break;
    case 3:
        PutPixelAlpha24(surface, x, y, pixel, alpha);
        break;
    case 1:
        PutPixelAlphaPalette(surface, x, y, pixel, alpha);
        break;
    default:
        break;
    }
}

int BlitCopy32(SDL_Surface* source, CRect sourceRect, SDL_Surface* target, CRect targetRect)
{
    if (!source || !target)
        return -1;
    const bool sameLayout = SameLayout(source->format, target->format);
    // The fast path needs identical layout, size, pitch and whole-surface rectangles; one memmove
    // then copies every row, padding included.
    if (sameLayout && source->w == target->w && source->h == target->h && source->pitch == target->pitch &&
        IsWholeSurface(source, sourceRect) && IsWholeSurface(target, targetRect))
    {
        std::memmove(target->pixels, source->pixels, size_t(source->pitch) * size_t(source->h));
        return 0;
    }
    // A rectangle clipped to nothing still answers 0, as success.
    if (!ClipCopyRects(source, sourceRect, target, targetRect))
        return 0;
    if (sameLayout)
        CopyRows(source, sourceRect, target, targetRect);
    else
        ConvertPixels(source, sourceRect, target, targetRect);
    return 0;
}

int BlitAlphaMax32(SDL_Surface* source, CRect sourceRect, SDL_Surface* target, CRect targetRect)
{
    if (!source || !target || source->format->Amask == 0 || target->format->Amask == 0)
        return -1;
    if (!ClipCopyRects(source, sourceRect, target, targetRect))
        return 0;
    const SDL_PixelFormat* targetFormat = target->format;
    for (int row = 0; row < sourceRect.h; ++row)
    {
        for (int column = 0; column < sourceRect.w; ++column)
        {
            const int sx = sourceRect.x + column;
            const int sy = sourceRect.y + row;
            // A raw zero pixel is skipped before any format decoding.
            if (GetPixelRaw(source, sx, sy) == 0)
                continue;
            const int sourceAlpha = ReadColor(source, sx, sy).a;
            const int tx = targetRect.x + column;
            const int ty = targetRect.y + row;
            const uint32_t old = GetPixelRaw(target, tx, ty);
            const int targetAlpha = ReadColor(target, tx, ty).a;
            // Zero source alpha adds nothing, and an opaque target cannot rise further.
            if (sourceAlpha == 0 || targetAlpha >= 255)
                continue;
            // The 8-bit alpha is reduced by Aloss and moved to Ashift; only the alpha bits of the
            // old value are replaced, so the colour stays.
            const uint32_t alphaBits =
                (uint32_t(RaisedAlpha(sourceAlpha, targetAlpha)) >> targetFormat->Aloss)
                << targetFormat->Ashift;
            PutPixelRaw(target, tx, ty, (old & ~targetFormat->Amask) | (alphaBits & targetFormat->Amask));
        }
    }
    return 0;
}

const char* ProfilerTooLongMessage()
{
    return "ERROR PROFILER TAKES WAY TOO LONG";
}
} // namespace tulk
