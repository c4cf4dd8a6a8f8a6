/*
 * Tests the pixel primitives: raw pixel access at 8, 16, 24 and 32 bits, colour reads and writes
 * through a surface's format, PutPixelAlpha mixing, and the BlitCopy32 and BlitAlphaMax32 blits.
 * Results are checked as raw pixel values. For blits, NumberedSurface puts each pixel's position
 * into its value, so a copied pixel shows which source pixel it came from.
 */
#include "tulk/gfx/pixelprimitives.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
using test::Layout;
using test::MakeSurface;

// The same 32-bit value keeps only as many low bytes as the depth holds: 0x78 at 8 bits and
// 0x345678 at 24 bits. The zero neighbours on both sides show that a write does not spill into the
// next pixel.
TEST(PixelRaw, EveryDepthStoresAndReadsItsOwnBits)
{
    struct Case
    {
        int bits;
        uint32_t written;
        uint32_t read;
    };
    const Case cases[] = {{8, 0x12345678u, 0x78u},
                          {16, 0x12345678u, 0x5678u},
                          {24, 0x12345678u, 0x345678u},
                          {32, 0x12345678u, 0x12345678u}};
    for (const Case& c : cases)
    {
        SdlSurfacePtr surface(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 3, c.bits, 0, 0, 0, 0));
        ASSERT_TRUE(surface) << c.bits;
        PutPixelRaw(surface.get(), 2, 1, c.written);
        EXPECT_EQ(GetPixelRaw(surface.get(), 2, 1), c.read) << c.bits;
        EXPECT_EQ(GetPixelRaw(surface.get(), 1, 1), 0u) << "neighbour untouched at " << c.bits;
        EXPECT_EQ(GetPixelRaw(surface.get(), 3, 1), 0u) << "neighbour untouched at " << c.bits;
    }
}

TEST(PixelColor, ReadAndWriteFollowTheSurfaceFormat)
{
    for (const Layout layout : {Layout::Argb8888, Layout::Rgba8888, Layout::Rgb888})
    {
        SdlSurfacePtr surface = MakeSurface(3, 3, layout);
        WriteColor(surface.get(), 1, 2, CColor(10, 20, 30, 40));
        const CColor back = ReadColor(surface.get(), 1, 2);
        EXPECT_EQ(back.r, 10);
        EXPECT_EQ(back.g, 20);
        EXPECT_EQ(back.b, 30);
        // Only formats with an alpha mask return the written 40. The 24-bit layout has no alpha
        // mask and reads 255.
        EXPECT_EQ(back.a, surface->format->Amask ? 40 : 255) << "a format without alpha reads opaque";
    }
}

// Half of white over black on 5-6-5 expects the lower whole value: 31 * 128 / 255 is about 15.6,
// giving 15, and 63 * 128 / 255 is about 31.6, giving 31.
TEST(PutPixelAlpha, HalfWhiteOverBlackOn565GivesHalfEachChannel)
{
    SdlSurfacePtr surface = MakeSurface(2, 2, Layout::Rgb565);
    PutPixelAlpha(surface.get(), 0, 0, 0xffff, 128);
    const uint32_t pixel = GetPixelRaw(surface.get(), 0, 0);
    EXPECT_EQ((pixel >> 11) & 31, 15u);
    EXPECT_EQ((pixel >> 5) & 63, 31u);
    EXPECT_EQ(pixel & 31, 15u);
}

// The alpha byte sits in bits 24 to 31, where multiplying by the opacity inside a 32-bit value
// would carry past the top. The expected 127 is just under half of 255.
TEST(PutPixelAlpha, AlphaChannelInTheTopByteMixesWithoutOverflow)
{
    SdlSurfacePtr surface = MakeSurface(2, 2, Layout::Argb8888);
    PutPixelAlpha(surface.get(), 1, 1, 0xff000000u, 128);
    EXPECT_EQ(GetPixelRaw(surface.get(), 1, 1) >> 24, 127u);
}

// Opacity 255 must store the mapped value bit for bit at 32, 16 and 24 bits, with no rounding
// loss.
TEST(PutPixelAlpha, FullOpacityWritesTheValueOnEveryDepth)
{
    for (const Layout layout : {Layout::Argb8888, Layout::Rgb565, Layout::Rgb888})
    {
        SdlSurfacePtr surface = MakeSurface(2, 2, layout);
        const uint32_t value = SDL_MapRGBA(surface->format, 200, 100, 50, 255);
        PutPixelAlpha(surface.get(), 1, 0, value, 255);
        EXPECT_EQ(GetPixelRaw(surface.get(), 1, 0), value);
    }
}

// Starting from (100, 0, 200) and mixing (200, 255, 0) at 128, red lands half way at 150 and blue
// half way at 100. Green gives 127, just under half of 255, as in the top-byte alpha case.
TEST(PutPixelAlpha, TwentyFourBitMixesEachChannelByte)
{
    SdlSurfacePtr surface = MakeSurface(1, 1, Layout::Rgb888);
    WriteColor(surface.get(), 0, 0, CColor(100, 0, 200));
    PutPixelAlpha(surface.get(), 0, 0, SDL_MapRGB(surface->format, 200, 255, 0), 128);
    const CColor mixed = ReadColor(surface.get(), 0, 0);
    EXPECT_EQ(mixed.r, 150);
    EXPECT_EQ(mixed.g, 127);
    EXPECT_EQ(mixed.b, 100);
}

/// A surface whose every pixel holds its own column + 100 * row in the blue byte.
SdlSurfacePtr NumberedSurface(int width, int height)
{
    SdlSurfacePtr surface = MakeSurface(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            PutPixelRaw(surface.get(), x, y, 0xff000000u | uint32_t(x + 100 * y));
    return surface;
}

// Source x -3 with width 6 is cut to source columns 0 to 2, and the target start moves by the same
// 3 to column 5. Target (5, 1) gets source (0, 0) = 0xff000000, target (7, 1) gets column 2, and
// columns 4 and 8 stay empty.
TEST(BlitCopy32, NegativeSourceColumnsAreCutOnBothSides)
{
    SdlSurfacePtr source = NumberedSurface(10, 4);
    SdlSurfacePtr target = MakeSurface(10, 4);
    EXPECT_EQ(BlitCopy32(source.get(), CRect(-3, 0, 6, 1), target.get(), CRect(2, 1, 6, 1)), 0);
    // Three columns fewer, starting at source column 0, landing where that column belongs.
    EXPECT_EQ(GetPixelRaw(target.get(), 4, 1), 0u);
    EXPECT_EQ(GetPixelRaw(target.get(), 5, 1), 0xff000000u);
    EXPECT_EQ(GetPixelRaw(target.get(), 7, 1) & 0xffff, 2u);
    EXPECT_EQ(GetPixelRaw(target.get(), 8, 1), 0u);
}

TEST(BlitCopy32, ClipsAtTheFarEdgesAndCopiesAlphaUnblended)
{
    SdlSurfacePtr source = NumberedSurface(6, 6);
    PutPixelRaw(source.get(), 5, 5, 0x01020304u);
    SdlSurfacePtr target = MakeSurface(4, 4);
    SDL_FillRect(target.get(), nullptr, 0xdeadbeefu);
    // Both rectangles reach past their surfaces and are cut to the 2 x 2 that fits, so target (2,
    // 2) gets source (4, 4) = 404.
    EXPECT_EQ(BlitCopy32(source.get(), CRect(4, 4, 10, 10), target.get(), CRect(2, 2, 10, 10)), 0);
    EXPECT_EQ(GetPixelRaw(target.get(), 2, 2), 0xff000000u | 404u);
    EXPECT_EQ(GetPixelRaw(target.get(), 3, 3), 0x01020304u) << "a translucent pixel is copied, not blended";
    EXPECT_EQ(GetPixelRaw(target.get(), 1, 1), 0xdeadbeefu);
}

// The two surfaces have equal sizes, but only the 2 x 2 rectangle may be copied. Target (4, 4)
// gets source (1, 1) = 101, and target (0, 0) stays zero.
TEST(BlitCopy32, SameSizeButSubRectanglesDoNotBlockCopy)
{
    SdlSurfacePtr source = NumberedSurface(5, 5);
    SdlSurfacePtr target = MakeSurface(5, 5);
    BlitCopy32(source.get(), CRect(0, 0, 2, 2), target.get(), CRect(3, 3, 2, 2));
    EXPECT_EQ(GetPixelRaw(target.get(), 0, 0), 0u);
    EXPECT_EQ(GetPixelRaw(target.get(), 4, 4) & 0xffff, 101u);
}

TEST(BlitCopy32, WholeSurfacesOfOneLayoutAreCopiedExactly)
{
    SdlSurfacePtr source = NumberedSurface(7, 3);
    SdlSurfacePtr target = MakeSurface(7, 3);
    EXPECT_EQ(BlitCopy32(source.get(), CRect(0, 0, 7, 3), target.get(), CRect(0, 0, 7, 3)), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(GetPixelRaw(target.get(), x, y), GetPixelRaw(source.get(), x, y));
}

TEST(BlitCopy32, DifferentLayoutsAreConvertedNotSmeared)
{
    // A 16-bit target used to take the source's bytes as one block, whatever its size.
    SdlSurfacePtr source = MakeSurface(8, 8, Layout::Argb8888);
    test::FillSurface(source.get(), CColor(255, 0, 0));
    SdlSurfacePtr target = MakeSurface(4, 2, Layout::Rgb565);
    // Both rectangles are clipped to the 4 x 2 target. Each pixel must become 5-6-5 full red,
    // 0xf800, from the ARGB source.
    EXPECT_EQ(BlitCopy32(source.get(), CRect(0, 0, 8, 8), target.get(), CRect(0, 0, 8, 8)), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixelRaw(target.get(), x, y), 0xf800u);
}

// The cases show the result is never below the target's alpha: a source alpha of 0 leaves 100, and
// full targets stay 255. The colour channels of the target are kept. Success returns 0.
TEST(BlitAlphaMax32, RaisesOnlyTheTargetOpacity)
{
    struct Case
    {
        int sourceAlpha;
        int targetAlpha;
        int expected;
    };
    const Case cases[] = {{200, 100, 178}, {50, 100, 125},  {255, 0, 255},
                          {0, 100, 100},   {200, 255, 255}, {255, 254, 255}};
    for (const Case& c : cases)
    {
        SdlSurfacePtr source = MakeSurface(1, 1);
        SdlSurfacePtr target = MakeSurface(1, 1);
        WriteColor(source.get(), 0, 0, CColor(9, 9, 9, uint8_t(c.sourceAlpha)));
        WriteColor(target.get(), 0, 0, CColor(10, 20, 30, uint8_t(c.targetAlpha)));
        EXPECT_EQ(BlitAlphaMax32(source.get(), CRect(0, 0, 1, 1), target.get(), CRect(0, 0, 1, 1)), 0);
        const CColor result = ReadColor(target.get(), 0, 0);
        EXPECT_EQ(result.a, c.expected) << c.sourceAlpha << " onto " << c.targetAlpha;
        EXPECT_EQ(result, CColor(10, 20, 30, result.a)) << "colour kept";
    }
}

TEST(BlitAlphaMax32, RefusesSurfacesWithoutAlpha)
{
    SdlSurfacePtr source = MakeSurface(1, 1);
    SdlSurfacePtr target = MakeSurface(1, 1, Layout::Rgb565);
    // A 16-bit target without an alpha channel makes the blit return -1.
    EXPECT_EQ(BlitAlphaMax32(source.get(), CRect(0, 0, 1, 1), target.get(), CRect(0, 0, 1, 1)), -1);
}
} // namespace
} // namespace tulk
