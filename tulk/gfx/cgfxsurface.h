#pragma once

#include "tulk/gfx/cpictureaccount.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/crect.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tulk
{
class CMaskBlitter;
class CTypedValue;

/// A copy of an image's colours: width x height values, row after row.
struct CPixelGrid
{
    CPixelGrid() = default;
    /// Every value opaque black.
    CPixelGrid(int width, int height);

    int GetCount() const { return static_cast<int>(colors.size()); }

    int width = 0;
    int height = 0;
    std::vector<CColor> colors;
};

/// A copy of an image's pixels as 32-bit words 0xAARRGGBB, with the place of the shown
/// rectangle in them: the pixel (column, row) of the shown rectangle is the word
/// (xOffset + column) + pitch * (yOffset + row).
struct CPixelBuffer
{
    /// The word of the shown rectangle's pixel (column, row); 0 (transparent black) when its
    /// index is negative or not below width x height.
    uint32_t GetShownPixel(int column, int row) const;

    std::vector<uint32_t> words;
    int width = 0;
    int height = 0;
    /// Words from one row to the next.
    int pitch = 0;
    int xOffset = 0;
    int yOffset = 0;
};

/// The one image type: pictures, sprite images, fonts, off-screen buffers and the screen.
/// Images are made and freed only through the graphics factory (Gfx functions). Every
/// operation that answers a new surface hands it to the caller, who frees it through
/// Gfx::FreeImage; on failure the answer is the static null image, never a missing pointer.
class CGfxSurface
{
public:
    virtual ~CGfxSurface() = default;

    /// True only for the null image, which is never deleted and never drawn on.
    virtual bool IsStatic() const { return false; }
    virtual void BeginFade(int /*alpha*/, int /*mode*/) {}
    virtual void EndFade() {}
    virtual void SetLoadingProgress(int /*percent*/) {}
    /// Takes both images (either may be the null image); a surface without a loading screen
    /// frees them at once.
    virtual void SetLoadingImages(CGfxSurface* picture, CGfxSurface* bar);
    virtual void DrawLoadingScreen(bool /*update*/) {}
    virtual int GetLoadingProgress() const { return -1; }
    /// 0 the null image, 1 an SDL surface.
    virtual int GetKind() const = 0;
    virtual bool IsNull() const = 0;
    /// (x, y) relative to the shown rectangle; alpha below 255 blends.
    virtual void PutPixel(int x, int y, const CColor& color) = 0;
    virtual CColor GetPixel(int x, int y) const = 0;
    /// Fills part of the shown rectangle with the fill colour (parameter 4).
    virtual void FillRect(const CRect& rect) = 0;
    /// Size of the shown rectangle.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual CGfxSurface* ResizedCopy(int width, int height) = 0;
    virtual CVector2 GetScale() const { return CVector2(1.0f, 1.0f); }
    virtual CGfxSurface* RotatedCopy(float degrees) = 0;
    virtual CGfxSurface* AlphaCopy(int alpha) = 0;
    virtual CGfxSurface* Clone() = 0;
    virtual CPixelGrid GetPixelGrid() const = 0;
    /// The pixels of buffer `index` (0, the image itself, is the only one); none when the
    /// image has no pixels to give.
    virtual std::optional<CPixelBuffer> GetPixelBuffer(int /*index*/) const { return std::nullopt; }
    /// Rectangles relative to the shown rectangles of this surface and of the target.
    virtual bool Blit(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect) = 0;
    /// The shown part onto the corner of the target's shown rectangle.
    virtual bool Blit(CGfxSurface* target) = 0;
    /// The shared brush stamp painter; none for the null image. Not owned by the caller.
    virtual CMaskBlitter* GetBlitter() = 0;
    virtual void SetRect(const CRect& rect) = 0;
    virtual CRect GetRect() const = 0;
    /// True when the shown rectangle is not the whole image.
    virtual bool IsSubRect() const = 0;
    /// Size of the whole image.
    virtual int GetImageWidth() const = 0;
    virtual int GetImageHeight() const = 0;
    /// Corner of the shown rectangle.
    virtual int GetX() const = 0;
    virtual int GetY() const = 0;
    virtual void SetParameter(int /*index*/, const CTypedValue& /*value*/) {}
    virtual std::string GetName() const { return std::string(); }
    virtual void Flip() {}
    virtual void AddDirtyRect(const CRect& /*rect*/) {}
    /// Keeps every later blit onto this surface inside `area` (relative to the shown
    /// rectangle) until it is called with none. False, and nothing changes, when blits onto
    /// this surface cannot be kept in.
    virtual bool LimitBlitsTo(const CRect* /*area*/) { return false; }
    /// Lands the pixels that a Blit of AlphaCopy(alpha) would. This base makes the copy for
    /// the blit; images that blend at an opacity themselves make none.
    virtual bool BlitFaded(CGfxSurface* target, const CRect& sourceRect, const CRect& targetRect, int alpha);
    /// Whether a blit of this image, faded (BlitFaded) or not, onto the pixels a plain blit of it
    /// landed leaves them as they are: it lands each pixel as it is, or blends it in by one
    /// weight (which over the same pixel gives that pixel), or leaves out the same pixels (a
    /// colour key) either way. False when not known.
    virtual bool BlitsOverItselfUnchanged() const { return false; }
    /// Whether a blit of the other image lands the same pixels as one of this image from the
    /// same place of each: both show the same rectangle of one image. False when not known.
    virtual bool DrawsAlike(const CGfxSurface& /*other*/) const { return false; }
    /// Keeps a copy of the whole image (replacing the one kept before), to be put back by
    /// PutBackKeptPixels; false when this image cannot keep one.
    virtual bool KeepPixels() { return false; }
    /// The kept copy back onto the image, unclipped; false when none fits.
    virtual bool PutBackKeptPixels() { return false; }
    virtual void DropKeptPixels() {}

    /// The account the copies of this image are charged to: the one that was current when it
    /// was made (none: they go to the account current when they are made).
    const std::shared_ptr<CPictureAccount>& GetPictureAccount() const { return myPictureAccount; }
    void SetPictureAccount(std::shared_ptr<CPictureAccount> account)
    {
        myPictureAccount = std::move(account);
    }
    /// Keeps the pixels this image was charged for until it is deleted.
    void HoldCharge(CPictureCharge charge) { myCharge = std::move(charge); }
    int64_t GetChargedPixels() const { return myCharge.GetPixels(); }
    /// The account copies of this image go to: its own, else the current one.
    const std::shared_ptr<CPictureAccount>& GetCopyAccount() const;

private:
    std::shared_ptr<CPictureAccount> myPictureAccount;
    CPictureCharge myCharge;
};

/// Deletes a surface unless it is missing or static (the null image).
void DeleteSurface(CGfxSurface* surface);

/// "No image": answers every question with nothing, copies itself, draws nowhere.
class CGfxSurfaceNull : public CGfxSurface
{
public:
    /// The one instance, made on first use and destroyed at exit.
    static CGfxSurfaceNull* Get();

    bool IsStatic() const override { return true; }
    int GetKind() const override { return 0; }
    bool IsNull() const override { return true; }
    void PutPixel(int, int, const CColor&) override {}
    /// Magenta, the colour key: "nothing here".
    CColor GetPixel(int, int) const override { return CColor(255, 0, 255, 255); }
    void FillRect(const CRect&) override {}
    int GetWidth() const override { return 0; }
    int GetHeight() const override { return 0; }
    CGfxSurface* ResizedCopy(int, int) override { return this; }
    CGfxSurface* RotatedCopy(float) override { return this; }
    CGfxSurface* AlphaCopy(int) override { return this; }
    CGfxSurface* Clone() override { return this; }
    CPixelGrid GetPixelGrid() const override { return CPixelGrid(); }
    bool Blit(CGfxSurface*, const CRect&, const CRect&) override { return false; }
    bool Blit(CGfxSurface*) override { return false; }
    CMaskBlitter* GetBlitter() override { return nullptr; }
    void SetRect(const CRect&) override {}
    CRect GetRect() const override { return CRect(); }
    bool IsSubRect() const override { return false; }
    int GetImageWidth() const override { return 0; }
    int GetImageHeight() const override { return 0; }
    int GetX() const override { return 0; }
    int GetY() const override { return 0; }

private:
    CGfxSurfaceNull() = default;
};

/// The null image.
inline CGfxSurface* GetNullImage()
{
    return CGfxSurfaceNull::Get();
}
} // namespace tulk
