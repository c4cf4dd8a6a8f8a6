/*
 * Tests that drawings become pictures: SaveLevelPngOfDrawing paints a group of strokes into a
 * level PNG that also carries the level XML, and CThumbnailCache::RenderDrawing stores a drawing
 * next to two cached pictures of it. Strokes builds the input groups, and Decode and Alpha read
 * back the written files.
 */
#include "skribo_full/share/cthumbnailcache.h"
#include "skribo_full/share/levelpng.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tests/skribo_full/drawing/drawingtestsupport.h"
#include "tests/support/logcapture.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

namespace
{
/// A group of strokes painted with a 3-pixel square brush.
std::unique_ptr<CSkriboDrawingGroup> Strokes(const std::vector<std::vector<tulk::CVector2>>& strokes)
{
    // Each inner vector of points becomes one child drawing; UpdateBounds then sets the group's
    // bounds from all the children together.
    auto group = std::make_unique<CSkriboDrawingGroup>();
    for (const std::vector<tulk::CVector2>& points : strokes)
        group->children.push_back(drawingtest::MakeDrawing(points, drawingtest::MakeSquareBrush(1.0f)));
    group->UpdateBounds();
    return group;
}

CPngPicture Decode(const std::string& path)
{
    CPngPicture picture;
    EXPECT_EQ(DecodePngFile(path, picture), PngError::None) << path;
    return picture;
}

int Alpha(const CPngPicture& picture, int x, int y)
{
    // Rows are picture.width pixels of 4 bytes each, and byte 3 of a pixel is its alpha, so (x, y)
    // sits at ((y * width) + x) * 4 + 3.
    return picture.rgba[(size_t(y) * size_t(picture.width) + size_t(x)) * 4 + 3];
}

class DrawingPictureTest : public drawingtest::CDrawingGraphicsTest
{
};

TEST_F(DrawingPictureTest, ALevelPictureShowsItsDrawingAndCarriesTheLevel)
{
    const tulk::CXmlNodePtr level = tulk::ReadXmlString("<Level version=\"1.7.0\"><Ball x=\"1\" /></Level>");
    // At half size the stroke runs from (50, 50) to (150, 50): a sprite of 110 x 10 pixels,
    // painted along its middle row, stretched over the whole picture.
    ASSERT_TRUE(SaveLevelPngOfDrawing("level.png", *level, *Strokes({{{100.0f, 100.0f}, {300.0f, 100.0f}}})));
    const CPngPicture picture = Decode(tulk::ResolveProgramPath("level.png"));
    ASSERT_EQ(picture.width, LevelPngWidth);
    // The picture's middle maps to the sprite's middle row, where the 3-pixel brush painted.
    EXPECT_GT(Alpha(picture, 128, 96), 0);
    // Row 10 maps to the sprite's row 0 (10 * 10 / 192 rounds down to 0), four rows above the
    // painted rows 4 to 6.
    EXPECT_EQ(Alpha(picture, 128, 10), 0);
    // Column 2 maps to the sprite's column 0 (2 * 110 / 256 rounds down to 0), inside the 5-pixel
    // margin left of the stroke.
    EXPECT_EQ(Alpha(picture, 2, 96), 0);
    const tulk::CXmlNodePtr loaded = LoadLevelPng("level.png");
    ASSERT_TRUE(loaded);
    // The loaded tree is the level as saved, with its one Ball element.
    EXPECT_EQ(loaded->GetChildCount(), 1u);
}

TEST_F(DrawingPictureTest, ALevelWithNothingToPaintWritesNoFile)
{
    const tulk::CXmlNodePtr level = tulk::ReadXmlString("<Level></Level>");
    test::CLogCapture log;
    // An empty group paints nothing, so the save fails, logs why, and leaves no file behind.
    EXPECT_FALSE(SaveLevelPngOfDrawing("level.png", *level, CSkriboDrawingGroup()));
    EXPECT_TRUE(log.Has("[ERROR] level picture 'level.png': the level paints no picture"));
    EXPECT_FALSE(std::filesystem::exists(tulk::ResolveProgramPath("level.png")));
}

TEST_F(DrawingPictureTest, TheCacheHoldsTheDrawingAndTwoPicturesOfTheWholeLevel)
{
    // A stroke across the whole 1024 x 768 level.
    const auto drawing = Strokes({{{0.0f, 0.0f}, {1024.0f, 768.0f}}, {{0.0f, 768.0f}, {1024.0f, 0.0f}}});
    // The cache files take their names from the level file's base name, here "cross".
    ASSERT_TRUE(CThumbnailCache::RenderDrawing(*drawing, "data/levels/cross.xml"));

    CSkriboDrawingGroup stored;
    ASSERT_TRUE(tulk::LoadXmlFile(stored, "cache/cross_dd.xml"));
    ASSERT_EQ(stored.children.size(), 2u);
    // The stored drawing keeps the level's own coordinates: the first stroke still ends at (1024,
    // 768).
    EXPECT_NEAR(stored.children[0]->Points.back().x, 1024.0f, 0.01f) << "stored before scaling";
    EXPECT_NEAR(stored.children[0]->Points.back().y, 768.0f, 0.01f);

    // Each picture is the painted box around the points, with a margin of 5 pixels.
    const CPngPicture big = Decode(tulk::ResolveProgramPath("cache/cross_big_thumb.png"));
    const CPngPicture small = Decode(tulk::ResolveProgramPath("cache/cross_small_thumb.png"));
    // The big picture is the level at half size, 512 x 384, plus a 5-pixel margin on each side.
    EXPECT_EQ(big.width, 512 + 10);
    EXPECT_EQ(big.height, 384 + 10);
    // The small picture is the level at a quarter size, 256 x 192, with the same margin.
    EXPECT_EQ(small.width, 256 + 10);
    EXPECT_EQ(small.height, 192 + 10);
    // The strokes cross at the level's centre (512, 384), which is (256, 192) at half size,
    // shifted by the margin.
    EXPECT_GT(Alpha(big, 5 + 256, 5 + 192), 0) << "where the strokes cross";
    // At column 128 of the small picture both diagonals pass row 96, so row 20 lies far from
    // either stroke.
    EXPECT_EQ(Alpha(small, 5 + 128, 5 + 20), 0);
}
} // namespace
