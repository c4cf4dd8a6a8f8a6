#pragma once

#include <memory>
#include <string>

class CBackgroundHandler;
class CMouseDrawer;
class CPlaybackBase;
class CScriptedEvents;
class IDrawingWorld;

/// What the game's script commands act on: the running game, or the gameplay core itself in the
/// editor's simulation. Operations with a body do nothing by default.
class IGameScriptOwner
{
public:
    virtual ~IGameScriptOwner() = default;

    virtual void SetLevelFinished() {}
    virtual void StartBuiltInTutorial() {}
    virtual void StartTutorial(const std::string& /*name*/) {}
    /// The level background the scripts add elements to, show and hide; none while the level
    /// has no background the scripts may change.
    virtual CBackgroundHandler* GetBackgroundHandler() = 0;
    virtual IDrawingWorld* GetPhysics() = 0;
    virtual CScriptedEvents* GetScriptedEvents() = 0;
    virtual CMouseDrawer* GetMouseDrawer() = 0;
    virtual void OpenMenu() {}
    virtual void MovieBarsOpen() {}
    virtual void MovieBarsClose() {}
    /// Replaces the recorder or player (none: just deletes the current one).
    virtual void SetRecorder(std::unique_ptr<CPlaybackBase> playback) = 0;
};
