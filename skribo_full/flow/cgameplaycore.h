#pragma once

#include "skribo_full/flow/igameplaycore.h"

#include <memory>

class CFacadeDrawingWorld;
class CTutorialEvents;
namespace skribo
{
class CSkriboGameplay;
}

/// The game session's gameplay core: the game world's gameplay core (its own physics facade,
/// level, drawing tool, scripted events and commands) with the game's script commands bound to
/// the session, and the session's tutorial told what the player does.
class CGameplayCore : public IGameplayCore
{
public:
    /// The session must outlive the core.
    explicit CGameplayCore(CSkriboGameSession& session);
    ~CGameplayCore() override;

    void InstallCommands() override;
    bool RunScript(const std::string& statement) override;
    void PrepareLevel() override;
    void SetLevelName(const std::string& levelFile) override;
    void LoadLevel(const std::string& levelFile) override;
    void ClearLevel() override;
    tulk::CXmlNodePtr SaveLevelToXml() override;
    bool IsLevelComplete() const override;
    void AddUserPin(const tulk::CVector2& worldPoint, const std::string& spriteFile) override;
    void UpdateFrame() override;
    void OnMouseButtonDown(int buttonMask) override;
    void OnMouseButtonUp(int buttonMask) override;
    void OnMouseMove(const tulk::CVector2& point) override;
    tulk::CVector2 GetPointerPosition() const override;
    CPlaybackBase* GetRecorder() const override;
    void SetRecorder(std::unique_ptr<CPlaybackBase> recorder) override;
    void SetTutorial(const tulk::CSharedPtr<ITutorial>& tutorial) override;
    void RemoveDrawingButton() override;
    void UpdateCameraAnimator() override;
    void ResetCameraAnimator() override;

    skribo::CSkriboGameplay& GetGameplay() { return *myGameplay; }

private:
    class CSessionOwner;

    CSkriboGameSession& mySession;
    /// Owned by the gameplay core.
    CFacadeDrawingWorld* myWorld;
    std::unique_ptr<skribo::CSkriboGameplay> myGameplay;
    std::unique_ptr<CSessionOwner> myOwner;
    std::unique_ptr<CTutorialEvents> myTutorialEvents;
};

/// Makes the session's cores game-world cores from now on.
void RegisterGameplayCore();
