/*
 * Tests that the mask blitter stamps a value mask onto SDL surfaces: placement around a centre,
 * clipping to the picture and to the shown rectangle, colour mixing, opacity growth capped by a
 * maximum, the eraser blend and 16-bit formats. The MaskBlitterTest fixture owns one target, which
 * MakeTarget must make before any At or Draw call, and draws through that surface's own blitter. A
 * second fixture loads the shipped brush masks and checks, stroke by stroke and layout by layout,
 * that the blitter writes the same bytes as PaintPixelByPixel, a per-pixel reference painter.
 */
#include "tulk/gfx/cmaskblitter.h"

#include "tulk/gfx/cbrush.h"
#include "tulk/gfx/cbrushblend.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/iblendfunction.h"
#include "tulk/gfx/pixelprimitives.h"

#include "tests/tulk/gfx/pixeltestsupport.h"
#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tulk
{
namespace
{
using test::Layout;
using test::MakeSurface;

class CAnyBlend : public IBlendFunction
{
public:
    // Returns the source and ignores the target and maximum. DrawMask paints nothing without a
    // blend, as NothingWithoutMaskBlendOrRealSurface shows, so the fixture needs one to exist.
    CColor Blend(const CColor& source, const CColor&, int) const override { return source; }
};

/// A mask of the given size with every value `value`.
CImageBuffer UniformMask(int width, int height, uint32_t value)
{
    CImageBuffer mask(width, height);
    // Sets each of the GetCount values by its linear index; a 1 x 1 mask of 255 is the
    // single-pixel stamp most tests use.
    for (int i = 0; i < mask.GetCount(); ++i)
        mask.SetValue(i, value);
    return mask;
}

class MaskBlitterTest : public ::testing::Test
{
protected:
    // Replaces any earlier target and keeps it in myTarget, which At and Draw read, so every test
    // calls this first.
    CGfxSurfaceSDL* MakeTarget(int width, int height, Layout layout = Layout::Argb8888)
    {
        myTarget = std::make_unique<CGfxSurfaceSDL>(MakeSurface(width, height, layout).release());
        return myTarget.get();
    }
    // Reads through the surface's pixel format, so expectations compare as colours whatever the
    // layout.
    CColor At(int x, int y) const { return ReadColor(myTarget->GetSDLSurface(), x, y); }
    // The centre is in the shown rectangle's coordinates, and maxAlpha caps the opacity the stamp
    // can raise pixels to.
    void Draw(const CImageBuffer& mask, CPoint centre, const CColor& color, int maxAlpha = 255)
    {
        myTarget->GetBlitter()->DrawMask(myTarget.get(), &mask, centre, color, &myBlend, maxAlpha);
    }

    CAnyBlend myBlend;
    std::unique_ptr<CGfxSurfaceSDL> myTarget;
};

// The mask's origin is centre - (size + 1) / 2, here 10 - 3 = 7, so rows and columns 7 to 11 are
// painted while 6 and 12 stay clear.
TEST_F(MaskBlitterTest, FiveByFiveCentredAtTenStartsAtSeven)
{
    MakeTarget(20, 20);
    Draw(UniformMask(5, 5, 255), CPoint(10, 10), CColor(200, 100, 50, 255));
    EXPECT_EQ(At(6, 7).a, 0);
    EXPECT_EQ(At(7, 6).a, 0);
    EXPECT_EQ(At(7, 7), CColor(200, 100, 50, 255));
    EXPECT_EQ(At(11, 11), CColor(200, 100, 50, 255));
    EXPECT_EQ(At(12, 12).a, 0);
}

// Only the middle value is non-zero. Its neighbours must keep the fill, so zero values skip a
// pixel rather than mixing it at zero weight.
TEST_F(MaskBlitterTest, ZeroMaskValuesLeaveTheTargetAlone)
{
    MakeTarget(8, 8);
    test::FillSurface(myTarget->GetSDLSurface(), CColor(1, 2, 3, 4));
    CImageBuffer mask(3, 3);
    mask.SetValue(4, 255);
    // A 3 x 3 mask centred at (4, 4) starts at (2, 2): its middle value lands on (3, 3).
    Draw(mask, CPoint(4, 4), CColor(200, 100, 50, 255));
    EXPECT_NE(At(3, 3), CColor(1, 2, 3, 4));
    for (const CPoint untouched : {CPoint(2, 2), CPoint(4, 4), CPoint(2, 4), CPoint(4, 3)})
        EXPECT_EQ(At(untouched.x, untouched.y), CColor(1, 2, 3, 4));
}

// A 1 x 1 mask centred at (2, 2) lands on (1, 1). The fresh target is black there, and black takes
// the colour's red, green and blue as they are, even at alpha 10.
TEST_F(MaskBlitterTest, BlackTakesThePureColourWhateverItsAlpha)
{
    MakeTarget(4, 4);
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(200, 100, 50, 10));
    const CColor painted = At(1, 1);
    EXPECT_EQ(painted.r, 200);
    EXPECT_EQ(painted.g, 100);
    EXPECT_EQ(painted.b, 50);
}

// Red is (200 * 128 + 100 * 127) >> 8 = 149. Opacity 100 is below the maximum 250 and the mask
// value 200 exceeds it, so it grows by (200 - 100) * 200 / 255 = 78, to 178.
TEST_F(MaskBlitterTest, ColouredTargetMixesByTheColourAlphaAndGrowsOpacity)
{
    MakeTarget(4, 4);
    test::FillSurface(myTarget->GetSDLSurface(), CColor(100, 100, 100, 100));
    Draw(UniformMask(1, 1, 200), CPoint(2, 2), CColor(200, 0, 100, 128), 250);
    const CColor painted = At(1, 1);
    EXPECT_EQ(painted.r, (200 * 128 + 100 * 127) >> 8);
    EXPECT_EQ(painted.g, (100 * 127) >> 8);
    EXPECT_EQ(painted.b, (100 * 128 + 100 * 127) >> 8);
    EXPECT_EQ(painted.a, 100 + (100 * 200) / 255);
}

// First draw: 120 + (255 - 120) * 255 / 255 = 255, clamped to the maximum 130. Second draw: 130 is
// not below the new maximum 100, so the opacity is kept rather than lowered.
TEST_F(MaskBlitterTest, OpacityNeverPassesTheMaximum)
{
    MakeTarget(4, 4);
    test::FillSurface(myTarget->GetSDLSurface(), CColor(9, 9, 9, 120));
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(1, 1, 1), 130);
    EXPECT_EQ(At(1, 1).a, 130);
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(1, 1, 1), 100);
    EXPECT_EQ(At(1, 1).a, 130) << "already at or above the maximum: unchanged";
}

// A 5 x 5 stamp covers centre - 3 to centre + 1. The stamps at (-2, 3) and (3, 100) miss the
// target, and (5, 5) is covered by both the (5, 5) and (7, 7) stamps.
TEST_F(MaskBlitterTest, StampsHangingOverEveryEdgeAreClipped)
{
    MakeTarget(6, 6);
    for (const CPoint centre : {CPoint(0, 0), CPoint(5, 5), CPoint(-2, 3), CPoint(7, 7), CPoint(3, 100)})
        Draw(UniformMask(5, 5, 255), centre, CColor(50, 60, 70));
    EXPECT_EQ(At(0, 0), CColor(50, 60, 70, 255));
    // Stamped twice: the second mix over colour keeps 255/256 of it.
    EXPECT_EQ(At(5, 5), CColor(49, 59, 69, 255));
}

// Centres are relative to the shown rectangle at (4, 4). The 9 x 9 mask centred at (1, 1) starts
// at -4 and is clipped to its columns 4 to 6, which land on picture pixels 4 to 6; pixels outside
// the rectangle stay empty.
TEST_F(MaskBlitterTest, DrawsInsideTheShownRectangleOnly)
{
    MakeTarget(10, 10);
    myTarget->SetRect(CRect(4, 4, 3, 3));
    Draw(UniformMask(9, 9, 255), CPoint(1, 1), CColor(50, 60, 70));
    EXPECT_EQ(At(4, 4), CColor(50, 60, 70, 255));
    EXPECT_EQ(At(6, 6), CColor(50, 60, 70, 255));
    EXPECT_EQ(At(3, 3).a, 0);
    EXPECT_EQ(At(7, 7).a, 0);
}

// Pure red in RGB565 fills the top five bits, 0xf800, so the raw value shows the colour went
// through the 16-bit format.
TEST_F(MaskBlitterTest, SixteenBitTargetsArePaintedThroughTheirFormat)
{
    MakeTarget(4, 4, Layout::Rgb565);
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(255, 0, 0));
    EXPECT_EQ(GetPixelRaw(myTarget->GetSDLSurface(), 1, 1), 0xf800u);
}

// Each call lacks one input: the mask, the blend or a real target. None of the three may touch the
// target.
TEST_F(MaskBlitterTest, NothingWithoutMaskBlendOrRealSurface)
{
    MakeTarget(4, 4);
    const CImageBuffer mask = UniformMask(3, 3, 255);
    CMaskBlitter* blitter = myTarget->GetBlitter();
    blitter->DrawMask(myTarget.get(), nullptr, CPoint(1, 1), CColor(9, 9, 9), &myBlend, 255);
    blitter->DrawMask(myTarget.get(), &mask, CPoint(1, 1), CColor(9, 9, 9), nullptr, 255);
    blitter->DrawMask(GetNullImage(), &mask, CPoint(1, 1), CColor(9, 9, 9), &myBlend, 255);
    EXPECT_EQ(At(1, 1).a, 0);
}
TEST_F(MaskBlitterTest, TheEraserLowersOpacityAndLeavesColourAndEmptyPixels)
{
    // The 5 x 1 mask centred at (3, 1) starts at (0, 0), so its values fall on x = 0 to 4. Pixel
    // (1, 0) is rubbed to opacity 0 with its green kept, (3, 0) at value 128 drops from 200 to 99,
    // and the empty (4, 0) stays all zero.
    MakeTarget(6, 1);
    WriteColor(myTarget->GetSDLSurface(), 1, 0, CColor(40, 160, 80, 255));
    WriteColor(myTarget->GetSDLSurface(), 3, 0, CColor(40, 160, 80, 200));
    CImageBuffer mask(5, 1);
    const uint32_t values[] = {0, 255, 0, 128, 255};
    for (int i = 0; i < 5; ++i)
        mask.SetValue(i, values[i]);
    // A white eraser: where it rubs, opacity goes, the colour stays; it never paints.
    myTarget->GetBlitter()->DrawMask(myTarget.get(), &mask, CPoint(3, 1), CColor(255, 255, 255, 255),
                                     GetBrushBlend(BrushEraser), 255);
    EXPECT_EQ(At(1, 0).a, 0);
    EXPECT_EQ(At(1, 0).g, 160);
    EXPECT_EQ(At(3, 0).a, 99);
    EXPECT_EQ(At(3, 0).r, 40);
    EXPECT_EQ(At(4, 0), CColor(0, 0, 0, 0));
    // Painting brushes keep their own rule.
    EXPECT_FALSE(GetBrushBlend(BrushSkribo)->RemovesPaint());
    EXPECT_FALSE(GetBrushBlend(BrushNormalAlpha)->RemovesPaint());
}

/// The painter as it was when it went pixel by pixel, each pixel read and written through the
/// surface's format: what the painter must still paint, pixel for pixel.
void PaintPixelByPixel(CGfxSurfaceSDL& surface, const CImageBuffer& mask, CPoint centre, const CColor& color,
                       const IBlendFunction& blend, int maxAlpha)
{
    SDL_Surface* pixels = surface.GetSDLSurface();
    const CRect shown = surface.GetRect();
    // Same placement as the blitter: origin at centre - (size + 1) / 2, in shown-rectangle
    // coordinates.
    const int left = centre.x - (mask.GetWidth() + 1) / 2;
    const int top = centre.y - (mask.GetHeight() + 1) / 2;
    // Rows and columns are clipped to the shown rectangle's size here. The picture's bounds are
    // checked per pixel below, because the shown rectangle may reach past the picture.
    for (int j = std::max(0, -top); j < std::min(mask.GetHeight(), shown.h - top); ++j)
    {
        for (int i = std::max(0, -left); i < std::min(mask.GetWidth(), shown.w - left); ++i)
        {
            const int x = shown.x + left + i;
            const int y = shown.y + top + j;
            // Row j of the mask starts at pitch * j.
            const int value = int(mask.GetValue(i + mask.GetPitch() * j));
            if (value == 0 || x < 0 || y < 0 || x >= pixels->w || y >= pixels->h)
                continue;
            CColor target = ReadColor(pixels, x, y);
            // Eraser blends skip the colour rules: the mask value scales the colour's alpha (value
            // 128 with alpha 255 gives 128), and the blend computes the result from source, target
            // and maximum.
            if (blend.RemovesPaint())
            {
                const CColor source(color.r, color.g, color.b, uint8_t(value * color.a / 255));
                WriteColor(pixels, x, y, blend.Blend(source, target, maxAlpha));
                continue;
            }
            // A pure black target takes the colour outright. Any other is mixed by the colour's
            // alpha, and >> 8 divides by 256.
            if (target.r == 0 && target.g == 0 && target.b == 0)
            {
                target.r = color.r;
                target.g = color.g;
                target.b = color.b;
            }
            else
            {
                target.r = uint8_t((color.r * color.a + target.r * (255 - color.a)) >> 8);
                target.g = uint8_t((color.g * color.a + target.g * (255 - color.a)) >> 8);
                target.b = uint8_t((color.b * color.a + target.b * (255 - color.a)) >> 8);
            }
            // Opacity grows only below the maximum. It grows by (value - alpha) * value / 255
            // while the mask is stronger than the pixel, otherwise by half the value (alpha 200,
            // value 100 gives 250), then is clamped to the maximum and to 255.
            int alpha = target.a;
            if (alpha < maxAlpha)
            {
                alpha += value > alpha ? ((value - alpha) * value) / 255 : value / 2;
                target.a = uint8_t(std::clamp(alpha, 0, std::min(maxAlpha, 255)));
            }
            WriteColor(pixels, x, y, target);
        }
    }
}

/// Colours of every kind, a quarter of them black (which paint takes as it is), at every
/// opacity; the same for the same seed.
void FillWithNoise(SDL_Surface* surface, uint32_t seed)
{
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
        {
            // A linear congruential step. The low 8 bits are dropped and the rest feed the
            // channels, so the same seed always yields the same picture.
            seed = seed * 1664525u + 1013904223u;
            const uint32_t bits = seed >> 8;
            // Two low bits both zero occurs for one value in four, giving the quarter of black
            // pixels that the painter handles separately.
            const bool black = (bits & 3) == 0;
            WriteColor(surface, x, y,
                       CColor(black ? 0 : uint8_t(bits >> 2), black ? 0 : uint8_t(bits >> 5),
                              black ? 0 : uint8_t(bits >> 9), uint8_t(bits >> 16)));
        }
}

/// Where the first pixel that differs lies, or an empty text when the pictures are alike.
std::string FirstDifference(const SDL_Surface* a, const SDL_Surface* b)
{
    // Compares whole pixels byte by byte over BytesPerPixel, so row padding is ignored; a's size
    // and format are used for both surfaces.
    const int bytes = a->format->BytesPerPixel;
    for (int y = 0; y < a->h; ++y)
    {
        const auto* rowA = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rowB = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x)
            if (std::memcmp(rowA + x * bytes, rowB + x * bytes, size_t(bytes)) != 0)
                return "(" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(GetPixelRaw(a, x, y)) + " where the reference has " +
                       std::to_string(GetPixelRaw(b, x, y));
    }
    return std::string();
}

/// The masks of the shipped brushes, as loaded and turned at a few angles.
class MaskBlitterMatchesPixelByPixelTest : public ::testing::Test
{
protected:
    // Runs after the members are built, so the packed program folder with the brush files exists
    // when LoadBrush is called. Each brush image adds its mask as loaded plus three rotations.
    MaskBlitterMatchesPixelByPixelTest()
    {
        for (const char* file : {"data/gfx/skribo_brush.xml", "data/gfx/eraser_brush.xml"})
        {
            const std::unique_ptr<CBrush> brush = LoadBrush(file);
            for (const CSharedPtr<CBrushImage>& image : brush->GetImages())
            {
                const CImageBuffer& source = *image->GetSourceMask();
                myMasks.push_back(std::make_unique<CImageBuffer>(source));
                for (const double radians : {0.4, 1.9, 4.1})
                    myMasks.push_back(RotateImage(source, radians));
            }
        }
    }

    /// Stamps along lines across the picture and past each of its edges, the masks taken in
    /// turn, painted both ways.
    void PaintStrokes(CGfxSurfaceSDL& painted, CGfxSurfaceSDL& reference, const CColor& color,
                      const IBlendFunction& blend, int maxAlpha) const
    {
        const int w = painted.GetWidth();
        const int h = painted.GetHeight();
        // Four lines run across the picture: a shallow diagonal, a steeper one from past the right
        // edge, row 0 and the last column. Each starts 7 or 8 pixels outside and ends past the far
        // edge; with w = 41, the first takes (41 + 16) / 2 = 28 stamps and ends at (46, 20).
        const struct
        {
            CPoint from;
            CPoint step;
            int stamps;
        } lines[] = {
            {CPoint(-8, -7), CPoint(2, 1), (w + 16) / 2},
            {CPoint(w + 7, -7), CPoint(-3, 2), (w + 16) / 3},
            {CPoint(-8, 0), CPoint(3, 0), (w + 16) / 3},
            {CPoint(w - 1, -8), CPoint(0, 2), (h + 16) / 2},
        };
        size_t next = 0;
        for (const auto& line : lines)
            for (int k = 0; k < line.stamps; ++k)
            {
                // The mask index carries on from line to line, so the stamps cycle through all
                // masks instead of restarting.
                const CImageBuffer& mask = *myMasks[next++ % myMasks.size()];
                const CPoint centre(line.from.x + k * line.step.x, line.from.y + k * line.step.y);
                // Both painters get every stamp in the same order, so the reference always has the
                // same history.
                painted.GetBlitter()->DrawMask(&painted, &mask, centre, color, &blend, maxAlpha);
                PaintPixelByPixel(reference, mask, centre, color, blend, maxAlpha);
            }
    }

    test::CPixelTestFactory myFactory;
    // Supplies the brush descriptions and their images to LoadBrush in the constructor.
    test::CPackedProgramFolder myProgram{
        {"data/gfx/skribo_brush.xml", "data/gfx/eraser_brush.xml", "data/gfx/skribo_brush_01.png",
         "data/gfx/skribo_brush_02.png", "data/gfx/skribo_brush_03.png", "data/gfx/skribo_brush_04.png",
         "data/gfx/skribo_brush_05.png", "data/gfx/skribo_brush_06.png", "data/gfx/eraser_brush.png"}};
    // Loaded and rotated masks alike, used in turn by PaintStrokes.
    std::vector<std::unique_ptr<CImageBuffer>> myMasks;
};

TEST_F(MaskBlitterMatchesPixelByPixelTest, StrokesOfTheShippedBrushesPaintAsPixelByPixel)
{
    ASSERT_EQ(myMasks.size(), 28u) << "six stroke tips and the eraser, each as loaded and turned thrice";
    // Each case picks a colour, maximum opacity and brush blend, and whether the targets start
    // with noise and whether a shown rectangle limits drawing.
    const struct
    {
        const char* name;
        CColor color;
        int maxAlpha;
        int blendType;
        bool colouredTarget;
        bool shownPart;
    } cases[] = {
        {"opaque paint on a clear picture", CColor(223, 68, 55, 255), 255, BrushSkribo, false, false},
        {"opaque paint held below an opacity", CColor(223, 68, 55, 255), 180, BrushSkribo, true, false},
        {"half-transparent paint over colours", CColor(40, 200, 90, 128), 128, BrushNormalAlpha, true, false},
        {"faint paint in a shown part", CColor(255, 255, 255, 3), 3, BrushSkribo, true, true},
        {"paint of no opacity", CColor(10, 0, 0, 0), 0, BrushSkribo, true, false},
        {"erasing", CColor(255, 255, 255, 255), 255, BrushEraser, true, false},
        {"half erasing in a shown part", CColor(0, 0, 0, 100), 100, BrushEraser, true, true},
    };
    for (const auto& c : cases)
        for (const Layout layout :
             {Layout::Argb8888, Layout::Rgba8888, Layout::Xrgb8888, Layout::Rgb565, Layout::Rgb888})
        {
            SCOPED_TRACE(std::string(c.name) + ", layout " + std::to_string(int(layout)));
            // Fresh targets for every case and layout, so nothing carries over between runs.
            CGfxSurfaceSDL painted(MakeSurface(41, 27, layout).release());
            CGfxSurfaceSDL reference(MakeSurface(41, 27, layout).release());
            // Both surfaces get the same seed and the same rectangle, so any difference comes from
            // painting alone.
            for (CGfxSurfaceSDL* surface : {&painted, &reference})
            {
                if (c.colouredTarget)
                    FillWithNoise(surface->GetSDLSurface(), 7);
                if (c.shownPart)
                    surface->SetRect(CRect(14, 8, 40, 30)); // past the image's right and bottom
            }
            PaintStrokes(painted, reference, c.color, *GetBrushBlend(c.blendType), c.maxAlpha);
            // FirstDifference names the first differing pixel and both raw values, or is empty
            // when the surfaces match.
            EXPECT_EQ(FirstDifference(painted.GetSDLSurface(), reference.GetSDLSurface()), "");
        }
}
} // namespace
} // namespace tulk
