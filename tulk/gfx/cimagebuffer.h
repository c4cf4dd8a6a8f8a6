#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tulk
{
/// A grid of plain integer values, one per pixel (brush opacities 0..255), row after row.
/// Owned by whoever made it; its size never changes.
class CImageBuffer
{
public:
    /// All values 0. A negative size counts as 0; a grid of more than 2^30 - 1 values is
    /// refused (logged, left empty) rather than allocated.
    CImageBuffer(int width, int height);

    int GetWidth() const { return myWidth; }
    int GetHeight() const { return myHeight; }
    /// Values per row; always the width.
    int GetPitch() const { return myWidth; }
    int GetCount() const { return static_cast<int>(myValues.size()); }

    /// The value at index x + pitch * y; 0 for an index outside the grid.
    uint32_t GetValue(int index) const;
    /// Writes at index x + pitch * y; an index outside the grid is skipped.
    void SetValue(int index, uint32_t value);

    const std::string& GetName() const { return myName; }
    void SetName(const std::string& name) { myName = name; }

private:
    std::vector<uint32_t> myValues;
    int myWidth = 0;
    int myHeight = 0;
    std::string myName;
};
} // namespace tulk
