/*
 * Tests the resampling code through its public results. ZoomedSize and RotatedSize are checked as
 * pure size arithmetic, ChooseZoomFilter as a table of filter choices, and the Lanczos kernel at
 * its edge values. ZoomSurface and RotateZoomSurface are checked by building SDL surfaces,
 * transforming them, and comparing chosen result pixels with the source pixels they should come
 * from. Each returned surface is held in an SdlSurfacePtr.
 */
#include "tulk/gfx/imageresampling.h"

#include "tulk/gfx/pixelprimitives.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tulk
{
namespace
{
using test::Layout;
using test::MakeSurface;
using test::PatternColor;

// Positions are taken modulo 16 so PatternColor stays within a byte. For example, x = 15 gives red
// 15 * 16 + 1 = 241, and the colour pattern repeats every 16 columns and rows.
SdlSurfacePtr PatternSurface(int width, int height, Layout layout = Layout::Rgba8888)
{
    SdlSurfacePtr surface = MakeSurface(width, height, layout);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            WriteColor(surface.get(), x, y, PatternColor(x % 16, y % 16));
    return surface;
}

// Factors below 0.001 count as 0.001, so 1000 wide at 0.0005 gives 1 and 2000 high at 0.001 gives
// 2. Zero or negative factors still leave sides of 1. A factor of 1e30 on 3 pixels is expected to
// end at 1000000000 rather than overflow int.
TEST(ZoomedSize, FactorsAreFlooredAtOneThousandthAndSidesAtOne)
{
    struct Case
    {
        int width, height;
        double zoomX, zoomY;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {1000, 2000, 0.0005, 0.001, 1, 2}, {10, 10, 0.001, 0.001, 1, 1}, {100, 50, 0.5, 0.5, 50, 25},
        {10, 10, 2.0, 3.0, 20, 30},        {7, 7, -1.0, 0.0, 1, 1},      {3, 3, 1e30, 1.0, 1000000000, 3},
    };
    for (const Case& c : cases)
    {
        // Starting at 0 makes a call that never writes the outputs fail, since no expected side is
        // 0.
        int width = 0, height = 0;
        ZoomedSize(c.width, c.height, c.zoomX, c.zoomY, width, height);
        EXPECT_EQ(width, c.expectedWidth) << c.zoomX;
        EXPECT_EQ(height, c.expectedHeight) << c.zoomY;
    }
}

// The source is always 100 x 100. Narrowing only the width picks Lanczos, narrowing the width
// while growing the height picks Box with a box of 3, and growing or shrinking only the height
// picks Bilinear. Quality 0 forces Nearest. Filters other than Box report a box size of 1.
TEST(ZoomFilter, ChosenBySizesAndQuality)
{
    struct Case
    {
        int newWidth, newHeight, quality;
        ZoomFilter filter;
        int boxSize;
    };
    // From 100 x 100.
    const Case cases[] = {
        {40, 100, 1, ZoomFilter::Lanczos, 1},   {40, 120, 1, ZoomFilter::Box, 3},
        {200, 200, 1, ZoomFilter::Bilinear, 1}, {80, 120, 1, ZoomFilter::Bilinear, 1},
        {40, 100, 0, ZoomFilter::Nearest, 1},   {100, 50, 1, ZoomFilter::Bilinear, 1},
    };
    for (const Case& c : cases)
    {
        const CZoomChoice choice = ChooseZoomFilter(100, 100, c.newWidth, c.newHeight, c.quality);
        EXPECT_EQ(choice.filter, c.filter) << c.newWidth << "x" << c.newHeight;
        EXPECT_EQ(choice.boxSize, c.boxSize) << c.newWidth << "x" << c.newHeight;
    }
}

// At factor 0.5, the 100 x 50 source gives 50 x 25, and nearest sampling maps result pixel (x, y)
// to source pixel (2x, 2y). For example, result (49, 24) comes from source (98, 48).
TEST(ZoomSurface, NearestHalvingTakesEvenSourcePixels)
{
    SdlSurfacePtr source = PatternSurface(100, 50);
    SdlSurfacePtr result(ZoomSurface(source.get(), 0.5, 0.5, 0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->w, 50);
    EXPECT_EQ(result->h, 25);
    for (const auto& [x, y] : {std::pair{0, 0}, {7, 3}, {49, 24}, {20, 11}})
        EXPECT_EQ(ReadColor(result.get(), x, y), ReadColor(source.get(), 2 * x, 2 * y)) << x << "," << y;
}

// The source's red is 20 times the column and its green is 20 times the row, so any interpolated
// value can be read back as a source position.
TEST(ZoomSurface, BilinearDoublingInterpolatesAndClampsAtTheEdge)
{
    SdlSurfacePtr source = MakeSurface(10, 10, Layout::Rgba8888);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            WriteColor(source.get(), x, y, CColor(uint8_t(x * 20), uint8_t(y * 20), 77, 255));
    SdlSurfacePtr result(ZoomSurface(source.get(), 2.0, 2.0, 1));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->w, 20);
    // At factor 2, result pixel (4, 4) maps onto source pixel (2, 2), whose red and green are both
    // 40.
    EXPECT_EQ(ReadColor(result.get(), 4, 4), CColor(40, 40, 77, 255)) << "on a source pixel";
    // Result column 5 lies half way between source columns 2 and 3, so red is the mean of 40 and
    // 60.
    EXPECT_EQ(ReadColor(result.get(), 5, 4), CColor(50, 40, 77, 255)) << "half way to the next";
    // Past the last source column and row the image edge repeats, nothing beyond it is read.
    EXPECT_EQ(ReadColor(result.get(), 19, 19), CColor(180, 180, 77, 255));
    EXPECT_EQ(ReadColor(result.get(), 19, 0), CColor(180, 0, 77, 255));
}

// An average of one colour is that colour only if the filter's weights sum to one, so any weight
// drift shows as a colour change. The sizes cover the Lanczos and Box choices from the ZoomFilter
// test, plain shrinking, enlarging, and an uneven 33 x 7.
TEST(ZoomSurface, UniformImagesStayUniformUnderEveryFilter)
{
    const CColor color(120, 60, 30, 255);
    struct Case
    {
        int width, height;
    };
    for (const Case c : {Case{40, 100}, Case{40, 120}, Case{20, 20}, Case{250, 250}, Case{33, 7}})
    {
        SdlSurfacePtr source = MakeSurface(100, 100, Layout::Rgba8888);
        test::FillSurface(source.get(), color);
        // Each factor is the wanted side over the source side of 100. The asserts confirm the
        // result has exactly that size before any pixel is read.
        SdlSurfacePtr result(ZoomSurface(source.get(), c.width / 100.0, c.height / 100.0, 1));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->w, c.width);
        ASSERT_EQ(result->h, c.height);
        // Corners are checked as well as the centre, since edge pixels are where a filter's taps
        // run off the image.
        for (const auto& [x, y] : {std::pair{0, 0}, {c.width / 2, c.height / 2}, {c.width - 1, c.height - 1}})
        {
            const CColor got = ReadColor(result.get(), x, y);
            EXPECT_EQ(got, color) << c.width << "x" << c.height << " at " << x << "," << y;
        }
    }
}

// The source is a checkerboard: cells with an odd x + y are red 200, the others blue 100.
TEST(ZoomSurface, BoxShrinkAveragesSquares)
{
    SdlSurfacePtr source = MakeSurface(4, 4, Layout::Rgba8888);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            WriteColor(source.get(), x, y, (x + y) % 2 ? CColor(200, 0, 0, 255) : CColor(0, 0, 100, 255));
    // 4 wide to 1 wide and 4 high to 5 high: a box of 4 x 4 averages everything.
    SdlSurfacePtr result(ZoomSurface(source.get(), 0.25, 1.25, 1));
    ASSERT_TRUE(result);
    // Eight red and eight blue cells average to red 200 * 8 / 16 = 100 and blue 100 * 8 / 16 = 50.
    EXPECT_EQ(ReadColor(result.get(), 0, 0), CColor(100, 0, 50, 255));
}

// A 16-bit 5-6-5 source yields a 32-bit result with SDL_SRCALPHA set. Full red survives as 255,
// and the alpha reads opaque.
TEST(ZoomSurface, OtherDepthsAreReadThroughA32BitCopy)
{
    SdlSurfacePtr source = MakeSurface(4, 4, Layout::Rgb565);
    test::FillSurface(source.get(), CColor(255, 0, 0));
    SdlSurfacePtr result(ZoomSurface(source.get(), 2.0, 2.0, 0));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->format->BitsPerPixel, 32);
    EXPECT_EQ(ReadColor(result.get(), 7, 7), CColor(255, 0, 0, 255));
    EXPECT_TRUE(result->flags & SDL_SRCALPHA);
}

// Palette index 1 is red and index 2 is the colour key. The 8-bit result must keep raw index 1,
// the palette entry behind it, the key flag, and key value 2.
TEST(ZoomSurface, PaletteImagesKeepPaletteAndKey)
{
    SdlSurfacePtr source(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 8, 0, 0, 0, 0));
    SDL_Color colors[3] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}};
    SDL_SetColors(source.get(), colors, 0, 3);
    SDL_SetColorKey(source.get(), SDL_SRCCOLORKEY, 2);
    SDL_FillRect(source.get(), nullptr, 1);
    SdlSurfacePtr result(ZoomSurface(source.get(), 0.5, 0.5, 1));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->format->BitsPerPixel, 8);
    EXPECT_EQ(GetPixelRaw(result.get(), 1, 1), 1u);
    EXPECT_EQ(result->format->palette->colors[1].r, 255);
    EXPECT_TRUE(result->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(result->format->colorkey, 2u);
}

// A null source gives null. Factor 1e6 on a 4 x 4 source asks for 4000000-pixel sides, and both
// zoom and rotate-zoom are expected to return null there rather than a surface.
TEST(ZoomSurface, NoSourceOrNoRoomGivesNoSurface)
{
    EXPECT_EQ(ZoomSurface(nullptr, 1.0, 1.0, 1), nullptr);
    SdlSurfacePtr source = MakeSurface(4, 4);
    EXPECT_EQ(ZoomSurface(source.get(), 1e6, 1e6, 1), nullptr);
    EXPECT_EQ(RotateZoomSurface(source.get(), 30.0, 1e6, 1), nullptr);
}

// Sinc at 0 must be exactly 1. At 2 the kernel equals Sinc(2) * Sinc(1), which is near zero. Just
// past 2 on either side it is exactly zero, and it is even in its argument.
TEST(LanczosKernel, VanishesAtAndBeyondTwo)
{
    EXPECT_EQ(Sinc(0.0), 1.0);
    EXPECT_NEAR(Lanczos2(2.0), Sinc(2.0) * Sinc(1.0), 1e-9);
    EXPECT_NEAR(Lanczos2(2.0), 0.0, 1e-6);
    EXPECT_EQ(Lanczos2(2.0001), 0.0f);
    EXPECT_EQ(Lanczos2(-2.0001), 0.0f);
    EXPECT_NEAR(Lanczos2(0.5), Lanczos2(-0.5), 1e-9);
}

// At 90 and 180 degrees, each expected size is the turned bounding box grown by two pixels: 10 x
// 20 at 90 degrees has a box of 20 x 10, which gives 22 x 12. At 45 degrees, the 14.1-pixel
// diagonal of 10 x 10 gives 16.
TEST(RotatedSize, HoldsTheWholeTurnedImage)
{
    struct Case
    {
        int width, height;
        double degrees;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {10, 20, 90.0, 22, 12}, {10, 10, 45.0, 16, 16}, {10, 20, 180.0, 12, 22}, {1, 1, 30.0, 2, 2}};
    for (const Case& c : cases)
    {
        const CRotatedSize size = RotatedSize(c.width, c.height, c.degrees, 1.0);
        EXPECT_EQ(size.width, c.expectedWidth) << c.degrees;
        EXPECT_EQ(size.height, c.expectedHeight) << c.degrees;
    }
}

// A turn of 0.0005 degrees must give back the 9 x 5 size unchanged, with no border added, and an
// exact pixel copy at both qualities.
TEST(RotateZoomSurface, TinyAnglesCopyTheImageAtItsOwnSize)
{
    SdlSurfacePtr source = PatternSurface(9, 5);
    for (const int quality : {0, 1})
    {
        SdlSurfacePtr result(RotateZoomSurface(source.get(), 0.0005, 1.0, quality));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->w, 9);
        ASSERT_EQ(result->h, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x)
                EXPECT_EQ(ReadColor(result.get(), x, y), ReadColor(source.get(), x, y));
    }
}

TEST(RotateZoomSurface, HalfTurnMirrorsBothAxes)
{
    SdlSurfacePtr source = PatternSurface(10, 6);
    SdlSurfacePtr result(RotateZoomSurface(source.get(), 180.0, 1.0, 0));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->w, 12);
    ASSERT_EQ(result->h, 8);
    // The turned image lands with an empty border of two pixels on the top and left.
    EXPECT_EQ(GetPixelRaw(result.get(), 1, 1), 0u);
    // The half turn maps result (2 + x, 2 + y) to source (9 - x, 5 - y). For example, result (2,
    // 2) holds the source's last pixel (9, 5).
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(ReadColor(result.get(), 2 + x, 2 + y), ReadColor(source.get(), 9 - x, 5 - y))
                << x << "," << y;
}

TEST(RotateZoomSurface, SmoothRotationOfAUniformImageStaysUniformInside)
{
    SdlSurfacePtr source = MakeSurface(20, 20, Layout::Rgba8888);
    test::FillSurface(source.get(), CColor(90, 180, 45, 255));
    SdlSurfacePtr result(RotateZoomSurface(source.get(), 30.0, 1.0, 1));
    ASSERT_TRUE(result);
    // The centre of the turned 20 x 20 square is far from every edge, so all filter taps read the
    // one colour.
    EXPECT_EQ(ReadColor(result.get(), result->w / 2, result->h / 2), CColor(90, 180, 45, 255));
    EXPECT_EQ(GetPixelRaw(result.get(), 0, 0), 0u) << "corners the source does not reach stay empty";
    EXPECT_TRUE(result->flags & SDL_SRCALPHA);
}

// An 8-bit source with key index 7 and filled with index 3 must fill the uncovered corners with
// index 7 rather than 0.
TEST(RotateZoomSurface, PaletteBackgroundIsTheColourKey)
{
    SdlSurfacePtr source(SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 6, 8, 0, 0, 0, 0));
    SDL_SetColorKey(source.get(), SDL_SRCCOLORKEY, 7);
    SDL_FillRect(source.get(), nullptr, 3);
    SdlSurfacePtr result(RotateZoomSurface(source.get(), 45.0, 1.0, 1));
    ASSERT_TRUE(result);
    EXPECT_EQ(GetPixelRaw(result.get(), 0, 0), 7u);
    EXPECT_EQ(GetPixelRaw(result.get(), result->w / 2, result->h / 2), 3u);
}
} // namespace
} // namespace tulk
