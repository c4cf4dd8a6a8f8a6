/*
 * Checks that blending a picture onto a target at an opacity gives exactly the raw pixels of the
 * older path: making an alpha copy at that opacity and blitting it. Picture fills a small surface
 * with varied colours and every alpha; Target fills another pattern. Two targets made the same way
 * each get one path, then their stored words are compared. The first test covers the 32-bit cases
 * BlitFaded32 handles itself, with offsets, overhangs and clips. The second covers layouts and
 * target settings it declines with -1, where CGfxSurfaceSDL::BlitFaded must still match the copy
 * and leave the picture's flags and alpha as they were.
 */
#include "tulk/gfx/fadedblit.h"

#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/xml/ctypedvalue.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
using test::Layout;
using test::MakeSurface;

/// 37 x 9 pixels (a run of whole vectors and a few left over on each row) holding every alpha
/// from 0 to 255, each under another colour.
constexpr int PictureWidth = 37;
// 37 x 9 gives 333 pixels, so the alpha index passes through every value 0..255.
constexpr int PictureHeight = 9;

SdlSurfacePtr MakeScreenLike(int width, int height)
{
    // Xrgb8888 has no alpha channel, like a screen surface.
    return MakeSurface(width, height, Layout::Xrgb8888);
}

/// A picture's surface in the layout whose colour key is the colour Picture gives its first
/// pixel, as the game keys its loaded pictures.
SdlSurfacePtr KeyedSurface(Layout layout)
{
    SdlSurfacePtr surface = MakeSurface(PictureWidth, PictureHeight, layout);
    // Picture writes pixel 0 as (0, 0 * 97 + 11, 255 - 0), so the key matches at least that pixel.
    SDL_SetColorKey(surface.get(), SDL_SRCCOLORKEY, SDL_MapRGB(surface->format, 0, 11, 255));
    return surface;
}

std::unique_ptr<CGfxSurfaceSDL> Picture(SdlSurfacePtr surface)
{
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
        {
            // The index drives all four channels; uint8_t wraps, e.g. index 300 gives alpha 300 -
            // 256 = 44.
            const int index = x + y * surface->w;
            WriteColor(surface.get(), x, y,
                       CColor(uint8_t(index * 53), uint8_t(index * 97 + 11), uint8_t(255 - index * 29),
                              uint8_t(index)));
        }
    // The wrapper takes the released surface.
    return std::make_unique<CGfxSurfaceSDL>(surface.release());
}

/// A target of another pattern; where the layout has an alpha it varies too.
std::unique_ptr<CGfxSurfaceSDL> Target(SdlSurfacePtr surface)
{
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            WriteColor(surface.get(), x, y,
                       CColor(uint8_t(x * 41 + y), uint8_t(y * 67 + 5), uint8_t(x * y * 13),
                              uint8_t(x * 7 + y * 3)));
    return std::make_unique<CGfxSurfaceSDL>(surface.release());
}

std::vector<uint32_t> RawPixels(const CGfxSurfaceSDL& surface)
{
    const SDL_Surface* pixels = surface.GetSDLSurface();
    std::vector<uint32_t> words;
    for (int y = 0; y < pixels->h; ++y)
        for (int x = 0; x < pixels->w; ++x)
            words.push_back(GetPixelRaw(pixels, x, y));
    return words;
}

/// What the target looked like after the old way: a faded copy, blitted.
void BlitFadedCopy(CGfxSurfaceSDL& picture, CGfxSurfaceSDL& target, const CRect& from, const CRect& onto,
                   int opacity)
{
    // AlphaCopy makes a new surface owned here, deleted once the blit is done.
    const std::unique_ptr<CGfxSurface> copy(picture.AlphaCopy(opacity));
    copy->Blit(&target, from, onto);
}

TEST(FadedBlit, LandsOnThePixelsOfABlittedFadedCopy)
{
    struct Case
    {
        const char* name;
        bool screenTarget;
        CRect from;
        CRect onto;
        /// Where blits onto the target are kept; none when empty.
        CRect clip;
    };
    const Case cases[] = {
        {"whole picture onto a screen", true, CRect(0, 0, PictureWidth, PictureHeight), CRect(3, 2, 0, 0),
         CRect()},
        {"onto a target with alpha, which keeps it", false, CRect(0, 0, PictureWidth, PictureHeight),
         CRect(1, 1, 0, 0), CRect()},
        {"part of the picture from left of it", true, CRect(-4, 2, 20, 5), CRect(0, 0, 0, 0), CRect()},
        {"hanging over the target's far edges", true, CRect(0, 0, PictureWidth, PictureHeight),
         CRect(30, 6, 0, 0), CRect()},
        {"kept inside a clip rectangle", true, CRect(0, 0, PictureWidth, PictureHeight), CRect(-5, -3, 0, 0),
         CRect(4, 2, 19, 3)},
    };
    for (const Case& c : cases)
    {
        // Opacities range from barely visible to full.
        for (const int opacity : {1, 37, 128, 200, 254, 255})
        {
            SCOPED_TRACE(std::string(c.name) + ", opacity " + std::to_string(opacity));
            const auto picture = Picture(MakeSurface(PictureWidth, PictureHeight));
            const auto make = [&c]
            { return Target(c.screenTarget ? MakeScreenLike(48, 12) : MakeSurface(48, 12)); };
            const auto expected = make();
            const auto blended = make();
            // Both targets get the same clip, so the two paths are held to the same limits.
            for (CGfxSurfaceSDL* target : {expected.get(), blended.get()})
                if (c.clip.w > 0)
                    target->LimitBlitsTo(&c.clip);
            BlitFadedCopy(*picture, *expected, c.from, c.onto, opacity);
            // 0: BlitFaded32 blended this case itself.
            ASSERT_EQ(0, BlitFaded32(picture->GetSDLSurface(), c.from, blended->GetSDLSurface(), c.onto.x,
                                     c.onto.y, opacity));
            EXPECT_EQ(RawPixels(*expected), RawPixels(*blended));
        }
    }
}

TEST(FadedBlit, OtherLayoutsAndTargetsGoThroughAFadedCopy)
{
    struct Case
    {
        const char* name;
        // Function pointers; the captureless lambdas below convert to them.
        SdlSurfacePtr (*picture)();
        SdlSurfacePtr (*target)();
        /// Set on the target: raw copies or raised alpha instead of a blend.
        int targetParameter;
    };
    const Case cases[] = {
        {"a 16-bit target", [] { return MakeSurface(PictureWidth, PictureHeight); },
         [] { return MakeSurface(48, 12, Layout::Rgb565); }, -1},
        {"a picture without alpha", [] { return MakeScreenLike(PictureWidth, PictureHeight); },
         [] { return MakeScreenLike(48, 12); }, -1},
        // Faded by its surface alpha, as its copy would be, without the copy.
        {"a 16-bit keyed picture onto a 16-bit target", [] { return KeyedSurface(Layout::Rgb565); },
         [] { return MakeSurface(48, 12, Layout::Rgb565); }, -1},
        {"a 16-bit keyed picture onto a screen", [] { return KeyedSurface(Layout::Rgb565); },
         [] { return MakeScreenLike(48, 12); }, -1},
        {"targets of another byte order", [] { return MakeSurface(PictureWidth, PictureHeight); },
         [] { return MakeSurface(48, 12, Layout::Rgba8888); }, -1},
        {"a raw-copy target", [] { return MakeSurface(PictureWidth, PictureHeight); },
         [] { return MakeSurface(48, 12); }, CGfxSurfaceSDL::ParamRawCopy},
        {"an alpha-max target", [] { return MakeSurface(PictureWidth, PictureHeight); },
         [] { return MakeSurface(48, 12); }, CGfxSurfaceSDL::ParamAlphaMax},
    };
    const CRect from(0, 0, PictureWidth, PictureHeight);
    // Its corner (2, 1) matches the x and y given to BlitFaded32 below.
    const CRect onto(2, 1, PictureWidth, PictureHeight);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto picture = Picture(c.picture());
        const auto expected = Target(c.target());
        const auto blended = Target(c.target());
        // Only non-negative values name a setting; -1 means the target keeps its defaults.
        if (c.targetParameter >= 0)
            for (CGfxSurfaceSDL* target : {expected.get(), blended.get()})
                target->SetParameter(c.targetParameter, CTypedValue(true));
        if (c.targetParameter < 0)
        {
            // -1: BlitFaded32 declines this case. It is checked only for targets without a
            // setting.
            EXPECT_EQ(-1, BlitFaded32(picture->GetSDLSurface(), from, blended->GetSDLSurface(), 2, 1, 90))
                << "not blended here";
        }
        BlitFadedCopy(*picture, *expected, from, onto, 90);
        const SDL_Surface* pixels = picture->GetSDLSurface();
        // Saved so the checks below can show BlitFaded restores the picture's key and alpha flags
        // and its surface alpha.
        const Uint32 blending = pixels->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY);
        const Uint8 opacity = pixels->format->alpha;
        // Whatever way BlitFaded takes, its pixels must equal those of the faded copy.
        EXPECT_TRUE(picture->BlitFaded(blended.get(), from, onto, 90));
        EXPECT_EQ(RawPixels(*expected), RawPixels(*blended));
        EXPECT_EQ(pixels->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY), blending)
            << "the picture is left as it was";
        EXPECT_EQ(pixels->format->alpha, opacity);
    }
}
} // namespace
} // namespace tulk
