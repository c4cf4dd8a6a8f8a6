/*
 * Serves as the gameplay core behind the session. Calls from the session are forwarded into the
 * owned skribo::CSkriboGameplay or its physics task, and script commands are routed back to the
 * session. The task's drawing and event reports are passed to whichever tutorial the session last
 * set.
 */
#pragma once

#include "skribo_full/flow/igameplaycore.h"
#include "skribo_full/flow/itutorial.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/igamescriptowner.h"
#include "skribo_full/world/iphysicstasklistener.h"

#include <memory>
#include <string>

class CPhysicsTask;
class CSkriboGameSession;

/// The running game's gameplay core: the game world's core (which reads the level files), the
/// game's script commands bound to the session (tutorials, menu, movie bars and the finished
/// level reach it) and the player's actions told to the session's tutorial.
class CSessionGameplay : public IGameplayCore, public IGameScriptOwner, public IPhysicsTaskListener
{
public:
    // Registers itself as a listener of the gameplay's physics task. The destructor removes it
    // before myGameplay, which holds that task, is destroyed.
    explicit CSessionGameplay(CSkriboGameSession& session);
    ~CSessionGameplay() override;
    CSessionGameplay(const CSessionGameplay&) = delete;
    CSessionGameplay& operator=(const CSessionGameplay&) = delete;

    // The session's side.
    void InstallCommands() override;
    // Always returns true, whatever the script runner does with the statement.
    bool RunScript(const std::string& statement) override;
    // When a recorder is set, a reset is recorded before loading. A failed load is kept for
    // LevelReadFailed until the next LoadLevel.
    void LoadLevel(const std::string& levelFile) override;
    // Reads the file into the level only: no recorder step and no failure flag.
    void ReadLevel(const std::string& levelFile) override;
    bool LevelReadFailed() const override { return myLevelReadFailed; }
    void ClearLevel() override;
    tulk::CXmlNodePtr SaveLevelToXml() override;
    bool IsLevelComplete() const override;
    // The sprite file is ignored. The pin gets a default colour and is counted as frame work in
    // the task's ledger.
    void AddUserPin(const tulk::CVector2& worldPoint, const std::string& spriteFile) override;
    void UpdateFrame() override;
    void OnMouseButtonDown(int buttonMask) override;
    // Counted as frame work, unlike button down and mouse moves.
    void OnMouseButtonUp(int buttonMask) override;
    void OnMouseMove(const tulk::CVector2& point) override;
    tulk::CVector2 GetPointerPosition() const override;
    // A null recorder, a shown map or an empty level name hands the recorder over unchanged. A
    // player that does not load its level is installed on the running level. Any other recorder or
    // player first reloads its level ("Reset()" or the recording's level) and is then installed.
    void SetRecorder(std::unique_ptr<CPlaybackBase> recorder) override;
    void SetTutorial(const tulk::CSharedPtr<ITutorial>& tutorial) override;
    void RemoveDrawingButton() override;
    std::shared_ptr<tulk::CPictureAccount> GetPictureAccount() const override;
    tulk::CWorkLedger* GetWorkLedger() override;
    bool CheckWorkStopped() override { return myGameplay.CheckWorkStopped(); }
    // Gives the level's refused bound if it has one, else the description of the ledger's bound.
    std::string DescribeEnd() const override;
    void UpdateCameraAnimator() override;
    void ResetCameraAnimator() override;

    // The game's script commands' side.
    void SetLevelFinished() override;
    void StartBuiltInTutorial() override;
    void StartTutorial(const std::string& name) override;
    CBackgroundHandler* GetBackgroundHandler() override { return myGameplay.GetBackgroundHandler(); }
    IDrawingWorld* GetPhysics() override { return myGameplay.GetPhysics(); }
    CScriptedEvents* GetScriptedEvents() override { return myGameplay.GetScriptedEvents(); }
    CMouseDrawer* GetMouseDrawer() override { return myGameplay.GetMouseDrawer(); }
    void OpenMenu() override;
    void MovieBarsOpen() override;
    void MovieBarsClose() override;

    // What the world tells of the player's actions, for the tutorial.
    void OnBodyLeaving(b2Body*) override {}
    void OnLevelTime(int) override {}
    void OnLevelCleared() override {}
    void OnObjectDrawn(ShapeType type) override;
    // DrawObject is skipped because OnObjectDrawn already tells the tutorial of it.
    void OnGameEvent(GameEvent event) override;

    skribo::CSkriboGameplay& GetGameplay() { return myGameplay; }

private:
    // Uses const_cast because the gameplay's getters are not const.
    CPhysicsTask& GetTask() const;

    CSkriboGameSession& mySession;
    skribo::CSkriboGameplay myGameplay;
    // Invalid until the session sets one; the listener calls do nothing then.
    tulk::CSharedPtr<ITutorial> myTutorial;
    bool myLevelReadFailed = false;
};
