#pragma once

#include "skribo_full/editor/ileveleditoractions.h"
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

    /// "xml" (exactly) reads a level file, anything else a level picture; a file that gives no
    /// level is logged and opens as the empty level under its own name. Always ends editing
    /// with a fresh undo history holding the loaded level.
    void LoadLevelFile(const std::string& file);
    /// "xml" (exactly) writes level XML, anything else a level picture. On success the level
    /// takes the name; on failure ("[ERROR]" logged) the old file and the old name stay. The
    /// snapshots never change.
    bool SaveLevelFile(const std::string& file);
    const std::string& GetLevelFileName() const { return myLevelFileName; }
    /// Ends a run, rebuilds the level as last loaded and starts a new undo history.
    void ReloadLevel();
    /// Ends a run and writes the level as it stands, saved or not, into RunFile, where the
    /// game plays it; false (logged) when it cannot be written.
    bool WriteEdits();
    /// Opens the level written by WriteEdits (level XML, whatever its extension) under the
    /// level's own name, as a load does; when the edits file gives no level (logged), the level
    /// itself is loaded.
    void LoadEdits(const std::string& editsFile, const std::string& levelFile);
    void Undo();
    void Redo();
    /// `editing` false starts a test run, true ends it and restores the level as it was at
    /// the start; nothing when the editor already is in that state.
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
    /// The level as last loaded, and as it stood when the last run started.
    const tulk::CXmlNode* GetLevelSnapshot() const { return myLevelSnapshot.Get(); }
    const tulk::CXmlNode* GetRunSnapshot() const { return myRunSnapshot.Get(); }
    /// Whether a test run shows the game's drawing-tool button (headless tests have no use).
    void SetShowGameToolButton(bool show) { myShowGameToolButton = show; }

private:
    void MakeMouseTool();
    /// The level reader on a file or an element (null: nothing), with its progress closed.
    bool ReadLevelFile(const std::string& file);
    void Rebuild(const tulk::CXmlNode* level);
    /// A world made by the tools is not quite what reading its own level gives back (pictures'
    /// centres, the dropped ball's bounce): before a save and a run the world is rebuilt from
    /// its level, so that what is written, what a run starts from and what its end restores
    /// are the same text. Nothing while the tool holds a drag or a stroke.
    void RebuildAsWritten();
    /// Takes a snapshot into the history when there is one and it is on.
    bool PushUndoState();
    void StartRun();
    void EndRun();
    /// What a load reads when the file gives no level: the empty level (or nothing).
    tulk::CXmlNodePtr ReadLevelSnapshot(const std::string& file);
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
    bool myShowGameToolButton = true;
};

/// Level pictures are read and written by the sharing part of the game, which plugs its
/// reader and writer in at start-up; without them such files are refused (logged).
struct CLevelPictureHooks
{
    std::function<tulk::CXmlNodePtr(const std::string&)> load;
    std::function<bool(const std::string&, const tulk::CXmlNode&, CPhysicsTask&)> save;
};
CLevelPictureHooks& GetLevelPictureHooks();
