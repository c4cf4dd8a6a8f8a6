/*
 * Tests for CFont: pen positions and widths from glyph rectangles, scale and spacing; reducing
 * UTF-8 text to one drawable byte per character; the run-length picture and metrics of the
 * built-in system font; and drawing onto an SDL surface, where SetAlpha switches to a faded copy
 * of the glyph picture that clones share. Metric tests set glyphs by hand and draw onto nullptr,
 * so only the returned pen position counts. Drawing tests load the system font through a
 * CPixelTestFactory so it gets a real image.
 */
#include "tulk/gfx/cfont.h"

#include "tulk/gfx/builtinfonttext.h"
#include "tulk/gfx/cfontloader.h"
#include "tulk/gfx/ctextlayout.h"
#include "tulk/util/stringutils.h"

#include "tests/tulk/gfx/pixeltestsupport.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
using test::CLogCapture;
using test::CPixelTestFactory;

/// Glyphs a..z 6 wide and 10 high, line height 12, space 4; no image.
void SetUpMetricsFont(CFont& font)
{
    // Only a..z get glyphs, so any other character, such as '#', has none and adds no advance.
    for (int c = 'a'; c <= 'z'; ++c)
        font.SetGlyph(static_cast<unsigned char>(c), CRect(0, 0, 6, 10));
    font.SetLineHeight(12);
    font.SetSpaceWidth(4);
}

TEST(Font, PenPositionsOfDrawAt)
{
    // The pen starts at (10, 7): "ab" ends at 10 + 6 + 6 = 22. At scale 1.5 with spacing 1, "a
    // b\nc" ends at x 10 + trunc(9 + 1) = 20 on the second line, at y 7 + 12 x 1.5 = 25.
    const struct
    {
        const char* text;
        float scale;
        int spacing;
        CPoint end;
    } cases[] = {
        {"", 1.0f, 0, {0, 0}}, // nothing drawn: the origin, not the start
        {"ab", 1.0f, 0, {22, 7}},      {"a b", 1.0f, 0, {26, 7}}, {"a\tb", 1.0f, 0, {38, 7}},
        {"ab\ncd", 1.0f, 0, {22, 19}}, // back to x, one line lower
        {"a#b", 1.0f, 0, {22, 7}},     // no glyph: no advance
        {"ab", 1.0f, 2, {26, 7}},      {"ab", 1.5f, 0, {28, 7}},  {"a b\nc", 1.5f, 1, {20, 25}},
    };
    for (const auto& c : cases)
    {
        CFont font;
        SetUpMetricsFont(font);
        font.SetScale(c.scale);
        font.SetSpacing(c.spacing);
        EXPECT_EQ(font.DrawAt(nullptr, c.text, 10, 7), c.end) << c.text << " at scale " << c.scale;
    }
}

TEST(Font, TextWidth)
{
    CFont font;
    SetUpMetricsFont(font);
    EXPECT_EQ(font.GetTextWidth("abc"), 18);
    EXPECT_EQ(font.GetTextWidth("a b"), 16);
    // Neither '#' nor the newline adds width here, so 'a' and 'b' give 6 + 6.
    EXPECT_EQ(font.GetTextWidth("a#\nb"), 12);
    font.SetSpacing(1);
    font.SetScale(1.5f);
    EXPECT_EQ(font.GetTextWidth("ab c"), 36); // 2 x trunc(9 + 1) + trunc(6) + 10
}

TEST(Font, AUtf8LineIsDrawnOneByteACharacter)
{
    CFont font;
    SetUpMetricsFont(font);
    // Besides a..z: '_', '.', '?', e acute (Latin-1 0xE9) and a control code.
    for (const unsigned char c : std::initializer_list<unsigned char>{'_', '.', '?', 0xE9, 0x85})
        font.SetGlyph(c, CRect(0, 0, 6, 10));
    const struct
    {
        const char* name;
        const char* text;
        const char* drawn;
    } cases[] = {
        {"a letter the font has as its byte, one it lacks as one mark",
         "niveau_\xC3\xA9t\xC3\xA9_\xC3\xBC.xml", "niveau_\xE9t\xE9_?.xml"},
        {"Cyrillic", "\xD1\x83\xD1\x80\xD0\xBE\xD0\xB2\xD0\xB5\xD0\xBD\xD1\x8C.xml", "???????.xml"},
        {"beyond three bytes", "a\xF0\x9F\x98\x80.xml", "a?.xml"},
        {"a space stays", "a b", "a b"},
        {"control codes never draw, not even one with a glyph", "a\tb\nc\xC2\x85", "a?b?c?"},
        {"each byte that is not UTF-8 one mark, though its value has a glyph", "\xE9t\xE9.xml", "?t?.xml"},
    };
    // Each UTF-8 character becomes one byte: its single-byte value where the font has that glyph,
    // otherwise one '?'; control codes and bytes that are not valid UTF-8 also become '?'.
    for (const auto& c : cases)
        EXPECT_EQ(font.ToDrawable(c.text), c.drawn) << c.name;
}

TEST(BuiltinFont, RunsCoverThePictureExactly)
{
    const std::vector<int> runs = DecodeRunLengths(BuiltinFontText);
    ASSERT_GE(runs.size(), 3u);
    // The first run covers its value, later ones one pixel more; the list ends with the
    // empty run opened after the last character.
    int64_t pixels = runs.front();
    for (size_t i = 1; i + 1 < runs.size(); ++i)
        pixels += runs[i] + 1;
    EXPECT_EQ(runs.back(), 0);
    // Together the runs must fill exactly width x height pixels of the picture.
    EXPECT_EQ(pixels, int64_t(BuiltinFontWidth) * BuiltinFontHeight);
}

TEST(BuiltinFont, MetricsAndGlyphRectangles)
{
    CLogCapture log;
    CFont font;
    // Without a factory the loader still sets metrics and glyph rectangles, and logs that it
    // cannot make a surface.
    CSystemFontLoader loader(font); // no factory: metrics without image
    EXPECT_EQ(loader.GetName(), "system");
    EXPECT_EQ(font.GetLineHeight(), 15);
    EXPECT_EQ(font.GetSpaceWidth(), 8);
    EXPECT_EQ(font.GetSpacing(), 0);
    // Glyphs 33 to 254 sit side by side, 8 wide, from x 6: 'A' (65) starts at 6 + 8 x 32 = 262 and
    // 254 at 1774; 0 to 32 and 255 have none, leaving 222 glyphs.
    const struct
    {
        int character;
        CRect rect;
    } glyphs[] = {
        {0, {}},
        {32, {}},
        {33, {6, 0, 8, 15}},
        {'A', {262, 0, 8, 15}},
        {126, {750, 0, 8, 15}},
        {254, {1774, 0, 8, 15}},
        {255, {}},
    };
    for (const auto& g : glyphs)
        EXPECT_EQ(font.GetGlyph(static_cast<unsigned char>(g.character)), g.rect) << g.character;
    int withGlyph = 0;
    for (int c = 0; c < 256; ++c)
        withGlyph += font.GetGlyph(static_cast<unsigned char>(c)).w != 0;
    EXPECT_EQ(withGlyph, 222);
    // Eight characters, the space included, each 8 wide: 64.
    EXPECT_EQ(font.GetTextWidth("Hi there"), 64);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0], "Gfx::NewBuffer() - no GFXFactory given, cannot create graphics surface.");
}

TEST(BuiltinFont, PaintsPrintableGlyphsOnly)
{
    CPixelTestFactory factory;
    CFont font;
    CSystemFontLoader().Load(font);
    CGfxSurface* image = font.GetBaseImage();
    ASSERT_EQ(image->GetWidth(), BuiltinFontWidth);
    ASSERT_EQ(image->GetHeight(), BuiltinFontHeight);
    // Counts opaque pixels in columns left to right - 1 over the full height, and fails on any
    // pixel that is neither fully clear nor opaque white.
    const auto opaqueIn = [image](int left, int right)
    {
        int opaque = 0;
        for (int y = 0; y < BuiltinFontHeight; ++y)
            for (int x = left; x < right; ++x)
            {
                const CColor c = image->GetPixel(x, y);
                EXPECT_TRUE(c == CColor(0, 0, 0, 0) || c == CColor(255, 255, 255, 255)) << x << ", " << y;
                opaque += c.a != 0;
            }
        return opaque;
    };
    EXPECT_EQ(opaqueIn(0, 6), 0);
    for (int c = 33; c <= 126; ++c)
        EXPECT_GT(opaqueIn(6 + 8 * (c - 33), 14 + 8 * (c - 33)), 0) << "glyph " << c;
    // From glyph 127's cell to the picture's end nothing is painted, though those codes have
    // rectangles.
    EXPECT_EQ(opaqueIn(6 + 8 * (127 - 33), BuiltinFontWidth), 0);
    // "|" is one vertical stroke: the same columns are lit in every row it covers.
    const int bar = 6 + 8 * ('|' - 33);
    std::vector<int> lit;
    for (int y = 0; y < BuiltinFontHeight; ++y)
        for (int x = 0; x < 8; ++x)
            if (image->GetPixel(bar + x, y).a != 0 && std::find(lit.begin(), lit.end(), x) == lit.end())
                lit.push_back(x);
    EXPECT_LE(lit.size(), 2u);
}

class FontDrawingTest : public ::testing::Test
{
protected:
    FontDrawingTest() : myCanvas(test::MakeSurface(60, 30).release())
    {
        // The canvas starts opaque black, so Touched and Brightest see only what drawing adds in
        // the red channel.
        test::FillSurface(myCanvas.GetSDLSurface(), CColor(0, 0, 0, 255));
        CSystemFontLoader().Load(myFont);
    }

    /// The box around every pixel that is no longer black.
    CRect Touched() const
    {
        int left = 1000, top = 1000, right = -1, bottom = -1;
        for (int y = 0; y < myCanvas.GetHeight(); ++y)
            for (int x = 0; x < myCanvas.GetWidth(); ++x)
                if (myCanvas.GetPixel(x, y).r != 0)
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        // A canvas with nothing drawn gives an empty rectangle.
        return right < 0 ? CRect() : CRect(left, top, right - left + 1, bottom - top + 1);
    }
    int Brightest() const
    {
        int brightest = 0;
        for (int y = 0; y < myCanvas.GetHeight(); ++y)
            for (int x = 0; x < myCanvas.GetWidth(); ++x)
                brightest = std::max(brightest, int(myCanvas.GetPixel(x, y).r));
        return brightest;
    }

    CPixelTestFactory myFactory;
    CGfxSurfaceSDL myCanvas;
    CFont myFont;
};

TEST_F(FontDrawingTest, GlyphsLandInTheirCellOnTheBaseLine)
{
    // DrawGlyph returns the advance, 8 for the system font; the glyph must stay within its 8 x 15
    // cell at (10, 5).
    EXPECT_EQ(myFont.DrawGlyph(&myCanvas, 'H', 10, 5), 8);
    const CRect touched = Touched();
    EXPECT_GE(touched.x, 10);
    EXPECT_LE(touched.x + touched.w, 18);
    EXPECT_GE(touched.y, 5);
    EXPECT_LE(touched.y + touched.h, 20);
    EXPECT_EQ(Brightest(), 255);

    // A line taller than the glyphs puts them lower, on the line's bottom.
    test::FillSurface(myCanvas.GetSDLSurface(), CColor(0, 0, 0, 255));
    myFont.SetLineHeight(20);
    myFont.DrawGlyph(&myCanvas, 'H', 10, 5);
    // Raising the line height from 15 to 20 moves the glyph down by the difference, 5.
    EXPECT_EQ(Touched().y, touched.y + 5);
}

TEST_F(FontDrawingTest, AlphaDrawsFainterUntilResetTo255)
{
    myFont.SetAlpha(128);
    // An alpha other than 255 makes the font draw from a separate faded copy of its picture.
    CGfxSurface* faded = myFont.GetDrawnImage();
    EXPECT_NE(faded, myFont.GetBaseImage());
    myFont.DrawAt(&myCanvas, "H", 0, 0);
    EXPECT_NEAR(Brightest(), 128, 2);
    myFont.SetAlpha(255);
    EXPECT_EQ(myFont.GetDrawnImage(), myFont.GetBaseImage());
    myFont.SetAlpha(128);
    EXPECT_EQ(myFont.GetDrawnImage(), faded) << "the same alpha again draws from the same copy";
    myFont.SetAlpha(64);
    myFont.DrawAt(&myCanvas, "H", 20, 0);
    myFont.SetAlpha(255);
    myFont.DrawAt(&myCanvas, "H", 40, 0);
    // Back at 255 the base picture draws at full brightness again.
    EXPECT_EQ(Brightest(), 255);
}

TEST_F(FontDrawingTest, CloneDrawsTheSameAndOutlivesTheOriginal)
{
    myFont.SetLayout(AlignRight);
    myFont.SetName("nothing");
    myFont.SetScale(2.0f);
    myFont.SetAlpha(100);
    std::unique_ptr<CFont> copy = myFont.Clone();
    for (int i = 0; i < 5; ++i)
        copy = copy->Clone();
    EXPECT_EQ(copy->GetName(), "nothing");
    EXPECT_EQ(copy->GetLineHeight(), 15);
    EXPECT_EQ(copy->GetScale(), 2.0f);
    ASSERT_NE(copy->GetLayout(), nullptr);
    EXPECT_EQ(copy->GetLayout()->GetAlignment(), AlignRight);
    EXPECT_EQ(copy->GetGlyph('A'), myFont.GetGlyph('A'));
    EXPECT_NE(copy->GetDrawnImage(), copy->GetBaseImage()) << "the alpha copy is shared as well";

    // Clearing the original's picture does not stop the copy: with scale and alpha reset, it still
    // draws at full brightness from the picture it shares.
    myFont.SetImage(nullptr);
    copy->SetScale(1.0f);
    copy->SetAlpha(255);
    copy->DrawAt(&myCanvas, "H", 0, 0);
    EXPECT_EQ(Brightest(), 255);
}
} // namespace
} // namespace tulk
