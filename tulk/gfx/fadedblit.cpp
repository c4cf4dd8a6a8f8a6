#include "tulk/gfx/fadedblit.h"

#include <algorithm>
#include <cstring>

// Design note. A picture whose opacity changes on every step of an animation (a full-screen
// veil fading in and out) used to be drawn through a new faded copy per change: a copy of the
// picture with every alpha scaled, then SDL's blend. This blit fades and blends in one pass
// and lands on the same pixels. SDL blends a channel as d + ((s - d) * a >> 8) (with an
// arithmetic shift), copies the colour where a is 255, leaves the target where a is 0 and
// keeps the target's alpha.
//
// The pass works on several pixels at once with the compiler's vector types, 16-bit lanes:
// bytes 0 and 2 of each pixel in one vector, bytes 1 and 3 in another, so that every lane
// holds one channel. In 16-bit lanes the product (s - d) * a wraps; shifting the wrapped
// product right and adding d in 8 bits gives the same channel, as SDL's own vector blend
// does. A weight of 256 instead of 255 gives exactly the source channel, so opaque pixels
// need no separate path. The faded alpha a * opacity / 255 is taken as
// (x + 1 + (x >> 8)) >> 8 with x = a * opacity, exact for every x up to 255 * 255.
//
// Rejected: a table of the 256 faded alphas (a lookup per pixel that vectors cannot make);
// composing stacked veils into one picture per step (as many blends as drawing them); one
// pass blending several stacked pictures at once (measured slower than a pass each).

namespace tulk
{
namespace
{
// Four pixels at a time on every processor; eight where it has 256-bit integer vectors.
using Pixels4 = uint32_t __attribute__((vector_size(16)));
using Halves4 = uint16_t __attribute__((vector_size(16)));
#if defined(__GNUC__) && defined(__x86_64__)
using Pixels8 = uint32_t __attribute__((vector_size(32)));
using Halves8 = uint16_t __attribute__((vector_size(32)));
#endif

/// Blends `width` pixels (at most a vector's) of the source onto the target; a short run goes
/// through zero-padded vectors, and a zero source pixel changes nothing.
template <typename Pixels, typename Halves>
inline __attribute__((always_inline)) void BlendVector(const uint32_t* source, uint32_t* target, int width,
                                                       int opacity)
{
    Pixels from{};
    Pixels onto{};
    std::memcpy(&from, source, sizeof(uint32_t) * size_t(width));
    std::memcpy(&onto, target, sizeof(uint32_t) * size_t(width));
    const Halves s = Halves(from);
    const Halves d = Halves(onto);
    const Halves sEven = s & 0xff;
    const Halves dEven = d & 0xff;
    const Halves sOdd = s >> 8;
    const Halves dOdd = d >> 8;
    // The opacity in the half of each pixel that holds the alpha byte, 0 in the other half.
    const Halves product = sOdd * Halves(Pixels{} + (uint32_t(opacity) << 16));
    Halves alpha = (product + 1 + (product >> 8)) >> 8;
    alpha -= Halves(alpha == 255);
    const Pixels high = Pixels(alpha);
    // The odd bytes' weight spares the alpha byte: the target keeps its alpha.
    const Pixels oddWeights = high >> 16;
    const Pixels evenWeights = oddWeights | high;
    const Halves even = (dEven + (((sEven - dEven) * Halves(evenWeights)) >> 8)) & 0xff;
    const Halves odd = (dOdd + (((sOdd - dOdd) * Halves(oddWeights)) >> 8)) & 0xff;
    const Pixels blended = Pixels(even | (odd << 8));
    std::memcpy(target, &blended, sizeof(uint32_t) * size_t(width));
}

template <typename Pixels, typename Halves>
inline __attribute__((always_inline)) void BlendRow(const uint32_t* source, uint32_t* target, int count,
                                                    int opacity)
{
    constexpr int Width = int(sizeof(Pixels) / sizeof(uint32_t));
    int start = 0;
    for (; start + Width <= count; start += Width)
        BlendVector<Pixels, Halves>(source + start, target + start, Width, opacity);
    if (start < count)
        BlendVector<Pixels, Halves>(source + start, target + start, count - start, opacity);
}

void BlendRowNarrow(const uint32_t* source, uint32_t* target, int count, int opacity)
{
    BlendRow<Pixels4, Halves4>(source, target, count, opacity);
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("avx2"))) void BlendRowWide(const uint32_t* source, uint32_t* target, int count,
                                                  int opacity)
{
    BlendRow<Pixels8, Halves8>(source, target, count, opacity);
}
#endif

using RowBlender = void (*)(const uint32_t*, uint32_t*, int, int);

RowBlender ChooseRowBlender()
{
#if defined(__GNUC__) && defined(__x86_64__)
    if (__builtin_cpu_supports("avx2"))
        return BlendRowWide;
#endif
    return BlendRowNarrow;
}

bool IsColorByte(uint32_t mask)
{
    return mask == 0xffu || mask == 0xff00u || mask == 0xff0000u;
}

/// Whether both surfaces have the layouts the blend takes: SDL's own blend of such a pair is
/// the one reproduced here.
bool CanBlend(const SDL_Surface* source, const SDL_Surface* target)
{
    const SDL_PixelFormat* from = source->format;
    const SDL_PixelFormat* onto = target->format;
    // An encoded (RLE) surface has no plain pixels to read.
    if ((source->flags & SDL_SRCALPHA) == 0 || (source->flags & SDL_RLEACCEL) != 0 || !source->pixels ||
        !target->pixels)
        return false;
    return from->BytesPerPixel == 4 && onto->BytesPerPixel == 4 && from->Amask == 0xff000000u &&
           IsColorByte(from->Rmask) && IsColorByte(from->Gmask) && IsColorByte(from->Bmask) &&
           (from->Rmask | from->Gmask | from->Bmask) == 0x00ffffffu && from->Rmask == onto->Rmask &&
           from->Gmask == onto->Gmask && from->Bmask == onto->Bmask;
}

/// SDL's clipping of a blit: the source rectangle to the source, then the place on the target
/// to the target's clip rectangle. False when nothing is left.
bool ClipLikeSdl(const SDL_Surface* source, CRect& sourceRect, const SDL_Surface* target, int& x, int& y)
{
    if (sourceRect.x < 0)
    {
        sourceRect.w += sourceRect.x;
        x -= sourceRect.x;
        sourceRect.x = 0;
    }
    if (sourceRect.y < 0)
    {
        sourceRect.h += sourceRect.y;
        y -= sourceRect.y;
        sourceRect.y = 0;
    }
    sourceRect.w = std::min(sourceRect.w, source->w - sourceRect.x);
    sourceRect.h = std::min(sourceRect.h, source->h - sourceRect.y);
    const SDL_Rect& clip = target->clip_rect;
    if (const int cut = clip.x - x; cut > 0)
    {
        sourceRect.w -= cut;
        sourceRect.x += cut;
        x += cut;
    }
    if (const int cut = clip.y - y; cut > 0)
    {
        sourceRect.h -= cut;
        sourceRect.y += cut;
        y += cut;
    }
    sourceRect.w = std::min(sourceRect.w, clip.x + clip.w - x);
    sourceRect.h = std::min(sourceRect.h, clip.y + clip.h - y);
    return sourceRect.w > 0 && sourceRect.h > 0;
}

uint32_t* PixelRow(const SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch) + x;
}
} // namespace

uint32_t FadedAlpha(uint32_t alpha, int opacity)
{
    return alpha * uint32_t(std::clamp(opacity, 0, 255)) / 255;
}

int BlitFaded32(SDL_Surface* source, CRect sourceRect, SDL_Surface* target, int x, int y, int opacity)
{
    if (!source || !target || !CanBlend(source, target))
        return -1;
    opacity = std::clamp(opacity, 0, 255);
    if (opacity == 0 || !ClipLikeSdl(source, sourceRect, target, x, y))
        return 0;
    static const RowBlender blendRow = ChooseRowBlender();
    for (int row = 0; row < sourceRect.h; ++row)
        blendRow(PixelRow(source, sourceRect.x, sourceRect.y + row), PixelRow(target, x, y + row),
                 sourceRect.w, opacity);
    return 0;
}
} // namespace tulk
