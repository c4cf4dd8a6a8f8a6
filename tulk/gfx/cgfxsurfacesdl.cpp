/*
 * Implements images on SDL surfaces. Each object holds one SDL image (myImage) and a shown
 * rectangle (myRect) inside it, and public coordinates are relative to that rectangle, moved into
 * image coordinates by MapRect or by adding myRect. Blits end in BlitMapped, which picks an
 * alpha-max blend, a raw 32-bit copy or SDL's own blit from flags that SetParameter set on the
 * target. Copies (Clone, ResizedCopy, RotatedCopy) are charged to a picture account before pixels
 * are made and answer the null image on any failure. GetRectSurface keeps a cut-out of the shown
 * rectangle in myRectCopy, which FreeRectCopy frees unless it is the image itself.
 */
#include "tulk/gfx/cgfxsurfacesdl.h"

#include "tulk/gfx/cmaskblitter.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/gfx/fadedblit.h"
#include "tulk/gfx/imageresampling.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/gfx/sdlsurfaceptr.h"
#include "tulk/xml/ctypedvalue.h"

#include <algorithm>

namespace tulk
{
namespace
{
constexpr float InverseByte = 0.003921569f; // 1 / 255

/// The rectangle as SDL takes it; false when it is empty or beyond SDL's 16-bit fields.
bool ToSdlRect(const CRect& rect, SDL_Rect& out)
{
    // Keeps every value inside Sint16, the narrower field, so the casts below never wrap: a width
    // of 40000 is refused instead of turning into a wrapped size.
    constexpr int Limit = 32767;
    if (rect.w <= 0 || rect.h <= 0 || rect.w > Limit || rect.h > Limit || std::abs(rect.x) > Limit ||
        std::abs(rect.y) > Limit)
        return false;
    out = SDL_Rect{Sint16(rect.x), Sint16(rect.y), Uint16(rect.w), Uint16(rect.h)};
    return true;
}

/// An empty surface of the same depth, masks and palette as `like`.
SdlSurfacePtr NewSurfaceLike(const SDL_Surface* like, int width, int height)
{
    const SDL_PixelFormat* format = like->format;
    SdlSurfacePtr surface = NewSdlSurface(width, height, format->BitsPerPixel, format->Rmask, format->Gmask,
                                          format->Bmask, format->Amask);
    // Palette formats get the same colours, so equal index values show the same colours as in
    // `like`.
    if (surface && format->palette)
        SDL_SetColors(surface.get(), format->palette->colors, 0, format->palette->ncolors);
    return surface;
}

void CopyColorKey(const SDL_Surface* from, SDL_Surface* to)
{
    // Without a key on the source nothing changes, and the target keeps any key it already had.
    if (!(from->flags & SDL_SRCCOLORKEY))
        return;
    Uint8 r = 0, g = 0, b = 0;
    // The key travels as RGB and is mapped again, because the two formats may encode the same
    // colour as different raw values.
    SDL_GetRGB(from->format->colorkey, from->format, &r, &g, &b);
    SDL_SetColorKey(to, SDL_SRCCOLORKEY, SDL_MapRGB(to->format, r, g, b));
}

/// Colour key and per-surface alpha, which SDL does not carry into a new surface.
void CopyBlitSettings(const SDL_Surface* from, SDL_Surface* to)
{
    CopyColorKey(from, to);
    // Copies the SRCALPHA flag, set or clear, together with the surface-wide alpha value.
    SDL_SetAlpha(to, from->flags & SDL_SRCALPHA, from->format->alpha);
}

/// The alpha byte scaled as the fades want it.
uint32_t ScaledAlpha(uint32_t alpha, float factor)
{
    // InverseByte times 255 is about 1, so this is alpha times factor, truncated and clamped:
    // alpha 200 at factor 0.5 gives 100.
    const float scaled = float(alpha) * factor * InverseByte * 255.0f;
    return uint32_t(std::clamp(int(scaled), 0, 255));
}

void ScalePixelAlpha(SDL_Surface* surface, int alpha)
{
    const SDL_PixelFormat* format = surface->format;
    // The fade's opacity as a fraction, e.g. alpha 51 gives about 0.2.
    const float factor = float(alpha) * InverseByte;
    // Fast path only when each pixel is one 32-bit word with a full 8-bit alpha and no palette, so
    // alpha can be masked and shifted in place.
    if (format->BytesPerPixel == 4 && format->Aloss == 0 && !format->palette)
    {
        // Whole words with an 8-bit alpha: the common picture, faded every step of a fade.
        for (int y = 0; y < surface->h; ++y)
        {
            // Rows are reached through pitch in bytes, since a row may be padded beyond w times 4.
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x)
            {
                const uint32_t pixel = row[x];
                // A word of 0 is skipped and stays 0; any other pixel keeps its colour bits and
                // gets its alpha scaled.
                if (pixel != 0)
                    row[x] =
                        (pixel & ~format->Amask) |
                        ((ScaledAlpha((pixel & format->Amask) >> format->Ashift, factor) << format->Ashift) &
                         format->Amask);
            }
        }
        return;
    }
    // General path: the alpha is read through the format, scaled, then shifted down by Aloss to
    // the channel's width before it is placed at Ashift.
    for (int y = 0; y < surface->h; ++y)
    {
        for (int x = 0; x < surface->w; ++x)
        {
            const uint32_t pixel = GetPixelRaw(surface, x, y);
            if (pixel == 0)
                continue;
            const uint32_t alphaBits = (ScaledAlpha(ReadColor(surface, x, y).a, factor) >> format->Aloss)
                                       << format->Ashift;
            PutPixelRaw(surface, x, y, (pixel & ~format->Amask) | (alphaBits & format->Amask));
        }
    }
}
} // namespace

CGfxSurfaceSDL::CGfxSurfaceSDL(SDL_Surface* image)
{
    SetImageRects(image);
}

// Fills the whole image with black at the clamped opacity: alpha 300 fills at 255, alpha -5 at 0.
CGfxSurfaceSDL::CGfxSurfaceSDL(SDL_Surface* image, int alpha) : CGfxSurfaceSDL(image)
{
    if (image)
        SDL_FillRect(image, nullptr, SDL_MapRGBA(image->format, 0, 0, 0, Uint8(std::clamp(alpha, 0, 255))));
}

CGfxSurfaceSDL::CGfxSurfaceSDL(SDL_Surface* image, const CColor& colorKey, const std::string& name)
    : CGfxSurfaceSDL(image)
{
    myName = name;
    // Only the key colour's RGB is used; its alpha is ignored.
    if (image)
        SDL_SetColorKey(image, SDL_SRCCOLORKEY,
                        SDL_MapRGB(image->format, colorKey.r, colorKey.g, colorKey.b));
}

CGfxSurfaceSDL::~CGfxSurfaceSDL()
{
    // The cut-out goes first, since FreeRectCopy compares it with myImage to avoid freeing the
    // image itself.
    FreeRectCopy();
    if (myImage)
        GetTextureManager().Release(myImage);
}

void CGfxSurfaceSDL::SetImageRects(SDL_Surface* image)
{
    // myRectCopy aliases the image here, so FreeRectCopy will not free it; any earlier cut-out
    // must be freed before this runs, as SetSDLSurface does.
    myImage = image;
    myRectCopy = image;
    myImageRect = image ? CRect(0, 0, image->w, image->h) : CRect();
    myRect = myImageRect;
}

void CGfxSurfaceSDL::PutPixel(int x, int y, const CColor& color)
{
    // Checked against the shown rectangle and then the image, so a shown rectangle reaching past
    // the image edge cannot write outside it.
    if (!myImage || x < 0 || y < 0 || x >= myRect.w || y >= myRect.h)
        return;
    const int px = myRect.x + x;
    const int py = myRect.y + y;
    if (px < 0 || py < 0 || px >= myImage->w || py >= myImage->h)
        return;
    // The colour is mapped without alpha; a translucent colour is blended by PutPixelAlpha with
    // color.a as weight.
    const uint32_t pixel = SDL_MapRGB(myImage->format, color.r, color.g, color.b);
    if (color.a == 255)
        PutPixelRaw(myImage, px, py, pixel);
    else
        PutPixelAlpha(myImage, px, py, pixel, color.a);
}

CColor CGfxSurfaceSDL::GetPixel(int x, int y) const
{
    const int px = myRect.x + x;
    const int py = myRect.y + y;
    // Any out-of-range read gives opaque black.
    if (!myImage || x < 0 || y < 0 || x >= myRect.w || y >= myRect.h || px < 0 || py < 0 ||
        px >= myImage->w || py >= myImage->h)
        return CColor(0, 0, 0, 255);
    return ReadColor(myImage, px, py);
}

void CGfxSurfaceSDL::FillRect(const CRect& rect)
{
    if (!myImage)
        return;
    // Moved into image coordinates, then clipped to the shown rectangle and the image; an area
    // left empty or too large for SDL draws nothing.
    CRect area(myRect.x + rect.x, myRect.y + rect.y, rect.w, rect.h);
    area.Clip(myRect);
    area.Clip(myImageRect);
    SDL_Rect sdlArea;
    if (!ToSdlRect(area, sdlArea))
        return;
    const CColor& c = myFillColor;
    // The colour is myFillColor from SetParameter, not an argument.
    SDL_FillRect(myImage, &sdlArea, SDL_MapRGBA(myImage->format, c.r, c.g, c.b, c.a));
}

// Only the right and bottom are trimmed to the shown rectangle: myRect (10,10,50,50) and rect
// (40,0,30,20) give (50,10,10,20).
CRect CGfxSurfaceSDL::MapRect(const CRect& rect) const
{
    CRect mapped(rect.x + myRect.x, rect.y + myRect.y, rect.w, rect.h);
    mapped.w = std::min(mapped.w, myRect.x + myRect.w - mapped.x);
    mapped.h = std::min(mapped.h, myRect.y + myRect.h - mapped.y);
    return mapped;
}

bool CGfxSurfaceSDL::Blit(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect)
{
    // Only kind 1 is CGfxSurfaceSDL, which makes the static_cast valid; other targets refuse the
    // blit.
    if (!target || target->GetKind() != 1)
        return false;
    return BlitMapped(target, MapRect(sourceRect), static_cast<CGfxSurfaceSDL*>(target)->MapRect(targetRect));
}

bool CGfxSurfaceSDL::Blit(CGfxSurface* target)
{
    if (!target || target->GetKind() != 1)
        return false;
    // Mapped through the target's shown rectangle, then this surface's offset is taken off: myRect
    // (5,5,20,20) onto a target showing (0,0,100,100) lands at (0,0,20,20).
    CRect targetRect = static_cast<CGfxSurfaceSDL*>(target)->MapRect(myRect);
    targetRect.x -= myRect.x;
    targetRect.y -= myRect.y;
    return BlitMapped(target, myRect, targetRect);
}

bool CGfxSurfaceSDL::BlitMapped(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect)
{
    const CGfxSurfaceSDL* to = static_cast<CGfxSurfaceSDL*>(target);
    SDL_Surface* targetImage = to->GetSDLSurface();
    if (!myImage || !targetImage)
        return false;
    // The target's flags choose the blend; alpha-max wins over raw copy, and both skip
    // SDL_UpperBlit.
    if (to->myAlphaMax)
        BlitAlphaMax32(myImage, sourceRect, targetImage, targetRect);
    else if (to->myRawCopy)
        BlitCopy32(myImage, sourceRect, targetImage, targetRect);
    else
    {
        SDL_Rect from, onto;
        // SDL_UpperBlit takes only the position from the destination rectangle, so a 1 x 1
        // rectangle carries it and SDL clips the rest.
        if (ToSdlRect(sourceRect, from) && ToSdlRect(CRect(targetRect.x, targetRect.y, 1, 1), onto))
            SDL_UpperBlit(myImage, &from, targetImage, &onto);
    }
    // True means both images exist, not that pixels landed.
    return true;
}

bool CGfxSurfaceSDL::BlitFaded(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect,
                               int alpha)
{
    const auto* onto = target && target->GetKind() == 1 ? static_cast<CGfxSurfaceSDL*>(target) : nullptr;
    // Raw-copy and alpha-max targets are left to the base path, so their own blend applies to the
    // faded copy.
    if (onto && myImage && onto->myImage && !onto->myRawCopy && !onto->myAlphaMax)
    {
        const CRect place = onto->MapRect(targetRect);
        // 0 means the blend was done directly; any other answer falls through to the cases below.
        if (BlitFaded32(myImage, MapRect(sourceRect), onto->myImage, place.x, place.y, alpha) == 0)
            return true;
        // A picture without an alpha channel lands the pixels of its faded copy without one. A
        // screen-sized picture fading in or out used to be copied whole for every frame.
        // - A 32-bit one gains an alpha channel in the copy while a video mode is set (see
        //   Clone), but not the blending the picture lacks: SDL draws such a copy as the picture.
        // - Any other is faded by SDL's surface alpha, as its copy would be: set for the blit,
        //   then put back.
        const bool copyGainsAlpha = myImage->format->BytesPerPixel == 4 && SDL_GetVideoSurface() != nullptr;
        // No per-pixel alpha and no RLE, so only the key and the surface-wide alpha decide how it
        // draws.
        const bool plain = myImage->format->Amask == 0 && !(myImage->flags & SDL_RLEACCEL);
        if (plain && copyGainsAlpha && !(myImage->flags & SDL_SRCALPHA))
            return Blit(target, sourceRect, targetRect);
        if (plain && !copyGainsAlpha)
        {
            // The flag and opacity are saved and put back after the blit, so later plain blits of
            // the picture are unchanged.
            const Uint32 flags = myImage->flags & SDL_SRCALPHA;
            const Uint8 opacity = myImage->format->alpha;
            SDL_SetAlpha(myImage, SDL_SRCALPHA, Uint8(std::clamp(alpha, 0, 255)));
            const bool drawn = Blit(target, sourceRect, targetRect);
            SDL_SetAlpha(myImage, flags, opacity);
            return drawn;
        }
    }
    // Every other case makes a faded copy, blits it and frees it.
    return CGfxSurface::BlitFaded(target, sourceRect, targetRect, alpha);
}

bool CGfxSurfaceSDL::BlitsOverItselfUnchanged() const
{
    // No alpha of either kind and no RLE: each pixel lands as is or is left out by the key.
    return myImage && myImage->format->Amask == 0 && !(myImage->flags & (SDL_SRCALPHA | SDL_RLEACCEL));
}

bool CGfxSurfaceSDL::DrawsAlike(const CGfxSurface& other) const
{
    if (other.GetKind() != GetKind())
        return false;
    const auto& image = static_cast<const CGfxSurfaceSDL&>(other);
    // Needs the same SDL image and shown rectangle, so two clones never count as alike.
    return myImage && image.myImage == myImage && image.myRect == myRect;
}

bool CGfxSurfaceSDL::KeepPixels()
{
    if (!myImage)
        return false;
    // Remade only when missing or of another size, so repeated calls reuse one buffer.
    if (!myKeptPixels || myKeptPixels->w != myImage->w || myKeptPixels->h != myImage->h)
        myKeptPixels = NewSurfaceLike(myImage, myImage->w, myImage->h);
    // Covers the whole image, not the shown rectangle.
    return myKeptPixels && BlitCopy32(myImage, myImageRect, myKeptPixels.get(), myImageRect) == 0;
}

bool CGfxSurfaceSDL::PutBackKeptPixels()
{
    // Refuses a copy of another size, so a stale copy from before a resize is never written back.
    return myImage && myKeptPixels && myKeptPixels->w == myImage->w && myKeptPixels->h == myImage->h &&
           BlitCopy32(myKeptPixels.get(), myImageRect, myImage, myImageRect) == 0;
}

bool CGfxSurfaceSDL::LimitBlitsTo(const CRect* area)
{
    // Refused for raw-copy and alpha-max surfaces, whose blits onto them do not go through
    // SDL_UpperBlit.
    if (!myImage || myRawCopy || myAlphaMax)
        return false;
    if (!area)
    {
        SDL_SetClipRect(myImage, nullptr);
        return true;
    }
    // Moved into image coordinates and clipped to the shown rectangle; when nothing is left, the
    // zero clip keeps every blit out instead of lifting the limit.
    CRect limit(area->x + myRect.x, area->y + myRect.y, area->w, area->h);
    limit.Clip(myRect);
    SDL_Rect clip{0, 0, 0, 0};
    if (limit.w > 0 && limit.h > 0)
        ToSdlRect(limit, clip);
    SDL_SetClipRect(myImage, &clip);
    return true;
}

CMaskBlitter* CGfxSurfaceSDL::GetBlitter()
{
    // One blitter shared by every SDL surface.
    static CMaskBlitter blitter;
    return &blitter;
}

CPixelGrid CGfxSurfaceSDL::GetPixelGrid() const
{
    // Empty when there is no image or IsWorkStopped answers true for the bytes the grid would
    // take.
    if (!myImage || IsWorkStopped(SdlSurfaceBytes(myImageRect.w, myImageRect.h, sizeof(CColor))))
        return CPixelGrid();
    // The grid covers the whole image from (0,0), not the shown rectangle.
    CPixelGrid grid(myImageRect.w, myImageRect.h);
    for (int y = 0; y < grid.height; ++y)
        for (int x = 0; x < grid.width; ++x)
            grid.colors[size_t(y) * grid.width + x] = ReadColor(myImage, x, y);
    return grid;
}

std::optional<CPixelBuffer> CGfxSurfaceSDL::GetPixelBuffer(int index) const
{
    if (!myImage || index != 0 || IsWorkStopped(SdlSurfaceBytes(myImageRect.w, myImageRect.h, 4)))
        return std::nullopt;
    CPixelBuffer buffer;
    buffer.width = myImageRect.w;
    buffer.height = myImageRect.h;
    // Rows are packed, so pitch is the width; the offsets place the shown rectangle within the
    // words.
    buffer.pitch = myImageRect.w;
    buffer.xOffset = myRect.x;
    buffer.yOffset = myRect.y;
    buffer.words.reserve(size_t(buffer.width) * size_t(buffer.height));
    const bool keyed = (myImage->flags & SDL_SRCCOLORKEY) != 0;
    for (int y = 0; y < buffer.height; ++y)
    {
        for (int x = 0; x < buffer.width; ++x)
        {
            const uint32_t raw = GetPixelRaw(myImage, x, y);
            CColor color;
            SDL_GetRGBA(raw, myImage->format, &color.r, &color.g, &color.b, &color.a);
            // A key-coloured pixel gets alpha 0, so the key reads as transparent.
            if (keyed && raw == myImage->format->colorkey)
                color.a = 0;
            // Packed as 0xAARRGGBB whatever the image's own layout.
            buffer.words.push_back(uint32_t(color.a) << 24 | uint32_t(color.r) << 16 |
                                   uint32_t(color.g) << 8 | uint32_t(color.b));
        }
    }
    return buffer;
}

CGfxSurface* CGfxSurfaceSDL::Clone()
{
    if (!myImage)
        return GetNullImage();
    CPictureCharge charge;
    // The charge is taken before any allocation, so a refused account leaves nothing to undo.
    if (!ChargeCopy(myImage->w, myImage->h, charge))
        return GetNullImage();
    SdlSurfacePtr copy = NewSurfaceLike(myImage, myImage->w, myImage->h);
    if (!copy)
        return GetNullImage();
    // The display's own layout blits fastest; without a video mode (SDL's conversion would read
    // a screen that is not there) the copy stays as made.
    if (copy->format->BytesPerPixel == 4 && SDL_GetVideoSurface() != nullptr)
    {
        if (SdlSurfacePtr converted = NewDisplayFormatCopy(copy.get(), true))
            copy = std::move(converted);
    }
    // The whole image is copied so the clone can keep the same shown rectangle.
    BlitCopy32(myImage, myImageRect, copy.get(), myImageRect);
    CopyBlitSettings(myImage, copy.get());
    auto* clone = new CGfxSurfaceSDL(copy.release());
    // Raw copy makes blits onto the clone copy pixels as they are instead of blending.
    clone->myRawCopy = true;
    clone->myRect = myRect;
    clone->myMarker = myMarker;
    clone->myMarkerColor = myMarkerColor;
    // Copies go to the source's account, or the current one when it has none.
    clone->SetPictureAccount(GetCopyAccount());
    clone->HoldCharge(std::move(charge));
    return clone;
}

CGfxSurface* CGfxSurfaceSDL::AlphaCopy(int alpha)
{
    CGfxSurface* copy = Clone();
    // A failed clone is the null image and is answered as is.
    if (copy->IsStatic())
        return copy;
    SDL_Surface* pixels = static_cast<CGfxSurfaceSDL*>(copy)->GetSDLSurface();
    // Per-pixel alpha is scaled pixel by pixel; images without it get a surface-wide alpha
    // instead.
    if (pixels->format->Amask != 0)
        ScalePixelAlpha(pixels, alpha);
    else
        SDL_SetAlpha(pixels, SDL_SRCALPHA, Uint8(std::clamp(alpha, 0, 255)));
    return copy;
}

CGfxSurface* CGfxSurfaceSDL::ResizedCopy(int width, int height)
{
    if (!myImage || myRect.w <= 0 || myRect.h <= 0)
        return GetNullImage();
    // Factors are target size over shown size: 40 x 30 from 80 x 60 gives 0.5 each; ZoomedSize's
    // result is what gets charged.
    const double zoomX = double(width) / myRect.w;
    const double zoomY = double(height) / myRect.h;
    int copyWidth = 0;
    int copyHeight = 0;
    ZoomedSize(myRect.w, myRect.h, zoomX, zoomY, copyWidth, copyHeight);
    CPictureCharge charge;
    if (!ChargeCopy(copyWidth, copyHeight, charge))
        return GetNullImage();
    // Only the shown rectangle is zoomed; the cut-out stays in myRectCopy until the next call or
    // deletion.
    SDL_Surface* part = GetRectSurface();
    if (!part)
        return GetNullImage();
    return WrapCopy(ZoomSurface(part, zoomX, zoomY, ourZoomQuality), std::move(charge));
}

CGfxSurface* CGfxSurfaceSDL::RotatedCopy(float degrees)
{
    if (!myImage)
        return GetNullImage();
    const CRotatedSize size = RotatedSize(myRect.w, myRect.h, degrees, 1.0);
    CPictureCharge charge;
    if (!ChargeCopy(size.width, size.height, charge))
        return GetNullImage();
    SDL_Surface* part = GetRectSurface();
    if (!part)
        return GetNullImage();
    return WrapCopy(RotateZoomSurface(part, degrees, 1.0, ourRotateQuality), std::move(charge));
}

bool CGfxSurfaceSDL::ChargeCopy(int width, int height, CPictureCharge& charge) const
{
    // Charged as width times height in 64 bits, so large sizes cannot overflow int.
    return charge.Take(
        GetCopyAccount(), CPictureAccount::Held, int64_t(width) * height,
        [=] { return "a " + std::to_string(width) + " x " + std::to_string(height) + " copy of a picture"; });
}

CGfxSurface* CGfxSurfaceSDL::WrapCopy(SDL_Surface* copy, CPictureCharge charge) const
{
    // A failed zoom or rotation answers the null image.
    if (!copy)
        return GetNullImage();
    // A keyed image without an alpha channel stays keyed, or its key colour would show.
    if (copy->format->Amask == 0)
        CopyColorKey(myImage, copy);
    else if (SDL_Surface* narrow = NarrowToSourceLayout(copy, myImage))
    {
        // The narrowed surface replaces the wider one, which is freed here.
        SDL_FreeSurface(copy);
        copy = narrow;
    }
    // Unlike Clone, the copy is no raw-copy target and shows its whole image.
    auto* wrapped = new CGfxSurfaceSDL(copy);
    wrapped->myMarker = myMarker;
    wrapped->myMarkerColor = myMarkerColor;
    wrapped->SetPictureAccount(GetCopyAccount());
    wrapped->HoldCharge(std::move(charge));
    return wrapped;
}

SDL_Surface* CGfxSurfaceSDL::GetRectSurface()
{
    if (!myImage)
        return nullptr;
    // The previous cut-out is freed first, so each call spoils the pointer the last call answered.
    FreeRectCopy();
    if (myRect == myImageRect)
    {
        // With the whole image shown, the image itself is answered and aliased, so FreeRectCopy
        // will not free it.
        myRectCopy = myImage;
        return myImage;
    }
    CRect part = myRect;
    part.Clip(myImageRect);
    // A shown rectangle wholly outside the image answers null, which the callers turn into the
    // null image.
    if (part.w <= 0 || part.h <= 0)
        return nullptr;
    SdlSurfacePtr copy = NewSurfaceLike(myImage, part.w, part.h);
    if (!copy)
        return nullptr;
    BlitCopy32(myImage, part, copy.get(), CRect(0, 0, part.w, part.h));
    CopyBlitSettings(myImage, copy.get());
    // Owned through myRectCopy until the next call, SetSDLSurface or deletion.
    myRectCopy = copy.release();
    return myRectCopy;
}

int CGfxSurfaceSDL::SetSDLSurface(SDL_Surface* image, bool release)
{
    FreeRectCopy();
    // With release false the old image is left to its owner, as the screen does with the display's
    // surface.
    if (release && myImage)
        GetTextureManager().Release(myImage);
    SetImageRects(image);
    return 0;
}

void CGfxSurfaceSDL::SetParameter(int index, const CTypedValue& value)
{
    // Unknown indices are ignored; zoom and rotate quality are static, so setting them on any
    // surface changes them for all.
    switch (index)
    {
    case ParamRawCopy:
        myRawCopy = value.GetBool();
        break;
    case ParamAlphaMax:
        myAlphaMax = value.GetBool();
        break;
    case ParamZoomQuality:
        ourZoomQuality = value.GetInt();
        break;
    case ParamRotateQuality:
        ourRotateQuality = value.GetInt();
        break;
    case ParamFillColor:
        myFillColor = value.GetColor();
        break;
    case ParamMarker:
        myMarkerColor = value.GetColor();
        // Setting a marker colour also turns the marker on; nothing here turns it off.
        myMarker = true;
        break;
    default:
        break;
    }
}

void CGfxSurfaceSDL::FreeRectCopy()
{
    // Frees only a real cut-out, never the aliased image.
    if (myRectCopy && myRectCopy != myImage)
        SDL_FreeSurface(myRectCopy);
    myRectCopy = nullptr;
}
} // namespace tulk
