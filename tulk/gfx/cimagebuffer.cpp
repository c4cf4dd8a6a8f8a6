#include "tulk/gfx/cimagebuffer.h"

#include "tulk/util/clogger.h"

namespace tulk
{
namespace
{
constexpr int64_t MaxValueCount = (int64_t(1) << 30) - 1;
} // namespace

CImageBuffer::CImageBuffer(int width, int height)
{
    const int64_t count = int64_t(width > 0 ? width : 0) * int64_t(height > 0 ? height : 0);
    if (count > MaxValueCount)
    {
        LogLine(LogError, "[ERROR] CImageBuffer: " + std::to_string(width) + " x " + std::to_string(height) +
                              " is too large, the buffer stays empty");
        return;
    }
    if (count == 0)
        return;
    myWidth = width;
    myHeight = height;
    myValues.assign(static_cast<size_t>(count), 0u);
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
}
} // namespace tulk
