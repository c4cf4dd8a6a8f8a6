#include "tulk/gfx/cmaskblitter.h"

// Painting a level's drawings is nearly all of its load: every stamp of every stroke mixes a
// mask of some 200 values into a picture, and a level may paint tens of millions of pixels.
// The stamp is cut to the picture once and painted row by row, past the mask's zeros. The
// pictures' own layouts (32 bits, each channel a whole byte, with alpha or without) are mixed
// in place as words, two channels to a multiplication, the layout learnt once a stamp: going
// through SDL's format for each pixel (a call to read the colour, one to map it, a switch on
// the depth) took some ten times as long. Other layouts still go through the format pixel by
// pixel, as words of the default layout, so that one rule paints both ways.

#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/iblendfunction.h"
#include "tulk/gfx/pixelprimitives.h"

#include <algorithm>

namespace tulk
{
namespace
{
/// The part of a mask that lands on the image: mask columns [firstColumn, endColumn) of rows
/// [firstRow, endRow), the mask's value (i, j) on the image's pixel (imageX + i, imageY + j).
struct CStampArea
{
    int firstColumn = 0;
    int endColumn = 0;
    int firstRow = 0;
    int endRow = 0;
    int imageX = 0;
    int imageY = 0;
};

/// The mask's indices along one axis that land both in the shown rectangle (whose start is
/// `shownStart` in the image) and in the image. `maskStart` is where the mask's index 0
/// lands, relative to the shown rectangle.
void ClipAxis(int maskStart, int maskSize, int shownStart, int shownSize, int imageSize, int& first, int& end)
{
    first = std::max({0, -maskStart, -(shownStart + maskStart)});
    end = std::min({maskSize, shownSize - maskStart, imageSize - (shownStart + maskStart)});
}

/// Where the channels of a 32-bit word lie, each a whole byte; without alpha a pixel reads as
/// opaque and its alpha byte is written 0, as SDL reads and maps such pixels.
struct CWordLayout
{
    int redShift = CColor::RedShift;
    int greenShift = CColor::GreenShift;
    int blueShift = CColor::BlueShift;
    int alphaShift = CColor::AlphaShift;
    bool hasAlpha = true;

    uint32_t ColourBits() const { return 255u << redShift | 255u << greenShift | 255u << blueShift; }
    CColor Unpack(uint32_t word) const
    {
        return CColor(uint8_t(word >> redShift), uint8_t(word >> greenShift), uint8_t(word >> blueShift),
                      hasAlpha ? uint8_t(word >> alphaShift) : uint8_t(255));
    }
    uint32_t Pack(const CColor& color) const
    {
        return uint32_t(color.r) << redShift | uint32_t(color.g) << greenShift |
               uint32_t(color.b) << blueShift | (hasAlpha ? uint32_t(color.a) << alphaShift : 0u);
    }
};

/// The pictures' own layouts: 32 bits, each channel a whole byte. A row's pixels are the words
/// in the image.
class CWordPixels
{
public:
    static bool Fits(const SDL_PixelFormat& format)
    {
        const bool bytes = format.Rloss == 0 && format.Gloss == 0 && format.Bloss == 0 &&
                           (format.Amask == 0 || format.Aloss == 0);
        const bool whole = format.Rshift % 8 == 0 && format.Gshift % 8 == 0 && format.Bshift % 8 == 0 &&
                           format.Ashift % 8 == 0;
        return format.BytesPerPixel == 4 && !format.palette && bytes && whole;
    }
    static CWordLayout Layout(const SDL_PixelFormat& format)
    {
        return {format.Rshift, format.Gshift, format.Bshift, format.Ashift, format.Amask != 0};
    }

    class CRow
    {
    public:
        explicit CRow(uint32_t* words) : myWords(words) {}
        uint32_t Get(int x) const { return myWords[x]; }
        void Put(int x, uint32_t word) const { myWords[x] = word; }

    private:
        uint32_t* myWords;
    };
    static CRow RowOf(SDL_Surface* image, int y)
    {
        return CRow(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(image->pixels) + y * image->pitch));
    }
};

/// Any other layout: each pixel read and written through SDL's format, as a word of the
/// default layout (CColor::Packed).
struct CFormatPixels
{
    class CRow
    {
    public:
        CRow(SDL_Surface* image, int y) : myImage(image), myY(y) {}
        uint32_t Get(int x) const { return ReadColor(myImage, x, myY).Packed(); }
        void Put(int x, uint32_t word) const { WriteColor(myImage, x, myY, CWordLayout().Unpack(word)); }

    private:
        SDL_Surface* myImage;
        int myY;
    };
    static CRow RowOf(SDL_Surface* image, int y) { return CRow(image, y); }
};

/// The painting brushes' rule on a word: the target takes the colour (pure on black, else mixed
/// by the colour's alpha) and its opacity grows toward the mask value, never past the maximum.
/// Two colour channels are mixed in one multiplication, each in 16 bits of its own: a byte
/// times alpha plus a byte times 255 - alpha is at most 255 * 255.
class CPaintMix
{
public:
    CPaintMix(const CColor& paint, int maxAlpha, const CWordLayout& layout)
        : myPaint(layout.Pack(CColor(paint.r, paint.g, paint.b, 0)) & layout.ColourBits()),
          myEvenShare((myPaint & EvenBytes) * paint.a), myOddShare((myPaint >> 8 & EvenBytes) * paint.a),
          myKeep(255u - paint.a), myColourBits(layout.ColourBits()), myAlphaShift(layout.alphaShift),
          myHasAlpha(layout.hasAlpha), myMaxAlpha(maxAlpha), myAlphaCap(std::min(maxAlpha, 255))
    {
    }

    uint32_t operator()(uint32_t target, int value) const
    {
        uint32_t colour = myPaint;
        if ((target & myColourBits) != 0)
        {
            const uint32_t even = ((target & EvenBytes) * myKeep + myEvenShare) >> 8 & EvenBytes;
            const uint32_t odd = ((target >> 8 & EvenBytes) * myKeep + myOddShare) & ~EvenBytes;
            colour = (even | odd) & myColourBits;
        }
        if (!myHasAlpha)
            return colour;
        int alpha = int(target >> myAlphaShift & 255u);
        if (alpha < myMaxAlpha)
        {
            alpha += value > alpha ? ((value - alpha) * value) / 255 : value / 2;
            alpha = std::clamp(alpha, 0, myAlphaCap);
        }
        return colour | uint32_t(alpha) << myAlphaShift;
    }

private:
    static constexpr uint32_t EvenBytes = 0x00ff00ffu;

    uint32_t myPaint;
    uint32_t myEvenShare;
    uint32_t myOddShare;
    uint32_t myKeep;
    uint32_t myColourBits;
    int myAlphaShift;
    bool myHasAlpha;
    int myMaxAlpha;
    int myAlphaCap;
};

/// Mixes every value of the area but the zeros into its pixel, each row only where it may hold
/// values other than 0. The mix is a copy of its own: held in registers, it is not read again
/// after every pixel written.
template <class Pixels, class Mix>
void PaintArea(SDL_Surface* image, const CImageBuffer& mask, const CStampArea& area, const Mix mix)
{
    for (int j = area.firstRow; j < area.endRow; ++j)
    {
        const CImageBuffer::CSpan span = mask.GetRowSpan(j);
        const int end = std::min(area.endColumn, span.end);
        const uint32_t* values = mask.GetRow(j);
        const typename Pixels::CRow row = Pixels::RowOf(image, area.imageY + j);
        for (int i = std::max(area.firstColumn, span.first); i < end; ++i)
        {
            const int value = int(values[i]);
            if (value == 0)
                continue;
            const int x = area.imageX + i;
            row.Put(x, mix(row.Get(x), value));
        }
    }
}

/// Paints with the mix made for the image's word layout.
template <class MakeMix>
void PaintStamp(SDL_Surface* image, const CImageBuffer& mask, const CStampArea& area, const MakeMix& makeMix)
{
    if (CWordPixels::Fits(*image->format))
        PaintArea<CWordPixels>(image, mask, area, makeMix(CWordPixels::Layout(*image->format)));
    else
        PaintArea<CFormatPixels>(image, mask, area, makeMix(CWordLayout()));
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
    const int left = centre.x - (mask->GetWidth() + 1) / 2;
    const int top = centre.y - (mask->GetHeight() + 1) / 2;
    CStampArea area;
    ClipAxis(left, mask->GetWidth(), shown.x, surface->GetWidth(), pixels->w, area.firstColumn,
             area.endColumn);
    ClipAxis(top, mask->GetHeight(), shown.y, surface->GetHeight(), pixels->h, area.firstRow, area.endRow);
    if (area.firstColumn >= area.endColumn || area.firstRow >= area.endRow)
        return;
    area.imageX = shown.x + left;
    area.imageY = shown.y + top;
    // Painting blends are not applied (every brush paints the same way); an erasing blend is.
    if (blend->RemovesPaint())
    {
        PaintStamp(pixels, *mask, area,
                   [&color, blend, maxAlpha](const CWordLayout& layout)
                   {
                       return [&color, blend, maxAlpha, layout](uint32_t target, int value)
                       {
                           // The stamp's opacity here is the mask value scaled by the colour's alpha.
                           const CColor source(color.r, color.g, color.b, uint8_t(value * color.a / 255));
                           return layout.Pack(blend->Blend(source, layout.Unpack(target), maxAlpha));
                       };
                   });
    }
    else
        PaintStamp(pixels, *mask, area,
                   [&color, maxAlpha](const CWordLayout& layout)
                   { return CPaintMix(color, maxAlpha, layout); });
}
} // namespace tulk
