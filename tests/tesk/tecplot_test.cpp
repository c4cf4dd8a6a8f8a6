// The debug files, written into the current folder when TESK_DEBUG_FILES is 1. The library reads
// the variable once, at its first triangulation, so this process sets it before any test runs.

#include "tesk/tesk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The assignment runs during static initialisation, before main and so before any test, which is
// the only way to set the variable ahead of the library's first triangulation; setenv returns 0 on
// success, and SetUp checks that value.
const int debugFilesOn = setenv("TESK_DEBUG_FILES", "1", 1);

// Each test runs with the current folder set to its own temporary folder, because the library
// writes its files there; TearDown puts the previous folder back and deletes the test's folder.
class DebugFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(debugFilesOn, 0);
        myPrevious = std::filesystem::current_path();
        // Naming the folder after the test keeps one test's files from being read by another.
        myFolder =
            std::filesystem::temp_directory_path() /
            ("tesk_debug_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing any folder left by an earlier run means every file read below was written by
        // this run.
        std::filesystem::remove_all(myFolder);
        std::filesystem::create_directories(myFolder);
        std::filesystem::current_path(myFolder);
    }
    void TearDown() override
    {
        // The working folder is restored before removal, so later tests do not run inside a
        // deleted folder.
        std::filesystem::current_path(myPrevious);
        std::filesystem::remove_all(myFolder);
    }

    // Reads the flat list as x,y pairs; a trailing unpaired value is dropped by the i + 1 bound.
    // Only the triangle count comes back, so these tests judge the run by its files.
    static int Triangulate(const std::vector<float>& xy)
    {
        TESK_VectorContainer container;
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
        {
            container.points[container.count].x = xy[i];
            container.points[container.count].y = xy[i + 1];
            ++container.count;
        }
        return TESK_Triangulate(container).count;
    }
    // A file that is missing or cannot be opened yields no characters, so its text reads as empty.
    static std::string Read(const char* name)
    {
        std::ifstream file(name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path myPrevious;
    std::filesystem::path myFolder;
};

// front.plt holds the five given points as one closed chain. initial.plt holds the mesh before the
// boundary is recovered: the 4 square points, then 4 box corners two thirds of the unit extent out
// (-2/3 and 5/3), and 10 cells numbered from 1, each with its last corner written twice. A
// successful run writes no cavity file.
TEST_F(DebugFilesTest, SquareWritesFrontAndInitialMesh)
{
    ASSERT_EQ(Triangulate({0, 0, 1, 0, 1, 1, 0, 1, 0, 0}), 2);
    EXPECT_EQ(Read("front.plt"), "VARIABLES = \"X\", \"Y\"\n"
                                 "ZONE I=5 F=POINT\n"
                                 "0 0\n1 0\n1 1\n0 1\n0 0\n");
    EXPECT_EQ(Read("initial.plt"), "TITLE = \"surface\"\n"
                                   "VARIABLES = \"X\", \"Y\"\n"
                                   "ZONE T=\"TRIANGLES\", N= 8, E=10, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n"
                                   "                    0                    0\n"
                                   "                   1                    0\n"
                                   "                   1                    1\n"
                                   "                   0                    1\n"
                                   "       -0.6666666667        -0.6666666667\n"
                                   "         1.666666667        -0.6666666667\n"
                                   "         1.666666667          1.666666667\n"
                                   "       -0.6666666667          1.666666667\n"
                                   "        5         6         2         2\n"
                                   "        6         7         2         2\n"
                                   "        7         8         3         3\n"
                                   "        2         7         3         3\n"
                                   "        8         5         4         4\n"
                                   "        2         3         4         4\n"
                                   "        3         8         4         4\n"
                                   "        5         2         1         1\n"
                                   "        2         4         1         1\n"
                                   "        4         5         1         1\n");
    EXPECT_FALSE(std::filesystem::exists("cavity.plt"));
}

// Three collinear points make a flat cell, so the insertion stops: the cavity files are written
// and the initial mesh never is. A later successful run must leave the old cavity_front.plt as it
// was while it rewrites front.plt.
TEST_F(DebugFilesTest, FlatCellWritesTheCavityAndALaterRunLeavesIt)
{
    ASSERT_EQ(Triangulate({0, 0, 1, 0, 2, 0, 0, 0}), 0);
    const std::string cavityFront = Read("cavity_front.plt");
    // rfind with a start position of 0 can only match at the front, so a result of 0 means the
    // text begins with the header.
    ASSERT_EQ(cavityFront.rfind("VARIABLES = \"X\", \"Y\"\nZONE I=", 0), 0u) << cavityFront;
    // A closed chain: as many point lines as the header says, the last one the first.
    std::istringstream lines(cavityFront);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    // substr(7) skips "ZONE I=", and stoi stops at the space before "F=POINT"; for a front written
    // as "ZONE I=5 F=POINT" it gives 5.
    const int count = std::stoi(line.substr(7));
    std::vector<std::string> points;
    while (std::getline(lines, line))
        points.push_back(line);
    ASSERT_EQ(static_cast<int>(points.size()), count);
    EXPECT_EQ(points.front(), points.back());
    EXPECT_EQ(Read("cavity.plt").rfind("TITLE = \"surface\"\n", 0), 0u);
    // The insertion stopped: the initial mesh was never complete.
    EXPECT_FALSE(std::filesystem::exists("initial.plt"));

    // A right triangle with legs of 2 gives exactly one triangle.
    ASSERT_EQ(Triangulate({0, 0, 2, 0, 0, 2, 0, 0}), 1);
    EXPECT_EQ(Read("cavity_front.plt"), cavityFront);
    EXPECT_EQ(Read("front.plt"), "VARIABLES = \"X\", \"Y\"\nZONE I=4 F=POINT\n0 0\n2 0\n0 2\n0 0\n");
}
} // namespace
