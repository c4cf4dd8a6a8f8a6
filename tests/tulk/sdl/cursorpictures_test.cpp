/*
 * Checks the built-in 32x32 cursor pictures and their conversion to SDL cursor bit planes. The
 * first test walks all nine picture ids, checking the header, colour lines and rows of each, and
 * the hot spot ConvertCursorPicture reads; the second builds a picture by hand to see which
 * characters set which bits.
 */
#include "tulk/sdl/cursorpictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tulk
{
namespace
{
// Bit planes hold 4 bytes per 32-pixel row, with the leftmost pixel in the top bit: pixel (9, 0)
// is byte 1, bit 0x40.
bool Bit(const uint8_t* plane, int x, int y)
{
    return plane[y * 4 + x / 8] & (0x80 >> (x % 8));
}

TEST(CursorPictures, NineWellFormedPicturesWithTheirHotSpots)
{
    struct Case
    {
        int id, hotX, hotY;
    };
    const Case cases[] = {{1, 0, 0},  {2, 16, 16}, {3, 3, 7}, {4, 5, 0}, {5, 0, 0},
                          {6, 10, 4}, {7, 6, 9},   {8, 6, 7}, {9, 6, 7}};
    for (const Case& c : cases)
    {
        const char* const* picture = GetCursorPicture(c.id);
        ASSERT_NE(picture, nullptr) << c.id;
        EXPECT_STREQ(picture[0], "    32    32        3            1");
        EXPECT_STREQ(picture[1], "X c #000000");
        EXPECT_STREQ(picture[2], ". c #ffffff");
        EXPECT_STREQ(picture[3], "  c None");
        for (int row = 0; row < 32; ++row)
        {
            const std::string line = picture[4 + row];
            EXPECT_EQ(line.size(), 32u) << c.id << " row " << row;
            EXPECT_EQ(line.find_first_not_of("X. "), std::string::npos) << c.id << " row " << row;
        }
        const CCursorBits bits = ConvertCursorPicture(picture);
        EXPECT_EQ(bits.hotX, c.hotX) << c.id;
        EXPECT_EQ(bits.hotY, c.hotY) << c.id;
        // Id 2 is exempt: its hot spot (16, 16) need not lie on a set pixel.
        EXPECT_TRUE(Bit(bits.mask, c.hotX, c.hotY) || c.id == 2) << "the hot spot is on the picture";
    }
    EXPECT_EQ(GetCursorPicture(0), nullptr);
    EXPECT_EQ(GetCursorPicture(10), nullptr);
}

TEST(CursorPictures, CharactersBecomeBlackWhiteOrClearBits)
{
    // Header, three colour lines, 32 rows and a last line giving the hot spot as "x,y"; the header
    // is only a placeholder, and the rows point into lines, which must outlive the conversion.
    const char* rows[37] = {"h", "X c #000000", ". c #ffffff", "  c None"};
    std::string lines[32];
    for (int row = 0; row < 32; ++row)
    {
        lines[row] = std::string(32, ' ');
        rows[4 + row] = lines[row].c_str();
    }
    lines[0][0] = 'X';
    lines[0][9] = '.';
    lines[31][31] = 'X';
    lines[5][7] = '?';
    rows[36] = "12,34";
    const CCursorBits bits = ConvertCursorPicture(rows);
    // 'X' sets both data and mask, '.' sets only the mask, so the '.' at column 9 is bit 0x40 of
    // mask byte 1. Pixel (31, 31) is the lowest bit of byte 127.
    EXPECT_EQ(bits.data[0], 0x80);
    EXPECT_EQ(bits.mask[0], 0x80);
    EXPECT_EQ(bits.data[1], 0x00);
    EXPECT_EQ(bits.mask[1], 0x40) << "white: mask only";
    EXPECT_EQ(bits.data[127], 0x01);
    EXPECT_FALSE(Bit(bits.mask, 7, 5)) << "any other character is clear";
    EXPECT_EQ(bits.hotX, 12);
    EXPECT_EQ(bits.hotY, 34);
}
} // namespace
} // namespace tulk
