// Our own levels resaved and turned into thumbnails, read with the shipped graphics.
#include "skribo_full/share/cthumbnailcache.h"
#include "skribo_full/share/levelresave.h"
#include "skribo_full/share/pngcodec.h"

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/store/cskribolevellist.h"
#include "skribo_full/world/cphysicstask.h"
#include "tests/support/logcapture.h"
#include "tests/support/packbytes.h"
#include "tests/tulk/gfx/pixeltestsupport.h"
#include "tests/tulk/gfx/spritetestsupport.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/console/cscriptvalue.h"
#include "tulk/platform/platformpaths.h"

#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
/// Every file of the repository's data/gfx, as the program folder's gfx pack holds them.
std::vector<std::string> ShippedGraphics()
{
    // generic_string uses '/' separators on every platform, so each entry reads "data/gfx/..."
    // relative to the source root; directories are skipped and only regular files are listed.
    std::vector<std::string> files;
    const std::filesystem::path root(SKRIBO_SOURCE_DIR);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "data/gfx"))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    return files;
}

std::string ShippedLevel(const std::string& name)
{
    // Reads straight from the repository's data/levels, not from the test's program folder, so
    // every test starts from the untouched shipped text and writes it wherever it needs it.
    return tulk::CTemporaryFolder::Read(std::string(SKRIBO_SOURCE_DIR) + "/data/levels/" + name);
}

int PaintedPixels(const std::string& file)
{
    // A failed decode is reported but is not fatal, so counting goes on over whatever the picture
    // holds and the caller's lower bound is what fails.
    CPngPicture picture;
    EXPECT_EQ(DecodePngFile(tulk::ResolveProgramPath(file), picture), PngError::None) << file;
    int painted = 0;
    // rgba holds four bytes per pixel, so starting at 3 and stepping by 4 visits only alpha bytes;
    // for a 2 x 1 picture the indices read are 3 and 7, and any nonzero alpha counts as painted.
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        painted += picture.rgba[i] > 0 ? 1 : 0;
    return painted;
}

/// A program folder with the shipped graphics, an 800 x 480 screen and its layer.
class ShippedLevelsTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the packed folder already holds the graphics and
    // the screen member exists when its address is handed out below.
    ShippedLevelsTest() : myProgram(ShippedGraphics())
    {
        // Points the global graphics at this fixture's recording screen and gives the screen layer
        // a container, so thumbnail rendering has somewhere to draw.
        tulk::Gfx::SetScreen(&screen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
    }
    ~ShippedLevelsTest() override
    {
        // The destructor body runs before the members are destroyed, so the singletons made during
        // the test are deleted and the screen is unhooked while the recording screen still exists.
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
    }

    const tulk::CTemporaryFolder& Folder() const { return myProgram.GetFolder(); }

    tulk::test::CPackedProgramFolder myProgram;
    tulk::test::CPixelTestFactory factory;
    tulk::test::CRecordingScreen screen{800, 480};
};

TEST_F(ShippedLevelsTest, AnOldLevelIsResavedInTheCurrentVersionAndABrokenOneStays)
{
    // The assertion guards that the sample really is a 1.1 level; otherwise the version checks
    // below would prove nothing.
    const std::string old = ShippedLevel("level_05_legacy11.xml");
    ASSERT_NE(old.find("<Level version=\"1.1\""), std::string::npos);
    // A file cut off mid-attribute: the resave must warn about it and leave its bytes exactly as
    // they were.
    Folder().Write("levels/a_broken.xml", "<Level version=");
    Folder().Write("levels/b_old.xml", old);
    test::CLogCapture log;
    CSkriboLevelResaver resaver;
    // The count is of levels rewritten: 1 for b_old.xml, with the broken file not counted.
    EXPECT_EQ(UpdateLevelsInDirectory("levels", resaver), 1);
    EXPECT_EQ(tulk::CTemporaryFolder::Read(Folder().Path("levels/a_broken.xml")), "<Level version=");
    EXPECT_TRUE(log.Has("[WARNING] level 'levels/a_broken.xml' does not load; it is not resaved"));

    // The same level, now in the current version: read it back next to the original.
    CPhysicsTask original;
    // Each level gets its own physics task, so the bodies and collectables of the original and of
    // the resaved copy are counted apart.
    CSkriboLevel originalLevel(original);
    // The untouched 1.1 text is written under another name so it loads without any resave.
    Folder().Write("original.xml", old);
    ASSERT_TRUE(originalLevel.LoadLevel("original.xml"));
    CPhysicsTask resaved;
    CSkriboLevel resavedLevel(resaved);
    ASSERT_TRUE(resavedLevel.LoadLevel("levels/b_old.xml"));
    EXPECT_EQ(originalLevel.GetVersion(), "1.1");
    EXPECT_EQ(resavedLevel.GetVersion(), "1.7.0");
    // The resave must keep the content: equal counts of collectables, world bodies and legacy
    // bodies between the 1.1 and 1.7.0 copies.
    EXPECT_EQ(resaved.GetCollectables().size(), original.GetCollectables().size());
    EXPECT_EQ(resaved.GetWorld()->GetBodyCount(), original.GetWorld()->GetBodyCount());
    EXPECT_EQ(resavedLevel.GetLegacyBodies().size(), originalLevel.GetLegacyBodies().size());
}

TEST_F(ShippedLevelsTest, TheResaveTaskRewritesTheProgramFoldersLooseLevelsOrItsArgumentNeverAPackedFolder)
{
    // Lists every path under the program folder, sorted so two snapshots compare equal whatever
    // order the directory walk returns.
    const auto files = [this]
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder().Path()))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    // Without an argument: the program folder's own loose levels, a level cut short left as it is.
    Folder().Write("data/levels/loose.xml", ShippedLevel("level_05_legacy11.xml"));
    // The first 900 bytes of a real level give a file that starts like a level but does not load.
    const std::string cut = ShippedLevel("level_01_shapes.xml").substr(0, 900);
    Folder().Write("data/levels/cut.xml", cut);
    const std::vector<std::string> before = files();
    CUpdateLevelsTask task;
    test::CLogCapture log;
    // With no argument the task resaves data/levels and returns false; the count in the log is 1
    // because cut.xml is left alone.
    EXPECT_FALSE(task.Init(nullptr)) << "the task stays paused";
    EXPECT_TRUE(log.Has("Resaved 1 levels in data/levels"));
    EXPECT_NE(tulk::CTemporaryFolder::Read(Folder().Path("data/levels/loose.xml")).find("version=\"1.7.0\""),
              std::string::npos);
    EXPECT_EQ(tulk::CTemporaryFolder::Read(Folder().Path("data/levels/cut.xml")), cut);
    // Only path names are compared here; the contents of the two levels are checked above.
    EXPECT_EQ(files(), before) << "nothing is written anywhere else";

    // Beside levels.rmd the folder's loose files are not the game's levels: refused, unread.
    Folder().Write("levels.rmd", tulk::MakePackBytes({}));
    tulk::CResourceArchive::DeleteSingleton();
    Folder().Write("data/levels/loose.xml", ShippedLevel("level_05_legacy11.xml"));
    // Refused: 0 levels, and loose.xml still holds the 1.1 text.
    EXPECT_EQ(UpdateShippedLevels(), 0);
    EXPECT_TRUE(log.Has("[ERROR] resave: 'data/levels' is read from its pack"));
    EXPECT_EQ(tulk::CTemporaryFolder::Read(Folder().Path("data/levels/loose.xml")),
              ShippedLevel("level_05_legacy11.xml"));
    // A folder that does not exist also gives 0, with its own error line.
    EXPECT_EQ(UpdateShippedLevels("missing"), 0);
    EXPECT_TRUE(log.Has("[ERROR] resave: no level folder 'missing'"));

    // A folder named as the task's argument: its old level becomes the current version.
    const std::string sources = Folder().Path("sources");
    Folder().Write("sources/old.xml", ShippedLevel("level_05_legacy11.xml"));
    // Init takes the folder from its string argument, here an absolute path outside data/levels.
    tulk::CScriptArgumentList arguments;
    tulk::AddStringArgument(arguments, sources);
    EXPECT_FALSE(task.Init(&arguments));
    EXPECT_TRUE(log.Has("Resaved 1 levels in " + sources));
    EXPECT_NE(tulk::CTemporaryFolder::Read(sources + "/old.xml").find("version=\"1.7.0\""),
              std::string::npos);
}

TEST_F(ShippedLevelsTest, TheResaveWritesOnlyLevelsAndRefusesThePackedFolderHoweverItIsSpelled)
{
    // The program folder: the player's records beside an old level, and levels read from a pack.
    const std::vector<std::pair<std::string, std::string>> records = {
        {"gameoptions.xml", "<GameOptions>\n  <language>\n    3\n  </language>\n</GameOptions>\n"},
        {"level_list.xml",
         "<LevelList version=\"2\" >\n  <Level filename=\"a.xml\" position=\"1\" />\n</LevelList>\n"},
        {"player_level_list.xml", "<LevelList version=\"2\" >\n  <Level completed=\"1\" filename=\"a.xml\" "
                                  "position=\"1\" />\n</LevelList>\n"},
        {"cut_level_list.xml", "<LevelList version=\"2\" >\n  <Level comp"},
    };
    // The player's records, including a list file cut short, sit in the program root beside an old
    // level, so resaving "." shows which files it touches.
    for (const auto& [name, text] : records)
        Folder().Write(name, text);
    Folder().Write("old_level.xml", ShippedLevel("level_05_legacy11.xml"));
    Folder().Write("levels.rmd", tulk::MakePackBytes({}));
    tulk::CResourceArchive::DeleteSingleton();
    Folder().Write("data/levels/loose.xml", ShippedLevel("level_05_legacy11.xml"));

    test::CLogCapture log;
    CUpdateLevelsTask task;
    tulk::CScriptArgumentList here;
    tulk::AddStringArgument(here, ".");
    // "." is the program folder that holds levels.rmd, yet only data/levels is refused there:
    // resaving "." rewrites old_level.xml.
    EXPECT_FALSE(task.Init(&here));
    EXPECT_TRUE(log.Has("Resaved 1 levels in .")) << "the level among them is resaved";
    EXPECT_NE(tulk::CTemporaryFolder::Read(Folder().Path("old_level.xml")).find("version=\"1.7.0\""),
              std::string::npos);
    // Each record, the cut one included, keeps its exact bytes and gains no .damaged companion.
    for (const auto& [name, text] : records)
    {
        EXPECT_EQ(tulk::CTemporaryFolder::Read(Folder().Path(name)), text) << name;
        EXPECT_FALSE(std::filesystem::exists(Folder().Path(name + ".damaged"))) << name;
    }
    // A non-level XML file only draws a warning, and its path is given with the "./" prefix of the
    // argument.
    EXPECT_TRUE(log.Has("[WARNING] resave: './gameoptions.xml' is not a level file; it is left as it is"));

    // Dot, doubled slash, trailing slash, a ".." detour and the absolute form all name
    // data/levels; "data/../data/levels", for example, resolves back to it, and every spelling
    // must be refused.
    for (const std::string& spelling :
         std::vector<std::string>{"data/levels", "./data/levels", "data//levels", "data/levels/",
                                  "data/./levels", "data/../data/levels", Folder().Path("data//levels")})
    {
        test::CLogCapture refused;
        EXPECT_EQ(UpdateShippedLevels(spelling), 0) << spelling;
        EXPECT_TRUE(refused.Has("is read from its pack")) << spelling;
    }
    // After every refused attempt the loose level still holds the 1.1 text.
    EXPECT_EQ(tulk::CTemporaryFolder::Read(Folder().Path("data/levels/loose.xml")),
              ShippedLevel("level_05_legacy11.xml"));
}

/// Makes a folder the current one until it goes.
class CCurrentFolder
{
public:
    // current_path() returns an absolute path, so the saved folder can be restored even after the
    // current one changes; std::filesystem throws if the target folder cannot be entered.
    explicit CCurrentFolder(const std::string& folder) : myOld(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    // Restoring in the destructor means a failed expectation inside the scope cannot leave later
    // tests running in the program folder.
    ~CCurrentFolder() { std::filesystem::current_path(myOld); }

private:
    std::filesystem::path myOld;
};

TEST_F(ShippedLevelsTest, TheRefusalGoesByWhereTheFolderReallyIs)
{
    const std::string level = ShippedLevel("level_05_legacy11.xml");
    Folder().Write("levels.rmd", tulk::MakePackBytes({}));
    tulk::CResourceArchive::DeleteSingleton();
    Folder().Write("data/levels/loose.xml", level);
    // A link whose name differs in text from data/levels but reaches the same packed folder.
    std::filesystem::create_directory_symlink(Folder().Path("data/levels"), Folder().Path("linked"));
    // The folder's own name lets "../<name>/data/levels" step out of the folder and back in.
    const std::string programName = std::filesystem::path(Folder().Path()).filename().string();
    {
        // Started from its own folder, the program's current folder is the program folder.
        CCurrentFolder current(Folder().Path());
        // /proc/self/cwd is Linux's link to the current folder; each spelling here, through it,
        // through "..", or through the link with or without a trailing slash, resolves to the real
        // data/levels and must be refused.
        for (const std::string& spelling :
             {std::string("/proc/self/cwd/data/levels"), "../" + programName + "/data/levels",
              std::string("linked"), Folder().Path("linked/")})
        {
            test::CLogCapture refused;
            EXPECT_EQ(UpdateShippedLevels(spelling), 0) << spelling;
            EXPECT_TRUE(refused.Has("is read from its pack")) << spelling;
        }
    }
    EXPECT_EQ(tulk::CTemporaryFolder::Read(Folder().Path("data/levels/loose.xml")), level);

    // Another folder is resaved however it is reached.
    std::filesystem::create_directory_symlink(Folder().Path("sources"), Folder().Path("other"));
    for (const std::string& spelling : {"../" + programName + "/sources", std::string("other")})
    {
        // The old text is written again on each pass because the previous pass resaved it to
        // 1.7.0.
        Folder().Write("sources/old.xml", level);
        EXPECT_EQ(UpdateShippedLevels(spelling), 1) << spelling;
        EXPECT_NE(tulk::CTemporaryFolder::Read(Folder().Path("sources/old.xml")).find("version=\"1.7.0\""),
                  std::string::npos)
            << spelling;
    }

    // A packed folder with no loose copy is refused by its name, as it is spelled.
    std::filesystem::remove_all(Folder().Path("data/levels"));
    test::CLogCapture log;
    EXPECT_EQ(UpdateShippedLevels("./data//levels"), 0);
    // On failure the first captured line is printed to show what was logged instead.
    EXPECT_TRUE(log.Has("[ERROR] resave: 'data/levels' is read from its pack")) << log.myLines.front();
}

TEST_F(ShippedLevelsTest, TheCacheOfATwoLevelListShowsEachLevel)
{
    Folder().Write("levels/shapes.xml", ShippedLevel("level_01_shapes.xml"));
    Folder().Write("levels/legacy.xml", ShippedLevel("level_05_legacy11.xml"));
    // Entry 0 has an empty filename, as in the written list layout; Build is expected to count
    // only the two real levels.
    Folder().Write(CSkriboLevelList::ShippedFileName,
                   "<LevelList show_map=\"1\" version=\"2\" >"
                   "<Level completed=\"0\" filename=\"\" position=\"0\" />"
                   "<Level completed=\"0\" filename=\"levels/shapes.xml\" position=\"1\" />"
                   "<Level completed=\"0\" filename=\"levels/legacy.xml\" position=\"2\" />"
                   "</LevelList>");
    CSkriboLevelList levels;
    levels.Load();
    ASSERT_EQ(levels.GetFilename(2), "levels/legacy.xml");
    EXPECT_EQ(CThumbnailCache::Build(levels), 2);
    for (const std::string name : {"shapes", "legacy"})
    {
        // Cache names come from the level file's stem: levels/shapes.xml gives
        // cache/shapes_dd.xml, cache/shapes_big_thumb.png and cache/shapes_small_thumb.png.
        EXPECT_TRUE(std::filesystem::exists(Folder().Path("cache/" + name + "_dd.xml"))) << name;
        // More than the two corner points that stretch every picture over the whole level.
        EXPECT_GT(PaintedPixels("cache/" + name + "_big_thumb.png"), 2000) << name;
        EXPECT_GT(PaintedPixels("cache/" + name + "_small_thumb.png"), 500) << name;
    }
    // The empty entry would have produced "cache/_dd.xml".
    EXPECT_FALSE(std::filesystem::exists(Folder().Path("cache/_dd.xml"))) << "the empty entry is skipped";
}

TEST_F(ShippedLevelsTest, ALevelThatDoesNotReadGivesTheCacheOfAnEmptyLevel)
{
    Folder().Write("levels/broken.xml", "not a level");
    test::CLogCapture log;
    // A level that does not load still counts as rendered: it gives a warning and the cache file
    // of an empty level.
    EXPECT_TRUE(CThumbnailCache::RenderLevel("levels/broken.xml"));
    EXPECT_TRUE(log.Has("[WARNING] thumbnails: level 'levels/broken.xml' does not load"));
    EXPECT_TRUE(std::filesystem::exists(Folder().Path("cache/broken_dd.xml")));
}
} // namespace
