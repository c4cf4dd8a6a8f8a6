// The main menu under the new game's question, as the game runs them: the menu is the sub-task
// of the application task "Game", which opens the real pop-ups over it.
#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/menu/cskribomainmenutask.h"
#include "skribo_full/menu/cskribomainmenutaskimpl.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/popup/cconfirmbox.h"
#include "skribo_full/popup/cpopupmanager.h"
#include "skribo_full/popup/ipopupwebinterface.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"

#include "tests/skribo_full/menu/menutestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace menuquestiontest
{
namespace
{
using menutest::ScreenRect;
using tulk::CRect;
using Lines = std::vector<std::string>;

constexpr CRect ContinueButton(372, 312, 282, 64);
constexpr CRect NewGameButton(379, 378, 268, 64);
constexpr CRect HowToButton(307, 444, 413, 64);
constexpr CRect OptionsButton(403, 509, 222, 64);
constexpr CRect QuitButton(418, 575, 190, 64);

class MainMenuQuestionTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        CAppTaskPlugins& plugins = GetAppTaskPlugins();
        plugins.subTasks[CSkriboMainMenuTask::SubTaskName] = []
        { return std::make_unique<CSkriboMainMenuTask>(); };
        plugins.makePopUpManager = [] { return std::make_unique<CPopUpManager>(GetPopUpWebInterface()); };
        RegisterAppTaskFactory(CSkriboTaskManager::TypeName);
    }
    void TearDown() override
    {
        // The tasks go first, and their widgets with them.
        tulk::CTaskFactory::DeleteSingleton();
        tulk::CKernel::DeleteSingleton();
        CCursorManager::DeleteSingleton();
        GetAppTaskPlugins() = CAppTaskPlugins();
        MenuTest::TearDown();
    }

    /// The application task "Game" on the main menu, without the logo.
    void Start()
    {
        tulk::CScriptArgumentList arguments;
        tulk::AddStringArgument(arguments, CSkriboMainMenuTask::SubTaskName);
        ASSERT_TRUE(tulk::GetTaskFactory().StartTask(CSkriboTaskManager::TypeName, "Game", 10, &arguments));
        app = dynamic_cast<CSkriboTaskManager*>(tulk::GetTaskFactory().FindTask("Game"));
        ASSERT_NE(app, nullptr);
    }
    /// One pass of the main loop, 17 ms of game time later.
    void Pass(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            clock.Advance(CPopUpManager::StepMs);
            app->Update();
        }
    }
    /// The menu's state; none once it was left.
    CSkriboMainMenuTask::CSkriboMainMenuTaskImpl* Menu() const
    {
        auto* menu = dynamic_cast<CSkriboMainMenuTask*>(app->GetSubTask());
        return menu != nullptr ? menu->GetImpl() : nullptr;
    }
    /// Passes until the question has gone and the menu runs again.
    void UntilTheQuestionHasGone()
    {
        for (int i = 0; i < 200 && app->GetPopUpManager() != nullptr; ++i)
            Pass();
        ASSERT_EQ(app->GetPopUpManager(), nullptr);
        Pass(2);
    }

    CSkriboTaskManager* app = nullptr;
};

TEST_F(MainMenuQuestionTest, NoButtonOfTheMenuAnswersUnderTheQuestionAndNoLeavesTheMenuAsItWas)
{
    UseLevelList({"data/levels/a.xml*", "data/levels/b.xml"}, true, 1);
    Start();
    Pass(2);
    ASSERT_NE(Menu(), nullptr);
    const Lines before = DesktopWidgets();

    TapAt(NewGameButton);
    ASSERT_NE(app->GetPopUpManager(), nullptr);
    Pass(40);
    // How to play, Options and Quit lie below the box; Continue lies under it.
    for (const CRect& button : {HowToButton, OptionsButton, QuitButton, ContinueButton})
    {
        TapAt(button);
        Pass(2);
    }
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->GetScreen(), MainMenuScreen::MainMenu);
    EXPECT_FALSE(Menu()->IsChosen());

    tulk::CWidget* no = FindWidget(CConfirmBox::NoButtonName);
    ASSERT_NE(no, nullptr);
    const CRect noRect = no->GetRect();
    Tap(noRect.x + noRect.w / 2, noRect.y + noRect.h / 2);
    UntilTheQuestionHasGone();
    ASSERT_NE(Menu(), nullptr) << "a choice made under the question ran once it had gone";
    EXPECT_FALSE(Menu()->IsChosen());
    EXPECT_EQ(Menu()->GetScreen(), MainMenuScreen::MainMenu);
    EXPECT_EQ(DesktopWidgets(), before) << "the same panel, Continue still offered";
    EXPECT_TRUE(GetLevelList().IsCompletedAt(1));
    EXPECT_EQ(GetLevelList().GetStarManager().CountCollected(), 1);

    // With the question gone the buttons answer again.
    TapAt(HowToButton);
    EXPECT_EQ(Menu()->GetScreen(), MainMenuScreen::HowTo);
}

TEST_F(MainMenuQuestionTest, YesUnderTheQuestionStillStartsTheNewGame)
{
    UseLevelList({"data/levels/a.xml*", "data/levels/b.xml"}, true, 1);
    Start();
    Pass(2);
    TapAt(NewGameButton);
    Pass(40);
    tulk::CWidget* yes = FindWidget(CConfirmBox::YesButtonName);
    ASSERT_NE(yes, nullptr);
    const CRect yesRect = yes->GetRect();
    Tap(yesRect.x + yesRect.w / 2, yesRect.y + yesRect.h / 2);
    EXPECT_FALSE(GetLevelList().IsCompletedAt(1));
    EXPECT_EQ(GetLevelList().GetStarManager().CountCollected(), 0);
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->GetChosenLine(), "Game::StartSubTask( Game, \"data/levels/a.xml\");");
}
} // namespace
} // namespace menuquestiontest
