/*
 * Tests a cache that reads each drawing file the first time it is asked for and keeps one entry
 * per name, whatever the letter case. It writes back only the entries marked modified, through
 * SaveModified or when the cache is destroyed, and uses the name first asked for. Drawings come
 * from loose files in a temporary program folder or from a pack file. A missing or unparsable file
 * gives an empty group.
 */
#include "skribo_full/map/cdrawingfilecache.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using tulk::CTemporaryFolder;

// Makes a two-point stroke from (x, 10) to (x + 30, 40) in a fixed color, with its brush file
// emptied.
std::unique_ptr<CSkriboDrawingData> MakeStroke(float x)
{
    auto stroke =
        std::make_unique<CSkriboDrawingData>(std::vector<tulk::CVector2>{{x, 10.0f}, {x + 30.0f, 40.0f}},
                                             tulk::CColor(10, 20, 30, 255), tulk::CPoint());
    stroke->BrushFile.clear();
    return stroke;
}

/// A drawing file of one stroke, as the cache writes it.
std::string DrawingFile(float x)
{
    CSkriboDrawingGroup group;
    group.children.push_back(MakeStroke(x));
    return tulk::WriteXmlString(*tulk::WriteObjectElement(group, "DrawingData"));
}

TEST(DrawingFileCache, EachDrawingIsReadOnceWhateverTheCaseOfItsName)
{
    CTemporaryFolder folder(true);
    folder.Write("data/map/island01_drawing.xml", DrawingFile(100.0f));
    CDrawingFileCache cache;
    CDrawingFileEntry& entry = cache.GetDrawing("data/map/island01_drawing.xml");
    ASSERT_EQ(entry.myDrawing->children.size(), 1u);
    EXPECT_EQ(entry.myKey, "data/map/island01_drawing.xml");

    // The cache does not read the file again after it is rewritten: asking in another letter case
    // returns the very same entry object.
    folder.Write("data/map/island01_drawing.xml", DrawingFile(200.0f));
    EXPECT_EQ(&cache.GetDrawing("DATA/MAP/Island01_Drawing.XML"), &entry);
    EXPECT_EQ(cache.GetDrawing("data/map/island01_drawing.xml").myDrawing->children.size(), 1u);

    // A file that is missing or holds no element gives an empty group.
    folder.Write("data/map/broken.xml", "not xml");
    EXPECT_TRUE(cache.GetDrawing("data/map/missing.xml").myDrawing->IsEmpty());
    EXPECT_TRUE(cache.GetDrawing("data/map/broken.xml").myDrawing->IsEmpty());
}

TEST(DrawingFileCache, OnlyModifiedDrawingsAreWrittenToTheNameFirstAskedFor)
{
    CTemporaryFolder folder(true);
    // The shipped sea drawing lies in the pack; the player's changes go to the program folder.
    folder.Write("map.rmd", tulk::MakePackBytes({{"data/map/sea_drawing.xml", DrawingFile(100.0f)},
                                                 {"data/map/island02_drawing.xml", DrawingFile(300.0f)}}));
    {
        // Inside this scope only the sea drawing, asked for in mixed case, gains a stroke and is
        // marked. The cache is destroyed at the closing brace, which writes out that entry alone.
        CDrawingFileCache cache;
        CDrawingFileEntry& sea = cache.GetDrawing("data/map/Sea_Drawing.xml");
        ASSERT_EQ(sea.myDrawing->children.size(), 1u);
        cache.GetDrawing("data/map/island02_drawing.xml");
        sea.myDrawing->children.push_back(MakeStroke(500.0f));
        sea.myModified = true;
    }
    // The unmodified island drawing is never written. The sea drawing is written under the
    // mixed-case name first requested, not under the lowercase name it has in the pack.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("data/map/island02_drawing.xml")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("data/map/sea_drawing.xml")));
    const std::string written = CTemporaryFolder::Read(folder.Path("data/map/Sea_Drawing.xml"));
    EXPECT_EQ(written.rfind("<DrawingData>\n", 0), 0u) << written;

    // A fresh cache finds two strokes, so the loose file now shadows the one-stroke drawing in the
    // pack.
    CDrawingFileCache again;
    const CSkriboDrawingGroup& sea = *again.GetDrawing("data/map/Sea_Drawing.xml").myDrawing;
    ASSERT_EQ(sea.children.size(), 2u);
    EXPECT_FLOAT_EQ(sea.children[1]->Points[0].x, 500.0f);
}

TEST(DrawingFileCache, ADrawingHandedToTheCacheIsWrittenWhenMarked)
{
    CTemporaryFolder folder(true);
    {
        CDrawingFileCache cache;
        CDrawingFileEntry& island = cache.GetDrawing("data/map/island03_drawing.xml");
        // An entry's drawing may be replaced outright. SaveModified writes it and clears the mark,
        // so once the file is removed, destroying the cache leaves nothing on disk.
        island.myDrawing = std::make_unique<CSkriboDrawingGroup>();
        island.myDrawing->children.push_back(MakeStroke(50.0f));
        island.myModified = true;
        cache.SaveModified();
        EXPECT_FALSE(island.myModified);
        EXPECT_TRUE(std::filesystem::exists(folder.Path("data/map/island03_drawing.xml")));
        std::filesystem::remove(folder.Path("data/map/island03_drawing.xml"));
    } // nothing is modified any more: the destructor writes nothing
    EXPECT_FALSE(std::filesystem::exists(folder.Path("data/map/island03_drawing.xml")));
}
} // namespace
