#pragma once

#include "skribo_full/flow/cselfresetguard.h"
#include "skribo_full/flow/itutorial.h"
#include "skribo_full/flow/ilevelmapowner.h"
#include "tulk/gfx/csprite.h"
#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLevelMapController;
class CPlaybackBase;
class IGameMenu;
class IGameplayCore;
class IOpenMenuButton;
class ITutorial;

/// One game in progress: it loads a level by name, runs it frame by frame, sees the level
/// finished once the ball has taken every star and the last big star has risen, moves on
/// along the player's level list and shows the island map between levels. It owns the
/// gameplay core, the level map controller (with the star display), the in-game menu and its
/// button, the running tutorial and the movie bars, and it is what the game's script commands
/// and the level map call. The menu and its button come from the game menu factory the menu
/// part installs (igamemenu.h).
///
/// The pause counter is raised while the map is shown, while the menu is open and for each
/// pause of the game task; play frames and stylus input run only while it is 0. A tutorial
/// ends with its level: loading another level (by name or the next one) and opening the map
/// release it and its picture. A reload of the same level ("Reset()", the menu's restart)
/// keeps it, so that a page waiting for the reset can end.
///
/// What the session does for the level between its frames, under the menu too (the level's
/// camera animations, the tutorial and its pages), is the level's: charged to the picture
/// account of the level in the world, and a tutorial a level's script started reads its pages
/// as that script would (the level's files, its read budget). The game's own screens (the
/// menu, the movie bars, the star display) are the game's, whoever opens them: made outside
/// every account, never refused for a level's bounds nor charged to them. So that a level
/// cannot make them without end, the menu and the bars are made once while they are open (a
/// bar slid away comes back when asked for again).
class CSkriboGameSession : public tulk::CMouseListener, public ILevelMapOwner
{
public:
    static constexpr const char* OpenMapName = "?open_map?";
    static constexpr const char* TempLevelFile = "temp/temp_crap.xml";
    static constexpr const char* GamePinSprite = "data/gfx/game_pin_01.xml";
    static constexpr const char* MovieBarFile = "data/gfx/movie_bar.xml";

    /// Starts with the level of that name: "?open_map?" opens the map on the last played
    /// level, the empty name moves on along the level list, any other name loads that level.
    explicit CSkriboGameSession(const std::string& levelName);
    /// Deletes the menu, the movie bars, the controller, the tutorial and the core, and leaves
    /// the mouse listeners. The menu button and the drawing button go first (RemoveButtons).
    ~CSkriboGameSession() override;
    CSkriboGameSession(const CSkriboGameSession&) = delete;
    CSkriboGameSession& operator=(const CSkriboGameSession&) = delete;

    /// The session's own statements ("Reset()", "EscPressed()" ...); false for others.
    bool OnCommand(const std::string& statement);
    /// A statement for the game: the session's own, else the game's script commands.
    void RunStatement(const std::string& statement);
    void Update();
    /// Deletes the drawing button and the menu button (before the session goes).
    void RemoveButtons();

    /// Loads the current level again (nothing while the map is shown); a tutorial stays.
    void LoadLevel();
    /// Ends the tutorial and loads the level.
    void LoadLevelByName(const std::string& name);
    /// Completes the current level and loads the next one, or opens the map; either way the
    /// tutorial ends.
    void LoadNextLevel();
    /// The map on the level of that name (the last played level for the empty name).
    void OpenMap(const std::string& name);
    /// The map shows `mapLevel` in place of `level`, which it does not hold: the editor's test
    /// play stands for the level the player was on before the editor (empty: the last played).
    void ShowOnMapAs(const std::string& level, const std::string& mapLevel);
    void PlayLevelFromMap(std::string levelFile) override;

    // What the game's script commands call.
    void SetLevelFinished();
    void StartBuiltInTutorial();
    void StartTutorial(const std::string& fileName);
    void OpenMenu();
    /// Opens the in-game menu if needed and sets its load request (the developer's level chooser).
    void OpenLoadMenu();
    void MovieBarsOpen();
    void MovieBarsClose();
    void SetRecorder(std::unique_ptr<CPlaybackBase> recorder);

    void OnMouseMove(int x, int y) override;
    void OnButtonDown(int buttonMask) override;
    void OnButtonUp(int buttonMask) override;

    void Pause() { ++myPauseCounter; }
    void Resume() { --myPauseCounter; }

    int GetPauseCounter() const { return myPauseCounter; }
    bool IsLevelFinished() const { return myLevelFinished; }
    bool IsQuitRequested() const { return myQuitRequested; }
    bool IsEditRequested() const { return myEditRequested; }
    /// What the editor tells the author when it opens (a test play the backstop ended says
    /// why); empty for nothing.
    const std::string& GetEditNotice() const { return myEditNotice; }
    const std::string& GetLevelName() const { return myLevelName; }
    /// The level the editor opens on F6: while the map is shown the level it shows as
    /// current, otherwise the level being played; empty when there is none.
    std::string GetEditLevelName() const;
    bool IsMapShown() const;
    IGameplayCore& GetCore() const { return *myCore; }
    CLevelMapController& GetMapController() const { return *myMapController; }
    IGameMenu* GetMenu() const { return myMenu.get(); }
    IOpenMenuButton* GetMenuButton() const { return myMenuButton.get(); }
    const tulk::CSharedPtr<ITutorial>& GetTutorial() const { return myTutorial; }
    const std::vector<tulk::CSharedPtr<tulk::CSprite>>& GetMovieBars() const { return myMovieBars; }

private:
    /// Escape: closes the menu when one is open (over the map the pen comes back), else opens
    /// it; the tutorial hears of it either way. The menu's own Escape comes here too.
    void OnEscPressed();
    void HandleMenuChoice();
    void CloseMenu();
    void SetMapPen(bool enabled);
    /// The level just loaded could not be read: a test play goes back to the editor with the
    /// same edits; for any other level the map opens and a message box tells the player
    /// (through the application task's pop-up).
    void ReturnFromUnreadableLevel();
    /// The level's work passed the backstop: as for a level that could not be read.
    void EndStoppedLevel();
    /// A test play goes back to the editor, which tells the author why (the edits it saved
    /// keep every named bound: only the backstop refuses or ends them); false for other levels.
    bool ReturnTestPlayToEditor();
    /// Opens the map on the level and tells the player in a message box: what happened and why
    /// (IGameplayCore::DescribeEnd) on its first line, the level file's own name on its second.
    void ReturnToMapTelling(const std::string& message);
    /// The level just read is the player's last played level ("Continue" goes on with it).
    void MarkLastPlayed();
    /// A level the game refused or ended is not: the one played before it is again.
    void ForgetEndedLevel();
    void SaveTempLevel();
    void AddGamePin();
    void ReplaceTutorial(const tulk::CSharedPtr<ITutorial>& tutorial);
    /// Drops the tutorial (and its picture) from the session and the world.
    void ReleaseTutorial();
    void TellTutorialAccessMenu();
    /// The level's camera animations and its tutorial, under the level's account, as work for
    /// the level (the backstop).
    void UpdateLevelBetweenFrames();
    void ReleaseMovieBars();
    /// Drops the bars slid away once they have left the screen.
    void DropClosedMovieBars();

    std::unique_ptr<IGameplayCore> myCore;
    int myPauseCounter = 0;
    tulk::CSharedPtr<ITutorial> myTutorial;
    /// The tutorial was started by a level's script.
    bool myTutorialIsLevels = false;
    std::unique_ptr<IOpenMenuButton> myMenuButton;
    std::unique_ptr<CLevelMapController> myMapController;
    std::vector<tulk::CSharedPtr<tulk::CSprite>> myMovieBars;
    /// The bars last slid away, kept until they have left the screen (game time, ms).
    std::vector<tulk::CSharedPtr<tulk::CSprite>> myClosedMovieBars;
    uint32_t myMovieBarsClosedAt = 0;
    bool myLevelFinished = false;
    std::string myLevelName;
    bool myButtonHeld = false;
    /// The pointer's last place (screen pixels), kept while paused too: a level picked on the
    /// map starts with the drawing tool where the pointer is, not where it left the last level.
    std::optional<tulk::CPoint> myPointer;
    std::unique_ptr<IGameMenu> myMenu;
    bool myQuitRequested = false;
    bool myEditRequested = false;
    std::string myEditNotice;
    /// The last played level before the one being played became it (MarkLastPlayed).
    std::string myLastPlayedBefore;
    CSelfResetGuard mySelfResets;
    /// The last LoadLevel could not read its file; the next Update goes back to the map.
    bool myLevelUnreadable = false;
    /// ShowOnMapAs.
    std::string myStandInLevel;
    std::string myStandInMapLevel;
};
