/*
 * These tests drive MeshGenerator step by step. InitFronts builds front loops from points and loop
 * sizes, InitialTriangulation adds four box corners and builds a Delaunay mesh, RecoverBoundary
 * makes every front segment an edge, and MarkOutsideCells with RemoveMarkedCells removes
 * everything outside; Generate runs the whole chain. The free function Failed reports whether the
 * last run failed, and WriteTecplot writes the mesh as text.
 */
#include "tesk/teskgen.h"

#include "tests/tesk/polygonmaker.h"
#include "tests/tesk/triangulationcheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tesk
{
namespace
{
std::vector<Vect> Loop(const std::vector<std::pair<double, double>>& points)
{
    std::vector<Vect> loop;
    for (const auto& [x, y] : points)
        loop.emplace_back(x, y);
    return loop;
}

// Five entries: the last repeats the first, which closes the loop.
const std::vector<Vect> unitSquare = Loop({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});

/// The fronts as "index>index" segments, loop after loop.
std::vector<std::string> Segments(const MeshGenerator& generator)
{
    // Each segment is written as its two end nodes' indices, so a test can compare the fronts as
    // strings.
    std::vector<std::string> segments;
    for (const HFront& front : generator.Fronts())
        for (const HFroSeg& segment : front.Segments())
            segments.push_back(std::to_string((*segment.Node(0))->index) + ">" +
                               std::to_string((*segment.Node(1))->index));
    return segments;
}

// A segment counts as recovered when some cell holds both of its end nodes. The nodes are compared
// as wrappers, so this is identity and not position.
bool IsEdge(const MeshGenerator& generator, const HFroSeg& segment)
{
    for (const TeskTri* cell : generator.Cells())
    {
        int shared = 0;
        for (int i = 0; i < NUM_TRI; ++i)
            shared += cell->Node(i) == segment.Node(0) || cell->Node(i) == segment.Node(1) ? 1 : 0;
        if (shared == 2)
            return true;
    }
    return false;
}

// A repeated point is skipped, so "repeated point" jumps from 1 to 3. A loop that is not closed,
// too short, or runs past the points gives no front and no mesh points. A zero-size loop is
// skipped. A second loop that reuses (1,1) gets index 2 from the first loop, so only 5 mesh points
// exist.
TEST(MeshGeneratorFronts, Loops)
{
    struct Case
    {
        const char* name;
        std::vector<Vect> points;
        std::vector<int> loopSizes;
        std::vector<std::string> segments;
        size_t meshPoints;
    };
    const Case cases[] = {
        {"square", unitSquare, {5}, {"0>1", "1>2", "2>3", "3>0"}, 4},
        {"repeated point",
         Loop({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}),
         {6},
         {"0>1", "1>3", "3>4", "4>0"},
         4},
        {"not closed by 2e-12", Loop({{0, 0}, {1, 0}, {1, 1}, {2e-12, 0}}), {4}, {}, 0},
        {"too short", Loop({{0, 0}, {1, 0}, {0, 0}}), {3}, {}, 0},
        {"empty loop first", unitSquare, {0, 5}, {"0>1", "1>2", "2>3", "3>0"}, 4},
        {"loop past the points", unitSquare, {9}, {}, 0},
        {"second loop shares a point",
         Loop({{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {2, 1}, {2, 2}, {1 + 5e-13, 1}}),
         {4, 4},
         {"0>1", "1>2", "2>0", "2>5", "5>6", "6>2"},
         5},
    };
    for (const Case& c : cases)
    {
        MeshGenerator generator;
        generator.InitFronts(c.points, c.loopSizes);
        EXPECT_EQ(Segments(generator), c.segments) << c.name;
        EXPECT_EQ(generator.Points().size(), c.meshPoints) << c.name;
    }
}

// The 4 square points come first, then the box corners at indices 4 to 7. The unit extent puts
// them two thirds out, at -2/3 and 1 + 2/3 = 5/3.
TEST(MeshGeneratorInitial, SquareInItsBox)
{
    MeshGenerator generator;
    generator.InitFronts(unitSquare, {5});
    generator.InitialTriangulation();

    // The front points, then the corners two thirds of the extent out.
    const PntList& points = generator.Points();
    ASSERT_EQ(points.size(), 8u);
    EXPECT_NEAR(points[4].mvPos.X(), -2.0 / 3.0, 1e-15);
    EXPECT_NEAR(points[4].mvPos.Y(), -2.0 / 3.0, 1e-15);
    EXPECT_NEAR(points[6].mvPos.X(), 5.0 / 3.0, 1e-15);
    EXPECT_NEAR(points[6].mvPos.Y(), 5.0 / 3.0, 1e-15);
    EXPECT_TRUE(points[4].IsCorner() && points[7].IsCorner() && !points[3].IsCorner());

    // 8 points, 4 on the hull: 2 * 8 - 2 - 4 cells, counter-clockwise, linked both ways and
    // Delaunay: no point inside a circumcircle.
    EXPECT_EQ(generator.Cells().size(), 10u);
    EXPECT_NO_THROW(generator.CheckCells());
    for (TeskTri* cell : generator.Cells())
    {
        EXPECT_GT(cell->Area(), 0.0);
        TeskTri copy = *cell;
        // ComputeCircle returns false on success. It runs on a copy so the mesh's own cells stay
        // untouched.
        ASSERT_FALSE(copy.ComputeCircle());
        // The product of two Vects is used here as a dot product, so this is the squared
        // circumradius measured from corner 0.
        const double radius2 = (copy.mvCenter - cell->Pos(0)) * (copy.mvCenter - cell->Pos(0));
        for (const TeskPnt& point : points)
            EXPECT_GE((copy.mvCenter - point.mvPos) * (copy.mvCenter - point.mvPos), radius2 * (1 - 1e-12));
    }
}

TEST(MeshGeneratorRun, RecoveryMakesEverySegmentAnEdgeAndRemovalKeepsTheInside)
{
    // A fixed seed makes the 50 random walks the same on every run. Each walk is simple after it
    // is untangled, and is closed by appending its first point.
    std::mt19937 random(3);
    for (int round = 0; round < 50; ++round)
    {
        const tesktest::Outline outline = tesktest::MakeWalk(random, 40, 10.0);
        std::vector<Vect> points;
        for (const tesktest::Point& point : outline)
            points.emplace_back(point.x, point.y);
        points.push_back(points.front());

        MeshGenerator generator;
        generator.InitFronts(points, {static_cast<int>(points.size())});
        generator.InitialTriangulation();
        generator.RecoverBoundary();
        // Recovery must not raise the failure flag before the edges are checked.
        ASSERT_FALSE(Failed());
        for (const HFroSeg& segment : generator.Fronts().front().Segments())
            ASSERT_TRUE(IsEdge(generator, segment));
        EXPECT_NO_THROW(generator.CheckCells());

        generator.MarkOutsideCells();
        for (const TeskTri* cell : generator.Cells())
        {
            const bool usesCorner =
                (*cell->Node(0))->IsCorner() || (*cell->Node(1))->IsCorner() || (*cell->Node(2))->IsCorner();
            // Every cell that uses a box corner must be marked outside.
            EXPECT_TRUE(cell->mbOutside || !usesCorner);
        }
        generator.RemoveMarkedCells();
        // A simple polygon of n points leaves n - 2 cells and only its own n points once the box
        // corners are gone; for the 40-point walks that means 38 cells and 40 points.
        EXPECT_EQ(generator.Cells().size(), outline.size() - 2);
        EXPECT_EQ(generator.Points().size(), outline.size());
        for (const TeskTri* cell : generator.Cells())
        {
            const Vect c = cell->Centroid();
            // A centroid lies inside its own triangle, so a centroid outside the walk means an
            // outside cell survived.
            EXPECT_TRUE(tesktest::InsidePolygon(outline, c.X(), c.Y()));
        }
    }
}

TEST(MeshGeneratorRun, FailureIsClearedByTheNextRun)
{
    MeshGenerator failing;
    failing.InitFronts(Loop({{0, 0}, {1, 0}, {2, 0}, {0, 0}}), {4});
    // Three collinear points cannot be meshed, so this run sets the failure flag.
    failing.Generate();
    EXPECT_TRUE(Failed());

    MeshGenerator square;
    square.InitFronts(unitSquare, {5});
    // Generate clears the flag left by the other generator before it runs.
    square.Generate();
    EXPECT_FALSE(Failed());
    EXPECT_EQ(square.Cells().size(), 2u);
}

TEST(MeshGeneratorDebugText, WholeMeshZone)
{
    MeshGenerator generator;
    generator.InitFronts(unitSquare, {5});
    generator.InitialTriangulation();
    FILE* stream = std::tmpfile();
    generator.WriteTecplot(stream);
    std::rewind(stream);
    char line[128];
    std::vector<std::string> lines;
    while (std::fgets(line, sizeof(line), stream))
        lines.emplace_back(line);
    std::fclose(stream);
    // 3 header lines, one line for each of the 8 points, and one for each of the 10 cells of the
    // square's box mesh.
    ASSERT_EQ(lines.size(), 3u + 8u + 10u);
    EXPECT_EQ(lines[0], "TITLE = \"surface\"\n");
    EXPECT_EQ(lines[2], "ZONE T=\"TRIANGLES\", N= 8, E=10, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n");
    EXPECT_EQ(lines[3], "                    0                    0\n");
    EXPECT_EQ(lines[7], "       -0.6666666667        -0.6666666667\n");
    // Each cell names its corners by number from 1, the last one twice.
    EXPECT_EQ(lines[11].size(), 40u);
    // Each cell line holds four fixed-width numbers, 40 characters with the newline; from position
    // 30 on is the fourth number, which repeats the third, 2 for the first cell.
    EXPECT_EQ(lines[11].substr(30), "        2\n");
}
} // namespace
} // namespace tesk
