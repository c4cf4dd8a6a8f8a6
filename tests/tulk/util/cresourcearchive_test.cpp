/*
 * Checks CResourceArchive, which serves data files from .rmd packs, one pack per data folder, such
 * as gfx.rmd for data/gfx. Open finds an entry by a normalized, lower-case name and returns a
 * stream limited to that entry, and GetSize answers from the pack index. A pack whose index is
 * damaged is counted but serves nothing. The helpers IsPackedDataPath, GetPackEntryName and
 * GetDataFileIdentity decide which paths go to packs and which to loose files. Each test writes
 * its packs, built by MakePackBytes, into a CTemporaryFolder.
 */
#include "tulk/util/cresourcearchive.h"

#include "tests/support/packbytes.h"
#include "tulk/platform/platformpaths.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

namespace tulk
{
namespace
{
std::string ReadFromPacks(const std::string& path)
{
    std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open(path);
    return stream ? stream->ReadAll() : "<none>";
}

TEST(ResourceArchive, Lookups)
{
    CTemporaryFolder folder(true);
    // The second copy of ball.png is never served because the first entry of a name wins.
    // Upper.png can never be found, since lookups are lower-cased and the stored name is not.
    folder.Write("gfx.rmd", MakePackBytes({
                                {"data/gfx/ball.png", "ball"},
                                {"data/gfx/ui/button.xml", "button"},
                                {"data/gfx/Upper.png", "upper"},
                                {"data/gfx/ball.png", "second copy"},
                            }));
    folder.Write("levels.rmd", MakePackBytes({{"data/levels/level_01.xml", "level"}}));
    // The empty pack still counts, giving 3, but serves nothing.
    folder.Write("map.rmd", MakePackBytes({}));
    EXPECT_EQ(GetResourceArchive().GetPackCount(), 3u);

    const struct
    {
        const char* path;
        const char* contents;
    } cases[] = {
        {"data/gfx/ball.png", "ball"},
        {"DATA/Gfx/BALL.PNG", "ball"},
        {"data\\gfx\\ui\\button.xml", "button"},
        {"./data//gfx/./ui/../ball.png", "ball"},
        {"../data/gfx/ball.png", "<none>"}, // beside the program folder
        {"data/levels/level_01.xml", "level"},
        {"data/gfx/upper.png", "<none>"}, // entry names are lower case
        {"data/gfx/ball.pn", "<none>"},
        {"data/gfx/ball.png.bak", "<none>"},
        {"data/gfx/level_01.xml", "<none>"},
        {"data/levels/ball.png", "<none>"},
        {"data/map/anything.xml", "<none>"},
        {"data/tutorials/t.xml", "<none>"},
        {"/elsewhere/data/gfx/ball.png", "<none>"},
        {"", "<none>"},
    };
    for (const auto& c : cases)
    {
        // Case, backslashes, doubled slashes, "." and ".." inside the data folder are normalized.
        // A path leaving the program folder, names that only start or end like an entry, an entry
        // sought in another folder's pack, and folders without a pack all give nothing.
        EXPECT_EQ(ReadFromPacks(c.path), c.contents) << c.path;
        // The size comes from the index alone, for exactly the entries Open gives.
        const std::optional<uint32_t> size = GetResourceArchive().GetSize(c.path);
        if (std::string(c.contents) == "<none>")
            EXPECT_FALSE(size) << c.path;
        else
            EXPECT_EQ(size, std::optional<uint32_t>(uint32_t(std::string(c.contents).size()))) << c.path;
    }
    // An absolute path inside the folder reaches the pack too.
    EXPECT_EQ(ReadFromPacks(folder.Path("data/gfx/ball.png")), "ball");
}

TEST(ResourceArchive, FirstRegisteredPackWins)
{
    CTemporaryFolder folder(true);
    const std::string first = folder.Write("first.rmd", MakePackBytes({{"data/extra/a.txt", "first"}}));
    const std::string second = folder.Write(
        "second.rmd", MakePackBytes({{"data/extra/a.txt", "second"}, {"data/extra/b.txt", "only second"}}));
    CResourceArchive& archive = GetResourceArchive();
    // Packs added by hand are searched in the order added: a.txt comes from first, and b.txt,
    // which first lacks, from second. A missing file is refused.
    EXPECT_TRUE(archive.AddPack(first, "data/extra"));
    EXPECT_TRUE(archive.AddPack(second, "data/extra"));
    EXPECT_FALSE(archive.AddPack(folder.Path("absent.rmd"), "data/extra"));
    EXPECT_EQ(ReadFromPacks("data/extra/a.txt"), "first");
    EXPECT_EQ(ReadFromPacks("data/extra/b.txt"), "only second");
}

TEST(ResourceArchive, StreamStaysInsideItsEntry)
{
    CTemporaryFolder folder(true);
    folder.Write("map.rmd", MakePackBytes({{"data/map/a.xml", "abcdef"}, {"data/map/b.xml", "XYZ"}}));
    std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open("data/map/a.xml");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsGood());
    EXPECT_EQ(stream->GetSize(), 6u);
    char buffer[16] = {};
    EXPECT_EQ(stream->Read(buffer, 4), 4u);
    // The buffer is zeroed, so after 6 bytes the string stops at "abcdef"; reading past the
    // entry's end clears IsGood.
    EXPECT_EQ(stream->Read(buffer + 4, sizeof(buffer)), 2u); // never into the next file
    EXPECT_EQ(std::string(buffer), "abcdef");
    EXPECT_FALSE(stream->IsGood());
    EXPECT_EQ(stream->Read(buffer, 1), 0u);
}

class CCapturedLog : public ILogListener
{
public:
    CCapturedLog() { GetLogger().AddListener(this); }
    ~CCapturedLog() override { GetLogger().RemoveListener(this); }
    // Collects every line at any level, for searching the error messages.
    void OnLogLine(const std::string& line, int) override { myText += line; }
    std::string myText;
};

struct DamageCase
{
    const char* name;
    std::string bytes;
    const char* logged;
};

// Overwrites the little-endian entry count at the start of the pack.
std::string WithCount(std::string bytes, uint32_t count)
{
    PutLittleEndian32(bytes, 0, count);
    return bytes;
}

// Writes a 32-bit value into a field of one index entry after the count; as the cases use them,
// the name takes PackNameBytes, the offset follows at PackNameBytes and the size at PackNameBytes
// + 4.
std::string WithEntryField(std::string bytes, size_t entry, size_t field, uint32_t value)
{
    PutLittleEndian32(bytes, PackCountBytes + PackEntryBytes * entry + field, value);
    return bytes;
}

std::string WithUnterminatedName(std::string bytes)
{
    // Fills the first entry's name field with 'a', so it holds no terminating zero.
    for (size_t i = 0; i < PackNameBytes; ++i)
        bytes[PackCountBytes + i] = 'a';
    return bytes;
}

TEST(ResourceArchive, DamagedPacksServeNothing)
{
    const std::string good = MakePackBytes({{"data/gfx/a.png", "aaaa"}, {"data/gfx/b.png", "bb"}});
    // In each case the whole pack is refused, so a.png is not served even when only b.png's offset
    // is bad. A size near 2^32 must still be reported as running past the end.
    const DamageCase cases[] = {
        {"empty file", "", "too short"},
        {"count cut short", "\x01\x00", "too short"},
        {"count larger than the file", WithCount(good, 3), "entry count 3 does not fit"},
        {"huge count", WithCount(good, 0xffffffffu), "entry count 4294967295 does not fit"},
        {"name without terminator", WithUnterminatedName(good), "has a name without terminator"},
        {"offset past the end", WithEntryField(good, 1, PackNameBytes, 1000),
         "'data/gfx/b.png' runs past the end"},
        {"size past the end", WithEntryField(good, 0, PackNameBytes + 4, 0xfffffff0u),
         "'data/gfx/a.png' runs past"},
    };
    for (const DamageCase& c : cases)
    {
        // A fresh folder per case, so only this case's damaged pack is present.
        CTemporaryFolder folder(true);
        folder.Write("gfx.rmd", c.bytes);
        CCapturedLog log;
        EXPECT_EQ(GetResourceArchive().GetPackCount(), 1u) << c.name;
        EXPECT_EQ(GetResourceArchive().Open("data/gfx/a.png"), nullptr) << c.name;
        EXPECT_EQ(GetResourceArchive().Open("data/gfx/b.png"), nullptr) << c.name;
        EXPECT_NE(log.myText.find("[ERROR] pack '"), std::string::npos) << c.name;
        EXPECT_NE(log.myText.find(c.logged), std::string::npos) << c.name << ": " << log.myText;
    }
}

TEST(ResourceArchive, ImagesOfLooseFoldersComeFromTheirOwnPacks)
{
    CTemporaryFolder folder(true);
    folder.Write("dev.rmd", MakePackBytes({{"data/dev/tester.png", "tester"}}));
    folder.Write("gui.rmd", MakePackBytes({{"data/gui/background.png", "background"}}));
    // temp.rmd also holds a data/gui entry, which is never served because a pack answers only for
    // its own folder.
    folder.Write("temp.rmd",
                 MakePackBytes({{"data/temp/ball.png", "ball"}, {"data/gui/x.png", "misplaced"}}));
    EXPECT_EQ(GetResourceArchive().GetPackCount(), 3u);
    EXPECT_EQ(ReadFromPacks("data/dev/tester.png"), "tester");
    EXPECT_EQ(ReadFromPacks("data/gui/background.png"), "background");
    EXPECT_EQ(ReadFromPacks("data/temp/ball.png"), "ball");
    EXPECT_EQ(ReadFromPacks("data/gui/x.png"), "<none>") << "a pack serves only its own folder";
    // Their descriptions are still read loose.
    EXPECT_FALSE(IsPackedDataPath("data/dev/tester.xml"));
}

TEST(ResourceArchive, PackedPathsAndEntryNames)
{
    CTemporaryFolder folder(true);
    // A path is packed when it lies in one of the packed data folders, matched by whole folder
    // name, ignoring case and slash style; gui images and a folder that merely starts with gfx are
    // not.
    EXPECT_TRUE(IsPackedDataPath("data/gfx/a.png"));
    EXPECT_TRUE(IsPackedDataPath("Data\\Levels\\x.xml"));
    EXPECT_TRUE(IsPackedDataPath(folder.Path("data/tutorials/t1.xml")));
    EXPECT_TRUE(IsPackedDataPath("data/map/map_data.xml"));
    EXPECT_FALSE(IsPackedDataPath("data/gui/background.png"));
    EXPECT_FALSE(IsPackedDataPath("data/gfxextra/a.png"));
    EXPECT_FALSE(IsPackedDataPath("/elsewhere/data/gfx/a.png"));
    // Entry names are lower case, with forward slashes and no "." parts. A path outside the
    // program folder, or one whose ".." climbs out or leaves no file, maps to an empty name.
    EXPECT_EQ(GetPackEntryName("Data\\GFX\\Ball.png"), "data/gfx/ball.png");
    EXPECT_EQ(GetPackEntryName("/elsewhere/x"), "");
    EXPECT_EQ(GetPackEntryName(".\\Data//GFX/./Ball.png"), "data/gfx/ball.png");
    EXPECT_EQ(GetPackEntryName("data/.."), "");
    EXPECT_EQ(GetPackEntryName("data/../../x"), "");
}

TEST(ResourceArchive, AFileIsKnownAsTheReaderReadsIt)
{
    // Packs ignore case; loose files are as they are on disk. A loose copy of a map file comes
    // before the pack's, a loose file in another packed folder is never read.
    CTemporaryFolder folder(true);
    folder.Write("data/dev/d.xml", "d");
    folder.Write("data/dev/D.xml", "D");
    folder.Write("data/gfx/ball.xml", "never read");
    folder.Write("data/map/own.xml", "loose copy");
    // A packed file's identity depends only on its entry name, so every spelling of
    // data/gfx/ball.xml gives the same text, and that text differs from the loose file's real
    // path.
    const std::string gfx = GetDataFileIdentity("data/gfx/ball.xml");
    const std::string map = GetDataFileIdentity("data/map/packed.xml");
    for (const char* spelling : {"Data\\GFX\\Ball.xml", "./data//gfx/x/../BALL.xml"})
        EXPECT_EQ(GetDataFileIdentity(spelling), gfx) << spelling;
    EXPECT_EQ(GetDataFileIdentity(folder.Path("data/gfx/ball.xml")), gfx);
    EXPECT_NE(gfx, *ResolveRealPath(folder.Path("data/gfx/ball.xml")));
    EXPECT_EQ(GetDataFileIdentity("DATA/MAP/packed.xml"), map);
    const std::string loose = *ResolveRealPath(folder.Path("data/dev"));
    // Loose dev files keep their case: d.xml and D.xml are distinct, each known by the real folder
    // path and the name as written.
    EXPECT_EQ(GetDataFileIdentity("data/dev/d.xml"), loose + "/d.xml");
    EXPECT_EQ(GetDataFileIdentity("data\\dev/./D.xml"), loose + "/D.xml");
    // The loose copy of a map file comes before the pack's, so its identity is its real path.
    EXPECT_EQ(GetDataFileIdentity("data/map/own.xml"), *ResolveRealPath(folder.Path("data/map/own.xml")));
}
} // namespace
} // namespace tulk
