/*
 * Checks how cache file names are derived from a level's file name and how thumbnail pixel buffers
 * are written as PNG. The name is the last path part, split at either kind of slash, without its
 * last extension. All three cache paths put that name under cache/ with their own suffix.
 */
#include "skribo_full/share/cthumbnailcache.h"

#include "skribo_full/share/pngcodec.h"
#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/gfx/cgfxsurface.h"

#include <gtest/gtest.h>

namespace
{
TEST(ThumbnailCache, FileNamesComeFromTheLevelsLastNamePart)
{
    struct Case
    {
        std::string levelFile;
        std::string name;
    };
    const Case cases[] = {
        {"data/levels/tutorial_draw_a_box.xml", "tutorial_draw_a_box"},
        {"data/levels/x.y.xml", "x.y"},
        {"data\\levels\\island.xml", "island"},
        {"data/levels\\mixed.png", "mixed"},
        {"plain.xml", "plain"},
        {"noextension", "noextension"},
        {"data/levels/", ""},
    };
    for (const Case& c : cases)
    {
        // 'data/levels/' has no last part, so the name is empty and the paths become bare suffixes
        // such as cache/_dd.xml.
        EXPECT_EQ(CThumbnailCache::GetLevelName(c.levelFile), c.name) << c.levelFile;
        EXPECT_EQ(CThumbnailCache::DrawingDataPath(c.levelFile), "cache/" + c.name + "_dd.xml");
        EXPECT_EQ(CThumbnailCache::BigThumbPath(c.levelFile), "cache/" + c.name + "_big_thumb.png");
        EXPECT_EQ(CThumbnailCache::SmallThumbPath(c.levelFile), "cache/" + c.name + "_small_thumb.png");
    }
}

TEST(ThumbnailCache, ThumbnailPixelsFollowTheBuffersOffsetAndPitch)
{
    tulk::CTemporaryFolder folder(true);
    tulk::CPixelBuffer pixels;
    pixels.width = 4;
    pixels.height = 2;
    pixels.pitch = 4;
    pixels.xOffset = 2;
    // Alpha sits in each word's top byte and is written last. 0x80102030 decodes below as 0x10,
    // 0x20, 0x30 with alpha 0x80, and 0xff000003 as 0, 0, 3, 255.
    pixels.words = {0xff000001, 0xff000002, 0xff000003, 0xff000004,
                    0x80102030, 0xff000006, 0xff000007, 0xff000008};
    ASSERT_TRUE(SaveThumbnailPng(pixels, "thumb.png"));
    CPngPicture picture;
    ASSERT_EQ(DecodePngFile("thumb.png", picture), PngError::None);
    EXPECT_EQ(picture.width, 4);
    EXPECT_EQ(picture.height, 2);
    // The thumbnail is written without any text chunks.
    EXPECT_TRUE(picture.texts.empty());
    // Each row starts two words in and runs on into the next row; the words past the end
    // give transparent black.
    const std::vector<uint8_t> expected = {
        0, 0, 3, 255, 0, 0, 4, 255, 0x10, 0x20, 0x30, 0x80, 0, 0, 6, 255,
        0, 0, 7, 255, 0, 0, 8, 255, 0,    0,    0,    0,    0, 0, 0, 0,
    };
    EXPECT_EQ(picture.rgba, expected);
}

TEST(ThumbnailCache, AnEmptyBufferWritesNothing)
{
    tulk::CTemporaryFolder folder(true);
    test::CLogCapture log;
    // A default buffer has no pixels, so saving fails, logs an error and must leave no file behind
    // in the folder.
    EXPECT_FALSE(SaveThumbnailPng(tulk::CPixelBuffer(), "thumb.png"));
    EXPECT_TRUE(log.Has("[ERROR] cannot save 'thumb.png': error: 6"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("thumb.png")));
}
} // namespace
