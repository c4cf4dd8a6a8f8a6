#include "tesk/meshinput.h"

#include "tesk/teskgen.h"

#include <cstddef>
#include <memory_resource>

namespace tesk
{
namespace
{
/// What a run of up to 64 points uses, so that such a run never calls the heap; larger ones
/// take the rest from it.
constexpr size_t ArenaBytes = 48 * 1024;
} // namespace

void RunMeshGenerator(MeshInput& input)
{
    alignas(std::max_align_t) unsigned char buffer[ArenaBytes];
    std::pmr::monotonic_buffer_resource arena(buffer, sizeof(buffer));
    MeshGenerator generator(&arena);
    generator.InitFronts(input.points, input.loopSizes);
    generator.Generate();
    if (Failed())
        return;
    input.triangles.reserve(generator.Cells().size());
    for (const TeskTri* cell : generator.Cells())
    {
        IndexTriple triple;
        for (int k = 0; k < NUM_TRI; ++k)
            if (cell && *cell->Node(k))
                triple[k] = (*cell->Node(k))->index;
        input.triangles.push_back(triple);
    }
}
} // namespace tesk
