#pragma once

#include "skribo_full/play/cmousedrawer.h"
#include "skribo_full/play/cstepaccumulator.h"
#include "skribo_full/play/igamescriptowner.h"
#include "skribo_full/world/cscriptedevents.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/widgets/clifetoken.h"

#include <memory>
#include <string>

class CBackgroundHandler;
class CGameCommands;
class CPlaybackBase;
class CSkriboLevel;
namespace tulk
{
class CButtonWidget;
}

namespace skribo
{
/// One game made of the world's pieces: the world (through its drawing interface), the level
/// file that reads levels into it, the level's scripted events, the game's command set with its
/// private console, the drawing tool, the drawing-tool button, the frame loop and at most one
/// recorder or player. Owned by the running game, or by the level editor while it simulates
/// (which lends its own world).
///
/// The level file goes with the world: a core that owns its world owns the level file on it
/// (the level's Events are the core's scripted events, the scripts' background commands act on
/// its background). A lent world keeps its level file with its owner, so the editor's core
/// reads no level and takes the editor's background (SetBackgroundHandler).
///
/// Every frame the owner calls UpdateFrame; presses reach the drawing tool through
/// OnMouseButtonDown, releases and moves go to the drawing tool directly.
class CSkriboGameplay : public IGameScriptOwner, public tulk::CEventReceiver
{
public:
    /// Design-space rectangle and description of the drawing-tool button.
    static constexpr int ToolButtonX = 922;
    static constexpr int ToolButtonY = 344;
    static constexpr int ToolButtonWidth = 65;
    static constexpr int ToolButtonHeight = 80;
    static constexpr const char* ToolButtonFile = "data/gfx/ui/drawing_ui_button.xml";

    /// The game's own world: a new physics facade and task, with its level file.
    CSkriboGameplay();
    /// Owns the world, and makes the level file on its task.
    explicit CSkriboGameplay(std::unique_ptr<IDrawingWorld> world);
    /// Borrows the world (the editor's), reading no level file: it must outlive this object.
    explicit CSkriboGameplay(IDrawingWorld& world);
    ~CSkriboGameplay() override;

    /// Binds the game's commands to another owner (the running game).
    void InstallCommands(IGameScriptOwner& owner);
    /// A `Game::` statement or an editor statement, on the private console.
    std::string RunScript(const std::string& statement);

    /// Start event when due, then the world steps the game time since the last frame asks for
    /// (one per 17 ms, at most four), each followed by the drawing tool and the playback.
    void UpdateFrame();
    /// A press on the drawing-tool button is the button's; others go to the drawing tool.
    void OnMouseButtonDown(int buttonMask);
    /// Readies the core for a level: script cursors popped, the three drawing colours, random
    /// colours on, no kick bar running, the start event due, the frame loop counting from now.
    void PrepareLevel();
    /// Remembers the level, restarts the playback on it, prepares and reads it; false (logged)
    /// when the file could not be read.
    bool LoadLevel(const std::string& name);
    /// Reads the level file into the world; false (logged) when it could not, or when the world
    /// is lent.
    bool ReadLevel(const std::string& name);
    void SetLevelName(const std::string& name) { myLevelName = name; }
    /// Takes the drawing-tool button off the desktop for good (nothing when the desktop took
    /// it already).
    void RemoveToolButton();
    /// The level ends and its button with it: the next UpdateFrame makes a new one, on the pen.
    void DropToolButton();
    /// The next frame counts game time from now (after the game clock was replaced).
    void RestartFrameClock() { mySteps.Reset(myFrameTimer.GetTime()); }
    /// The drawing-tool button: pen, pin, rope, erase and round again.
    void OnToolButton();
    /// Whether UpdateFrame makes the drawing-tool button (headless runs have no desktop).
    void SetShowToolButton(bool show) { myShowToolButton = show; }

    CBackgroundHandler* GetBackgroundHandler() override { return myBackground; }
    IDrawingWorld* GetPhysics() override { return myWorld; }
    CScriptedEvents* GetScriptedEvents() override { return &myEvents; }
    CMouseDrawer* GetMouseDrawer() override { return &myMouseDrawer; }
    /// Replaces the recorder or player; a player then loads its recording's level.
    void SetRecorder(std::unique_ptr<CPlaybackBase> playback) override;
    /// Puts the recorder or player in the slot (the old one deleted unsaved) and starts it on
    /// the current level, loading nothing: its pass count runs from here, so a caller that
    /// has just loaded the level starts it at the level's first pass.
    void InstallPlayback(std::unique_ptr<CPlaybackBase> playback);
    CPlaybackBase* GetRecorder() const { return myPlayback.get(); }
    /// The background the level scripts change, on a lent world (the editor's level's, which
    /// must outlive this object); none: the scripts change no background.
    void SetBackgroundHandler(CBackgroundHandler* background) { myBackground = background; }
    /// The level file on the owned world; none on a lent one.
    CSkriboLevel* GetLevel() { return myLevel.get(); }
    tulk::CButtonWidget* GetToolButton() const { return myToolButton; }
    const std::string& GetLevelName() const { return myLevelName; }
    /// Steps run by the last UpdateFrame.
    int GetLastStepCount() const { return myLastSteps; }
    /// Whether the work done for the level since it was read passed the backstop (the world's
    /// tulk::CWorkLedger), in a frame or in what the game did for the level between frames:
    /// its owner then ends the level (back to the map, to the editor). The first time a level's
    /// stop is seen it is logged as one line, unless its reader refused it for that already.
    /// False when the program is ending, which ends the level anyway.
    bool CheckWorkStopped();

private:
    void MakeToolButton();

    std::unique_ptr<IDrawingWorld> myOwnedWorld;
    IDrawingWorld* myWorld;
    CScriptedEvents myEvents;
    std::unique_ptr<CGameCommands> myCommands;
    CMouseDrawer myMouseDrawer;
    tulk::CTimer myFrameTimer;
    CStepAccumulator mySteps;
    int myLastSteps = 0;
    bool myStartPending = false;
    bool myToolButtonMade = false;
    bool myShowToolButton = true;
    /// The level's stop by the backstop was logged.
    bool myWorkStopLogged = false;
    std::string myLevelName;
    std::unique_ptr<CPlaybackBase> myPlayback;
    /// Owned by the desktop's widget tree; the watch tells whether the desktop deleted it.
    tulk::CButtonWidget* myToolButton = nullptr;
    tulk::CLifeToken::CWatch myToolButtonWatch;
    /// Made with an owned world, after the scripted events listen to its task; goes first.
    std::unique_ptr<CSkriboLevel> myLevel;
    /// The level file's background, the lender's, or none.
    CBackgroundHandler* myBackground = nullptr;
};

/// Hands the pointer of the input dispatcher to a gameplay core the way the running game does:
/// moves and releases to the drawing tool, presses through the core. Listens while it lives;
/// the core must outlive it.
class CGameplayMouseListener : public tulk::IMouseListener
{
public:
    explicit CGameplayMouseListener(CSkriboGameplay& gameplay);
    void OnMouseMove(int x, int y) override;
    void OnButtonDown(int buttonMask) override;
    void OnButtonUp(int buttonMask) override;

private:
    CSkriboGameplay& myGameplay;
};
} // namespace skribo
