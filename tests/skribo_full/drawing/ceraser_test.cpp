/*
 * Tests CEraser, which records a path of points and, on ApplyToDrawings, erases the stamps of its
 * target drawings near that path. Line builds a known drawing and StampsNear counts what survives
 * around a point. The fixture creates the eraser only after MenuTest::SetUp and destroys it before
 * MenuTest::TearDown. The test drawings are still used after ApplyToDrawings, so the eraser does
 * not own them.
 */
#include "skribo_full/drawing/ceraser.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tests/skribo_full/menu/menutestsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using tulk::CVector2;

/// A straight stroke along y = 50 from x = 0 to 100, with a stamp every 2 pixels.
std::unique_ptr<CSkriboDrawingData> Line()
{
    // Points hold only the two ends of the stroke. The stamps added below are the 51 positions
    // that erasing works on, every 2 pixels from x = 0 to 100.
    auto drawing = std::make_unique<CSkriboDrawingData>(std::vector<CVector2>{{0, 50}, {100, 50}},
                                                        tulk::CColor(0, 0, 0, 255), tulk::CPoint(50, 50));
    for (int x = 0; x <= 100; x += 2)
        drawing->UncompressedPoints.push_back(CVector2(float(x), 50));
    return drawing;
}

/// The stamps that still lie within the distance of the point.
int StampsNear(const CSkriboDrawingData& drawing, const CVector2& point, float distance)
{
    int count = 0;
    for (const CVector2& stamp : drawing.UncompressedPoints)
        if (std::hypot(stamp.x - point.x, stamp.y - point.y) < distance)
            ++count;
    return count;
}

class EraserTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        myEraser = std::make_unique<CEraser>();
    }
    /// Made once the program folder is set, so its brush is read.
    CEraser& Eraser() { return *myEraser; }
    void TearDown() override
    {
        myEraser.reset();
        MenuTest::TearDown();
    }

    std::unique_ptr<CEraser> myEraser;
};

TEST_F(EraserTest, PointsCloserThanTwoPixelsToTheLastAreSkipped)
{
    // (11, 11) is about 1.41 from (10, 10) and (12, 10) exactly 2, so both are dropped; (12.1, 10)
    // is 2.1 away and kept. A point must be more than 2 pixels from the last kept one.
    Eraser().EraseTo(CVector2(10, 10));
    Eraser().EraseTo(CVector2(11, 11));
    Eraser().EraseTo(CVector2(12, 10));
    Eraser().EraseTo(CVector2(12.1f, 10));
    EXPECT_EQ((std::vector<CVector2>{{10, 10}, {12.1f, 10}}), Eraser().GetPath());
    EXPECT_EQ(CEraser::DefaultRadius, Eraser().GetRadius());
}

TEST_F(EraserTest, OneRecordedPointErasesAroundThatPointOnly)
{
    std::unique_ptr<CSkriboDrawingData> line = Line();
    const std::vector<CVector2> before = line->UncompressedPoints;
    Eraser().SetTargetDrawing(line.get());
    Eraser().EraseTo(CVector2(50, 50));
    Eraser().ApplyToDrawings();
    // Both sides of the radius are checked: nothing within 5 pixels of (50, 50) survives, and
    // every stamp 5 or more pixels away along x keeps its exact position.
    EXPECT_EQ(0, StampsNear(*line, CVector2(50, 50), 5.0f));
    for (size_t i = 0; i < before.size(); ++i)
    {
        if (std::fabs(before[i].x - 50.0f) >= 5.0f)
        {
            EXPECT_EQ(before[i], line->UncompressedPoints[i]) << before[i].x;
        }
    }
    // Erasing edits only UncompressedPoints; Points keep the two ends.
    EXPECT_EQ((std::vector<CVector2>{{0, 50}, {100, 50}}), line->Points) << "the scale stays untouched";
    // A completed apply uses up the path and the target list, so the next stroke starts fresh.
    EXPECT_TRUE(Eraser().GetPath().empty());
    EXPECT_TRUE(Eraser().GetTargetDrawings().empty());
}

TEST_F(EraserTest, TheScaleMapsThePathIntoTheDrawingsSpace)
{
    // The path is twice the drawing's size: the path point (50, 50) is the drawing's (25, 50)
    // about the drawing's top-left corner (0, 50), and the radius covers 2.5 drawing pixels.
    std::unique_ptr<CSkriboDrawingData> line = Line();
    Eraser().SetScale(2.0f);
    Eraser().SetTargetDrawing(line.get());
    Eraser().EraseTo(CVector2(25, 50));
    Eraser().ApplyToDrawings();
    EXPECT_EQ(0, StampsNear(*line, CVector2(25, 50), 2.5f));
    // Stamps lie every 2 pixels, so x = 28 holds exactly one stamp, 3 drawing pixels from 25 and
    // outside the 2.5 reach.
    EXPECT_EQ(1, StampsNear(*line, CVector2(28, 50), 0.01f)) << "three pixels off stays";
    // Points are brought back to their unscaled size, with the far end at x = 100 within rounding.
    EXPECT_NEAR(100.0f, line->Points.back().x, 1e-4f) << "scaled back";
}

TEST_F(EraserTest, SeveralDrawingsAreErasedAlongOnePathAndNeverOwned)
{
    std::unique_ptr<CSkriboDrawingData> first = Line();
    std::unique_ptr<CSkriboDrawingData> second = Line();
    second->MoveBy(CVector2(0, 20));
    second->UpdateBounds();
    for (CVector2& stamp : second->UncompressedPoints)
        stamp.y += 20;
    // The null entry in the target list is passed over.
    Eraser().SetTargetDrawings({first.get(), second.get(), nullptr});
    // The vertical path from y = 40 to 80 crosses the first line at y = 50 and the second at y =
    // 70.
    Eraser().EraseTo(CVector2(30, 40));
    Eraser().EraseTo(CVector2(30, 80));
    Eraser().ApplyToDrawings();
    EXPECT_EQ(0, StampsNear(*first, CVector2(30, 50), 5.0f));
    EXPECT_EQ(0, StampsNear(*second, CVector2(30, 70), 5.0f));
    // Stamps far from the path, around x = 80, survive.
    EXPECT_GT(StampsNear(*first, CVector2(80, 50), 5.0f), 0);
}

TEST_F(EraserTest, NothingHappensWithoutDrawingOrPath)
{
    std::unique_ptr<CSkriboDrawingData> line = Line();
    const std::vector<CVector2> stamps = line->UncompressedPoints;
    Eraser().SetTargetDrawing(line.get());
    // No path has been recorded yet, so applying leaves every stamp in place.
    Eraser().ApplyToDrawings();
    EXPECT_EQ(stamps, line->UncompressedPoints);
    Eraser().EraseTo(CVector2(50, 50));
    Eraser().SetTargetDrawing(nullptr);
    // With no target, the recorded path is still used up.
    Eraser().ApplyToDrawings();
    EXPECT_TRUE(Eraser().GetPath().empty());
    // A default drawing with no points stays empty after an erase over it.
    CSkriboDrawingData empty;
    Eraser().SetTargetDrawing(&empty);
    Eraser().EraseTo(CVector2(50, 50));
    Eraser().ApplyToDrawings();
    EXPECT_TRUE(empty.Points.empty());
}
} // namespace
