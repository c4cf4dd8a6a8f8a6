// The game session's own statements, its debug file and the movie bars.
#include "skribo_full/flow/cskribogamesession.h"

#include "skribo_full/flow/igameplaycore.h"
#include "skribo_full/flow/itutorial.h"
#include "skribo_full/flow/clevelmapcontroller.h"
#include "skribo_full/flow/igamemenu.h"
#include "skribo_full/options/coptions.h"
#include "skribo_full/play/cplaybackbase.h"
#include "skribo_full/store/cskribolevellist.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/cspritetween.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"
#include "tulk/xml/cxmltextwriter.h"

#include <algorithm>

namespace
{
constexpr int BarWidth = 806;
constexpr int BarHeight = 81;
constexpr int BarX = -3;
/// Where the top and the bottom bar come from, stand while open and go to.
constexpr int BarStartY[2] = {-BarHeight, 480};
constexpr int BarOpenY[2] = {-3, 405};
constexpr int BarClosedY[2] = {-86, 491};
constexpr uint32_t BarSlideMs = 2000;
constexpr uint32_t BarHoldMs = 2500;
constexpr const char* BarCurve = "sin(t*1.57)";
/// The most of a level's file name that a message box shows on its line.
constexpr size_t MessageNameChars = 36;

/// Slides the bar from where it stands, ending any slide it was in.
void SlideBar(tulk::CSprite* bar, int y)
{
    tulk::GetTweenUpdater().RemoveTweensOfSprite(bar);
    new tulk::CExpressionTween(new tulk::CMoveTween(bar, BarX, y), BarSlideMs, BarCurve, true);
}
} // namespace

bool CSkriboGameSession::OnCommand(const std::string& statement)
{
    if (statement == "Reset()")
    {
        if (IsRunningLevelScript() && !mySelfResets.Allow(tulk::GetGlobalTimer().GetTime(), myLevelName))
            return true;
        LoadLevel();
        if (myTutorial.IsValid())
            myTutorial->OnResetLevel();
    }
    else if (statement == "LoadNextLevel()")
        SetLevelFinished();
    else if (statement == "SaveLevel()")
        SaveTempLevel();
    else if (statement == "LoadLevel()")
        myCore->ReadLevel(TempLevelFile);
    else if (statement == "EscPressed()")
        OnEscPressed();
    else if (statement == "OpenLoadMenu()")
        OpenLoadMenu();
    else if (statement == "CheatAllStars()")
        GetLevelList().CompleteAll();
    else if (statement == "TogglePhysicsCollisions()")
    {
        COptions& options = GetGameOptions();
        options.SetDebugFlag(DebugFlag::PhysicsShowWireframeCollisions,
                             !options.GetDebugFlag(DebugFlag::PhysicsShowWireframeCollisions));
    }
    else if (statement == "AddAGamePin()" || statement == "DebugExplosion()")
        AddGamePin();
    else if (statement == "SwapToBetweenEditorAndGame()")
    {
        myEditRequested = !GetEditLevelName().empty();
        if (!myEditRequested)
            tulk::LogLine(tulk::LogWarning, "[WARNING] Game: no level to open in the editor");
    }
    else
        return false;
    return true;
}

void CSkriboGameSession::OnEscPressed()
{
    if (myMenu)
    {
        myMenu->Close();
        if (IsMapShown())
            SetMapPen(true);
    }
    else
        OpenMenu();
    TellTutorialAccessMenu();
}

void CSkriboGameSession::OpenLoadMenu()
{
    // The developer's level chooser: the menu's buttons fade out, and the menu opens the level
    // window once its closing has run; the menu stays while the request or the window lives.
    if (!myMenu)
        OpenMenu();
    if (!myMenu)
        return;
    myMenu->myLoadRequest = true;
    myMenu->Close();
}

void CSkriboGameSession::ReturnFromUnreadableLevel()
{
    myLevelUnreadable = false;
    ForgetEndedLevel();
    if (!ReturnTestPlayToEditor())
        ReturnToMapTelling("Cannot be read");
}

void CSkriboGameSession::EndStoppedLevel()
{
    ForgetEndedLevel();
    if (!ReturnTestPlayToEditor())
        ReturnToMapTelling("Stopped");
}

bool CSkriboGameSession::ReturnTestPlayToEditor()
{
    if (myStandInLevel.empty() || myLevelName != myStandInLevel)
        return false;
    // The game task opens the editor on the edits this test play played, and the editor tells
    // the author why, as after a run of its own.
    myEditNotice = "The test play was stopped: " + myCore->DescribeEnd() + ".";
    myCore->ClearLevel();
    myEditRequested = true;
    return true;
}

void CSkriboGameSession::ReturnToMapTelling(const std::string& message)
{
    const std::string reason = myCore->DescribeEnd();
    OpenMap(myLevelName);
    // On the program's way out neither the map nor the box is made (the map stops building).
    if (tulk::IsWorkStopRequested())
        return;
    // The box has two lines: what happened and why (the bound passed), then the file's own
    // name, cut short when long, which tells the player which level; the log has the whole of
    // both. They go into a quoted argument of the statement, so they keep no quote of their own.
    std::string name = tulk::GetBaseName(myLevelName);
    if (name.size() > MessageNameChars)
        name = name.substr(0, MessageNameChars - 3) + "...";
    std::string text = message + (reason.empty() ? std::string() : ": " + reason) + "\n" + name;
    std::replace(text.begin(), text.end(), '"', '\'');
    tulk::GetProgramConsole().RunStatement("Game::OpenPopUp( popup_messagebox, \"" + text +
                                           "\", \"Game::ClosePopUp()\" )");
}

void CSkriboGameSession::SaveTempLevel()
{
    const tulk::CXmlNodePtr level = myCore->SaveLevelToXml();
    if (!level)
    {
        tulk::LogLine(tulk::LogError, std::string("[ERROR] SaveLevel: no level to save in ") + TempLevelFile);
        return;
    }
    std::string error;
    if (!tulk::CreateParentFolders(tulk::ResolveProgramPath(TempLevelFile), error))
    {
        tulk::LogLine(tulk::LogError, std::string("[ERROR] SaveLevel: ") + TempLevelFile + ": " + error);
        return;
    }
    // WriteXmlFile replaces the file only by a complete new one and logs its own failure.
    if (!tulk::WriteXmlFile(*level, TempLevelFile))
        tulk::LogLine(tulk::LogError, std::string("[ERROR] SaveLevel: could not write ") + TempLevelFile);
}

void CSkriboGameSession::AddGamePin()
{
    const tulk::CVector2 pointer = myCore->GetPointerPosition();
    const tulk::CVector2 world = GetCamera().ScreenToWorld(tulk::CPoint(int(pointer.x), int(pointer.y)));
    myCore->AddUserPin(world, GamePinSprite);
}

void CSkriboGameSession::SetRecorder(std::unique_ptr<CPlaybackBase> recorder)
{
    myCore->SetRecorder(std::move(recorder));
}

void CSkriboGameSession::MovieBarsOpen()
{
    // Open bars stay as they are, and bars still sliding away come back from where they are:
    // a level that asks again and again makes no new ones.
    if (!myMovieBars.empty())
        return;
    if (!myClosedMovieBars.empty())
    {
        myMovieBars.swap(myClosedMovieBars);
        myClosedMovieBars.clear();
        for (size_t i = 0; i < myMovieBars.size() && i < 2; ++i)
        {
            if (myMovieBars[i].IsValid())
                SlideBar(myMovieBars[i].Get(), BarOpenY[i]);
        }
        return;
    }
    // The bars are the game's, whoever opens them (a level's script may): made outside any
    // level's picture account, never refused for the level's bounds nor charged to them.
    const tulk::CPictureScope gamePictures(nullptr);
    for (int i = 0; i < 2; ++i)
    {
        tulk::CSharedPtr<tulk::CSprite> bar(tulk::GetSpriteFactory().LoadSprite(MovieBarFile));
        if (bar.IsValid())
        {
            bar->Resize(BarWidth, BarHeight);
            bar->SetSurfaceFlag(false);
            bar->MoveTo(BarX, BarStartY[i]);
            SlideBar(bar.Get(), BarOpenY[i]);
        }
        myMovieBars.push_back(bar);
    }
}

void CSkriboGameSession::MovieBarsClose()
{
    if (myMovieBars.empty())
        return;
    for (size_t i = 0; i < myMovieBars.size() && i < 2; ++i)
    {
        if (myMovieBars[i].IsValid())
            SlideBar(myMovieBars[i].Get(), BarClosedY[i]);
    }
    // Kept while they slide away, and taken back if the bars are asked for meanwhile.
    myClosedMovieBars.swap(myMovieBars);
    myMovieBars.clear();
    myMovieBarsClosedAt = tulk::GetGlobalTimer().GetTime();
}

void CSkriboGameSession::DropClosedMovieBars()
{
    if (!myClosedMovieBars.empty() && tulk::GetGlobalTimer().GetTime() - myMovieBarsClosedAt > BarHoldMs)
        myClosedMovieBars.clear();
}

void CSkriboGameSession::ReleaseMovieBars()
{
    myMovieBars.clear();
}
