#pragma once

#include <cstdint>

namespace tulk
{
/// A 32 x 32 pointer picture as SDL takes it: two bit planes of 4 bytes per row, the most
/// significant bit leftmost; data and mask set is black, mask alone white, neither clear.
struct CCursorBits
{
    static constexpr int Size = 32;
    static constexpr int PlaneBytes = Size * Size / 8;

    uint8_t data[PlaneBytes] = {};
    uint8_t mask[PlaneBytes] = {};
    int hotX = 0;
    int hotY = 0;
};

/// The built-in pointer pictures by cursor id: 1 arrow, 2 cross, 3 text, 4 hand, 5 busy,
/// 6 to 9 the double arrows (left-right, up-down, top left to bottom right, top right to
/// bottom left). Null for other ids. Each is a text picture: a header line, three colour
/// lines ("X" black, "." white, " " clear), 32 rows of 32 characters and a hot spot "x,y".
const char* const* GetCursorPicture(int cursorId);

/// The bit planes and hot spot of a text picture.
CCursorBits ConvertCursorPicture(const char* const* picture);
} // namespace tulk
