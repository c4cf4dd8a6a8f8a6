/*
 * Packs folders of loose files and reads them back through the resource archive. Each test lays
 * out files in a temporary folder, gathers one folder with CollectFiles and writes it with
 * WritePack. It then deletes the archive singleton so the next GetResourceArchive call builds it
 * anew. Other tests check the refusals: names too long or differing only in case, and folders
 * outside the base or missing. The last test checks the packs the real build left in the built
 * program folder.
 */
#include "tools/rmdpack/rmdpackwriter.h"

#include "tests/support/temporaryfolder.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tulk
{
namespace
{
namespace fs = std::filesystem;

// Outcome of one Pack call: ok is false if either step failed, error then holds the message, and
// files keeps whatever CollectFiles gathered, named relative to the base folder.
struct CPackResult
{
    bool ok = false;
    std::string error;
    std::vector<rmdpack::PackInput> files;
};

/// Packs `folder` of the temporary folder, with names relative to the temporary folder.
CPackResult Pack(const CTemporaryFolder& base, const std::string& folder, const std::string& pack)
{
    CPackResult result;
    std::vector<fs::path> folders;
    // The && means WritePack runs only when CollectFiles succeeded; the collected folder list is
    // thrown away here.
    result.ok = rmdpack::CollectFiles(base.Path(folder), base.Path(), result.files, folders, result.error) &&
                rmdpack::WritePack(base.Path(pack), result.files, result.error);
    return result;
}

std::string ReadFromPacks(const std::string& path)
{
    std::unique_ptr<CResourceStream> stream = GetResourceArchive().Open(path);
    return stream ? stream->ReadAll() : "<none>";
}

TEST(RmdPack, PackedFolderOpensInTheArchive)
{
    CTemporaryFolder base(true);
    // The explicit length of 11 keeps the bytes after the embedded zero, which a C string would
    // cut off, so binary content must survive packing whole.
    base.Write("data/gfx/Ball.PNG", std::string("\x89PNG\0binary", 11));
    base.Write("data/gfx/ui/Button.xml", "<Button/>");
    base.Write("data/gfx/empty.txt", "");
    const CPackResult result = Pack(base, "data/gfx", "gfx.rmd");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.files.size(), 3u);
    // Names are expected in lower case, relative to the base folder, and in this byte order: ball,
    // empty, ui/button.
    EXPECT_EQ(result.files[0].name, "data/gfx/ball.png");
    EXPECT_EQ(result.files[1].name, "data/gfx/empty.txt");
    EXPECT_EQ(result.files[2].name, "data/gfx/ui/button.xml");

    CResourceArchive::DeleteSingleton(); // reads the new pack
    EXPECT_EQ(ReadFromPacks("data/gfx/ball.png"), std::string("\x89PNG\0binary", 11));
    EXPECT_EQ(ReadFromPacks("data/gfx/ui/button.xml"), "<Button/>");
    EXPECT_EQ(ReadFromPacks("data/gfx/empty.txt"), "");
    EXPECT_NE(ReadXmlFile("data/gfx/ui/button.xml"), nullptr);
}

TEST(RmdPack, EmptyFolderMakesAnEmptyPack)
{
    CTemporaryFolder base(true);
    fs::create_directories(base.Path("data/map"));
    ASSERT_TRUE(Pack(base, "data/map", "map.rmd").ok);
    CResourceArchive::DeleteSingleton();
    EXPECT_EQ(GetResourceArchive().GetPackCount(), 1u);
    // An empty pack is expected to be exactly four zero bytes, and the archive still counts it as
    // one pack.
    EXPECT_EQ(CTemporaryFolder::Read(base.Path("map.rmd")), std::string(4, '\0'));
}

TEST(RmdPack, RefusesNamesThatDoNotFit)
{
    // "data/levels/" has 12 bytes, so longest is 51 'n's and the first name is exactly 63 bytes;
    // the second case adds one byte to reach 64.
    const std::string longest(63 - std::string("data/levels/").size(), 'n');
    const struct
    {
        const char* name;
        std::vector<std::string> files;
        const char* error; // empty when the pack must be made
    } cases[] = {
        {"63 bytes fit", {"data/levels/" + longest}, ""},
        {"64 bytes do not", {"data/levels/" + longest + "x"}, "has 64 bytes; a pack entry holds at most 63"},
        {"names differing only in case",
         {"data/levels/Level.xml", "data/levels/level.XML"},
         "differ only in case"},
    };
    for (const auto& c : cases)
    {
        CTemporaryFolder base;
        for (const std::string& file : c.files)
            base.Write(file, "x");
        // An old pack is written first, so the failing cases can show that a refused pack leaves
        // the existing file untouched.
        base.Write("levels.rmd", "old pack");
        const CPackResult result = Pack(base, "data/levels", "levels.rmd");
        EXPECT_EQ(result.ok, std::string(c.error).empty()) << c.name;
        // For the case that must succeed, c.error is empty and find("") returns 0, so only the ok
        // check above applies to it.
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.name << ": " << result.error;
        if (!result.ok)
        {
            EXPECT_EQ(CTemporaryFolder::Read(base.Path("levels.rmd")), "old pack") << c.name;
        }
    }
}

TEST(RmdPack, RefusesFoldersOutsideTheBase)
{
    CTemporaryFolder outside;
    outside.Write("data/gfx/a.png", "a");
    CTemporaryFolder base;
    std::vector<rmdpack::PackInput> files;
    std::vector<fs::path> folders;
    std::string error;
    EXPECT_FALSE(rmdpack::CollectFiles(outside.Path("data/gfx"), base.Path(), files, folders, error));
    EXPECT_NE(error.find("is not inside the current folder"), std::string::npos) << error;
    EXPECT_FALSE(rmdpack::CollectFiles(base.Path("missing"), base.Path(), files, folders, error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

TEST(RmdPack, BuildMadeThePacks)
{
    CTemporaryFolder scratch; // restores the program folder and the archive afterwards
    SetProgramFolder(SKRIBO_BUILT_PROGRAM_DIR);
    CResourceArchive::DeleteSingleton();
    // Seven is the expected pack count; the loops below check four folders kept only in packs and
    // three image folders kept both ways.
    EXPECT_EQ(GetResourceArchive().GetPackCount(), 7u);
    for (const char* folder : {"gfx", "levels", "map", "tutorials"})
    {
        const std::string path = std::string("data/") + folder + "/placeholder.xml";
        EXPECT_FALSE(fs::exists(fs::path(SKRIBO_BUILT_PROGRAM_DIR) / path)) << "a loose copy of " << path;
        const CXmlNodePtr root = ReadXmlFile(path);
        ASSERT_NE(root, nullptr) << path;
        // Each placeholder names its own folder, so a file read from the wrong pack fails here.
        EXPECT_EQ(root->GetAttribute("folder")->GetString(), folder);
    }
    // Folders packed for their images keep their loose copies too.
    for (const char* path :
         {"data/dev/rotation_tester.png", "data/gui/background.png", "data/temp/football.png"})
    {
        EXPECT_TRUE(fs::exists(fs::path(SKRIBO_BUILT_PROGRAM_DIR) / path)) << path;
        EXPECT_NE(GetResourceArchive().Open(path), nullptr) << path;
    }
    SetProgramFolder(scratch.Path());
}
} // namespace
} // namespace tulk
