// Time per outline of TESK_Triangulate beside a reference: the constrained Delaunay
// triangulation of the same polygon from CGAL, with its interior faces marked by a flood fill
// across the constrained edges and read back as index triples, as the game reads ours.
// Sets: random stars, combs and noisy hand-drawn circles of 8, 16, 32 and 63 points.

#include "tesk/tesk.h"
#include "tests/tesk/polygonmaker.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <vector>

namespace
{
// The nesting level of a face in the flood fill; -1 marks a face not yet reached.
struct FaceInfo
{
    int nesting = -1;
};
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<int, Kernel>;
using FaceBase =
    CGAL::Constrained_triangulation_face_base_2<Kernel,
                                                CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<
    Kernel, CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>, CGAL::Exact_predicates_tag>;

// The enumerators' order gives the family argument's values, since BM_Tesk and BM_Cgal cast
// state.range(0) straight to Family: 0 star, 1 comb, 2 circle.
enum class Family
{
    Star,
    Comb,
    Circle
};

constexpr int OutlinesPerSet = 64;

std::vector<tesktest::Outline> MakeSet(Family family, int n)
{
    // The seed depends only on the point count and family, so both benchmarks get the same
    // outlines in every run; for example, a star of 16 points is seeded with 16 * 31 + 0 = 496.
    std::mt19937 random(n * 31 + static_cast<int>(family));
    std::vector<tesktest::Outline> set;
    while (static_cast<int>(set.size()) < OutlinesPerSet)
    {
        tesktest::Outline outline = family == Family::Star   ? tesktest::MakeStar(random, n, 5.0)
                                    : family == Family::Comb ? tesktest::MakeComb(n, 5.0)
                                                             : tesktest::MakeNoisyCircle(random, n, 100.0);
        // Star and circle outlines that fail IsSimple are dropped and drawn again until 64 are
        // kept; combs are kept without the check.
        if (family == Family::Comb || tesktest::IsSimple(outline))
            set.push_back(outline);
    }
    return set;
}

int TriangulateWithCgal(const tesktest::Outline& outline, TESK_TriangleData& out)
{
    Cdt cdt;
    std::vector<Cdt::Vertex_handle> vertices;
    vertices.reserve(outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
    {
        vertices.push_back(cdt.insert(Cdt::Point(outline[i].x, outline[i].y)));
        // Each vertex keeps its index in the outline, so the triangles read back are index triples
        // into the outline, like TESK_Triangulate's.
        vertices.back()->info() = static_cast<int>(i);
    }
    // The modulo closes the loop with a constraint from the last vertex back to the first.
    for (size_t i = 0; i < vertices.size(); ++i)
        cdt.insert_constraint(vertices[i], vertices[(i + 1) % vertices.size()]);

    // Flood fill: the nesting level grows by one across each constrained edge.
    std::deque<Cdt::Face_handle> border{cdt.infinite_face()};
    // The infinite face lies outside the polygon and starts the fill at level 0.
    cdt.infinite_face()->info().nesting = 0;
    while (!border.empty())
    {
        // The inner queue spreads over one region without crossing a constraint; faces reached
        // across a constraint go to border and later start a region one level deeper.
        std::deque<Cdt::Face_handle> queue{border.front()};
        border.pop_front();
        while (!queue.empty())
        {
            const Cdt::Face_handle face = queue.front();
            queue.pop_front();
            for (int i = 0; i < 3; ++i)
            {
                const Cdt::Face_handle neighbour = face->neighbor(i);
                // A face that already has a level is skipped, so each face is labelled once.
                if (neighbour->info().nesting != -1)
                    continue;
                if (cdt.is_constrained(Cdt::Edge(face, i)))
                {
                    border.push_back(neighbour);
                    neighbour->info().nesting = face->info().nesting + 1;
                }
                else
                {
                    neighbour->info().nesting = face->info().nesting;
                    queue.push_back(neighbour);
                }
            }
        }
    }
    int count = 0;
    for (const Cdt::Face_handle face : cdt.finite_face_handles())
        if (face->info().nesting % 2 == 1 && count < TESK_TriangleData::Capacity)
        {
            for (int k = 0; k < 3; ++k)
                out.triangles[count][k] = face->vertex(k)->info();
            ++count;
        }
    out.count = count;
    return count;
}

TESK_VectorContainer ToContainer(const tesktest::Outline& outline)
{
    TESK_VectorContainer container;
    // The loop runs to size inclusive, so the first point is repeated as a closing point: an
    // outline of 8 points gives 9 points and a count of 9. The outline must not be empty, because
    // the index is taken modulo its size.
    for (size_t i = 0; i <= outline.size(); ++i)
    {
        container.points[i].x = outline[i % outline.size()].x;
        container.points[i].y = outline[i % outline.size()].y;
    }
    container.count = static_cast<int>(outline.size()) + 1;
    return container;
}

// One iteration triangulates one outline of the set; the reported time is per outline.
void BM_Tesk(benchmark::State& state)
{
    // The outlines are converted before the loop, so the conversion is not timed.
    const auto set = MakeSet(static_cast<Family>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<TESK_VectorContainer> containers;
    for (const auto& outline : set)
        containers.push_back(ToContainer(outline));
    size_t next = 0;
    for (auto _ : state)
    {
        TESK_TriangleData result = TESK_Triangulate(containers[next]);
        benchmark::DoNotOptimize(result);
        next = (next + 1) % containers.size();
    }
}

void BM_Cgal(benchmark::State& state)
{
    const auto set = MakeSet(static_cast<Family>(state.range(0)), static_cast<int>(state.range(1)));
    size_t next = 0;
    // One result is reused; each call overwrites its count and the triangles it writes.
    TESK_TriangleData result;
    for (auto _ : state)
    {
        // This timing includes building the triangulation from the outline's points.
        benchmark::DoNotOptimize(TriangulateWithCgal(set[next], result));
        next = (next + 1) % set.size();
    }
}

// Arguments: family (0 star, 1 comb, 2 circle), point count without the closing point.
void Sets(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"family", "points"});
    // 3 families times 4 point counts give 12 argument pairs for each benchmark.
    for (int family = 0; family < 3; ++family)
        for (const int n : {8, 16, 32, 63})
            bench->Args({family, n});
}
BENCHMARK(BM_Tesk)->Apply(Sets);
BENCHMARK(BM_Cgal)->Apply(Sets);
} // namespace
