#include "tulk/gfx/cmaskblitter.h"

#include "tulk/gfx/cbrushblend.h"
#include "tulk/gfx/cgfxsurfacesdl.h"
#include "tulk/gfx/cimagebuffer.h"
#include "tulk/gfx/iblendfunction.h"
#include "tulk/gfx/pixelprimitives.h"

#include "tests/tulk/gfx/sdltestsurfaces.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
using test::Layout;
using test::MakeSurface;

class CAnyBlend : public IBlendFunction
{
public:
    CColor Blend(const CColor& source, const CColor&, int) const override { return source; }
};

/// A mask of the given size with every value `value`.
CImageBuffer UniformMask(int width, int height, uint32_t value)
{
    CImageBuffer mask(width, height);
    for (int i = 0; i < mask.GetCount(); ++i)
        mask.SetValue(i, value);
    return mask;
}

class MaskBlitterTest : public ::testing::Test
{
protected:
    CGfxSurfaceSDL* MakeTarget(int width, int height, Layout layout = Layout::Argb8888)
    {
        myTarget = std::make_unique<CGfxSurfaceSDL>(MakeSurface(width, height, layout).release());
        return myTarget.get();
    }
    CColor At(int x, int y) const { return ReadColor(myTarget->GetSDLSurface(), x, y); }
    void Draw(const CImageBuffer& mask, CPoint centre, const CColor& color, int maxAlpha = 255)
    {
        myTarget->GetBlitter()->DrawMask(myTarget.get(), &mask, centre, color, &myBlend, maxAlpha);
    }

    CAnyBlend myBlend;
    std::unique_ptr<CGfxSurfaceSDL> myTarget;
};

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

TEST_F(MaskBlitterTest, BlackTakesThePureColourWhateverItsAlpha)
{
    MakeTarget(4, 4);
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(200, 100, 50, 10));
    const CColor painted = At(1, 1);
    EXPECT_EQ(painted.r, 200);
    EXPECT_EQ(painted.g, 100);
    EXPECT_EQ(painted.b, 50);
}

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

TEST_F(MaskBlitterTest, OpacityNeverPassesTheMaximum)
{
    MakeTarget(4, 4);
    test::FillSurface(myTarget->GetSDLSurface(), CColor(9, 9, 9, 120));
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(1, 1, 1), 130);
    EXPECT_EQ(At(1, 1).a, 130);
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(1, 1, 1), 100);
    EXPECT_EQ(At(1, 1).a, 130) << "already at or above the maximum: unchanged";
}

TEST_F(MaskBlitterTest, StampsHangingOverEveryEdgeAreClipped)
{
    MakeTarget(6, 6);
    for (const CPoint centre : {CPoint(0, 0), CPoint(5, 5), CPoint(-2, 3), CPoint(7, 7), CPoint(3, 100)})
        Draw(UniformMask(5, 5, 255), centre, CColor(50, 60, 70));
    EXPECT_EQ(At(0, 0), CColor(50, 60, 70, 255));
    // Stamped twice: the second mix over colour keeps 255/256 of it.
    EXPECT_EQ(At(5, 5), CColor(49, 59, 69, 255));
}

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

TEST_F(MaskBlitterTest, SixteenBitTargetsArePaintedThroughTheirFormat)
{
    MakeTarget(4, 4, Layout::Rgb565);
    Draw(UniformMask(1, 1, 255), CPoint(2, 2), CColor(255, 0, 0));
    EXPECT_EQ(GetPixelRaw(myTarget->GetSDLSurface(), 1, 1), 0xf800u);
}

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
} // namespace
} // namespace tulk
