/*
 * Tests the single-channel image buffer. They cover rotation into a square sized to hold the
 * turned image, row spans that bound each row's non-zero values, bilinear sampling around the
 * buffer's centre, and 2 x 2 rotation matrices. They also cover loading an alpha mask from an
 * image and the brush image, which holds a source mask and an optional rotated one. Pattern gives
 * index i the value i * 7 mod 256, so each position holds a recognisable value.
 */
#include "tulk/gfx/cimagebuffer.h"

#include "tulk/gfx/cbrushimage.h"
#include "tulk/util/cvector2.h"

#include "tests/tulk/gfx/pixeltestsupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tulk
{
namespace
{
constexpr double Pi = 3.14159265358979323846;

CImageBuffer Pattern(int width, int height)
{
    CImageBuffer buffer(width, height);
    for (int i = 0; i < buffer.GetCount(); ++i)
        buffer.SetValue(i, uint32_t(i * 7 % 256));
    return buffer;
}

TEST(ImageBuffer, RotatingByZeroKeepsSizeAndValues)
{
    const CImageBuffer source = Pattern(10, 10);
    const std::unique_ptr<CImageBuffer> rotated = RotateImage(source, 0.0);
    ASSERT_EQ(rotated->GetWidth(), 10);
    ASSERT_EQ(rotated->GetHeight(), 10);
    for (int i = 0; i < source.GetCount(); ++i)
        EXPECT_EQ(rotated->GetValue(i), source.GetValue(i)) << "index " << i;
}

TEST(ImageBuffer, RotatedSizes)
{
    const struct
    {
        int width;
        int height;
        double radians;
        int side;
    } cases[] = {
        {10, 10, 0.0, 10},    {10, 10, Pi / 4, 14},                       // round(10 * sqrt 2)
        {24, 24, Pi / 4, 34}, {32, 32, Pi / 2, 32}, {32, 32, Pi / 6, 44}, // 32 * (cos + sin) = 43.7
        {10, 4, 0.0, 10},                                                 // the larger half decides
        {7, 7, Pi, 7},        {0, 0, 1.0, 0},
    };
    for (const auto& c : cases)
    {
        // The rotated buffer is always square; a 0 x 0 buffer stays 0 whatever the angle.
        const std::unique_ptr<CImageBuffer> rotated = RotateImage(CImageBuffer(c.width, c.height), c.radians);
        EXPECT_EQ(rotated->GetWidth(), c.side) << c.width << " x " << c.height << " by " << c.radians;
        EXPECT_EQ(rotated->GetHeight(), c.side);
    }
}

TEST(ImageBuffer, RotationKeepsTheMassOfASoftDisc)
{
    // A disc of radius 8 and value 200 is turned by 1.1 radians, and its total value must stay
    // within 3 percent.
    CImageBuffer disc(21, 21);
    uint64_t total = 0;
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x)
        {
            const float d = std::hypot(x - 10.0f, y - 10.0f);
            const uint32_t value = d < 8.0f ? 200 : 0;
            disc.SetValue(x + 21 * y, value);
            total += value;
        }
    const std::unique_ptr<CImageBuffer> rotated = RotateImage(disc, 1.1);
    uint64_t rotatedTotal = 0;
    for (int i = 0; i < rotated->GetCount(); ++i)
        rotatedTotal += rotated->GetValue(i);
    EXPECT_NEAR(double(rotatedTotal), double(total), total * 0.03);
}

/// Whether every value of the buffer other than 0 lies in its row's span.
bool SpansHoldEveryValue(const CImageBuffer& buffer)
{
    for (int y = 0; y < buffer.GetHeight(); ++y)
        for (int x = 0; x < buffer.GetWidth(); ++x)
        {
            // A value other than 0 fails the check when x lies before span.first or at or after
            // span.end.
            const CImageBuffer::CSpan span = buffer.GetRowSpan(y);
            if (buffer.GetValue(x + buffer.GetPitch() * y) != 0 && (x < span.first || x >= span.end))
                return false;
        }
    return true;
}

TEST(ImageBuffer, RowSpansHoldEveryValueOtherThanZero)
{
    // Stamps paint a row only within its span: a value outside it would be lost.
    CImageBuffer buffer(5, 3);
    // Row 0 gets values at 1 and 3, giving span 1 to 4 with end exclusive. Row 1 gets none and
    // reads first 5, end 0. Index 14 (row 2, x 4) is set and then zeroed but keeps span 4 to 5.
    // Indices -1 and 15 lie outside the 15 values and must change no span.
    buffer.SetValue(3, 9);
    buffer.SetValue(1, 9);
    buffer.SetValue(2 * 5 + 4, 9);
    buffer.SetValue(2 * 5 + 4, 0);
    buffer.SetValue(-1, 9);
    buffer.SetValue(15, 9);
    const struct
    {
        int first;
        int end;
    } expected[] = {{1, 4}, {5, 0}, {4, 5}}; // an empty row; a value written over with 0 keeps its span
    for (int y = 0; y < 3; ++y)
    {
        EXPECT_EQ(buffer.GetRowSpan(y).first, expected[y].first) << "row " << y;
        EXPECT_EQ(buffer.GetRowSpan(y).end, expected[y].end) << "row " << y;
    }
    // A copied buffer, and patterns turned by several angles, must keep every value inside its
    // row's span.
    EXPECT_TRUE(SpansHoldEveryValue(CImageBuffer(buffer)));
    for (const double radians : {0.0, 0.5, 2.0, 4.4})
        EXPECT_TRUE(SpansHoldEveryValue(*RotateImage(Pattern(9, 6), radians))) << radians;
}

TEST(ImageBuffer, BilinearSampling)
{
    // The values form rows 0, 100 and 200, 40. A point is taken relative to the centre, so (-1,
    // -1) is column 0, row 0. (-0.5, -0.5) averages all four: (0 + 100 + 200 + 40) / 4 = 85. (0.5,
    // -1) lies halfway between 100 and an outside neighbour counted as 0, giving 50.
    CImageBuffer buffer(2, 2);
    buffer.SetValue(0, 0);
    buffer.SetValue(1, 100);
    buffer.SetValue(2, 200);
    buffer.SetValue(3, 40);
    const struct
    {
        CVector2 point; // relative to the centre: (-1, -1) is value 0
        int expected;
    } cases[] = {
        {{-1.0f, -1.0f}, 0},  {{0.0f, -1.0f}, 100}, {{-1.0f, 0.0f}, 200},
        {{0.0f, 0.0f}, 40},   {{-0.5f, -1.0f}, 50}, {{-1.0f, -0.5f}, 100},
        {{-0.5f, -0.5f}, 85}, {{0.5f, -1.0f}, 50}, // the right neighbour lies outside: it counts as 0
        {{-1.5f, -1.0f}, 0}, // shifted to -0.5: outside, although it truncates to column 0
        {{-1.0f, -1.5f}, 0},  {{5.0f, 5.0f}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleBilinear(c.point, buffer), c.expected) << c.point.x << ", " << c.point.y;
}

TEST(ImageBuffer, InvertedRotationTurnsBack)
{
    for (const float angle : {0.0f, 0.3f, 1.0f, 2.5f, -4.0f})
    {
        // Inverting a rotation must match the rotation by the opposite angle entry for entry, a
        // negative angle past -pi included.
        const CMatrix2x2 inverse = InvertMatrix2x2(MakeRotationMatrix(angle));
        const CMatrix2x2 back = MakeRotationMatrix(-angle);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(inverse[i], back[i], 1e-6f) << "angle " << angle << " entry " << i;
    }
}

TEST(ImageBuffer, AlphaMaskTakesTheAlphaOfEveryPixel)
{
    // A fake factory serves a 4 x 3 image of white pixels with alphas 0, 20 and so on up to 220.
    // The mask takes each alpha as its value, and the image is freed exactly once.
    test::CPixelTestFactory factory;
    std::vector<CColor> pixels;
    for (int i = 0; i < 12; ++i)
        pixels.push_back(CColor(255, 255, 255, uint8_t(i * 20)));
    factory.AddImage("data/gfx/brushes/mask.png", 4, 3, pixels);

    const std::unique_ptr<CImageBuffer> mask = LoadAlphaMask("data/gfx/brushes/mask.png");
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->GetWidth(), 4);
    EXPECT_EQ(mask->GetHeight(), 3);
    EXPECT_EQ(mask->GetName(), "data/gfx/brushes/mask.png");
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(mask->GetValue(i), uint32_t(i * 20));
    EXPECT_EQ(factory.GetFrees(), 1) << "the image is given back";
    // A path the factory does not know yields no mask.
    EXPECT_FALSE(LoadAlphaMask("data/gfx/brushes/missing.png"));
}

TEST(BrushImage, PlaceholderAndRotatedMask)
{
    // A default brush is a 10 x 10 placeholder whose mask is its source mask, with value 0 at
    // index 0 and 198 at index 99. A mask turned by pi/4 takes the mask's place while the source
    // mask stays, and the width follows it to round(10 * sqrt 2) = 14. FreeBuffers drops both
    // masks.
    CBrushImage image;
    EXPECT_EQ(image.GetWidth(), 10);
    EXPECT_EQ(image.GetHeight(), 10);
    EXPECT_EQ(image.GetColor(), CColor(55, 68, 223, 0));
    ASSERT_EQ(image.GetMask(), image.GetSourceMask());
    EXPECT_EQ(image.GetMask()->GetValue(0), 0u);
    EXPECT_EQ(image.GetMask()->GetValue(99), 198u);

    image.SetRotatedMask(RotateImage(*image.GetSourceMask(), Pi / 4));
    EXPECT_NE(image.GetMask(), image.GetSourceMask());
    EXPECT_EQ(image.GetWidth(), 14);
    image.FreeBuffers();
    EXPECT_EQ(image.GetMask(), nullptr);
    EXPECT_EQ(image.GetSourceMask(), nullptr);
}
} // namespace
} // namespace tulk
