#pragma once

#include <memory>
#include <string>

class CMouseDrawer;
class CPlaybackBase;
class CScriptedEvents;
class IDrawingWorld;

/// The level background as scripts change it: elements added from files, shown and hidden by id.
class IScriptBackground
{
public:
    virtual ~IScriptBackground() = default;
    /// Adds an element read from the file under the id.
    virtual void AddElement(const std::string& fileName, const std::string& id) = 0;
    /// Shows or hides the first element with the id; nothing when there is none.
    virtual void SetElementVisible(const std::string& id, bool visible) = 0;
};

/// What the game's script commands act on: the running game, or the gameplay core itself in the
/// editor's simulation. Operations with a body do nothing by default.
class IGameScriptOwner
{
public:
    virtual ~IGameScriptOwner() = default;

    virtual void SetLevelFinished() {}
    virtual void StartBuiltInTutorial() {}
    virtual void StartTutorial(const std::string& /*name*/) {}
    /// None while the level has no background the scripts may change.
    virtual IScriptBackground* GetBackgroundHandler() = 0;
    virtual IDrawingWorld* GetPhysics() = 0;
    virtual CScriptedEvents* GetScriptedEvents() = 0;
    virtual CMouseDrawer* GetMouseDrawer() = 0;
    virtual void OpenMenu() {}
    virtual void MovieBarsOpen() {}
    virtual void MovieBarsClose() {}
    /// Replaces the recorder or player (none: just deletes the current one).
    virtual void SetRecorder(std::unique_ptr<CPlaybackBase> playback) = 0;
};
