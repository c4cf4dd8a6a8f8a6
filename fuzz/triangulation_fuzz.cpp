// The triangulation library on an arbitrary outline, as the game hands it a closed drawing.
// The first byte picks the form: bit 0 closes the outline (the last point repeats the first,
// which the library requires), bit 1 takes coordinates from a coarse grid (so points repeat
// and line up), else raw floats (infinities and NaN included). Every index of a triangle the
// library reports must name an input point.
#include "tesk/tesk.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const uint8_t form = input.ConsumeIntegral<uint8_t>();
    const bool closed = (form & 1) != 0;
    const bool onGrid = (form & 2) != 0;
    TESK_VectorContainer outline;
    // A little beyond both ends of the record, to reach the refusal of a bad count.
    outline.count = input.ConsumeIntegralInRange<int>(-1, TESK_VectorContainer::Capacity + 1);
    const int stored = std::clamp(outline.count, 0, TESK_VectorContainer::Capacity);
    for (int i = 0; i < stored; ++i)
    {
        if (onGrid)
        {
            outline.points[i].x = float(input.ConsumeIntegralInRange<int>(-8, 8)) * 12.5f;
            outline.points[i].y = float(input.ConsumeIntegralInRange<int>(-8, 8)) * 12.5f;
        }
        else
        {
            outline.points[i].x = input.ConsumeFloatingPoint<float>();
            outline.points[i].y = input.ConsumeFloatingPoint<float>();
        }
    }
    if (closed && stored >= 2)
        outline.points[stored - 1] = outline.points[0];

    const TESK_TriangleData triangles = TESK_Triangulate(outline);
    const int reported = std::min(std::max(triangles.count, 0), TESK_TriangleData::Capacity);
    for (int j = 0; j < reported; ++j)
    {
        for (int k = 0; k < 3; ++k)
        {
            const int index = triangles.triangles[j][k];
            if (index < 0 || index >= stored)
            {
                std::fprintf(stderr, "triangle %d names point %d of %d\n", j, index, stored);
                std::abort();
            }
        }
    }
    return 0;
}
