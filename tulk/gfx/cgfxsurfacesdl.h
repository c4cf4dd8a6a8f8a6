#pragma once

#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/sdlsurfaceptr.h"

#include <SDL.h>

#include <string>

namespace tulk
{
/// An image held in an SDL software surface, showing one rectangle of it. The image is
/// shared through the texture manager, which counts its users; this object is one of them
/// and releases it when destroyed.
class CGfxSurfaceSDL : public CGfxSurface
{
public:
    /// Parameter indices of SetParameter.
    static constexpr int ParamRawCopy = 0;
    static constexpr int ParamAlphaMax = 1;
    static constexpr int ParamZoomQuality = 2;
    static constexpr int ParamRotateQuality = 3;
    static constexpr int ParamFillColor = 4;
    static constexpr int ParamMarker = 129;

    CGfxSurfaceSDL() = default;
    /// Wraps the surface; shows all of it.
    explicit CGfxSurfaceSDL(SDL_Surface* image);
    /// Wraps the surface and fills it with black at the given opacity (0..255).
    CGfxSurfaceSDL(SDL_Surface* image, int alpha);
    /// Wraps the surface, names it, and makes the key's colour transparent.
    CGfxSurfaceSDL(SDL_Surface* image, const CColor& colorKey, const std::string& name);
    ~CGfxSurfaceSDL() override;
    CGfxSurfaceSDL(const CGfxSurfaceSDL&) = delete;
    CGfxSurfaceSDL& operator=(const CGfxSurfaceSDL&) = delete;

    int GetKind() const override { return 1; }
    bool IsNull() const override { return myImage == nullptr; }
    void PutPixel(int x, int y, const CColor& color) override;
    CColor GetPixel(int x, int y) const override;
    void FillRect(const CRect& rect) override;
    int GetWidth() const override { return myRect.w; }
    int GetHeight() const override { return myRect.h; }
    CGfxSurface* ResizedCopy(int width, int height) override;
    CGfxSurface* RotatedCopy(float degrees) override;
    CGfxSurface* AlphaCopy(int alpha) override;
    CGfxSurface* Clone() override;
    CPixelGrid GetPixelGrid() const override;
    /// The whole image, converted from its own format; a colour-keyed pixel is transparent.
    std::optional<CPixelBuffer> GetPixelBuffer(int index) const override;
    bool Blit(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect) override;
    bool Blit(CGfxSurface* target) override;
    CMaskBlitter* GetBlitter() override;
    void SetRect(const CRect& rect) override { myRect = rect; }
    CRect GetRect() const override { return myRect; }
    bool IsSubRect() const override { return myRect != myImageRect; }
    int GetImageWidth() const override { return myImageRect.w; }
    int GetImageHeight() const override { return myImageRect.h; }
    int GetX() const override { return myRect.x; }
    int GetY() const override { return myRect.y; }
    void SetParameter(int index, const CTypedValue& value) override;
    std::string GetName() const override { return myName; }
    /// SDL's clip rectangle of the image; not for raw-copy or alpha-max targets, whose own
    /// copies ignore it.
    bool LimitBlitsTo(const CRect* area) override;
    /// Without a copy onto plain SDL targets (neither raw-copy nor alpha-max) when both
    /// layouts allow it (BlitFaded32); through a copy otherwise.
    bool BlitFaded(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect, int alpha) override;
    /// An image without an alpha channel, surface alpha or run-length coding: blitted as itself
    /// but where its colour key is, and faded by SDL's surface alpha or as itself (BlitFaded),
    /// which leave out the same pixels.
    bool BlitsOverItselfUnchanged() const override;
    /// The same rectangle of the same SDL surface (loaded once, shared by the texture manager).
    bool DrawsAlike(const CGfxSurface& other) const override;
    /// In the image's own layout: both ways are raw copies.
    bool KeepPixels() override;
    bool PutBackKeptPixels() override;
    void DropKeptPixels() override { myKeptPixels.reset(); }

    /// A rectangle relative to the shown one, moved into image coordinates; its width and
    /// height are cut at the right and bottom of the shown rectangle.
    CRect MapRect(const CRect& rect) const;
    /// A surface of exactly the shown rectangle (the image itself when it shows all of it);
    /// kept by this object. None without an image.
    SDL_Surface* GetRectSurface();
    /// The image; not owned by the caller.
    SDL_Surface* GetSDLSurface() const { return myImage; }
    /// Takes another surface as the image, showing all of it; the old one goes back to the
    /// texture manager when `release` is set.
    int SetSDLSurface(SDL_Surface* image, bool release);

    bool IsRawCopy() const { return myRawCopy; }

protected:
    void SetImageRects(SDL_Surface* image);

    SDL_Surface* myImage = nullptr;

private:
    void FreeRectCopy();
    /// Copies with raw pixels between the image rectangles given, by the target's flags.
    bool BlitMapped(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect);
    /// Takes the pixels of a copy of that size from the copy account; false when refused.
    bool ChargeCopy(int width, int height, CPictureCharge& charge) const;
    /// The copy as a new image holding its charge, in the copy account.
    CGfxSurface* WrapCopy(SDL_Surface* copy, CPictureCharge charge) const;

    static inline int ourZoomQuality = 0;
    static inline int ourRotateQuality = 0;

    SDL_Surface* myRectCopy = nullptr;
    SdlSurfacePtr myKeptPixels;
    bool myRawCopy = false;
    bool myAlphaMax = false;
    CRect myRect;
    CRect myImageRect;
    std::string myName;
    CColor myFillColor = CColor(0, 0, 0, 0);
    bool myMarker = false;
    CColor myMarkerColor = CColor(0, 0, 0, 0);
};
} // namespace tulk
