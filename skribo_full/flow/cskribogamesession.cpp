#include "skribo_full/flow/cskribogamesession.h"

#include "skribo_full/flow/cbuiltintutorial.h"
#include "skribo_full/flow/clevelmapcontroller.h"
#include "skribo_full/flow/csessiongameplay.h"
#include "skribo_full/flow/cstardisplay.h"
#include "skribo_full/flow/ctutorialgeneric.h"
#include "skribo_full/flow/igamemenu.h"
#include "skribo_full/flow/igameplaycore.h"
#include "skribo_full/flow/ilevelmap.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/options/coptionsgameplay.h"
#include "skribo_full/play/cplaybackbase.h"
#include "skribo_full/store/cskribolevellist.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformclock.h"
#include "tulk/util/clogger.h"
#include "tulk/util/random.h"

namespace
{
/// The button's own timer restarts whenever it has run longer than this.
constexpr uint32_t MenuButtonTimerMs = 20;
/// The corner of the screen where the pointer keeps the star counter from fading in later.
constexpr int CounterCornerWidth = 200;
constexpr int CounterCornerHeight = 80;

std::unique_ptr<IGameplayCore> MakeCore(CSkriboGameSession& session)
{
    const GameplayCoreFactory& factory = GetGameplayCoreFactory();
    std::unique_ptr<IGameplayCore> core = factory ? factory(session) : nullptr;
    if (!core)
        core = std::make_unique<CSessionGameplay>(session);
    return core;
}
} // namespace

CSkriboGameSession::CSkriboGameSession(const std::string& levelName) : myCore(MakeCore(*this))
{
    tulk::SeedRandom(tulk::GetTickCount());
    tulk::GetMouseListenerRegistry().AddGlobalListener(this);
    myCore->InstallCommands();
    const CGameMenuFactory& menus = GetGameMenuFactory();
    if (GetGameOptions().GetGameplay().mouseOnlyMenu != 0 && menus.makeButton)
        myMenuButton = menus.makeButton();
    myMapController = std::make_unique<CLevelMapController>();
    myMapController->myOwner = this;

    if (levelName == OpenMapName)
        OpenMap(std::string());
    else if (levelName.empty())
        LoadNextLevel();
    else
        LoadLevelByName(levelName);
}

CSkriboGameSession::~CSkriboGameSession()
{
    myMenu.reset();
    ReleaseMovieBars();
    myMapController.reset();
    ReleaseTutorial();
    myCore.reset();
    tulk::GetMouseListenerRegistry().Unregister(this);
}

void CSkriboGameSession::RemoveButtons()
{
    myCore->RemoveDrawingButton();
    myMenuButton.reset();
}

bool CSkriboGameSession::IsMapShown() const
{
    return myMapController->myMap != nullptr;
}

std::string CSkriboGameSession::GetEditLevelName() const
{
    if (const ILevelMap* map = myMapController->myMap.get())
        return map->GetCurrentLevel();
    return myLevelName;
}

void CSkriboGameSession::RunStatement(const std::string& statement)
{
    if (!OnCommand(statement))
        myCore->RunScript(statement);
}

void CSkriboGameSession::LoadLevel()
{
    if (IsMapShown() || tulk::IsWorkStopRequested())
        return;
    ReloadGameplayOptions(nullptr, GetGameOptions().GetGameplay());
    myMapController->myCurrentLevel = myLevelName;
    myMapController->myStarDisplay->Create();
    ReleaseMovieBars();
    tulk::LogLine(tulk::LogSuccess, "Loaded level: " + myLevelName);
    myCore->LoadLevel(myLevelName);
    myLevelUnreadable = myCore->LevelReadFailed();
    if (!myLevelUnreadable)
        MarkLastPlayed();
    mySelfResets.OnLevelStarted(tulk::GetGlobalTimer().GetTime());
    myLevelFinished = false;
    myCore->ResetCameraAnimator();
    if (myPointer)
        myCore->OnMouseMove(GetCamera().UntransformPoint(*myPointer));
}

void CSkriboGameSession::LoadLevelByName(const std::string& name)
{
    ReleaseTutorial();
    myLevelName = name;
    CSkriboLevelList& list = GetLevelList();
    list.SetCurrentLevel(name);
    myMapController->myCurrentLevel = name;
    LoadLevel();
}

void CSkriboGameSession::MarkLastPlayed()
{
    CSkriboLevelList& list = GetLevelList();
    if (list.GetLastPlayedLevel() == myLevelName)
        return;
    myLastPlayedBefore = list.GetLastPlayedLevel();
    list.SetLastPlayedLevel(myLevelName);
}

void CSkriboGameSession::ForgetEndedLevel()
{
    CSkriboLevelList& list = GetLevelList();
    if (list.GetLastPlayedLevel() == myLevelName)
        list.SetLastPlayedLevel(myLastPlayedBefore);
}

void CSkriboGameSession::LoadNextLevel()
{
    const std::string finished = myLevelName;
    myLevelName = GetLevelList().CompleteCurrentAndAdvance();
    // Without a next level (the last one, or a level the list does not hold) the map opens on
    // the finished level: loading the empty name would keep it, finished again every frame.
    if (myLevelName.empty())
    {
        myLevelName = finished;
        myCore->ClearLevel();
        OpenMap(finished);
        return;
    }
    if (!GetGameOptions().GetGameplay().showMapAfterLevelFinish)
    {
        ReleaseTutorial();
        LoadLevel();
        return;
    }
    myCore->ClearLevel();
    OpenMap(finished);
}

void CSkriboGameSession::ShowOnMapAs(const std::string& level, const std::string& mapLevel)
{
    myStandInLevel = level;
    myStandInMapLevel = mapLevel;
}

void CSkriboGameSession::OpenMap(const std::string& name)
{
    // A program asked to end builds no map on its way out (it takes a good part of a second).
    if (tulk::IsWorkStopRequested())
        return;
    const std::string shown = !name.empty() && name == myStandInLevel ? myStandInMapLevel : name;
    const std::string level = shown.empty() ? GetLevelList().GetLastPlayedLevel() : shown;
    ReleaseTutorial();
    tulk::Gfx::UpdateLoadingProgress(0);
    myCore->ClearLevel();
    tulk::Gfx::UpdateLoadingProgress(10);
    // The map shows its own counter: the level's would show beside it with its old number,
    // a rising big star over the map.
    myMapController->myStarDisplay->Hide();
    myMapController->myLevelToShow = level;
    myMapController->OpenMap();
    tulk::Gfx::UpdateLoadingProgress(100);
    ++myPauseCounter;
    if (myMenuButton)
        myMenuButton->Show();
}

void CSkriboGameSession::PlayLevelFromMap(std::string levelFile)
{
    --myPauseCounter;
    myMapController->myMap.reset();
    LoadLevelByName(levelFile);
}

void CSkriboGameSession::SetLevelFinished()
{
    if (!myLevelFinished)
        myLevelFinished = true;
}

void CSkriboGameSession::StartBuiltInTutorial()
{
    if (myTutorial.IsValid())
        return;
    ReplaceTutorial(tulk::CSharedPtr<ITutorial>(new CBuiltInTutorial()));
}

void CSkriboGameSession::StartTutorial(const std::string& fileName)
{
    tulk::CSharedPtr<ITutorial> tutorial(new CTutorialGeneric());
    tutorial->Load(fileName);
    ReplaceTutorial(tutorial);
}

void CSkriboGameSession::ReplaceTutorial(const tulk::CSharedPtr<ITutorial>& tutorial)
{
    myTutorial = tutorial;
    myTutorialIsLevels = IsRunningLevelScript();
    myCore->SetTutorial(myTutorial);
}

void CSkriboGameSession::ReleaseTutorial()
{
    if (!myTutorial.IsValid())
        return;
    myTutorial.Release();
    myCore->SetTutorial(tulk::CSharedPtr<ITutorial>());
}

void CSkriboGameSession::TellTutorialAccessMenu()
{
    if (myTutorial.IsValid())
        myTutorial->OnAccessMenu();
}

void CSkriboGameSession::OpenMenu()
{
    const CGameMenuFactory& menus = GetGameMenuFactory();
    if (!menus.makeMenu)
    {
        tulk::LogLine(tulk::LogError, "[ERROR] Game: no in-game menu to open");
        return;
    }
    if (tulk::IsWorkStopRequested())
        return;
    // The open menu stays (a level's script may ask a thousand times in one frame); one that
    // is closing is replaced, and the counter its opening raised stays raised for the new one.
    if (myMenu && !myMenu->IsClosing())
        return;
    if (!myMenu)
        ++myPauseCounter;
    const bool overMap = IsMapShown();
    if (overMap)
        SetMapPen(false);
    myMenu.reset();
    // The menu is the game's, whoever opens it (a level's script may): it is made outside any
    // level's picture account, never refused for the level's bounds nor charged to them.
    const tulk::CPictureScope gamePictures(nullptr);
    // While the menu is open it holds the keys: Escape reaches the session through it.
    myMenu = menus.makeMenu(!overMap, [this] { OnEscPressed(); });
    if (myMenuButton && !myMenuButton->myMenuOpen)
        myMenuButton->myMenuOpen = true;
}

void CSkriboGameSession::SetMapPen(bool enabled)
{
    if (ILevelMap* map = myMapController->myMap.get())
        map->SetPenEnabled(enabled);
}

void CSkriboGameSession::HandleMenuChoice()
{
    IGameMenu& menu = *myMenu;
    if (menu.myRestart)
    {
        LoadLevel();
        menu.myRestart = false;
    }
    else if (menu.myLoadRequest)
    {
        // The menu is kept while its request waits, so a request is never left here.
        menu.myLoadRequest = false;
    }
    else if (menu.myMap)
    {
        menu.myMap = false;
        OpenMap(myLevelName);
    }
    else if (menu.myLevelChosen)
    {
        menu.myLevelChosen = false;
        // Over the map the chosen level is picked as on the map, which closes it.
        const std::string chosen = GetLevelList().GetFilename(menu.myLevelIndex);
        if (IsMapShown())
            PlayLevelFromMap(chosen);
        else
            LoadLevelByName(chosen);
    }
    else if (menu.myQuit)
    {
        menu.myQuit = false;
        myQuitRequested = true;
    }
}

void CSkriboGameSession::CloseMenu()
{
    HandleMenuChoice();
    if (myMenuButton)
        myMenuButton->Show();
    if (IsMapShown())
        SetMapPen(true);
    myMenu.reset();
    --myPauseCounter;
}

void CSkriboGameSession::Update()
{
    if (myLevelUnreadable)
    {
        ReturnFromUnreadableLevel();
        return;
    }
    DropClosedMovieBars();
    if (myMenuButton)
    {
        if (myMenuButton->GetTimer().GetTime() > MenuButtonTimerMs)
            myMenuButton->GetTimer().Restart();
        if (myMenuButton->TakePressed())
        {
            TellTutorialAccessMenu();
            OpenMenu();
        }
    }
    if (myMenu)
    {
        myMenu->Update();
        if (myMenu->IsClosing() && !myMenu->HoldsLoadWindow())
            CloseMenu();
    }
    else
    {
        if (ILevelMap* map = myMapController->myMap.get())
            map->Update();
        myMapController->myStarDisplay->Update();
        if (IsMapShown())
            return;
    }
    UpdateLevelBetweenFrames();
    if (myPauseCounter == 0)
        myCore->UpdateFrame();
    // A level whose work passed the backstop is ended once its menu is closed: nothing more is
    // made for it meanwhile.
    if (!myMenu && myCore->CheckWorkStopped())
    {
        EndStoppedLevel();
        return;
    }
    if (myPauseCounter != 0)
        return;
    const CStarDisplay& display = *myMapController->myStarDisplay;
    if (!myLevelFinished && myCore->IsLevelComplete() && display.GetTime() >= display.myBigStarEndTime)
        SetLevelFinished();
    if (myLevelFinished)
        LoadNextLevel();
}

void CSkriboGameSession::UpdateLevelBetweenFrames()
{
    const tulk::CPictureScope levelPictures(myCore->GetPictureAccount());
    std::optional<tulk::CWorkWindow> levelWork;
    if (tulk::CWorkLedger* ledger = myCore->GetWorkLedger())
        levelWork.emplace(*ledger, tulk::CWorkWindow::Kind::Frame);
    myCore->UpdateCameraAnimator();
    if (!myTutorial.IsValid())
        return;
    {
        // A level's tutorial shows the pages the level names: read within the level's files and
        // read budget, as the script that started it.
        std::optional<CLevelScriptScope> levelFiles;
        if (myTutorialIsLevels)
            levelFiles.emplace();
        myTutorial->Update();
    }
    if (myTutorial->IsFinished())
        ReleaseTutorial();
}

void CSkriboGameSession::OnButtonDown(int buttonMask)
{
    if (myPauseCounter != 0)
        return;
    myCore->OnMouseButtonDown(buttonMask);
    myButtonHeld = true;
}

void CSkriboGameSession::OnButtonUp(int buttonMask)
{
    if (myPauseCounter != 0)
        return;
    myButtonHeld = false;
    myCore->OnMouseButtonUp(buttonMask);
}

void CSkriboGameSession::OnMouseMove(int x, int y)
{
    myPointer = tulk::CPoint(x, y);
    if (myPauseCounter != 0)
        return;
    myCore->OnMouseMove(GetCamera().UntransformPoint(tulk::CPoint(x, y)));
    CStarDisplay& display = *myMapController->myStarDisplay;
    if (!myButtonHeld && x < CounterCornerWidth && y < CounterCornerHeight && !display.myFadeStarted)
        display.myFadeStarted = true;
}
