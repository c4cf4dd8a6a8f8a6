/*
 * Tests the OGF font loader, which reads a semicolon-separated description of a glyph grid, a tint
 * and per-character widths, then loads the glyph image, tints it and sets each glyph's rectangle
 * in a CFont. The OgfFontTest fixture registers a generated glyph image with a pixel-test factory
 * and loads description text directly; later tests load real files from packed program folders.
 * The cases cover rectangle arithmetic, resizing to the scaled grid, tint forms, and one logged
 * message per broken description with the font left as it was. They also check that shipped fonts
 * draw within their glyphs.
 */
#include "tulk/gfx/cogffontloader.h"

#include "tulk/gfx/cfont.h"

#include "tests/tulk/gfx/pixeltestsupport.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
using test::CLogCapture;

const std::string ImageName = "data/gfx/fonts/test.png";
// Alpha 200 lets the tint cases show that tinting keeps the ink's opacity.
const CColor Ink(255, 255, 255, 200);
// The magenta colour key, which tinting must leave as it is.
const CColor Key(255, 0, 255, 255);

/// A 4 x 2 grid of design cells 32 x 32, which the screen scales to 24 x 20 pixels.
std::string Description(const std::string& count, const std::string& tint, const std::string& characters,
                        const std::string& widths, const std::string& image = ImageName)
{
    // Fields in order: marker, columns, rows, cell width, cell height, character count, tint,
    // characters, widths and image name, ending with ";" and a newline.
    return "OGF;4;2;32;32;" + count + ";" + tint + ";" + characters + ";" + widths + ";" + image + ";\n";
}

class OgfFontTest : public ::testing::Test
{
protected:
    /// The glyph image: ink everywhere except one magenta (transparent) pixel at (1, 0).
    void AddImage(int width, int height)
    {
        // Pixel index 1 is (1, 0), the only key pixel.
        std::vector<CColor> pixels(size_t(width) * height, Ink);
        pixels[1] = Key;
        myFactory.AddImage(ImageName, width, height, pixels);
    }
    bool Load(const std::string& text)
    {
        // The full path appears in error messages, and the relative name becomes the font's name.
        return COgfFontLoader().LoadText(myFont, text, "/program/data/gfx/fonts/test.ogf",
                                         "data/gfx/fonts/test.ogf");
    }

    test::CPixelTestFactory myFactory;
    CFont myFont;
};

TEST_F(OgfFontTest, GlyphRectanglesAndWidthsInSixtyFourths)
{
    // Widths are two digits each, in 64ths of the 24-pixel cell: 64, 32, 16, 00 and 01 give 24,
    // 12, 6, 0 and 0. Cells run four to a row, so the fifth character starts the second row at y =
    // 20, and an unlisted 'E' gets an empty rectangle.
    AddImage(96, 40);
    // The ";" inside the character list splits it into two fields; they are joined again.
    ASSERT_TRUE(Load(Description("5", "255,255,255", "AB;CD", "6432160001")));
    const struct
    {
        unsigned char character;
        CRect rect;
    } glyphs[] = {
        {'A', {0, 0, 24, 20}},  // 64/64 of a cell
        {'B', {24, 0, 12, 20}}, // 32/64
        {';', {48, 0, 6, 20}},  // 16/64
        {'C', {72, 0, 0, 20}},
        {'D', {0, 20, 0, 20}}, // 1/64 of 24 rounds to 0; second row
        {'E', {}},
    };
    for (const auto& g : glyphs)
        EXPECT_EQ(myFont.GetGlyph(g.character), g.rect) << g.character;
    EXPECT_EQ(myFont.GetLineHeight(), 20);
    EXPECT_EQ(myFont.GetSpaceWidth(), 0) << "no space in the list";
    EXPECT_EQ(myFont.GetName(), "data/gfx/fonts/test.ogf");
    EXPECT_EQ(myFont.GetBaseImage()->GetWidth(), 96);
    // With no resize needed, the factory records no freed image.
    EXPECT_EQ(myFactory.GetFrees(), 0) << "an image of the scaled grid's size is kept as loaded";
}

TEST_F(OgfFontTest, ImageOfAnotherSizeIsResizedToTheScaledGrid)
{
    // The 192 x 80 image is scaled to the 96 x 40 grid before glyphs are measured. 'B' in column 2
    // sits at x = 48 with width 32/64 of 24 = 12, and the space's own width 12 becomes the space
    // width.
    AddImage(192, 80);
    ASSERT_TRUE(Load(Description("3", "888", "A B", "643232")));
    EXPECT_EQ(myFont.GetBaseImage()->GetWidth(), 96);
    EXPECT_EQ(myFont.GetBaseImage()->GetHeight(), 40);
    EXPECT_EQ(myFont.GetGlyph('B'), CRect(48, 0, 12, 20)) << "measured on the resized image";
    EXPECT_EQ(myFont.GetSpaceWidth(), 12);
}

TEST_F(OgfFontTest, TintForms)
{
    const struct
    {
        const char* tint;
        CColor ink;
    } cases[] = {
        {"255,255,255", Ink},
        {"888", Ink},
        {"0xffffff", Ink}, // alpha 0, so not white: tinted by factors of 1
        {"0x0000ff", CColor(255, 0, 0, 200)},
        {"0x00ff00", CColor(0, 255, 0, 200)},
        {"255,0,0", CColor(255, 0, 0, 200)},
        {"0, 255 ,0", CColor(0, 255, 0, 200)},
        {"800", CColor(255, 0, 0, 200)},
        {"480", CColor(127, 255, 0, 200)},
        {"12,34", CColor(0, 0, 0, 200)}, // fewer than three parts: black
    };
    for (const auto& c : cases)
    {
        // A fresh image per tint, so no tint carries over. Pixel (5, 5) shows the tinted ink with
        // alpha 200 kept, and the key pixel must stay magenta.
        AddImage(96, 40);
        ASSERT_TRUE(Load(Description("1", c.tint, "A", "64"))) << c.tint;
        const CGfxSurface* image = myFont.GetBaseImage();
        EXPECT_EQ(image->GetPixel(5, 5), c.ink) << c.tint;
        EXPECT_EQ(image->GetPixel(1, 0), Key) << c.tint << ": the colour key stays transparent";
    }
}

TEST_F(OgfFontTest, BrokenDescriptionsLeaveTheFontAsItWas)
{
    AddImage(96, 40);
    const std::string path = "/program/data/gfx/fonts/test.ogf";
    const std::string file = "data/gfx/fonts/test.ogf";
    // Each description fails one check, such as field count, number form, range, tint, widths or
    // image. The count 9 exceeds the 4 x 2 = 8 cells of the grid.
    const struct
    {
        std::string text;
        std::string line;
        int level;
    } cases[] = {
        {"XGF;4;2;32;32;1;888;A;64;" + ImageName, path + " is probably not a ogf file", LogNormal},
        {"OGF;4;2;32;32;1;888;A;64",
         "[ERROR] " + path + ": the description has 9 fields, at least 10 are needed", LogError},
        {"OGF;x4;2;32;32;1;888;A;64;" + ImageName, "[ERROR] " + path + ": the columns 'x4' is not a number",
         LogError},
        {"OGF;4;2;32;-32;1;888;A;64;" + ImageName,
         "[ERROR] " + path + ": the cell height '-32' is not a number", LogError},
        {"OGF;0;2;32;32;1;888;A;64;" + ImageName,
         "[ERROR] " + path + ": the columns 0 is not within 1 to 256", LogError},
        {"OGF;4;300;32;32;1;888;A;64;" + ImageName,
         "[ERROR] " + path + ": the rows 300 is not within 1 to 256", LogError},
        {"OGF;4;2;1;32;1;888;A;64;" + ImageName,
         "[ERROR] " + path + ": the cell width 1 is not within 2 to 4096", LogError},
        {"OGF;200;2;4000;32;1;888;A;64;" + ImageName,
         "[ERROR] " + path + ": the glyph image width 624800 is not within 1 to 2048", LogError},
        // A grid of 2640 x 1125 pixels took seconds to resize the image to.
        {"OGF;16;6;212;300;1;888;A;64;" + ImageName,
         "[ERROR] " + path + ": the glyph image width 2640 is not within 1 to 2048", LogError},
        {Description("9", "888", "ABCDEFGHI", "000000000000000000"),
         "[ERROR] " + path + ": the character count 9 is not within 1 to 8", LogError},
        {Description("1", "8", "A", "64"), "[ERROR] " + path + ": the colour '8' is not a colour", LogError},
        {Description("1", "0xzz", "A", "64"), "[ERROR] " + path + ": the colour '0xzz' is not a colour",
         LogError},
        {Description("1", "255,x,0", "A", "64"), "[ERROR] " + path + ": the colour '255,x,0' is not a colour",
         LogError},
        {Description("2", "888", "ABC", "6464"),
         file + "Error, the char count (2) and numbers of charachters (3) don't match", LogNormal},
        {"OGF;4;2;32;32;8;888;A;B;C;D",
         "[ERROR] " + path + ": the description ends before its character widths and image name", LogError},
        {Description("2", "888", "AB", "646"),
         file + " Error, the number of character width's ( 3) doesn't match the number of characters (2) "
                "times two",
         LogNormal},
        {Description("2", "888", "AB", "64x4"),
         "[ERROR] " + path + ": the character widths '64x4' are not all digits", LogError},
        {Description("1", "888", "A", "64", "data/gfx/fonts/none.png"),
         "Could not load imagedata/gfx/fonts/none.png", LogWarning},
    };
    for (const auto& c : cases)
    {
        // A preset glyph and line height show that a failed load leaves the font as it was, except
        // for its name, which is set to the file.
        CFont font;
        font.SetGlyph('A', CRect(1, 2, 3, 4));
        font.SetLineHeight(7);
        // Made inside the loop, so each case's log lines are counted on their own.
        CLogCapture log;
        EXPECT_FALSE(COgfFontLoader().LoadText(font, c.text, path, file)) << c.text;
        ASSERT_EQ(log.lines.size(), 1u) << c.text;
        EXPECT_EQ(log.lines[0], c.line);
        EXPECT_EQ(log.levels[0], c.level) << c.line;
        EXPECT_EQ(font.GetGlyph('A'), CRect(1, 2, 3, 4)) << c.text;
        EXPECT_EQ(font.GetLineHeight(), 7);
        EXPECT_EQ(font.GetBaseImage(), nullptr);
        EXPECT_EQ(font.GetName(), file);
    }
}

TEST_F(OgfFontTest, DescriptionsAreReadFromThePacksOnly)
{
    // The loose file exists in the folder, but the load fails with a single open error naming the
    // folder path, and the font's name is still set.
    test::CPackedProgramFolder program({});
    program.GetFolder().Write("data/gfx/fonts/loose.ogf", Description("1", "888", "A", "64"));
    CLogCapture log;
    EXPECT_FALSE(COgfFontLoader().Load(myFont, "data/gfx/fonts/loose.ogf"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Could not open ogf file: " + program.GetFolder().Path() +
                                "/data/gfx/fonts/loose.ogf for loading");
    EXPECT_EQ(myFont.GetName(), "data/gfx/fonts/loose.ogf");
}

TEST_F(OgfFontTest, ShippedFontsLoadAndDraw)
{
    const std::string folder = "data/gfx/fonts/";
    constexpr unsigned char EAcute = 0xE9; // Latin-1
    const struct
    {
        const char* name;
        int width;
        int height;
        int lineHeight;
        int space;
        CRect a;
        CRect w;
        CRect eAcute;
    } fonts[] = {
        // ASCII in the first six rows of 16 cells, the Latin-1 characters from 160 on after it.
        {"skribo", 416, 384, 32, 8, {26, 64, 18, 32}, {182, 96, 25, 32}, {208, 320, 15, 32}},
        {"skribo_small", 256, 240, 20, 5, {16, 40, 10, 20}, {112, 60, 15, 20}, {128, 200, 9, 20}},
        {"skribo_tiny", 192, 156, 13, 4, {12, 26, 8, 13}, {84, 39, 11, 13}, {96, 130, 7, 13}},
        {"skribo_tiny_bold", 208, 156, 13, 4, {13, 26, 9, 13}, {91, 39, 12, 13}, {104, 130, 8, 13}},
    };
    std::vector<std::string> files;
    for (const auto& f : fonts)
        files.insert(files.end(), {folder + f.name + ".ogf", folder + f.name + ".png"});
    test::CPackedProgramFolder program(files);
    for (const auto& f : fonts)
    {
        SCOPED_TRACE(f.name);
        CLogCapture log;
        CFont font;
        ASSERT_TRUE(COgfFontLoader().Load(font, folder + f.name + ".ogf"));
        EXPECT_TRUE(log.lines.empty());
        EXPECT_EQ(font.GetBaseImage()->GetWidth(), f.width);
        EXPECT_EQ(font.GetBaseImage()->GetHeight(), f.height);
        EXPECT_EQ(font.GetLineHeight(), f.lineHeight);
        EXPECT_EQ(font.GetSpaceWidth(), f.space);
        EXPECT_EQ(font.GetGlyph('A'), f.a);
        EXPECT_EQ(font.GetGlyph('W'), f.w);
        EXPECT_EQ(font.GetGlyph(EAcute), f.eAcute);
        // The ";" is the list's separator as well as a character, so its glyph must still be
        // found.
        EXPECT_EQ(font.GetGlyph(';').w > 0, true) << "the list's own \";\"";
        // Every printable character up to 255 has a glyph, each byte its own character; the
        // control codes between ASCII and Latin-1 have none.
        for (int c = 0x20; c <= 0xFF; ++c)
        {
            const CRect& glyph = font.GetGlyph(static_cast<unsigned char>(c));
            // 0x7F to 0x9F are DEL and the C1 control codes, which get no glyph.
            const bool control = c >= 0x7F && c <= 0x9F;
            EXPECT_EQ(glyph.w > 0, !control) << "character " << c;
            EXPECT_EQ(glyph.h, control ? 0 : f.lineHeight) << "character " << c;
        }

        // Ink inside the glyph's cell, none left of the glyph's own width.
        for (const unsigned char character : {static_cast<unsigned char>('A'), EAcute})
        {
            SCOPED_TRACE(int(character));
            const CRect& glyph = font.GetGlyph(character);
            CGfxSurfaceSDL canvas(test::MakeSurface(100, 50).release());
            // On a black canvas, any pixel with red above 128 is ink from the glyph.
            test::FillSurface(canvas.GetSDLSurface(), CColor(0, 0, 0, 255));
            // DrawAt returns the pen position after the text, so its x minus the start 10 is the
            // advance, which must equal the glyph width.
            const int advance = font.DrawAt(&canvas, std::string(1, char(character)), 10, 5).x - 10;
            EXPECT_EQ(advance, glyph.w);
            int ink = 0;
            for (int y = 0; y < 50; ++y)
                for (int x = 0; x < 100; ++x)
                    if (canvas.GetPixel(x, y).r > 128)
                    {
                        ++ink;
                        EXPECT_TRUE(x >= 10 && x < 10 + glyph.w && y >= 5 && y < 5 + f.lineHeight)
                            << x << ", " << y;
                    }
            // Guards against a glyph that draws almost nothing yet stays inside its box.
            EXPECT_GT(ink, f.lineHeight) << "more bright pixels than a stroke down the line";
        }
    }
}
} // namespace
} // namespace tulk
