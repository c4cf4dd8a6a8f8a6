/*
 * Implements a per-pixel value grid charged to a picture account, with helpers that fill it from
 * an image's alpha and turn it. A failed or oversized construction leaves a 0 x 0 grid whose reads
 * give 0 and whose writes are skipped. SetValue widens each row's span of nonzero values.
 * RotateImage walks each target row through the inverse rotation and samples the source bilinearly
 * about its centre.
 */
#include "tulk/gfx/cimagebuffer.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cvector2.h"

#include <algorithm>
#include <cmath>

namespace tulk
{
namespace
{
constexpr int64_t MaxValueCount = (int64_t(1) << 30) - 1;

// Reads outside the grid give 0, so bilinear samples near an edge fade towards 0.
int ValueAt(const CImageBuffer& buffer, int x, int y)
{
    if (x < 0 || y < 0 || x >= buffer.GetWidth() || y >= buffer.GetHeight())
        return 0;
    return static_cast<int>(buffer.GetValue(x + buffer.GetPitch() * y));
}

/// Side of the square that holds the source turned by the angle (unrounded). The corner's
/// first coordinate comes from the height: the rotation code has always measured it so.
float RotatedSide(const CImageBuffer& source, float c, float s)
{
    const float cornerA = -source.GetHeight() / 2.0f;
    const float cornerB = -source.GetWidth() / 2.0f;
    const float a = c * cornerA + s * cornerB;
    const float b = -s * cornerA + c * cornerB;
    // Example: a 100 x 50 source gives 100 at 0 or 90 degrees. At 45 degrees a = -53.03 and b =
    // -17.68, so the side is 106.07.
    return 2.0f * std::max(std::fabs(a), std::fabs(b));
}
} // namespace

CImageBuffer::CImageBuffer(int width, int height)
{
    // Both sides are widened to 64 bits before multiplying, so 100000 x 100000 is caught instead
    // of overflowing int.
    const int64_t count = int64_t(width > 0 ? width : 0) * int64_t(height > 0 ? height : 0);
    if (count > MaxValueCount)
    {
        LogLine(LogError, "[ERROR] CImageBuffer: " + std::to_string(width) + " x " + std::to_string(height) +
                              " is too large, the buffer stays empty");
        return;
    }
    // A zero or negative side gives a 0 x 0 grid with no charge; 5 x 0 keeps width 0 too.
    if (count == 0)
        return;
    // Brush masks and their turn steps are pictures too: charged to the current account.
    if (!myCharge.Take(
            CPictureAccount::GetCurrent(), CPictureAccount::Held, count,
            [=] { return "a " + std::to_string(width) + " x " + std::to_string(height) + " brush mask"; }))
        return;
    if (IsWorkStopped(count * int64_t(sizeof(uint32_t))))
    {
        myCharge.Release();
        return;
    }
    myWidth = width;
    myHeight = height;
    myValues.assign(static_cast<size_t>(count), 0u);
    // Each span starts as first = width, end = 0, an empty range that the min and max in SetValue
    // close in on.
    mySpans.assign(static_cast<size_t>(height), CSpan{width, 0});
}

CImageBuffer::CImageBuffer(const CImageBuffer& other) : CImageBuffer(other.myWidth, other.myHeight)
{
    // When the new charge was refused, the counts differ and only the name is copied.
    if (GetCount() == other.GetCount())
    {
        myValues = other.myValues;
        mySpans = other.mySpans;
    }
    myName = other.myName;
}

uint32_t CImageBuffer::GetValue(int index) const
{
    if (index < 0 || index >= GetCount())
        return 0;
    return myValues[static_cast<size_t>(index)];
}

void CImageBuffer::SetValue(int index, uint32_t value)
{
    if (index < 0 || index >= GetCount())
        return;
    myValues[static_cast<size_t>(index)] = value;
    // Writing 0 never narrows the span, so a span may cover columns that are 0 again.
    if (value == 0)
        return;
    CSpan& span = mySpans[size_t(index / myWidth)];
    span.first = std::min(span.first, index % myWidth);
    span.end = std::max(span.end, index % myWidth + 1);
}

CMatrix2x2 MakeRotationMatrix(float radians)
{
    const double c = std::cos(double(radians));
    const double s = std::sin(double(radians));
    return {float(c), float(s), float(-s), float(c)};
}

CMatrix2x2 InvertMatrix2x2(const CMatrix2x2& m)
{
    // For a rotation the determinant is cos² + sin², about 1, so the result is the transpose {c,
    // -s, s, c}.
    const float inverse = 1.0f / (m[0] * m[3] - m[1] * m[2]);
    return {m[3] * inverse, -m[1] * inverse, -m[2] * inverse, m[0] * inverse};
}

std::unique_ptr<CImageBuffer> LoadAlphaMask(const std::string& fileName)
{
    CGfxSurface* image = Gfx::LoadImage(fileName, Gfx::ColorKey);
    if (!image || image->IsStatic())
        return nullptr;
    const CPixelGrid grid = image->GetPixelGrid();
    auto mask = std::make_unique<CImageBuffer>(grid.width, grid.height);
    for (int x = 0; x < mask->GetWidth(); ++x)
        for (int y = 0; y < mask->GetHeight(); ++y)
            mask->SetValue(x + mask->GetPitch() * y, grid.colors[size_t(y) * grid.width + x].a);
    Gfx::FreeImage(image);
    mask->SetName(fileName);
    return mask;
}

std::unique_ptr<CImageBuffer> RotateImage(const CImageBuffer& source, double radians)
{
    const float angle = float(radians);
    const float c = float(std::cos(double(angle)));
    const float s = float(std::sin(double(angle)));
    const float side = RotatedSide(source, c, s);
    // Rounded to nearest: a side of 106.07 gives 106 pixels.
    const int size = static_cast<int>(side + 0.5f);
    if (size < 1)
        return std::make_unique<CImageBuffer>(0, 0);
    auto rotated = std::make_unique<CImageBuffer>(size, size);
    if (rotated->GetCount() == 0)
        return rotated;
    const CMatrix2x2 inverse = InvertMatrix2x2({c, s, -s, c});
    const float half = side / 2.0f;
    for (int j = 0; j < size; ++j)
    {
        const float x = -half;
        // x and y are the target pixel's offset from the target centre; point is the matching spot
        // relative to the source centre.
        const float y = j - half;
        // Stepping along the row adds the inverse's first column, as the values are written.
        CVector2 point(c * x + s * y, -s * x + c * y);
        for (int i = 0; i < size; ++i)
        {
            rotated->SetValue(i + size * j, uint32_t(SampleBilinear(point, source)));
            point.x += inverse[0];
            point.y += inverse[1];
        }
    }
    return rotated;
}

int SampleBilinear(const CVector2& point, const CImageBuffer& buffer)
{
    // Shifts from centre-relative to pixel coordinates: in a 4-wide buffer, x = -2 is column 0.
    const float sx = point.x + buffer.GetWidth() * 0.5f;
    const float sy = point.y + buffer.GetHeight() * 0.5f;
    // Tested before truncation: -0.5 would truncate to column 0.
    if (sx < 0.0f || sy < 0.0f)
        return 0;
    const int ix = static_cast<int>(sx);
    const int iy = static_cast<int>(sy);
    const float fx = sx - ix;
    const float fy = sy - iy;
    const float top = ValueAt(buffer, ix, iy) * (1.0f - fx) + ValueAt(buffer, ix + 1, iy) * fx;
    const float bottom = ValueAt(buffer, ix, iy + 1) * (1.0f - fx) + ValueAt(buffer, ix + 1, iy + 1) * fx;
    // Example: top-row values 0 and 100, bottom-row values 200 and 200, fx = 0.25, fy = 0.5. Then
    // top is 25, bottom is 200, and the result is int(112.5 + 0.5) = 113.
    return static_cast<int>(bottom * fy + top * (1.0f - fy) + 0.5f);
}
} // namespace tulk
