#include "skribo_full/flow/csessiongameplay.h"

#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/flow/itutorial.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/ccameraanimator.h"
#include "skribo_full/play/cmousedrawer.h"
#include "skribo_full/play/cplaybackbase.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/platform/cworkguard.h"

CSessionGameplay::CSessionGameplay(CSkriboGameSession& session) : mySession(session)
{
    GetTask().AddTaskListener(this);
}

CSessionGameplay::~CSessionGameplay()
{
    GetTask().RemoveTaskListener(this);
}

CPhysicsTask& CSessionGameplay::GetTask() const
{
    return const_cast<skribo::CSkriboGameplay&>(myGameplay).GetPhysics()->GetTask();
}

void CSessionGameplay::InstallCommands()
{
    myGameplay.InstallCommands(*this);
}

bool CSessionGameplay::RunScript(const std::string& statement)
{
    myGameplay.RunScript(statement);
    return true;
}

void CSessionGameplay::LoadLevel(const std::string& levelFile)
{
    if (CPlaybackBase* recorder = myGameplay.GetRecorder())
        recorder->RecordReset();
    myLevelReadFailed = !myGameplay.LoadLevel(levelFile);
}

void CSessionGameplay::ReadLevel(const std::string& levelFile)
{
    myGameplay.GetLevel()->LoadLevel(levelFile);
}

void CSessionGameplay::ClearLevel()
{
    // The drawing tool's leftovers and the tool button go with the level: the map has no use
    // for them.
    myGameplay.GetMouseDrawer()->EndLevel();
    myGameplay.DropToolButton();
    GetTask().ClearLevel();
}

tulk::CXmlNodePtr CSessionGameplay::SaveLevelToXml()
{
    return myGameplay.GetLevel()->SaveLevelToXml();
}

bool CSessionGameplay::IsLevelComplete() const
{
    return GetTask().IsLevelComplete();
}

void CSessionGameplay::AddUserPin(const tulk::CVector2& worldPoint, const std::string&)
{
    // The first pin shows the level's elements: work for the level.
    const tulk::CWorkWindow levelWork(GetTask().GetWorkLedger(), tulk::CWorkWindow::Kind::Frame);
    // The world gives a game pin its own picture.
    myGameplay.GetPhysics()->AddGamePin(worldPoint, tulk::CColor());
}

void CSessionGameplay::UpdateFrame()
{
    myGameplay.UpdateFrame();
}

void CSessionGameplay::OnMouseButtonDown(int buttonMask)
{
    myGameplay.OnMouseButtonDown(buttonMask);
}

void CSessionGameplay::OnMouseButtonUp(int buttonMask)
{
    // A stroke ends: its body, its picture and the events it sets off are work for the level.
    const tulk::CWorkWindow levelWork(GetTask().GetWorkLedger(), tulk::CWorkWindow::Kind::Frame);
    myGameplay.GetMouseDrawer()->OnMouseButtonUp(buttonMask);
}

void CSessionGameplay::OnMouseMove(const tulk::CVector2& point)
{
    myGameplay.GetMouseDrawer()->OnMouseMove(point.x, point.y);
}

tulk::CVector2 CSessionGameplay::GetPointerPosition() const
{
    return const_cast<skribo::CSkriboGameplay&>(myGameplay).GetMouseDrawer()->GetPosition();
}

void CSessionGameplay::SetRecorder(std::unique_ptr<CPlaybackBase> recorder)
{
    // A recording's times count update passes from a level load, and its replay loads the
    // level and counts from there: so a new recorder or player starts on the level just loaded
    // the way the session loads every level (camera, stars, level name and all): a recorder
    // after a reset of the running level, a player after loading its recording's level (but
    // one a level's script made plays on from where the level is).
    // Without a running level (the map, or before the first load) it waits for the next load.
    if (!recorder || mySession.IsMapShown() || mySession.GetLevelName().empty())
    {
        myGameplay.SetRecorder(std::move(recorder));
        return;
    }
    if (!recorder->IsRecorder() && !recorder->LoadsItsLevel())
    {
        myGameplay.InstallPlayback(std::move(recorder));
        return;
    }
    const std::string level = recorder->IsRecorder() ? mySession.GetLevelName() : recorder->GetLevelName();
    if (level.empty())
    {
        // A recording without a level: the core tries its empty name and logs.
        myGameplay.SetRecorder(std::move(recorder));
        return;
    }
    myGameplay.SetRecorder(nullptr);
    if (recorder->IsRecorder())
        mySession.OnCommand("Reset()");
    else
        mySession.LoadLevelByName(level);
    myGameplay.InstallPlayback(std::move(recorder));
}

void CSessionGameplay::SetTutorial(const tulk::CSharedPtr<ITutorial>& tutorial)
{
    myTutorial = tutorial;
}

void CSessionGameplay::RemoveDrawingButton()
{
    myGameplay.RemoveToolButton();
}

std::string CSessionGameplay::DescribeEnd() const
{
    // A level its reader refused says which bound; one ended at play, which limit of the
    // backstop.
    const CSkriboLevel* level = const_cast<skribo::CSkriboGameplay&>(myGameplay).GetLevel();
    if (level && !level->GetRefusedBound().empty())
        return level->GetRefusedBound();
    return CSkriboLevel::DescribeWorkBound(GetTask().GetWorkLedger());
}

tulk::CWorkLedger* CSessionGameplay::GetWorkLedger()
{
    return &GetTask().GetWorkLedger();
}

std::shared_ptr<tulk::CPictureAccount> CSessionGameplay::GetPictureAccount() const
{
    return GetTask().GetPictureAccount();
}

void CSessionGameplay::UpdateCameraAnimator()
{
    GetCameraAnimator().Update();
}

void CSessionGameplay::ResetCameraAnimator()
{
    GetCameraAnimator().Reset();
}

void CSessionGameplay::SetLevelFinished()
{
    mySession.SetLevelFinished();
}

void CSessionGameplay::StartBuiltInTutorial()
{
    mySession.StartBuiltInTutorial();
}

void CSessionGameplay::StartTutorial(const std::string& name)
{
    mySession.StartTutorial(name);
}

void CSessionGameplay::OpenMenu()
{
    mySession.OpenMenu();
}

void CSessionGameplay::MovieBarsOpen()
{
    mySession.MovieBarsOpen();
}

void CSessionGameplay::MovieBarsClose()
{
    mySession.MovieBarsClose();
}

void CSessionGameplay::OnObjectDrawn(ShapeType)
{
    if (myTutorial.IsValid())
        myTutorial->OnDrawObject();
}

void CSessionGameplay::OnGameEvent(GameEvent event)
{
    if (myTutorial.IsValid() && event != GameEvent::DrawObject)
        myTutorial->OnEvent(static_cast<int>(event));
}
