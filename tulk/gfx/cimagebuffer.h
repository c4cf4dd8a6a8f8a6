#pragma once

#include "tulk/gfx/cpictureaccount.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
struct CVector2;

/// A grid of plain integer values, one per pixel (brush opacities 0..255), row after row.
/// Owned by whoever made it; its size never changes. Charged to the picture account current
/// when it is made, value by value, until it goes.
class CImageBuffer
{
public:
    /// All values 0. A negative size counts as 0; a grid of more than 2^30 - 1 values, or one
    /// the current picture account refuses, is left empty (logged) rather than allocated.
    CImageBuffer(int width, int height);
    /// A copy is charged again, to the account current when it is made.
    CImageBuffer(const CImageBuffer& other);
    CImageBuffer& operator=(const CImageBuffer&) = delete;

    int GetWidth() const { return myWidth; }
    int GetHeight() const { return myHeight; }
    /// Values per row; always the width.
    int GetPitch() const { return myWidth; }
    int GetCount() const { return static_cast<int>(myValues.size()); }

    /// The value at index x + pitch * y; 0 for an index outside the grid.
    uint32_t GetValue(int index) const;
    /// The values of row y, GetWidth() of them, for readers that walk a row; y must lie in the
    /// grid.
    const uint32_t* GetRow(int y) const
    {
        assert(y >= 0 && y < myHeight);
        return myValues.data() + size_t(y) * size_t(myWidth);
    }
    /// Columns [first, end) of a row: outside them its values are 0.
    struct CSpan
    {
        int first = 0;
        int end = 0;
    };
    /// Where row y may hold values other than 0 (empty when it holds none): a mask's rows start
    /// and end with 0, and a stamp skips those. y must lie in the grid.
    CSpan GetRowSpan(int y) const
    {
        assert(y >= 0 && y < myHeight);
        return mySpans[size_t(y)];
    }
    /// Writes at index x + pitch * y; an index outside the grid is skipped.
    void SetValue(int index, uint32_t value);

    const std::string& GetName() const { return myName; }
    void SetName(const std::string& name) { myName = name; }

private:
    std::vector<uint32_t> myValues;
    /// By row; they only widen, as values other than 0 are written.
    std::vector<CSpan> mySpans;
    CPictureCharge myCharge;
    int myWidth = 0;
    int myHeight = 0;
    std::string myName;
};

/// A 2 x 2 matrix {m0, m1, m2, m3}; a rotation by a is {cos a, sin a, -sin a, cos a}.
using CMatrix2x2 = std::array<float, 4>;

/// Each entry computed in double precision, stored as float.
CMatrix2x2 MakeRotationMatrix(float radians);
/// No test for a zero determinant: a singular matrix gives infinities.
CMatrix2x2 InvertMatrix2x2(const CMatrix2x2& m);

/// The alpha channel of an image file (read through the graphics factory, so from the
/// packs), one value per pixel, named after the file; none when the file gives no image.
std::unique_ptr<CImageBuffer> LoadAlphaMask(const std::string& fileName);

/// The buffer turned by an angle about its centre into a new square buffer large enough for
/// the turned source; where the source does not reach the values are 0.
std::unique_ptr<CImageBuffer> RotateImage(const CImageBuffer& source, double radians);

/// The bilinear mix of the four values around a point given relative to the buffer's
/// centre; values outside the buffer count as 0.
int SampleBilinear(const CVector2& point, const CImageBuffer& buffer);
} // namespace tulk
