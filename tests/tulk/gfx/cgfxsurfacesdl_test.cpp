/*
 * Tests of the SDL-backed surface wrapper cover pixel reads and writes, fills, blits, copies,
 * pixel grids and pixel buffers. Most images come from PatternImage, which gives each pixel
 * PatternColor of its position, so any read can be checked against the colour of the position it
 * should come from. A typical test wraps a fresh SDL surface, sets a shown rectangle with SetRect
 * and acts through the wrapper. It then reads back either through the wrapper, in coordinates
 * relative to the shown rectangle, or straight from the SDL surface, in whole-image coordinates.
 * Copies go through Owned before a unique_ptr takes them, and the last test checks that the null
 * image survives copying and deletion.
 */
#include "tulk/gfx/cgfxsurfacesdl.h"

#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/gfx/imageresampling.h"
#include "tulk/gfx/pixelprimitives.h"
#include "tulk/xml/ctypedvalue.h"

#include "tests/support/workceiling.h"
#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tulk
{
namespace
{
using test::Layout;
using test::MakeSurface;
using test::PatternColor;

/// A wrapped surface whose every pixel holds PatternColor of its position.
std::unique_ptr<CGfxSurfaceSDL> PatternImage(int width, int height, Layout layout = Layout::Argb8888)
{
    // The pattern is written through WriteColor in the chosen layout; release stops the smart
    // pointer from freeing the surface, which is then passed to the wrapper.
    SdlSurfacePtr surface = MakeSurface(width, height, layout);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            WriteColor(surface.get(), x, y, PatternColor(x, y));
    return std::make_unique<CGfxSurfaceSDL>(surface.release());
}

// A failed check here marks a copy that came back as the static null image, which this unique_ptr
// is not meant to own.
std::unique_ptr<CGfxSurface> Owned(CGfxSurface* surface)
{
    EXPECT_FALSE(surface->IsStatic());
    return std::unique_ptr<CGfxSurface>(surface);
}

// Each layout puts the channels at different bit positions, so reading (2, 3) back must undo the
// same layout that WriteColor used; only r, g and b are compared.
TEST(GfxSurfaceSDL, PixelsAreReadThroughTheFormatOnEveryLayout)
{
    for (const Layout layout : {Layout::Argb8888, Layout::Rgba8888, Layout::Rgb888})
    {
        auto image = PatternImage(4, 4, layout);
        const CColor expected = PatternColor(2, 3);
        const CColor read = image->GetPixel(2, 3);
        EXPECT_EQ(read.r, expected.r);
        EXPECT_EQ(read.g, expected.g);
        EXPECT_EQ(read.b, expected.b);
    }
}

TEST(GfxSurfaceSDL, PixelAccessIsRelativeToTheShownRectangleAndClipped)
{
    auto image = PatternImage(8, 8);
    // With the rectangle at (2, 3) and size 4 x 4, image columns 2 to 5 and rows 3 to 6 are shown:
    // wrapper point (0, 0) is image (2, 3), and (4, 0) is one column past the right edge.
    image->SetRect(CRect(2, 3, 4, 4));
    EXPECT_TRUE(image->IsSubRect());
    EXPECT_EQ(image->GetPixel(0, 0), PatternColor(2, 3));
    EXPECT_EQ(image->GetPixel(4, 0), CColor(0, 0, 0, 255)) << "one past the right edge reads black";
    // Both writes fall outside the shown part: (4, 0) would be image (6, 3) and (-1, 0) would be
    // image (1, 3). The checks below expect both pixels to keep their pattern.
    image->PutPixel(4, 0, CColor(1, 1, 1));
    image->PutPixel(-1, 0, CColor(1, 1, 1));
    EXPECT_EQ(ReadColor(image->GetSDLSurface(), 6, 3), PatternColor(6, 3))
        << "one past the right edge writes nothing";
    EXPECT_EQ(ReadColor(image->GetSDLSurface(), 1, 3), PatternColor(1, 3));
    // Inside the rectangle, wrapper (1, 1) maps to image (2 + 1, 3 + 1) = (3, 4).
    image->PutPixel(1, 1, CColor(7, 8, 9));
    EXPECT_EQ(ReadColor(image->GetSDLSurface(), 3, 4), CColor(7, 8, 9, 255));
}

TEST(GfxSurfaceSDL, TranslucentPutPixelBlends)
{
    // A white pixel at alpha 128 over a zero 565 pixel is expected to come out at just under half
    // of each channel's range: 15 of 31 for red and blue, and 31 of 63 for green.
    auto image = std::make_unique<CGfxSurfaceSDL>(MakeSurface(2, 2, Layout::Rgb565).release());
    image->PutPixel(0, 0, CColor(255, 255, 255, 128));
    EXPECT_EQ(GetPixelRaw(image->GetSDLSurface(), 0, 0), (15u << 11) | (31u << 5) | 15u);
}

TEST(GfxSurfaceSDL, FillRectUsesTheFillColourInsideTheShownRectangle)
{
    for (const Layout layout : {Layout::Argb8888, Layout::Rgb565, Layout::Rgb888})
    {
        auto image = std::make_unique<CGfxSurfaceSDL>(MakeSurface(10, 10, layout).release());
        // The shown part covers image 2 to 6 on both axes. The fill area starts at shown (3, 3),
        // which is image (5, 5), and is clipped to the shown part. So image (7, 7) stays black,
        // and so does shown (2, 2), which is image (4, 4) and lies before the fill.
        image->SetRect(CRect(2, 2, 5, 5));
        image->SetParameter(CGfxSurfaceSDL::ParamFillColor, CTypedValue(CColor(255, 0, 0, 255)));
        image->FillRect(CRect(3, 3, 100, 100));
        EXPECT_EQ(image->GetPixel(3, 3).r, 255);
        EXPECT_EQ(image->GetPixel(4, 4).r, 255);
        EXPECT_EQ(ReadColor(image->GetSDLSurface(), 7, 7).r, 0) << "outside the shown rectangle";
        EXPECT_EQ(image->GetPixel(2, 2).r, 0);
        // This area ends at -15 on both axes, before the shown part begins.
        image->FillRect(CRect(-20, -20, 5, 5));
        EXPECT_EQ(image->GetPixel(0, 0).r, 0) << "an area wholly above and left fills nothing";
    }
}

TEST(GfxSurfaceSDL, FillColourParameterWithoutAColourIsBlack)
{
    auto image = std::make_unique<CGfxSurfaceSDL>(MakeSurface(2, 2).release());
    // An integer is passed where a colour is expected; the fill then comes out opaque black.
    image->SetParameter(CGfxSurfaceSDL::ParamFillColor, CTypedValue(5));
    image->FillRect(CRect(0, 0, 2, 2));
    EXPECT_EQ(image->GetPixel(1, 1), CColor(0, 0, 0, 255));
}

TEST(GfxSurfaceSDL, BlitModesFollowTheTargetsFlags)
{
    // The source is red at alpha 100, with SDL_SRCALPHA on. Every target starts blue at alpha 50,
    // and the three targets differ only in their parameters: none (SDL's own blend), ParamRawCopy
    // and ParamAlphaMax.
    auto source = std::make_unique<CGfxSurfaceSDL>(MakeSurface(2, 2).release());
    test::FillSurface(source->GetSDLSurface(), CColor(200, 0, 0, 100));
    SDL_SetAlpha(source->GetSDLSurface(), SDL_SRCALPHA, 255);
    auto makeTarget = []
    {
        auto target = std::make_unique<CGfxSurfaceSDL>(MakeSurface(2, 2).release());
        test::FillSurface(target->GetSDLSurface(), CColor(0, 0, 200, 50));
        return target;
    };

    auto blended = makeTarget();
    EXPECT_TRUE(source->Blit(blended.get()));
    EXPECT_GT(blended->GetPixel(0, 0).b, 0) << "SDL's blit mixes by the source alpha";
    EXPECT_GT(blended->GetPixel(0, 0).r, 0);

    auto raw = makeTarget();
    raw->SetParameter(CGfxSurfaceSDL::ParamRawCopy, CTypedValue(true));
    EXPECT_TRUE(source->Blit(raw.get()));
    // A raw copy takes the source pixel as it is, alpha 100 included.
    EXPECT_EQ(raw->GetPixel(1, 1), CColor(200, 0, 0, 100));

    auto alphaMax = makeTarget();
    alphaMax->SetParameter(CGfxSurfaceSDL::ParamAlphaMax, CTypedValue(true));
    EXPECT_TRUE(source->Blit(alphaMax.get()));
    // ParamAlphaMax keeps the target's colour and changes only its alpha, which these inputs bring
    // to 69.
    EXPECT_EQ(alphaMax->GetPixel(1, 1), CColor(0, 0, 200, 69));

    // Blitting onto the null image reports failure.
    EXPECT_FALSE(source->Blit(GetNullImage()));
}

TEST(GfxSurfaceSDL, AnImageSaidToBlitOverItselfUnchangedDoesSoFadedOrNot)
{
    // The screen layer leaves out the repaint of a picture fading over the same picture on this
    // answer: a faded blit of such an image over its own pixels must land exactly those pixels.
    const struct
    {
        const char* name;
        Layout layout;
        bool keyed;
        bool surfaceAlpha;
        bool unchanged;
    } cases[] = {
        {"32 bits without alpha", Layout::Xrgb8888, false, false, true},
        {"32 bits without alpha, colour-keyed", Layout::Xrgb8888, true, false, true},
        {"24 bits, colour-keyed", Layout::Rgb888, true, false, true},
        {"16 bits, colour-keyed", Layout::Rgb565, true, false, true},
        {"32 bits with alpha", Layout::Argb8888, false, false, false},
        // Faded through a copy with an alpha channel, which SDL blends without the colour key.
        {"colour-keyed, with a surface alpha", Layout::Xrgb8888, true, true, false},
    };
    // Every case runs on both a 32-bit and a 16-bit screen, so the claim must hold for either
    // screen layout.
    for (const Layout screenLayout : {Layout::Xrgb8888, Layout::Rgb565})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name);
            auto image = PatternImage(24, 12, c.layout);
            // The key is the pattern colour at (5, 3), so pixels of that colour show the green
            // screen rather than the image.
            if (c.keyed)
                SDL_SetColorKey(image->GetSDLSurface(), SDL_SRCCOLORKEY,
                                SDL_MapRGB(image->GetSDLSurface()->format, PatternColor(5, 3).r,
                                           PatternColor(5, 3).g, PatternColor(5, 3).b));
            if (c.surfaceAlpha)
                SDL_SetAlpha(image->GetSDLSurface(), SDL_SRCALPHA, 255);
            EXPECT_EQ(image->BlitsOverItselfUnchanged(), c.unchanged);
            // Only images that claim the property are held to it; the others are checked for their
            // answer alone.
            if (!c.unchanged)
                continue;
            CGfxSurfaceSDL screen(MakeSurface(40, 20, screenLayout).release());
            test::FillSurface(screen.GetSDLSurface(), CColor(20, 200, 20, 255));
            const CRect place(0, 0, 24, 12);
            // The first rectangle is in the source and the second in the target. This full-opacity
            // blit lays the whole image down at (9, 4), and every faded blit after it lands on
            // those same pixels, so each must leave the grid taken here unchanged.
            ASSERT_TRUE(image->Blit(&screen, place, CRect(9, 4, 24, 12)));
            const CPixelGrid drawn = screen.GetPixelGrid();
            for (const int opacity : {1, 64, 128, 200, 254, 255})
            {
                image->BlitFaded(&screen, place, CRect(9, 4, 24, 12), opacity);
                ASSERT_TRUE(screen.GetPixelGrid().colors == drawn.colors) << "opacity " << opacity;
            }
        }
}

TEST(GfxSurfaceSDL, OnlyTheSameRectangleOfTheSameImageDrawsAlike)
{
    // One SDL surface is registered with the texture manager and wrapped twice. The second wrapper
    // is made only after AddReference on that surface succeeds.
    SDL_Surface* shared = MakeSurface(8, 8, Layout::Xrgb8888).release();
    GetTextureManager().AddNew("alike.png", shared);
    CGfxSurfaceSDL first(shared);
    ASSERT_TRUE(GetTextureManager().AddReference(shared));
    CGfxSurfaceSDL second(shared);
    EXPECT_TRUE(first.DrawsAlike(second));
    const std::unique_ptr<CGfxSurface> copy = Owned(first.Clone());
    EXPECT_FALSE(first.DrawsAlike(*copy)) << "a copy's pixels are its own";
    // Showing a different rectangle of the same surface is enough to stop the two from drawing
    // alike.
    second.SetRect(CRect(1, 0, 7, 8));
    EXPECT_FALSE(first.DrawsAlike(second));
    EXPECT_FALSE(first.DrawsAlike(*GetNullImage()));
}

TEST(GfxSurfaceSDL, BlitMapsBothRectanglesThroughTheShownParts)
{
    // The source shows image 4 to 7, so source rectangle (1, 1, 2, 2) is image (5, 5) to (6, 6).
    // The target shows from (2, 2), so destination (3, 3) is target image (5, 5). With a raw copy
    // those pixels arrive unchanged, while (4, 4), outside the blit, keeps the fresh surface's
    // alpha of 0.
    auto source = PatternImage(8, 8);
    source->SetRect(CRect(4, 4, 4, 4));
    auto target = std::make_unique<CGfxSurfaceSDL>(MakeSurface(8, 8).release());
    target->SetParameter(CGfxSurfaceSDL::ParamRawCopy, CTypedValue(true));
    target->SetRect(CRect(2, 2, 6, 6));
    EXPECT_TRUE(source->Blit(target.get(), CRect(1, 1, 2, 2), CRect(3, 3, 2, 2)));
    EXPECT_EQ(ReadColor(target->GetSDLSurface(), 5, 5), PatternColor(5, 5));
    EXPECT_EQ(ReadColor(target->GetSDLSurface(), 6, 6), PatternColor(6, 6));
    EXPECT_EQ(ReadColor(target->GetSDLSurface(), 4, 4).a, 0);
}

TEST(GfxSurfaceSDL, CloneOfAShownPartShowsTheSamePixels)
{
    auto image = PatternImage(8, 6);
    // The copy keeps the shown rectangle (3, 2, 4, 3), so all 12 shown positions must read the
    // same on both.
    image->SetRect(CRect(3, 2, 4, 3));
    const auto copy = Owned(image->Clone());
    EXPECT_EQ(copy->GetRect(), image->GetRect());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(copy->GetPixel(x, y), image->GetPixel(x, y)) << x << "," << y;
}

TEST(GfxSurfaceSDL, CloneWithoutAVideoModeKeepsItsLayout)
{
    // SDL's conversion to the display's layout reads the screen: without one it must not run.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    auto image = PatternImage(4, 3);
    const auto copy = Owned(image->Clone());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(copy->GetPixel(x, y), image->GetPixel(x, y)) << x << "," << y;
    // Video is brought back in an 800 x 480, 32-bit software mode so that later tests again have a
    // screen.
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(800, 480, 32, SDL_SWSURFACE);
}

TEST(GfxSurfaceSDL, CloneKeepsTheColourKey)
{
    SdlSurfacePtr surface = MakeSurface(2, 2, Layout::Rgb565);
    // The wrapper is given a magenta key and a name. The clone's SDL surface must carry
    // SDL_SRCCOLORKEY, and its key must map back to the same colour through the 565 format.
    auto image = std::make_unique<CGfxSurfaceSDL>(surface.release(), CColor(255, 0, 255), "keyed");
    const auto copy = Owned(image->Clone());
    SDL_Surface* copied = static_cast<CGfxSurfaceSDL*>(copy.get())->GetSDLSurface();
    ASSERT_TRUE(copied->flags & SDL_SRCCOLORKEY);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(copied->format->colorkey, copied->format, &r, &g, &b);
    EXPECT_EQ(CColor(r, g, b), CColor(255, 0, 255));
}

TEST(GfxSurfaceSDL, AlphaCopyScalesEveryNonZeroPixel)
{
    struct Case
    {
        int alpha;
        uint8_t pixelAlpha;
        int expected;
    };
    // Each case gives the copy's alpha, the pixel's alpha and the result, which fits alpha *
    // pixelAlpha / 255: 128 * 255 / 255 = 128, 255 * 200 / 255 = 200, 0 * 255 = 0 and 255 * 255 /
    // 255 = 255.
    const Case cases[] = {{128, 255, 128}, {255, 200, 200}, {0, 255, 0}, {255, 255, 255}};
    for (const Case& c : cases)
    {
        auto image = std::make_unique<CGfxSurfaceSDL>(MakeSurface(2, 1).release());
        WriteColor(image->GetSDLSurface(), 0, 0, CColor(10, 20, 30, c.pixelAlpha));
        const auto copy = Owned(image->AlphaCopy(c.alpha));
        EXPECT_EQ(copy->GetPixel(0, 0), CColor(10, 20, 30, uint8_t(c.expected)))
            << c.alpha << " " << int(c.pixelAlpha);
        // Pixel (1, 0) was never written and stays word 0 in the copy, so zero pixels are not
        // given the copy's alpha.
        EXPECT_EQ(GetPixelRaw(static_cast<CGfxSurfaceSDL*>(copy.get())->GetSDLSurface(), 1, 0), 0u);
    }
}

TEST(GfxSurfaceSDL, ResizedCopyOfAShownPartTakesThatPart)
{
    auto image = PatternImage(8, 8);
    image->SetRect(CRect(2, 2, 2, 2));
    // A 2 x 2 shown part scaled to 4 x 4 gives each source pixel 2 x 2 copy pixels, so copy (0, 0)
    // comes from image (2, 2) and copy (3, 3) from image (3, 3).
    const auto first = Owned(image->ResizedCopy(4, 4));
    EXPECT_EQ(first->GetWidth(), 4);
    EXPECT_EQ(first->GetPixel(0, 0), PatternColor(2, 2));
    EXPECT_EQ(first->GetPixel(3, 3), PatternColor(3, 3));
    // Another part of the same size must not answer the earlier part's pixels.
    image->SetRect(CRect(5, 5, 2, 2));
    const auto second = Owned(image->ResizedCopy(4, 4));
    EXPECT_EQ(second->GetPixel(0, 0), PatternColor(5, 5));
}

TEST(GfxSurfaceSDL, RotatedCopyTurnsTheShownPart)
{
    auto image = PatternImage(6, 4);
    // The exact turn of 6 x 4 is 4 x 6, with half sides 2 and 3. Rounded up, these become 3 and 4,
    // which gives the expected 6 x 8.
    const auto turned = Owned(image->RotatedCopy(90.0f));
    // A hair over the exact quarter turn: each half side rounds up by one.
    EXPECT_EQ(turned->GetWidth(), 6);
    EXPECT_EQ(turned->GetHeight(), 8);
}

/// The pixels of a 16-bit screen after `image` is drawn at (3, 2) onto a patterned one.
std::vector<uint16_t> DrawnOnScreen(SDL_Surface* image)
{
    // The screen's pattern swaps x and y, so it differs from the image's pattern at most places.
    SdlSurfacePtr screen = MakeSurface(40, 40, Layout::Rgb565);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            WriteColor(screen.get(), x, y, PatternColor(y, x));
    SDL_Rect place{3, 2, 0, 0};
    // A null source rectangle draws the whole image, and SDL reads only the x and y of the
    // destination rectangle.
    SDL_UpperBlit(image, nullptr, screen.get(), &place);
    std::vector<uint16_t> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            pixels.push_back(static_cast<uint16_t*>(screen->pixels)[y * screen->pitch / 2 + x]);
    return pixels;
}

TEST(GfxSurfaceSDL, CopiesOfAKeyed16BitPictureStay16BitAndDrawAsThe32BitResamplingDoes)
{
    // Zoomed or turned, a keyed 16-bit picture comes back in its own layout with its key:
    // blits from it are plain copies, and they land exactly as the resampling's 32-bit
    // result with its clear pixels would.
    auto image = PatternImage(9, 7, Layout::Rgb565);
    SDL_Surface* picture = image->GetSDLSurface();
    // Pixel (4, 3) is set to magenta and that colour is made the key, so the picture holds one
    // keyed hole.
    WriteColor(picture, 4, 3, CColor(255, 0, 255, 255));
    SDL_SetColorKey(picture, SDL_SRCCOLORKEY, SDL_MapRGB(picture->format, 255, 0, 255));
    const auto zoomed = Owned(image->ResizedCopy(11, 9));
    const auto turned = Owned(image->RotatedCopy(30.0f));
    for (const CGfxSurface* copy : {zoomed.get(), turned.get()})
    {
        SDL_Surface* narrow = static_cast<const CGfxSurfaceSDL*>(copy)->GetSDLSurface();
        EXPECT_EQ(narrow->format->BitsPerPixel, 16);
        EXPECT_TRUE(narrow->flags & SDL_SRCCOLORKEY);
    }
    // The reference copies are made by the resampling functions directly, with smoothing off (last
    // argument 0). The factors 11/9 and 9/7 take 9 x 7 to 11 x 9, the same size that ResizedCopy
    // was asked for.
    const SdlSurfacePtr wideZoomed(ZoomSurface(picture, 11.0 / 9.0, 9.0 / 7.0, 0));
    const SdlSurfacePtr wideTurned(RotateZoomSurface(picture, 30.0, 1.0, 0));
    // Both the reference and the copy are drawn onto identical patterned 16-bit screens, and the
    // screens are compared word for word.
    EXPECT_EQ(DrawnOnScreen(static_cast<CGfxSurfaceSDL*>(zoomed.get())->GetSDLSurface()),
              DrawnOnScreen(wideZoomed.get()));
    EXPECT_EQ(DrawnOnScreen(static_cast<CGfxSurfaceSDL*>(turned.get())->GetSDLSurface()),
              DrawnOnScreen(wideTurned.get()));

    // Without a key, the clear corners of a turned copy need its alpha: it stays 32-bit.
    auto plain = PatternImage(9, 7, Layout::Rgb565);
    const auto plainTurned = Owned(plain->RotatedCopy(30.0f));
    EXPECT_EQ(static_cast<CGfxSurfaceSDL*>(plainTurned.get())->GetSDLSurface()->format->BitsPerPixel, 32);
}

TEST(GfxSurfaceSDL, EveryCopyAsksTheWorkForItsPixelsBeforeMakingThem)
{
    // A picture of 4 MB held before the work began, which may grow the heap by 1 MB from then:
    // each copy alone passes that, and is refused before it is made.
    auto image = PatternImage(1024, 1024);
    ::test::CWorkCeiling work(1 << 20);
    // The copy is deleted at once, and the result is whether it was real. A refused copy is the
    // null image, which DeleteSurface leaves in place.
    const auto made = [](CGfxSurface* copy)
    {
        const bool isMade = !copy->IsNull();
        DeleteSurface(copy);
        return isMade;
    };
    const struct
    {
        const char* name;
        std::function<bool()> makes;
    } cases[] = {
        {"a clone", [&] { return made(image->Clone()); }},
        {"a faded copy", [&] { return made(image->AlphaCopy(128)); }},
        {"a larger copy", [&] { return made(image->ResizedCopy(2048, 2048)); }},
        {"a turned copy", [&] { return made(image->RotatedCopy(45.0f)); }},
        // A small result, but the smoothing filter's pass between the two is 512 x 1024 pixels.
        {"a narrowed copy",
         [&]
         {
             // The factors take 1024 x 1024 to 512 x 64, so the result alone would be small.
             const SdlSurfacePtr narrowed(ZoomSurface(image->GetSDLSurface(), 0.5, 0.0625, 1));
             return narrowed != nullptr;
         }},
        {"its pixels as colours", [&] { return image->GetPixelGrid().GetCount() > 0; }},
        {"its pixels as words", [&] { return image->GetPixelBuffer(0).has_value(); }},
        {"a brush mask", [] { return CImageBuffer(1024, 1024).GetCount() > 0; }},
    };
    for (const auto& c : cases)
    {
        // Begin restarts the ledger, so each case is judged on its own growth. Every case must
        // stop for memory with its peak growth under the 1 MB ceiling, which means it was refused
        // before the pixels were made.
        work.Begin();
        EXPECT_FALSE(c.makes()) << c.name;
        EXPECT_EQ(work.GetLedger().GetCause(), CWorkLedger::Cause::Memory) << c.name;
        EXPECT_LT(work.GetLedger().GetPeakGrowth(), 1 << 20) << c.name;
    }
    work.Begin();
    // 64 x 64 is 4096 pixels, far below what any refused case needed, so the ledger must not stop.
    EXPECT_TRUE(made(image->ResizedCopy(64, 64))) << "a copy within the ceiling is made";
    EXPECT_FALSE(work.GetLedger().IsStopped());
}

TEST(GfxSurfaceSDL, GetRectSurfaceIsTheImageWhenEverythingIsShown)
{
    auto image = PatternImage(4, 4);
    // With the whole image shown, the wrapped surface itself is returned.
    EXPECT_EQ(image->GetRectSurface(), image->GetSDLSurface());
    image->SetRect(CRect(1, 1, 2, 3));
    // With (1, 1, 2, 3) shown, a separate 2 x 3 surface holds that part, so its (1, 2) is image
    // (2, 3).
    SDL_Surface* part = image->GetRectSurface();
    ASSERT_NE(part, image->GetSDLSurface());
    EXPECT_EQ(part->w, 2);
    EXPECT_EQ(part->h, 3);
    EXPECT_EQ(ReadColor(part, 1, 2), PatternColor(2, 3));
}

TEST(GfxSurfaceSDL, PixelGridCoversTheWholeImage)
{
    auto image = PatternImage(3, 2);
    image->SetRect(CRect(1, 1, 1, 1));
    // The grid ignores the shown rectangle: it holds all 3 x 2 = 6 colours row by row, so index 5
    // is image (2, 1).
    const CPixelGrid grid = image->GetPixelGrid();
    ASSERT_EQ(grid.GetCount(), 6);
    EXPECT_EQ(grid.colors[5], PatternColor(2, 1));
}

// Packs a colour into one word with alpha in the top byte and blue in the lowest; for example,
// (10, 20, 30, 255) gives 0xff0a141e.
uint32_t Argb(const CColor& color)
{
    return uint32_t(color.a) << 24 | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
}

TEST(GfxSurfaceSDL, PixelBufferHoldsArgbWordsOfTheWholeImageOnEveryLayout)
{
    for (const Layout layout : {Layout::Argb8888, Layout::Rgba8888, Layout::Rgb888, Layout::Rgb565})
    {
        auto image = PatternImage(3, 2, layout);
        // The buffer covers the whole 3 x 2 image with a pitch of 3 words, and the offsets mark
        // the corner of the shown rectangle. A shown pixel is read at index (y + yOffset) * pitch
        // + x + xOffset, so (2, 0) lands on index 1 * 3 + 2 + 1 = 6, one past the six words.
        image->SetRect(CRect(1, 1, 2, 1));
        const std::optional<CPixelBuffer> buffer = image->GetPixelBuffer(0);
        ASSERT_TRUE(buffer.has_value());
        EXPECT_EQ(buffer->words.size(), 6u);
        EXPECT_EQ(buffer->width, 3);
        EXPECT_EQ(buffer->height, 2);
        EXPECT_EQ(buffer->pitch, 3);
        EXPECT_EQ(buffer->xOffset, 1);
        EXPECT_EQ(buffer->yOffset, 1);
        // Whatever the layout loses, the word holds what the format reads back.
        EXPECT_EQ(buffer->GetShownPixel(0, 0), Argb(ReadColor(image->GetSDLSurface(), 1, 1)));
        EXPECT_EQ(buffer->GetShownPixel(1, 0), Argb(ReadColor(image->GetSDLSurface(), 2, 1)));
        EXPECT_EQ(buffer->GetShownPixel(2, 0), 0u) << "past the last word is transparent black";
    }
    // Argb8888 keeps every channel, so the last word equals the pattern colour at (2, 1) exactly.
    const std::optional<CPixelBuffer> argb = PatternImage(3, 2)->GetPixelBuffer(0);
    EXPECT_EQ(argb->words[5], Argb(PatternColor(2, 1)));
}

TEST(GfxSurfaceSDL, PixelBufferMakesColourKeyedPixelsTransparent)
{
    SdlSurfacePtr surface = test::MakeSurface(2, 1, Layout::Rgb888);
    WriteColor(surface.get(), 0, 0, CColor(255, 0, 255, 255));
    WriteColor(surface.get(), 1, 0, CColor(10, 20, 30, 255));
    // Pixel 0 matches the key and comes back at alpha 0 with its colour bits kept (0x00ff00ff).
    // Pixel 1 is opaque and gives 0xff0a141e.
    CGfxSurfaceSDL image(surface.release(), CColor(255, 0, 255, 255), "keyed");
    const std::optional<CPixelBuffer> buffer = image.GetPixelBuffer(0);
    ASSERT_TRUE(buffer.has_value());
    EXPECT_EQ(buffer->words, (std::vector<uint32_t>{0x00ff00ffu, 0xff0a141eu}));
    EXPECT_FALSE(image.GetPixelBuffer(1).has_value()) << "an image has one buffer";
    EXPECT_FALSE(GetNullImage()->GetPixelBuffer(0).has_value());
}

TEST(PixelBuffer, ShownPixelsFollowOffsetAndPitchAndStayInsideTheWords)
{
    // Words 1 to 8 are read at index y * pitch + x + xOffset: (0, 0) gives index 2, word 3; (3, 0)
    // gives index 5, word 6; (1, 1) gives index 7, word 8; (2, 1) gives index 8, past the end; and
    // (-3, 0) gives index -1, before the start.
    CPixelBuffer buffer;
    buffer.words = {1, 2, 3, 4, 5, 6, 7, 8};
    buffer.width = 4;
    buffer.height = 2;
    buffer.pitch = 4;
    buffer.xOffset = 2;
    // Row 0 runs on into the next row's first words; row 1 runs past the end.
    EXPECT_EQ(buffer.GetShownPixel(0, 0), 3u);
    EXPECT_EQ(buffer.GetShownPixel(3, 0), 6u);
    EXPECT_EQ(buffer.GetShownPixel(1, 1), 8u);
    EXPECT_EQ(buffer.GetShownPixel(2, 1), 0u);
    EXPECT_EQ(buffer.GetShownPixel(-3, 0), 0u);
    // A height of 100 does not lengthen the words: row 5 would be index 22, past the eight words.
    buffer.height = 100;
    EXPECT_EQ(buffer.GetShownPixel(0, 5), 0u) << "a height beyond the words reads nothing";
    // Here pitch times y far exceeds the int range, and the test expects 0 rather than a word from
    // inside the vector.
    buffer.pitch = 2147483647;
    EXPECT_EQ(buffer.GetShownPixel(0, 2147483647), 0u);
}

TEST(GfxSurfaceNull, AnswersNothingAndCopiesItself)
{
    // Every copy of the null image is the null image itself, which is why Owned checks IsStatic.
    // DeleteSurface leaves it in place, so GetNullImage returns the same pointer afterwards.
    CGfxSurface* null = GetNullImage();
    EXPECT_TRUE(null->IsStatic());
    EXPECT_TRUE(null->IsNull());
    EXPECT_EQ(null->GetKind(), 0);
    EXPECT_EQ(null->GetPixel(0, 0), CColor(255, 0, 255, 255));
    EXPECT_EQ(null->Clone(), null);
    EXPECT_EQ(null->ResizedCopy(5, 5), null);
    EXPECT_EQ(null->RotatedCopy(5), null);
    EXPECT_EQ(null->AlphaCopy(5), null);
    EXPECT_EQ(null->GetPixelGrid().GetCount(), 0);
    EXPECT_EQ(null->GetBlitter(), nullptr);
    EXPECT_EQ(null->GetLoadingProgress(), -1);
    DeleteSurface(null);
    EXPECT_EQ(GetNullImage(), null);
}
} // namespace
} // namespace tulk
