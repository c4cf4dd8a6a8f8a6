/*
 * Tests the pop-up layer in two ways. AppTaskPopUpTest runs a CSkriboTaskManager whose "Menu"
 * sub-task is a CNotingScreen, opens a pop-up by script statement and steps the main loop on the
 * fixture's clock. The journal then shows whether the screen below was paused, resumed and updated
 * in the right order. PopUpDataTest points the program folder at the shipped data and installs the
 * SDL graphics factory and a recording 800×480 screen. It then opens each pop-up kind through a
 * CPopUpManager to check its pictures, fonts and log output. Both fixtures undo their global
 * settings in TearDown.
 */
#include "skribo_full/app/popupstartup.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/popup/ipopupmanager.h"
#include "skribo_full/popup/cpopup.h"
#include "skribo_full/popup/cpopupmanager.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/cresourcearchive.h"

#include "tests/skribo_full/popup/popuptestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace popuptest
{
namespace
{
using Journal = std::vector<std::string>;

/// A screen below the pop-ups that notes its pauses and updates.
class CNotingScreen : public tulk::CTask
{
public:
    // Every call is appended to the journal it was given, which it holds by reference, so that
    // journal must outlive the screen.
    explicit CNotingScreen(Journal& journal) : myJournal(journal) {}
    void Update() override { myJournal.push_back("Update"); }
    void OnPause() override { myJournal.push_back("OnPause"); }
    void OnResume() override { myJournal.push_back("OnResume"); }

private:
    Journal& myJournal;
};

class AppTaskPopUpTest : public PopUpTest
{
protected:
    void SetUp() override
    {
        PopUpTest::SetUp();
        RegisterPopUps();
        // The task manager builds its "Menu" screen through this factory, so Init with the
        // argument "Menu" below yields a CNotingScreen writing into this fixture's journal.
        GetAppTaskPlugins().subTasks["Menu"] = [this] { return std::make_unique<CNotingScreen>(journal); };
    }
    void TearDown() override
    {
        // The task is destroyed before the plug-in table and the cursor manager are reset. The
        // table is replaced by a default-constructed one so the "Menu" entry does not carry into
        // later tests.
        task.reset();
        GetAppTaskPlugins() = CAppTaskPlugins();
        CCursorManager::DeleteSingleton();
        PopUpTest::TearDown();
    }
    /// One pass of the main loop, 17 ms of game time later.
    void Pass()
    {
        clock.Advance(CPopUpManager::StepMs);
        task->Update();
    }

    std::unique_ptr<CSkriboTaskManager> task = std::make_unique<CSkriboTaskManager>();
};

TEST_F(AppTaskPopUpTest, TheTimePlayedBoxPausesTheScreenAndEscapeSlidesItAway)
{
    tulk::CScriptArgumentList menu;
    tulk::AddStringArgument(menu, "Menu");
    task->Init(&menu);
    // Drops whatever Init wrote, so the journal shows only what opening and closing the pop-up do.
    journal.clear();
    EXPECT_TRUE(task->RunStatement("OpenPopUp( popup_timeplayed )"));
    EXPECT_EQ(journal, Journal{"OnPause"});
    auto* manager = dynamic_cast<CPopUpManager*>(task->GetPopUpManager());
    ASSERT_NE(manager, nullptr);
    // Escape while it slides in is ignored; after its arrival it closes.
    Pass();
    EXPECT_TRUE(task->RunStatement("EscPressed()"));
    EXPECT_NE(manager->GetCurrent(), nullptr);
    // Thirty steps of StepMs let the slide-in finish, so the second Escape is accepted and
    // GetCurrent becomes null.
    for (int i = 0; i < 30; ++i)
        Pass();
    EXPECT_TRUE(task->RunStatement("EscPressed()"));
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    // Closing only starts the slide out, and the manager stays until it is gone. The loop
    // therefore steps until GetPopUpManager returns null, capped at 100 passes so a pop-up that
    // never leaves fails the test instead of hanging it.
    int passes = 0;
    while (task->GetPopUpManager() != nullptr && passes < 100)
    {
        Pass();
        ++passes;
    }
    EXPECT_EQ(task->GetPopUpManager(), nullptr);
    // No "Update" entry appears although the task was updated many times: the screen below stays
    // paused for the pop-up's whole life and is resumed once.
    EXPECT_EQ(journal, (Journal{"OnPause", "OnResume"}));
    EXPECT_TRUE(tulk::GetDesktopWidget().GetChildren().empty());
    // With the pop-up gone, the next pass reaches the screen's Update again.
    Pass();
    EXPECT_EQ(journal.back(), "Update");
}

/// The pop-ups made from the program folder's packs, with the real image loader.
class PopUpDataTest : public tulk::test::WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The archive singleton is deleted right after the folder change, so it is not kept from
        // whatever folder was set before.
        tulk::SetProgramFolder(SKRIBO_PROGRAM_DIR);
        tulk::CResourceArchive::DeleteSingleton();
        tulk::Gfx::SetFactory(&factory);
        tulk::Gfx::SetScreen(&screen);
        tulk::GetScreenLayer()->SetContainer(std::make_unique<tulk::CLayerImpl>());
        tulk::RegisterTextSprite();
        SizedDesktop();
    }
    void TearDown() override
    {
        // The singletons the test made are deleted and the graphics globals unset. The saved
        // folder is then restored before the archive is dropped once more.
        WidgetTest::TearDown();
        tulk::CScreenLayer::DeleteSingleton();
        tulk::CTweenUpdater::DeleteSingleton();
        tulk::CSpriteFactory::DeleteSingleton();
        tulk::Gfx::SetScreen(nullptr);
        tulk::Gfx::SetFactory(nullptr);
        tulk::CTextureManager::DeleteSingleton();
        tulk::SetProgramFolder(mySavedFolder);
        tulk::CResourceArchive::DeleteSingleton();
    }

    // Initialised at construction, before SetUp changes the folder, so TearDown can restore the
    // folder that was in force.
    std::string mySavedFolder = tulk::GetProgramFolder();
    tulk::CGfxFactorySDL factory;
    tulk::test::CRecordingScreen screen{800, 480};
    // Handed to CPopUpManager, which takes a web interface on construction.
    CFakeWebInterface web;
};

/// Whether the sprite shows its picture unscaled: a widget that resized it would have made
/// a scaled copy of another width.
bool KeepsItsPictureWidth(const tulk::CSprite& sprite)
{
    const tulk::CGfxSurface* image = sprite.GetImage();
    return image != nullptr && image->GetImageWidth() == sprite.GetRect().w;
}

TEST_F(PopUpDataTest, EveryPopUpFindsItsPicturesFontsAndDescriptionsAndNoPictureIsScaled)
{
    // Both captures collect log lines at their level for the whole test, and the last two checks
    // require both to stay empty.
    tulk::test::CLogLevelCapture warnings(tulk::LogWarning);
    tulk::test::CLogLevelCapture errors(tulk::LogError);
    CPopUpManager manager(web);
    // Kinds 0 to 5 are opened in turn on one manager, and each is checked through GetCurrent right
    // after its Open.
    for (int kind = 0; kind <= 5; ++kind)
    {
        // The question's title names the picture of its words.
        manager.Open(kind, kind == 5 ? "data/gfx/ui/confirm_new_game.xml" : "data/levels/level_01.xml", "");
        const CPopUp* popUp = manager.GetCurrent();
        ASSERT_NE(popUp, nullptr) << kind;
        const tulk::CWidget* root = popUp->GetRoot();
        ASSERT_TRUE(root->GetSprite().IsValid()) << kind;
        EXPECT_TRUE(KeepsItsPictureWidth(*root->GetSprite())) << kind;
        for (const tulk::CWidget* child : root->GetChildren())
        {
            const tulk::CSharedPtr<tulk::CSprite> sprite = child->GetSprite();
            ASSERT_TRUE(sprite.IsValid()) << kind << " " << child->GetName();
            // Every child's sprite must be exactly as wide as its widget. For picture sprites,
            // together with the unscaled check below, this means the picture file already has the
            // widget's width.
            EXPECT_EQ(sprite->GetRect().w, child->GetRect().w) << kind << " " << child->GetName();
            if (sprite->GetType() != tulk::SpriteTypeText)
            {
                EXPECT_TRUE(KeepsItsPictureWidth(*sprite)) << kind << " " << child->GetName();
                continue;
            }
            // The type check above makes this static_cast hold, since only text sprites get here.
            const auto* text = static_cast<const tulk::CTextSprite*>(sprite.Get());
            EXPECT_NE(text->GetFont(), nullptr) << kind << " " << child->GetName();
            // A backdrop is optional; when present it must meet the same no-scaling rule.
            if (const tulk::CSprite* backdrop = text->GetBackdrop())
            {
                EXPECT_TRUE(KeepsItsPictureWidth(*backdrop)) << kind << " " << child->GetName();
            }
        }
    }
    EXPECT_EQ(warnings.lines, std::vector<std::string>{});
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}
} // namespace
} // namespace popuptest
