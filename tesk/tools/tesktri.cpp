// tesk-tri: triangulates one outline read from standard input.
//
// Input: whitespace-separated pairs "x y", in order, as a caller fills the point container (the
// closing point included when the outline is closed). Output: the triangle count, then one line
// "i j k" per stored triangle. Exit 0 when the library was called, 2 on bad input.

#include "tesk/tesk.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace
{
constexpr int BadInputExit = 2;

int Fail(const std::string& message)
{
    std::cerr << "tesk-tri: " << message << "\n";
    return BadInputExit;
}
} // namespace

int main()
{
    TESK_VectorContainer container;
    std::string xText, yText;
    while (std::cin >> xText)
    {
        if (!(std::cin >> yText))
            return Fail("odd number of values: every point needs \"x y\"");
        if (container.count == TESK_VectorContainer::Capacity)
            return Fail("more than 64 points");
        float x = 0.0f, y = 0.0f;
        size_t usedX = 0, usedY = 0;
        try
        {
            x = std::stof(xText, &usedX);
            y = std::stof(yText, &usedY);
        }
        catch (const std::exception&)
        {
            return Fail("not a number in \"" + xText + " " + yText + "\"");
        }
        if (usedX != xText.size() || usedY != yText.size())
            return Fail("not a number in \"" + xText + " " + yText + "\"");
        container.points[container.count].x = x;
        container.points[container.count].y = y;
        ++container.count;
    }

    const TESK_TriangleData result = TESK_Triangulate(container);
    std::printf("%d\n", result.count);
    const int stored = std::min(result.count, TESK_TriangleData::Capacity);
    for (int j = 0; j < stored; ++j)
        std::printf("%d %d %d\n", result.triangles[j][0], result.triangles[j][1], result.triangles[j][2]);
    return 0;
}
