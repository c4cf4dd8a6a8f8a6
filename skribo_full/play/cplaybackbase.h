#pragma once

#include <cstdint>
#include <string>

class IPlaybackDrawer;

/// The one recorder or player of the running game, held in the gameplay core's slot. The core
/// installs it (SetDrawer, then Start with the level being played), calls Step once per
/// update pass, and at every level load RecordReset, Save and Start again. Times are counted
/// in update passes since the last Start, so they run from the level's load.
class CPlaybackBase
{
public:
    CPlaybackBase() = default;
    virtual ~CPlaybackBase() = default;
    CPlaybackBase(const CPlaybackBase&) = delete;
    CPlaybackBase& operator=(const CPlaybackBase&) = delete;

    virtual bool IsRecorder() const = 0;
    /// The level a player's recording was made on; empty for a recorder.
    virtual std::string GetLevelName() const { return std::string(); }
    /// Whether installing it loads GetLevelName first (a player does). One a level's script
    /// made plays on that level instead: a level may not take the game to another level, and
    /// a shipped solution played there would complete it for the player.
    virtual bool LoadsItsLevel() const { return false; }
    /// A level was loaded: the pass count starts again.
    virtual void Start(const std::string& levelFile);
    /// The drawing tool, not owned: it must outlive this object (or be set to none first).
    virtual void SetDrawer(IPlaybackDrawer* drawer) { myDrawer = drawer; }
    /// One update pass.
    virtual void Step() { ++myFrame; }
    virtual void NextLevel() {}
    virtual void Save() {}
    virtual void RecordReset() {}

    uint32_t GetFrame() const { return myFrame; }
    IPlaybackDrawer* GetDrawer() const { return myDrawer; }

protected:
    uint32_t myFrame = 0;
    IPlaybackDrawer* myDrawer = nullptr;
};
