#pragma once

#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"
#include "tulk/xml/cxmlnode.h"

#include <functional>
#include <memory>
#include <string>

class CPlaybackBase;
class CSkriboGameSession;
class ITutorial;
namespace tulk
{
class CPictureAccount;
class CWorkLedger;
}

/// What the game session uses of the gameplay core: the physics world with the level, the
/// drawing tool, the game's script commands, the recorder slot and the camera animations.
/// A session makes its core, the game world's (CSessionGameplay), with the game's script
/// commands bound to the session (their owner); the factory below stands in for it in tests.
class IGameplayCore
{
public:
    virtual ~IGameplayCore() = default;

    /// Binds the game's script commands to the session.
    virtual void InstallCommands() = 0;
    /// Runs a statement among the game's script commands; answers whether one took it.
    virtual bool RunScript(const std::string& statement) = 0;

    /// Starts the level: the recorder or player in the slot starts over on it (a recorder
    /// notes the reset and saves what it had), the core is prepared for a new level and the
    /// file is read into a cleared world, with the loading progress shown.
    virtual void LoadLevel(const std::string& levelFile) = 0;
    /// Only reads the level file into a cleared world.
    virtual void ReadLevel(const std::string& levelFile) = 0;
    /// Whether the file the last LoadLevel named could not be read (missing, not XML, beyond
    /// a level's limits): the world is then empty.
    virtual bool LevelReadFailed() const { return false; }
    /// Empties the world (nothing without one).
    virtual void ClearLevel() = 0;
    /// The world as a `Level` element; none without a world.
    virtual tulk::CXmlNodePtr SaveLevelToXml() = 0;
    /// The ball has taken every star.
    virtual bool IsLevelComplete() const = 0;
    /// Pins the body under the world point with the sprite, when a body lies there.
    virtual void AddUserPin(const tulk::CVector2& worldPoint, const std::string& spriteFile) = 0;

    /// One frame of play: physics steps, drawing tool, scripted events, recorder.
    virtual void UpdateFrame() = 0;
    /// Stylus input for the drawing tool; a press inside the drawing button is swallowed.
    virtual void OnMouseButtonDown(int buttonMask) = 0;
    virtual void OnMouseButtonUp(int buttonMask) = 0;
    /// The pointer in view pixels.
    virtual void OnMouseMove(const tulk::CVector2& point) = 0;
    /// The drawing tool's last pointer position, screen pixels.
    virtual tulk::CVector2 GetPointerPosition() const = 0;

    /// Replaces the recorder or player (the old one is deleted unsaved).
    virtual void SetRecorder(std::unique_ptr<CPlaybackBase> recorder) = 0;
    /// The tutorial the world tells its events (none to clear).
    virtual void SetTutorial(const tulk::CSharedPtr<ITutorial>& tutorial) = 0;
    /// Takes the drawing button off the desktop.
    virtual void RemoveDrawingButton() = 0;

    /// The picture account of the level in the world, which what the session makes for the
    /// level between its frames is charged to; none before a level is read.
    virtual std::shared_ptr<tulk::CPictureAccount> GetPictureAccount() const { return nullptr; }
    /// The account of the work done for the level in the world (the backstop), which what the
    /// session does for the level between its frames is measured in; none without a world.
    virtual tulk::CWorkLedger* GetWorkLedger() { return nullptr; }
    /// Whether the level's work passed the backstop since it was read: the session then ends
    /// it (logged once by the core).
    virtual bool CheckWorkStopped() { return false; }
    /// Why the last level read was refused, or the level was ended, in a few words for the
    /// player's message box ("more than 500 bodies", "too much memory"); empty when neither.
    virtual std::string DescribeEnd() const { return std::string(); }

    virtual void UpdateCameraAnimator() = 0;
    /// Stops the camera animations and resets the view.
    virtual void ResetCameraAnimator() = 0;
};

using GameplayCoreFactory = std::function<std::unique_ptr<IGameplayCore>(CSkriboGameSession&)>;
/// The maker of the gameplay core for a session in place of the game world's own.
void SetGameplayCoreFactory(GameplayCoreFactory factory);
const GameplayCoreFactory& GetGameplayCoreFactory();
