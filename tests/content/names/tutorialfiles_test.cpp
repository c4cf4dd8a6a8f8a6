// The shipped tutorial files, read from the built program folder as the game reads them: each
// parses into pages, every page can end, and every page's picture loads from the packs with
// the real image loader and shows on the screen.

#include "skribo_full/flow/ctutorialgeneric.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlnode.h"
#include "tulk/xml/cxmlparser.h"

#include "tests/support/capturedlog.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
/// The tutorial files of the data folder: its XML files whose root is `TutorialGeneric`.
std::vector<std::string> ShippedTutorials()
{
    std::vector<std::string> files;
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(SKRIBO_SOURCE_DIR) / "data/tutorials"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        const std::string name = "data/tutorials/" + entry.path().filename().string();
        const tulk::CXmlNodePtr root = tulk::ReadXmlFile(std::string(SKRIBO_SOURCE_DIR) + "/" + name);
        if (root && root->GetName() == "TutorialGeneric")
            files.push_back(name);
    }
    return files;
}

class TutorialFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tulk::SetProgramFolder(SKRIBO_PROGRAM_DIR);
        tulk::CResourceArchive::DeleteSingleton();
        tulk::Gfx::SetFactory(&factory);
        tulk::Gfx::SetScreen(&screen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
        tulk::RegisterTextSprite();
    }
    void TearDown() override
    {
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CTweenUpdater::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
        tulk::Gfx::SetFactory(nullptr);
        tulk::CTextureManager::DeleteSingleton();
        tulk::SetProgramFolder(mySavedFolder);
        tulk::CResourceArchive::DeleteSingleton();
    }

    std::string mySavedFolder = tulk::GetProgramFolder();
    tulk::CGfxFactorySDL factory;
    tulk::test::CRecordingScreen screen{800, 480};
};

TEST_F(TutorialFiles, EveryTutorialParsesAndEveryPageCanEnd)
{
    const std::vector<std::string> files = ShippedTutorials();
    // The teaching levels' tutorials are among them.
    EXPECT_NE(std::find(files.begin(), files.end(), "data/tutorials/tutorial_draw_a_box.xml"), files.end());
    for (const std::string& file : files)
    {
        tulk::CCapturedLog log;
        CTutorialGeneric tutorial;
        tutorial.Load(file);
        EXPECT_FALSE(tutorial.GetPages().empty()) << file;
        EXPECT_FALSE(log.Contains("[ERROR]")) << file << ": " << log.myText;
        for (const TutorialPage& page : tutorial.GetPages())
        {
            EXPECT_FALSE(page.image_filename.empty()) << file;
            // Nothing raises these two events: such a page ends only by its time-out.
            const bool endsByEvent =
                page.event_trigger != TutorialEventDrawNone && page.event_trigger != TutorialEventDrawPin;
            EXPECT_TRUE(endsByEvent || page.use_timeout) << file << ": a page that never ends";
        }
    }
}

/// Level scripts run on a console that knows only a few program commands: a game command such
/// as TutorialStart reaches the game only as "Game::TutorialStart( ... )", and a bare one does
/// nothing at all, without a word in the log.
TEST_F(TutorialFiles, EveryLevelThatStartsATutorialAddressesTheGameAndNamesAShippedFile)
{
    const std::vector<std::string> tutorials = ShippedTutorials();
    const std::regex start(R"re((\w*::)?\s*TutorialStart\s*\(\s*"([^"]*)")re");
    for (const fs::directory_entry& entry :
         fs::directory_iterator(fs::path(SKRIBO_SOURCE_DIR) / "data/levels"))
    {
        if (entry.path().extension() != ".xml")
            continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(text.begin(), text.end(), start), end; it != end; ++it)
        {
            const std::string level = entry.path().filename().string();
            EXPECT_EQ((*it)[1].str(), "Game::") << level << ": " << it->str() << " does not reach the game";
            EXPECT_NE(std::find(tutorials.begin(), tutorials.end(), (*it)[2].str()), tutorials.end())
                << level << " starts a tutorial that is not shipped: " << (*it)[2].str();
        }
    }
}

TEST_F(TutorialFiles, EveryPagePictureLoadsAndShowsOnTheScreen)
{
    for (const std::string& file : ShippedTutorials())
    {
        CTutorialGeneric tutorial;
        tutorial.Load(file);
        for (const TutorialPage& page : tutorial.GetPages())
        {
            SCOPED_TRACE(file + ": " + page.image_filename);
            tulk::CCapturedLog log;
            std::unique_ptr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(page.image_filename));
            ASSERT_NE(sprite, nullptr);
            EXPECT_FALSE(log.Contains("[ERROR]")) << log.myText;
            EXPECT_FALSE(log.Contains("Couldn't load")) << log.myText;
            const tulk::CGfxSurface* image = sprite->GetImage();
            ASSERT_NE(image, nullptr);
            const tulk::CRect rect = sprite->GetRect();
            EXPECT_EQ(image->GetImageWidth(), rect.w) << "a page picture is shown at its own size";
            EXPECT_GT(rect.w, 1);
            EXPECT_GT(rect.h, 1);
            EXPECT_GE(rect.x, 0);
            EXPECT_GE(rect.y, 0);
            EXPECT_LE(rect.x + rect.w, 800);
            EXPECT_LE(rect.y + rect.h, 480);
        }
    }
}
} // namespace
