#pragma once

#include "skribo_full/editor/ileveleditoractions.h"
#include "skribo_full/level/clevelcheck.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/play/cundoqueue.h"
#include "skribo_full/store/cskribolevellist.h"
#include "skribo_full/world/cphysicstaskfacade.h"
#include "tulk/util/ccolor.h"
#include "tulk/util/csharedptr.h"
#include "tulk/util/cvector2.h"
#include "tulk/xml/cxmlnode.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class CEditorMouseTool;
class CLevelEditorWindows;
namespace skribo
{
class CSkriboGameplay;
}

/// The level editor's model and controller. Owns a world of its own (the physics facade and
/// its task, read and written by a level file reader), the editor mouse tool, the two editor
/// windows, the undo history and two snapshots of the level: the level as last loaded (what a
/// reload rebuilds) and the level as it stood when the last test run started (what ending the
/// run restores, exactly). While the level runs, a gameplay core plays it on the editor's own
/// world, as the game would.
///
/// Pointer positions are pixels of the 800 x 480 screen; the pointer is the mouse tool's last
/// position truncated to integers, and its world position comes from the camera.
///
/// The editor never makes a level the game would refuse, nor writes over a file it could not
/// read: a file the game refuses (or reads only in part) opens without a name, so that a save
/// makes a new file; an action that would take the level past a limit of the level reader
/// (CSkriboLevel) is taken back; a save, a run and a test play in the game are refused while
/// the level is past one. Each time the author is told (TakeNotice).
class CLevelEditor : public ILevelEditorActions
{
public:
    static constexpr const char* RunFile = CSkriboLevelList::EditorTestPlayFile;
    static constexpr const char* GamePinFile = "data/gfx/game_pin_01.xml";
    static constexpr int PaletteSize = 11;
    /// Button masks of the pointer device's wheel.
    static constexpr int WheelUpMask = 8;
    static constexpr int WheelDownMask = 16;

    /// Builds the world, the tool and the windows (on the desktop), then loads the file, or,
    /// given an edits file, the edits under the file's name (LoadEdits).
    explicit CLevelEditor(const std::string& levelFile, const std::string& editsFile = std::string());
    ~CLevelEditor() override;
    CLevelEditor(const CLevelEditor&) = delete;
    CLevelEditor& operator=(const CLevelEditor&) = delete;

    /// "xml" (exactly) reads a level file, anything else a level picture, behind one loading
    /// screen. A file that is not there opens as the empty level under its own name (logged); a
    /// file there that gives no level the game takes opens as the empty level without a name,
    /// and one read only in part shows what was read without a name (both told). Always ends
    /// editing with a fresh undo history holding the loaded level.
    void LoadLevelFile(const std::string& file);
    /// "xml" (exactly) writes level XML, anything else a level picture. On success the level
    /// takes the name; on failure ("[ERROR]" logged, or told when the level is past a limit)
    /// the old file and the old name stay. The snapshots never change.
    bool SaveLevelFile(const std::string& file);
    const std::string& GetLevelFileName() const { return myLevelFileName; }
    /// Ends a run, rebuilds the level as last loaded and starts a new undo history.
    void ReloadLevel();
    /// Ends a run and writes the level as it stands, saved or not, into RunFile, where the
    /// game plays it; false (logged) when it cannot be written or is past a limit (told).
    bool WriteEdits();
    /// Opens the level written by WriteEdits (level XML, whatever its extension) under the
    /// level's own name, as a load does; when the edits file gives no level (logged), the level
    /// itself is loaded.
    void LoadEdits(const std::string& editsFile, const std::string& levelFile);
    void Undo();
    void Redo();
    /// `editing` false starts a test run, true ends it and restores the level as it was at
    /// the start; nothing when the editor already is in that state, and no run of a level past
    /// a limit (told).
    void ToggleSimulation(bool editing);

    void AddTheBall();
    void AddCollectable();
    /// A wall pin with a random picture (2 to 5).
    void AddAWallPin();
    void AddAGamePin();
    /// Reads a draggable file into the level and moves the object under the pointer; a file
    /// that yields no object is logged and changes nothing.
    void ImportObject(const std::string& file);

    /// The toolbar's drops: the object appears under the pointer and the tool drags it; the
    /// drag's end records it in the history (one undo takes the drop back).
    void DropBall(int x, int y) override;
    void DropCollectable(int x, int y) override;
    void DropWallPin(int x, int y, int spriteNumber) override;
    void StartSimulation() override { ToggleSimulation(false); }
    void StopSimulation() override { ToggleSimulation(true); }

    /// One step through the palette, wrapping; the mouse tool gets the colour.
    void NextColor();
    void PreviousColor();

    /// Screen pixels. Moves go to the tool of the current state; when it is idle the windows
    /// slide in or out.
    void OnMouseMove(const tulk::CVector2& point);
    /// A press on the shown window of the current mode is the window's; wheel steps also
    /// cycle the colour and turn the dragged object.
    void OnMouseButtonDown(int buttonMask);
    void OnMouseButtonUp(int buttonMask);
    /// One pass: while editing the world only places its sprites, while running the game plays
    /// one frame; then the windows slide.
    void Update();
    /// What the author is to be told, once: a file that did not open as itself, an action, a
    /// save, a run or a test play refused at a level limit. Empty when there is nothing new.
    std::string TakeNotice();

    bool IsEditing() const { return myEditing; }
    /// The pointer, truncated to integers, and its world position.
    tulk::CPoint GetPointer() const;
    tulk::CVector2 GetPointerWorld() const;
    int GetColorIndex() const { return myColorIndex; }
    const tulk::CColor& GetPaletteColor(int index) const { return myPalette[size_t(index)]; }

    /// Replaced at the end of every run.
    CEditorMouseTool& GetMouseTool() const { return *myMouseTool; }
    /// None while editing.
    skribo::CSkriboGameplay* GetGameHandler() const { return myGameHandler.get(); }
    CLevelEditorWindows* GetWindows() const { return myWindows.get(); }
    CPhysicsTaskFacade& GetPhysics() { return *myPhysics; }
    CSkriboLevel& GetLevel() { return *myLevel; }
    CUndoQueue* GetUndoQueue() const { return myUndoQueue.get(); }
    /// The check of the level against the reader's bounds, made at every undo state.
    const CLevelCheck& GetLevelCheck() const { return myCheck; }
    /// The level as last loaded, and as it stood when the last run started.
    const tulk::CXmlNode* GetLevelSnapshot() const { return myLevelSnapshot.Get(); }
    const tulk::CXmlNode* GetRunSnapshot() const { return myRunSnapshot.Get(); }
    /// Whether a test run shows the game's drawing-tool button (headless tests have no use).
    void SetShowGameToolButton(bool show) { myShowGameToolButton = show; }

private:
    void MakeMouseTool();
    /// A world made by the tools is not quite what reading its own level gives back (pictures'
    /// centres, the dropped ball's bounce): before a save and a run the world is rebuilt from
    /// its level (as written just before), so that what is written, what a run starts from
    /// and what its end restores are the same text. Nothing while the tool holds a drag or a
    /// stroke.
    void RebuildAsWritten(const tulk::CXmlNode& level);
    /// An undo state after an action of the editor's own, then the action taken back when it
    /// was refused.
    void Record();
    /// Takes a snapshot into the history when there is one and it is on, unless the level is
    /// now past a limit: then the action is refused, to be taken back.
    bool PushUndoState();
    /// Rebuilds the world from the current state of the history when an action was refused
    /// and the tool no longer holds what it made (after a drag or a stroke).
    void TakeBackRefusedAction();
    /// False, with the author told ("Not <done>: ..."), when the level is past a limit.
    bool IsWithinLimits(const tulk::CXmlNode& level, const char* done);
    /// Logs the line and keeps it for the author.
    void Tell(const std::string& text);
    /// From the level as written just before.
    void StartRun(const tulk::CXmlNode& level);
    void EndRun();
    /// The file's level as a snapshot; null, with the reason in `problem` ("cannot be opened:
    /// ..."), when the game would take none from it. A file read in part gives what was read,
    /// with the reason.
    tulk::CXmlNodePtr ReadLevelSnapshot(const std::string& file, std::string& problem);
    /// The empty level read into the world, as a snapshot (an empty world when it is missing).
    tulk::CXmlNodePtr ReadEmptyLevel();
    void ApplyColor();
    /// The objects at the pointer, without an undo state.
    void PlaceBall();
    void PlaceCollectable();
    void PlaceWallPin(int spriteNumber);
    /// Places the object, then the tool grabs it and the toolbar hides; nothing while busy.
    void Drop(const std::function<void()>& place);

    std::unique_ptr<CPhysicsTaskFacade> myPhysics;
    /// Reads and writes the task's level; the background's owner.
    std::unique_ptr<CSkriboLevel> myLevel;
    /// Lends the facade to the game during a run.
    std::unique_ptr<CFacadeDrawingWorld> myWorld;
    std::unique_ptr<CEditorMouseTool> myMouseTool;
    std::unique_ptr<CLevelEditorWindows> myWindows;
    std::unique_ptr<skribo::CSkriboGameplay> myGameHandler;
    std::string myLevelFileName;
    tulk::CSharedPtr<tulk::CXmlNode> myLevelSnapshot;
    tulk::CSharedPtr<tulk::CXmlNode> myRunSnapshot;
    bool myEditing = true;
    int myColorIndex = 0;
    std::array<tulk::CColor, PaletteSize> myPalette;
    std::unique_ptr<CUndoQueue> myUndoQueue;
    /// Checks every undo state, save, run and test play against the reader's limits.
    CLevelCheck myCheck;
    bool myShowGameToolButton = true;
    std::string myNotice;
    /// Why the last action was refused, while it waits to be taken back.
    std::string myRefusedAction;
};

/// Level pictures are read and written by the sharing part of the game, which plugs its
/// reader and writer in at start-up; without them such files are refused (logged).
struct CLevelPictureHooks
{
    std::function<tulk::CXmlNodePtr(const std::string&)> load;
    std::function<bool(const std::string&, const tulk::CXmlNode&, CPhysicsTask&)> save;
};
CLevelPictureHooks& GetLevelPictureHooks();
