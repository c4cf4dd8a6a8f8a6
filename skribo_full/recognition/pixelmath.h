#pragma once

#include <cmath>
#include <limits>

/// Truncation toward zero, as a C cast does, but saturating at the int range and giving 0 for
/// a NaN: pixel sizes and cell positions come from strokes read from files, and a cast of an
/// out-of-range float is undefined.
inline int TruncToInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
