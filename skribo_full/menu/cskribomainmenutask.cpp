/*
 * Runs the main menu as a task. Init makes the implementation and Update drives it each frame.
 * Once a choice is made, Update tears the implementation down and hands the chosen console line to
 * the console. The implementation shows the logo first when asked, then the main menu panel over
 * the animated background, and it opens sub-screens whose leftover widgets its Update deletes.
 * Choices are one-shot: the first of continue, new game or quit sets the chosen line, and the
 * handlers do nothing after that.
 */
#include "skribo_full/menu/cskribomainmenutask.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/menu/clogoscreen.h"
#include "skribo_full/menu/cmainmenubackground.h"
#include "skribo_full/menu/cmenubutton.h"
#include "skribo_full/menu/cskribomainmenutaskimpl.h"
#include "skribo_full/menu/menulevellist.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformclock.h"
#include "tulk/util/random.h"
#include "tulk/widgets/cdesktopwidget.h"

namespace
{
using Impl = CSkriboMainMenuTask::CSkriboMainMenuTaskImpl;

// Each choice is a console statement that runs after the menu is gone; continue starts the map
// sub-task.
constexpr const char* ContinueLine = "Game::StartSubTask( Game, \"?open_map?\");";
constexpr const char* QuitLine = "Quit()";
/// The panel of the first main menu, and the larger one of a main menu come back to.
constexpr tulk::CRect FirstPanelRect(361, 280, 302, 392);
constexpr tulk::CRect ReturnPanelRect(323, 245, 377, 525);
constexpr const char* PanelName = "mainmenu Window";
/// The new game's question in the player's language: "A new game clears all your stars."
constexpr const char* NewGameQuestion = "data/gfx/ui/confirm_new_game.xml";

std::string NewGameLine(const std::string& levelFile)
{
    return "Game::StartSubTask( Game, \"" + levelFile + "\");";
}
} // namespace

// The task.

CSkriboMainMenuTask::CSkriboMainMenuTask(tulk::CConsole* lineConsole) : myLineConsole(lineConsole) {}

CSkriboMainMenuTask::~CSkriboMainMenuTask() = default;

bool CSkriboMainMenuTask::Init(const tulk::CScriptArgumentList* arguments)
{
    bool showLogo = false;
    // The logo shows only when the first argument is a number that is not 0 after truncation to
    // int: 1 shows it, 0.5 does not.
    if (arguments != nullptr && !arguments->empty() &&
        tulk::IsArgumentOfKind(*arguments, 0, tulk::ScriptValueKind::Number))
        showLogo = static_cast<int>(tulk::GetArgumentNumber(*arguments, 0)) != 0;
    // The old implementation is destroyed before the new one is built, so its panel and buttons
    // leave the desktop before the new panel is made.
    myImpl.reset();
    tulk::CConsole& console = myLineConsole != nullptr ? *myLineConsole : tulk::GetProgramConsole();
    myImpl = std::make_unique<CSkriboMainMenuTaskImpl>(showLogo, console);
    return true;
}

void CSkriboMainMenuTask::Update()
{
    if (!myImpl)
        return;
    myImpl->Update();
    if (!myImpl->IsChosen())
        return;
    myImpl->DeletePanel();
    // Copied before the reset below, which destroys the implementation that holds the line.
    const std::string line = myImpl->GetChosenLine();
    // The menu's widgets are deleted before the statement runs; with an empty line the task stays
    // without an implementation and its updates do nothing.
    myImpl.reset();
    if (line.empty())
        return;
    tulk::CConsole& console = myLineConsole != nullptr ? *myLineConsole : tulk::GetProgramConsole();
    // Normally deletes this task: nothing of it is touched after.
    console.RunStatement(line, false);
}

void CSkriboMainMenuTask::Exit()
{
    myImpl.reset();
}

bool CSkriboMainMenuTask::RunStatement(const std::string& statement)
{
    if (myImpl)
        myImpl->HandleStatement(statement);
    return true;
}

void RegisterMainMenuTask()
{
    tulk::RegisterTaskType<CSkriboMainMenuTask>(CSkriboMainMenuTask::TypeName);
    GetAppTaskPlugins().subTasks.emplace(CSkriboMainMenuTask::SubTaskName,
                                         [] { return std::make_unique<CSkriboMainMenuTask>(); });
}

// The implementation: construction, updates and the main menu itself.

Impl::CSkriboMainMenuTaskImpl(bool showLogo, tulk::CConsole& console) : myConsole(console)
{
    // Seeded here so that the random branch swing durations differ from run to run.
    tulk::SeedRandom(tulk::GetTickCount());
    if (showLogo)
        myLogo = std::make_unique<CLogoScreen>();
    else
        BuildMainMenu();
}

Impl::~CSkriboMainMenuTaskImpl()
{
    // Whichever way the menu ends, nothing of it stays on the desktop.
    DisconnectAll(*this);
    myPanel.Delete();
    myBackButton.Delete();
    myHowToButton.Delete();
    myCreditsButton.Delete();
    mySoundButton.Delete();
    myLanguageButton.Delete();
    DeleteLanguageList();
    myCreditsTapButton.Delete();
}

MainMenuScreen Impl::GetScreen() const
{
    // Checked in this order, so an open sub-screen wins over a panel still on the desktop: while
    // the how-to image is set, HowTo is returned whatever else exists.
    if (myLogo)
        return MainMenuScreen::Logo;
    if (myHowToImage)
        return MainMenuScreen::HowTo;
    if (mySoundLabel)
        return MainMenuScreen::Options;
    if (myCreditsSprite)
        return MainMenuScreen::Credits;
    if (HasLanguageList())
        return MainMenuScreen::LanguageList;
    if (myPanel)
        return MainMenuScreen::MainMenu;
    return MainMenuScreen::None;
}

void Impl::Update()
{
    // The background animates and the logo advances only while no sub-screen is open.
    const bool subScreenOpen = myHowToImage || mySoundLabel || myCreditsSprite;
    if (!subScreenOpen)
    {
        // A leftover language button is deleted and this update ends there; the other leftover
        // buttons go on the next update.
        if (myLanguageButton)
        {
            myLanguageButton.Delete();
            return;
        }
        myCreditsButton.Delete();
        myBackButton.Delete();
        myCreditsTapButton.Delete();
        myHowToButton.Delete();
        if (myLogo)
        {
            myLogo->Update();
            if (myLogo->IsDone())
                BuildMainMenu();
            return;
        }
        if (myBackground)
            myBackground->UpdateMainMenuBackground();
        return;
    }
    myPanel.Delete();
    // A music toggle rebuilds the sound button once, on the next update, and then clears the flag.
    if (mySoundLabel && myMusicToggled)
    {
        BuildSoundButton();
        myMusicToggled = false;
    }
    DeleteLanguageList();
    if (!mySoundLabel)
        myCreditsButton.Delete();
    if (!myCreditsSprite)
        myCreditsTapButton.Delete();
}

void Impl::HandleStatement(const std::string& statement)
{
    // Escape only counts while the logo shows; the logo then ends on the next update.
    if (statement == "EscPressed()" && myLogo)
        myLogo->SetDone();
    else if (statement == NewGameConfirmedStatement)
        StartNewGame();
}

void Impl::BuildMainMenu()
{
    myLogo.reset();
    const bool continueOffered = IsContinueOffered();
    myPanel.Reset(new CMenuButton(&tulk::GetDesktopWidget(), FirstPanelRect, PanelName));
    CreateMainMenuButtons(*myPanel.Get(), continueOffered);
    ConnectMainMenuButtons();
    // The old background is released before the new one loads, so its sprites are gone first.
    myBackground.reset();
    myBackground = std::make_unique<CMainMenuBackground>();
    myTimer.Restart();
}

void Impl::ShowMainMenu()
{
    LeaveOptionsScreen();
    myHowToImage.reset();
    myHowToText.reset();
    mySoundLabel.reset();
    mySoundButton.Delete();
    myLanguageLabel.reset();
    myLanguageButton.Delete();
    myCreditsButton.Delete();
    myCreditsSprite.reset();
    if (myBackground)
        myBackground->ShowMainMenuBackground();
    const bool continueOffered = IsContinueOffered();
    // A menu that is come back to uses the larger return rectangle and checks again whether
    // continue is offered.
    myPanel.Reset(new CMenuButton(&tulk::GetDesktopWidget(), ReturnPanelRect, PanelName));
    CreateMainMenuButtons(*myPanel.Get(), continueOffered);
    ConnectMainMenuButtons();
}

void Impl::ConnectMainMenuButtons()
{
    const struct
    {
        int slot;
        void (Impl::*handler)();
    } connections[] = {{0, &Impl::OnContinue},
                       {1, &Impl::OnNewGame},
                       {7, &Impl::ShowHowTo},
                       {2, &Impl::ShowOptions},
                       {5, &Impl::OnQuit}};
    for (const auto& connection : connections)
    {
        // Slot 0 is empty when continue is not offered; GetButton then gives null and the
        // connection is skipped.
        if (tulk::CButtonWidget* button = myPanel->GetButton(connection.slot))
            tulk::Connect(button->Clicked, this, connection.handler);
    }
}

void Impl::Choose(const std::string& line)
{
    myChosenLine = line;
    myChosen = true;
}

void Impl::OnContinue()
{
    if (!myChosen)
        Choose(ContinueLine);
}

void Impl::OnNewGame()
{
    if (myChosen)
        return;
    // Without progress there is nothing to lose, so the new game starts at once.
    if (!HasProgress())
    {
        StartNewGame();
        return;
    }
    // One tap must not lose the player's progress: the question's YES starts the new game,
    // its NO and Escape keep everything.
    myConsole.RunStatement(std::string("Game::OpenPopUp( popup_confirm, \"") + NewGameQuestion +
                               "\", \"Game::" + NewGameConfirmedStatement + "\" )",
                           false);
}

void Impl::StartNewGame()
{
    // The sub-task to start is the level file that StartNewGameProgress returns.
    if (!myChosen)
        Choose(NewGameLine(StartNewGameProgress()));
}

void Impl::OnQuit()
{
    if (!myChosen)
        Choose(QuitLine);
}

tulk::CButtonWidget* Impl::MakeButton(const std::string& name, const tulk::CRect& designRect,
                                      const std::string& picture, void (Impl::*handler)())
{
    // The button is parented to the desktop, not to the panel, so deleting the panel leaves it in
    // place.
    auto* button = new tulk::CButtonWidget(&tulk::GetDesktopWidget(), designRect, false, name, picture);
    tulk::Connect(button->Clicked, this, handler);
    return button;
}
