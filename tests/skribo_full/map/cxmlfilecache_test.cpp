/*
 * Tests CXmlFileCache. Entries are keyed by the lower-cased full path with either slash, and each
 * file is parsed once, failed reads included. A loose file in the program folder comes before the
 * same name in the map.rmd pack. SaveModified and the cache's destructor write only entries
 * flagged modified, to the path first asked for, and clear the flag. A write that fails is logged.
 */
#include "skribo_full/map/cxmlfilecache.h"

#include "tests/support/capturedlog.h"
#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/support/xmltreetext.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmltextwriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using tulk::CTemporaryFolder;

std::string DescribeDocument(const CXmlFileEntry& entry)
{
    // Gives the tree's text form, for example "ColorScheme" for a lone root element.
    return tulk::DescribeTree(entry.myDocument.Get());
}

TEST(XmlFileCache, EachFileIsParsedOnceAndFoundWhateverTheCase)
{
    CTemporaryFolder folder(true);
    folder.Write("data/map/map_colors.xml", "<ColorScheme/>");
    CXmlFileCache cache;
    CXmlFileEntry& first = cache.GetFile("data/map/map_colors.xml");
    EXPECT_EQ(DescribeDocument(first), "ColorScheme");
    // The key is the full path in lower case.
    EXPECT_EQ(first.myKey, tulk::ToLower(folder.Path("data/map/map_colors.xml")));

    // The file changes after the first read, but later lookups return the same entry with the old
    // document, so the cache never reads a file twice.
    folder.Write("data/map/map_colors.xml", "<Changed/>");
    EXPECT_EQ(&cache.GetFile("DATA/MAP/Map_Colors.xml"), &first);
    EXPECT_EQ(&cache.GetFile("data\\map\\map_colors.xml"), &first);
    EXPECT_EQ(DescribeDocument(cache.GetFile("data/map/map_colors.xml")), "ColorScheme");

    // A file that cannot be read is remembered as such.
    CXmlFileEntry& missing = cache.GetFile("data/map/missing.xml");
    EXPECT_FALSE(missing.myDocument.IsValid());
    // A failed read is not retried, even once the file exists.
    folder.Write("data/map/missing.xml", "<Late/>");
    EXPECT_FALSE(cache.GetFile("data/map/missing.xml").myDocument.IsValid());
}

TEST(XmlFileCache, TheProgramFoldersCopyComesBeforeThePack)
{
    CTemporaryFolder folder(true);
    // island_data.xml exists only in the pack, while sea_drawing.xml also exists as a loose file,
    // which wins.
    folder.Write("map.rmd", tulk::MakePackBytes({{"data/map/island_data.xml", "<Packed/>"},
                                                 {"data/map/sea_drawing.xml", "<Packed/>"}}));
    folder.Write("data/map/sea_drawing.xml", "<Loose/>");
    CXmlFileCache cache;
    EXPECT_EQ(DescribeDocument(cache.GetFile("data/map/island_data.xml")), "Packed");
    EXPECT_EQ(DescribeDocument(cache.GetFile("data/map/sea_drawing.xml")), "Loose");
}

TEST(XmlFileCache, OnlyModifiedFilesAreWrittenToThePathFirstAskedFor)
{
    CTemporaryFolder folder(true);
    folder.Write("data/map/Sea_Drawing.xml", "<Old/>");
    folder.Write("data/map/untouched.xml", "<Untouched   />");
    {
        CXmlFileCache cache;
        CXmlFileEntry& sea = cache.GetFile("data/map/Sea_Drawing.xml");
        cache.GetFile("data/map/untouched.xml");
        sea.myDocument.Reset(tulk::MakeXmlNode("DrawingData").release());
        sea.myModified = true;
        // The differently cased lookup returns the same entry, so the file is written once.
        cache.GetFile("DATA/MAP/SEA_DRAWING.XML").myModified = true; // the same entry

        cache.SaveModified();
        EXPECT_FALSE(sea.myModified);
        EXPECT_EQ(CTemporaryFolder::Read(folder.Path("data/map/Sea_Drawing.xml")),
                  "<DrawingData>\n</DrawingData>\n");
        // The write uses the mixed-case path first asked for and creates no lower-case copy.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("data/map/sea_drawing.xml")));

        folder.Write("data/map/Sea_Drawing.xml", "<Again/>");
        cache.SaveModified(); // nothing modified since
        EXPECT_EQ(CTemporaryFolder::Read(folder.Path("data/map/Sea_Drawing.xml")), "<Again/>");
        // Written again by the destructor when the block ends.
        sea.myModified = true; // written when the cache goes
    }
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("data/map/Sea_Drawing.xml")),
              "<DrawingData>\n</DrawingData>\n");
    // An unmodified entry is never rewritten, so its spacing stays as it was.
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("data/map/untouched.xml")), "<Untouched   />");
}

TEST(XmlFileCache, AFailedWriteIsLogged)
{
    CTemporaryFolder folder(true);
    // A folder stands where the file should go, so the save must fail without touching the
    // folder's contents.
    folder.Write("data/map/taken/keep.txt", "old");
    tulk::CCapturedLog log;
    {
        CXmlFileCache cache;
        CXmlFileEntry& entry = cache.GetFile("data/map/taken");
        entry.myDocument.Reset(tulk::MakeXmlNode("MapData").release());
        entry.myModified = true;
    }
    EXPECT_TRUE(log.Contains("[ERROR] cannot save 'data/map/taken'")) << log.myText;
    EXPECT_EQ(CTemporaryFolder::Read(folder.Path("data/map/taken/keep.txt")), "old");
}
} // namespace
