/*
 * Adapts the game world's gameplay to the session's gameplay-core interface, with most methods
 * forwarding to the gameplay, its mouse drawer or the world task. The constructor builds a facade
 * drawing world and hands its ownership to the gameplay, keeping a raw pointer to it. It then
 * binds the script commands to the session through CSessionOwner. It also registers
 * CTutorialEvents as a world-task listener, which passes drawings and game events to whatever
 * tutorial SetTutorial last gave. The destructor removes that listener before the gameplay, and
 * with it the world, is destroyed.
 */
#include "skribo_full/flow/cgameplaycore.h"

#include "skribo_full/flow/cskribogamesession.h"
#include "skribo_full/flow/itutorial.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/ccameraanimator.h"
#include "skribo_full/play/cplaybackbase.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cphysicstaskfacade.h"
#include "tulk/gfx/cspritefactory.h"

/// Tells the session's tutorial what the player drew and did, as a listener of the world.
class CTutorialEvents : public IPhysicsTaskListener
{
public:
    // Leaving bodies, level time and level clearing are ignored by the tutorial relay.
    void OnBodyLeaving(b2Body*) override {}
    void OnLevelTime(int) override {}
    void OnLevelCleared() override {}
    void OnObjectDrawn(ShapeType) override
    {
        // With no tutorial set, drawings and events are dropped.
        if (tutorial.IsValid())
            tutorial->OnDrawObject();
    }
    void OnGameEvent(GameEvent event) override
    {
        if (tutorial.IsValid())
            tutorial->OnEvent(static_cast<int>(event));
    }

    tulk::CSharedPtr<ITutorial> tutorial;
};

/// What the game's script commands reach: the session's tutorials, menu, movie bars and
/// recorder slot, the gameplay core's world, events and drawing tool.
class CGameplayCore::CSessionOwner : public IGameScriptOwner
{
public:
    CSessionOwner(CSkriboGameSession& session, skribo::CSkriboGameplay& gameplay)
        : mySession(session), myGameplay(gameplay)
    {
    }

    void SetLevelFinished() override { mySession.SetLevelFinished(); }
    void StartBuiltInTutorial() override { mySession.StartBuiltInTutorial(); }
    void StartTutorial(const std::string& name) override { mySession.StartTutorial(name); }
    CBackgroundHandler* GetBackgroundHandler() override { return myGameplay.GetBackgroundHandler(); }
    IDrawingWorld* GetPhysics() override { return myGameplay.GetPhysics(); }
    CScriptedEvents* GetScriptedEvents() override { return myGameplay.GetScriptedEvents(); }
    CMouseDrawer* GetMouseDrawer() override { return myGameplay.GetMouseDrawer(); }
    void OpenMenu() override { mySession.OpenMenu(); }
    void MovieBarsOpen() override { mySession.MovieBarsOpen(); }
    void MovieBarsClose() override { mySession.MovieBarsClose(); }
    void SetRecorder(std::unique_ptr<CPlaybackBase> playback) override
    {
        mySession.SetRecorder(std::move(playback));
    }

private:
    CSkriboGameSession& mySession;
    skribo::CSkriboGameplay& myGameplay;
};

CGameplayCore::CGameplayCore(CSkriboGameSession& session) : mySession(session)
{
    auto world = std::make_unique<CFacadeDrawingWorld>();
    // Taken before the move: afterwards only this raw pointer reaches the facade, which the
    // gameplay then owns.
    myWorld = world.get();
    myGameplay = std::make_unique<skribo::CSkriboGameplay>(std::move(world));
    // Needs *myGameplay, so it must come after the gameplay is made.
    myOwner = std::make_unique<CSessionOwner>(session, *myGameplay);
    myTutorialEvents = std::make_unique<CTutorialEvents>();
    // The destructor removes this listener again before myTutorialEvents is destroyed.
    myWorld->GetTask().AddTaskListener(myTutorialEvents.get());
}

CGameplayCore::~CGameplayCore()
{
    // Must run while myWorld is still valid: the reset below destroys the gameplay, which owns
    // that world.
    myWorld->GetTask().RemoveTaskListener(myTutorialEvents.get());
    // Destroyed explicitly here, before myOwner and myTutorialEvents, which reverse member order
    // would otherwise destroy first.
    myGameplay.reset();
}

void CGameplayCore::InstallCommands()
{
    myGameplay->InstallCommands(*myOwner);
}

bool CGameplayCore::RunScript(const std::string& statement)
{
    // True whenever the gameplay's RunScript gives back something other than the statement; an
    // unchanged return counts as not handled.
    return myGameplay->RunScript(statement) != statement;
}

void CGameplayCore::PrepareLevel()
{
    myGameplay->PrepareLevel();
}

void CGameplayCore::SetLevelName(const std::string& levelFile)
{
    myGameplay->SetLevelName(levelFile);
}

void CGameplayCore::LoadLevel(const std::string& levelFile)
{
    myGameplay->ReadLevel(levelFile);
}

void CGameplayCore::ClearLevel()
{
    myWorld->GetTask().ClearLevel();
}

tulk::CXmlNodePtr CGameplayCore::SaveLevelToXml()
{
    return myGameplay->GetLevel().SaveLevelToXml();
}

bool CGameplayCore::IsLevelComplete() const
{
    return myWorld->GetTask().IsLevelComplete();
}

void CGameplayCore::AddUserPin(const tulk::CVector2& worldPoint, const std::string& spriteFile)
{
    // Each call asks the sprite factory for the file, and the resulting handle is passed to the
    // facade's new pin.
    tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(spriteFile));
    myWorld->GetFacade().AddUserPin(worldPoint, sprite);
}

void CGameplayCore::UpdateFrame()
{
    myGameplay->UpdateFrame();
}

void CGameplayCore::OnMouseButtonDown(int buttonMask)
{
    myGameplay->OnMouseButtonDown(buttonMask);
}

void CGameplayCore::OnMouseButtonUp(int buttonMask)
{
    // Button-up and moves go straight to the mouse drawer, while button-down goes through the
    // gameplay's own handler.
    myGameplay->GetMouseDrawer()->OnMouseButtonUp(buttonMask);
}

void CGameplayCore::OnMouseMove(const tulk::CVector2& point)
{
    myGameplay->GetMouseDrawer()->OnMouseMove(point.x, point.y);
}

tulk::CVector2 CGameplayCore::GetPointerPosition() const
{
    return myGameplay->GetMouseDrawer()->GetPosition();
}

CPlaybackBase* CGameplayCore::GetRecorder() const
{
    return myGameplay->GetRecorder();
}

void CGameplayCore::SetRecorder(std::unique_ptr<CPlaybackBase> recorder)
{
    myGameplay->SetRecorder(std::move(recorder));
}

void CGameplayCore::SetTutorial(const tulk::CSharedPtr<ITutorial>& tutorial)
{
    // Replaces the tutorial that world events reach; an empty handle makes them go nowhere.
    myTutorialEvents->tutorial = tutorial;
}

void CGameplayCore::RemoveDrawingButton()
{
    myGameplay->RemoveToolButton();
}

void CGameplayCore::UpdateCameraAnimator()
{
    GetCameraAnimator().Update();
}

void CGameplayCore::ResetCameraAnimator()
{
    GetCameraAnimator().Reset();
}

void RegisterGameplayCore()
{
    // From now on, each session gets a new CGameplayCore bound to it.
    SetGameplayCoreFactory([](CSkriboGameSession& session)
                           { return std::make_unique<CGameplayCore>(session); });
}
