/*
 * Checks that the application task's web-interface screens report a login through the application
 * task's pop-ups, and that without that task they show nothing and log a warning. SetUp swaps the
 * pop-up manager factory in the plugins for one that writes each Open and Close into the fixture's
 * journal. It also installs these screens as the web interface's default, registers the
 * application task type and turns off automatic updates. TearDown deletes the singletons and
 * restores the plugins and the option, so each test starts from scratch.
 */
#include "skribo_full/flow/capptaskwebscreens.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/popup/ipopupmanager.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/share/cwebapi.h"
#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"

#include <gtest/gtest.h>

namespace
{
using Journal = std::vector<std::string>;

// Pop-up manager that only records Open and Close as text lines, so a test can compare the whole
// sequence at once; IsFinished always answers false.
class CJournalPopUps : public IPopUpManager
{
public:
    explicit CJournalPopUps(Journal& journal) : myJournal(journal) {}
    void Open(int kind, const std::string& title, const std::string& text) override
    {
        myJournal.push_back("open " + std::to_string(kind) + " " + title + " | " + text);
    }
    void Close() override { myJournal.push_back("close"); }
    void OnEnter() override {}
    void Update() override {}
    bool IsFinished() const override { return false; }

private:
    Journal& myJournal;
};

class AppTaskWebScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda captures this, so pop-ups the task makes write into this test's journal;
        // TearDown resets the plugins, and no later test reaches this journal through them.
        GetAppTaskPlugins().makePopUpManager = [this] { return std::make_unique<CJournalPopUps>(myJournal); };
        SetDefaultWebInterfaceScreens(&GetAppTaskWebScreens());
        RegisterAppTaskFactory(CSkriboTaskManager::TypeName);
        GetGameOptions().GetGame().automaticUpdates = false;
    }
    void TearDown() override
    {
        // The web interface goes first and its default screens are cleared next, then the other
        // singletons, so the next test builds each of them anew.
        CWebInterface::DeleteSingleton();
        SetDefaultWebInterfaceScreens(nullptr);
        CWebApi::DeleteSingleton();
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        CCursorManager::DeleteSingleton();
        GetAppTaskPlugins() = CAppTaskPlugins();
        GetGameOptions().GetGame().automaticUpdates = true;
    }

    tulk::CTemporaryFolder myFolder{true};
    Journal myJournal;
};

TEST_F(AppTaskWebScreensTest, AFailedLoginShowsItsCauseOnTheApplicationTasksPopUps)
{
    // The screens look up the application task by the name "Game", which the warning in the second
    // test also names.
    ASSERT_TRUE(tulk::GetTaskFactory().StartTask(CSkriboTaskManager::TypeName, "Game", 10, nullptr));
    GetWebInterface().Login("me@example.invalid");
    GetWebInterface().PollRequest();
    // Expected order: the connecting pop-up (kind 1), its close, then a kind 2 pop-up with the
    // failure text and "Game::OpenPopUp(popup_login)" after the bar.
    EXPECT_EQ(myJournal, (Journal{"open 1 Connecting to... | me@example.invalid", "close",
                                  "open 2 Sorry, level sharing is not available: the game cannot log in. | "
                                  "Game::OpenPopUp(popup_login)"}));
}

TEST_F(AppTaskWebScreensTest, WithoutTheApplicationTaskNothingIsShownAndALineLogged)
{
    test::CLogCapture log;
    // No "Game" task is started in this test, so neither call reaches a pop-up manager.
    GetAppTaskWebScreens().OpenConnecting("Connecting to...", "me");
    GetAppTaskWebScreens().ClosePopUp();
    EXPECT_TRUE(myJournal.empty());
    EXPECT_TRUE(log.Has("[WARNING] level sharing: no application task 'Game'"));
}
} // namespace
