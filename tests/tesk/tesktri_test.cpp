/*
 * These tests check the cell-level pieces one at a time, outside any full generator run: the
 * tolerance in Vect ordering, null iterator wrappers, and TeskTri area, circumcircle, neighbour
 * links, list order, the NextCell error and its single-cell Tecplot zone. They also cover
 * SegmentCrossesEdge and how an Except prints itself. Output tests send text through a temporary
 * FILE and compare it in full.
 */
#include "tesk/tesktri.h"

#include "tesk/except.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory_resource>
#include <string>
#include <vector>

namespace tesk
{
namespace
{
// The writer gets a void pointer so that captureless lambdas convert to a plain function pointer;
// everything written is read back byte by byte.
std::string Written(void (*write)(FILE*, const void*), const void* what)
{
    FILE* stream = std::tmpfile();
    write(stream, what);
    std::rewind(stream);
    std::string text;
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
        text += static_cast<char>(c);
    std::fclose(stream);
    return text;
}

// A coordinate difference up to the tolerance counts as a tie and the next coordinate decides. In
// the third case x ties at 1e-12, so y (0 before 3) puts a first; in the second case x differs by
// 2e-12 and decides against y.
TEST(Vect, OrderingToleratesZero)
{
    struct Case
    {
        Vect a, b;
        bool aBeforeB, bBeforeA;
    };
    const Case cases[] = {
        {{0, 0}, {5e-13, -5e-13}, false, false}, // one key
        {{0, 0}, {2e-12, -1}, true, false},      // x decides
        {{0, 0}, {1e-12, 3}, true, false},       // a difference of exactly ZERO is no difference
        {{1, 5}, {1, -5}, false, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a < c.b, c.aBeforeB) << c.b.X() << " " << c.b.Y();
        EXPECT_EQ(c.b < c.a, c.bBeforeA) << c.b.X() << " " << c.b.Y();
    }
}

// Default wrappers hold null, compare equal to each other, and dereference to nullptr; SetNull
// turns a set wrapper back into one of these.
TEST(IteratorWrapper, NullWrappers)
{
    TeskPnt point(1, 2);
    const PntWrapper null, other;
    PntWrapper set(&point);
    EXPECT_EQ(*null, nullptr);
    EXPECT_TRUE(null == other);
    EXPECT_TRUE(null != set);
    set.SetNull();
    EXPECT_TRUE(set.IsNull());
    EXPECT_EQ(*set, nullptr);
}

/// Cells over a fixed set of points, outside any generator.
class CellTest : public ::testing::Test
{
protected:
    TeskTri Cell(int a, int b, int c)
    {
        TeskTri cell;
        cell.Node(0) = PntWrapper(&myPoints[a]);
        cell.Node(1) = PntWrapper(&myPoints[b]);
        cell.Node(2) = PntWrapper(&myPoints[c]);
        return cell;
    }

    // Point 4 lies on the line through points 0 and 1, and point 5 lies only 1e-16 above it; both
    // give flat or nearly flat cells.
    std::vector<TeskPnt> myPoints{{0, 0}, {2, 0}, {0, 2}, {2, 2}, {4, 0}, {1, 1e-16}};
};

TEST_F(CellTest, AreaAndFlatness)
{
    // Area is signed: 0,1,2 is counter-clockwise with legs of 2, so 2·2/2 = 2, and swapping two
    // corners gives -2.
    EXPECT_DOUBLE_EQ(Cell(0, 1, 2).Area(), 2.0);
    EXPECT_DOUBLE_EQ(Cell(0, 2, 1).Area(), -2.0);
    EXPECT_FALSE(Cell(0, 1, 4).HasArea());
    // Doubled area 2e-16: above HasArea's bound of 1e-16.
    EXPECT_TRUE(Cell(0, 1, 5).HasArea());
}

// The right triangle's circumcentre is the middle of its hypotenuse, (1,1), with radius √2. A
// point on the circle, (2,2), is not inside. For a flat cell ComputeCircle returns true and leaves
// mvCenter unchanged.
TEST_F(CellTest, CircumcircleIsStrict)
{
    TeskTri cell = Cell(0, 1, 2);
    ASSERT_FALSE(cell.ComputeCircle());
    EXPECT_NEAR(cell.mvCenter.X(), 1.0, 1e-15);
    EXPECT_NEAR(cell.mvCenter.Y(), 1.0, 1e-15);
    EXPECT_TRUE(cell.IsInCircle(Vect(1, 1.5)));
    EXPECT_FALSE(cell.IsInCircle(Vect(2, 2))); // on the circle
    EXPECT_FALSE(cell.IsInCircle(Vect(3, 3)));

    TeskTri flat = Cell(0, 1, 4);
    flat.mvCenter = Vect(7, 7);
    EXPECT_TRUE(flat.ComputeCircle());
    EXPECT_EQ(flat.mvCenter.X(), 7.0);
}

TEST(SegmentCrossesEdge, Cases)
{
    struct Case
    {
        const char* name;
        Vect a, b;
        bool crosses;
    };
    // The segment runs from (0,0) to (4,0).
    const Case cases[] = {
        {"across the middle", {2, -1}, {2, 1}, true},      {"parallel", {0, 1}, {4, 1}, false},
        {"beyond the end", {5, -1}, {5, 1}, false},        {"through the start", {0, -1}, {0, 1}, false},
        {"edge end on the segment", {2, 0}, {2, 1}, true}, {"on the same side", {1, 1}, {3, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SegmentCrossesEdge(Vect(0, 0), Vect(4, 0), c.a, c.b), c.crosses) << c.name;
}

TEST_F(CellTest, NeighbourBookkeeping)
{
    // Cells come from the monotonic arena, so their memory is returned only when the arena is
    // destroyed, not when they are erased from the list.
    std::pmr::monotonic_buffer_resource arena;
    TriList cells(&arena);
    TeskTri* lower = cells.Allocate();
    TeskTri* upper = cells.Allocate();
    *lower = Cell(0, 1, 3);
    *upper = Cell(0, 3, 2);
    cells.push_back(lower);
    cells.push_back(upper);
    // upper shares the edge 3-0 (its corner 1 to corner 0 reversed is lower's edge 2).
    lower->LinkNewCells(TriWrapper(upper));
    upper->LinkNewCells(TriWrapper(lower));
    EXPECT_EQ(*lower->Cell(2), upper);
    EXPECT_EQ(*upper->Cell(0), lower);
    EXPECT_TRUE(lower->Cell(0).IsNull() && lower->Cell(1).IsNull());

    // Unlinking a cell also clears the back link its neighbour held to it.
    upper->UnlinkCell();
    EXPECT_TRUE(lower->Cell(2).IsNull());
    cells.erase(upper);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(*cells.begin(), lower);
}

TEST_F(CellTest, AssignmentKeepsTheListOrder)
{
    std::pmr::monotonic_buffer_resource arena;
    TriList cells(&arena);
    TeskTri* first = cells.Allocate();
    TeskTri* second = cells.Allocate();
    cells.push_back(first);
    cells.push_back(second);
    *first = Cell(0, 1, 2);
    first->mbOutside = true;
    *second = *first;
    EXPECT_TRUE(second->mbOutside);
    EXPECT_EQ(second->Node(2), PntWrapper(&myPoints[2]));
    std::vector<TeskTri*> order;
    for (TeskTri* cell : cells)
        order.push_back(cell);
    EXPECT_EQ(order, (std::vector<TeskTri*>{first, second}));
}

// NextCell needs the segment's start among the cell's corners; here it is missing, so it throws a
// heap-allocated Except, and the catcher must delete it.
TEST_F(CellTest, NextCellFromACellWithoutTheSegmentStart)
{
    const TeskTri cell = Cell(1, 3, 4);
    const HFroSeg seg{PntWrapper(&myPoints[0]), PntWrapper(&myPoints[2]), TriWrapper(), TriWrapper()};
    try
    {
        cell.NextCell(&seg, TriWrapper());
        FAIL() << "no error";
    }
    catch (Except* error)
    {
        EXPECT_EQ(error->Message(), "NextCell - seg: node not found");
        EXPECT_EQ(error->Code(), 104);
        delete error;
    }
}

TEST_F(CellTest, WritesOneCellAsAZone)
{
    const TeskTri cell = Cell(0, 1, 3);
    const std::string text = Written([](FILE* stream, const void* what)
                                     { static_cast<const TeskTri*>(what)->WriteTecplot(stream); },
                                     &cell);
    // One zone of 3 points and 1 cell; the cell line names the corners from 1 and writes the last
    // one twice.
    EXPECT_EQ(text, "VARIABLES = \"X\", \"Y\"\n"
                    "ZONE T=\"TRIANGLES\", N= 3, E= 1, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n"
                    " 0 0\n2 0\n2 2\n1 2 3 3\n");
}

TEST(Except, PrintsFileLineKindAndMessage)
{
    // ExceptMem carries code 103, and Print writes the file and line on one line, then the kind
    // and the message indented on the next.
    const ExceptMem error("allocation error: 'ptri = MGNEW TeskTri'", "teskgen", 42);
    EXPECT_EQ(error.Code(), 103);
    const std::string text = Written(
        [](FILE* stream, const void* what) { static_cast<const Except*>(what)->Print(stream); }, &error);
    EXPECT_EQ(text, "FILE:teskgen - LINE:42;\n    MEM: allocation error: 'ptri = MGNEW TeskTri'\n");
}
} // namespace
} // namespace tesk
