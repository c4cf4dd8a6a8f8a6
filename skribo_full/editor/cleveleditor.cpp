/*
 * Runs the level editor's model on a world of its own: a physics facade and its task, a level
 * reader and writer bound to that task, and a drawing world that lends the facade to the gameplay
 * core during a test run. Each snapshot the facade takes comes through PushUndoState, which checks
 * the written level against the reader's limits. A refused state is not pushed; it leaves a reason
 * that TakeBackRefusedAction acts on once the tool is idle, by reloading the history's current
 * state. Loading goes through ReadLevelSnapshot into myLevelSnapshot and ReloadLevel. A run
 * rebuilds the world from myRunSnapshot, and EndRun restores that snapshot. Texts for the author
 * gather in myNotice until TakeNotice empties it.
 */
#include "skribo_full/editor/cleveleditor.h"

#include "skribo_full/editor/ceditormousetool.h"
#include "skribo_full/editor/cleveleditorwindows.h"
#include "skribo_full/editor/editorfiles.h"
#include "skribo_full/level/cdraggables.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/world/ccamera.h"
#include "skribo_full/world/cforceobject.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"
#include "tulk/util/random.h"
#include "tulk/xml/cxmlparser.h"

#include <cmath>

namespace
{
/// The editor's eleven drawing colours: first, second and third byte, alpha 0 (opaque).
constexpr uint8_t PaletteBytes[CLevelEditor::PaletteSize][3] = {
    {0x37, 0x44, 0xDF}, {0xDD, 0x6B, 0x17}, {0x66, 0xA2, 0x1A}, {0x01, 0x5C, 0xF7},
    {0x00, 0x00, 0xD3}, {0xCF, 0x3D, 0x06}, {0x63, 0xA3, 0x46}, {0xCD, 0x8F, 0x49},
    {0x47, 0x21, 0x90}, {0x2B, 0x7D, 0x57}, {0x12, 0x5A, 0x4D},
};

/// The root a level file has: the game reads any root as a level, the editor only this one, so
/// that a save never writes a level over another kind of file.
constexpr const char* LevelRootName = "Level";
/// What a file without a level "holds", as the level reader says it.
constexpr const char* NoLevel = "no level";

// Releases the node from its owning pointer into a shared pointer, so that the undo queue and the
// snapshot fields can hold the same snapshot.
tulk::CSharedPtr<tulk::CXmlNode> Share(tulk::CXmlNodePtr node)
{
    return tulk::CSharedPtr<tulk::CXmlNode>(node.release());
}
} // namespace

// A function-local static: one set of hooks, built on the first call and shared by every editor.
CLevelPictureHooks& GetLevelPictureHooks()
{
    static CLevelPictureHooks hooks;
    return hooks;
}

// The initialisers run in declaration order, which this order relies on: the level needs the
// facade's task, and the drawing world needs the facade.
CLevelEditor::CLevelEditor(const std::string& levelFile, const std::string& editsFile)
    : myPhysics(std::make_unique<CPhysicsTaskFacade>()),
      myLevel(std::make_unique<CSkriboLevel>(myPhysics->GetTask())),
      myWorld(std::make_unique<CFacadeDrawingWorld>(*myPhysics)), myLevelFileName(levelFile)
{
    // Each entry takes its table row's three bytes in order, with alpha 0.
    for (int index = 0; index < PaletteSize; ++index)
        myPalette[size_t(index)] =
            tulk::CColor(PaletteBytes[index][0], PaletteBytes[index][1], PaletteBytes[index][2], 0);
    myPhysics->SetAttachPins(true);
    // From here on, every snapshot the facade takes passes through PushUndoState. The destructor
    // clears this callback first, so tearing down the editor pushes nothing.
    myPhysics->SetUndoSnapshot([this] { return PushUndoState(); });
    // The tool is bound to the facade and to the level's background, so both must already exist.
    MakeMouseTool();
    myWindows = std::make_unique<CLevelEditorWindows>(this);
    // Reading a level in the editor keeps it as drawn: no reset positions, no pin joints.
    myPhysics->GetTask().SetSetUpAfterLoad(false);
    myPhysics->GetTask().SetKeepsBodyBound(false);
    SetForceArrowsVisible(true);
    if (editsFile.empty())
        LoadLevelFile(levelFile);
    else
        LoadEdits(editsFile, levelFile);
}

// Tears down in order. The undo callback and the history go first, then the game with its tool
// button removed, then the windows and the tool. The force arrows are hidden last.
CLevelEditor::~CLevelEditor()
{
    myPhysics->SetUndoSnapshot(nullptr);
    myUndoQueue.reset();
    if (myGameHandler)
        myGameHandler->RemoveToolButton();
    myGameHandler.reset();
    myWindows.reset();
    myMouseTool.reset();
    SetForceArrowsVisible(false);
}

void CLevelEditor::MakeMouseTool()
{
    // The old tool is destroyed before the new one is built, so two tools never exist at once.
    myMouseTool.reset();
    myMouseTool = std::make_unique<CEditorMouseTool>(myPhysics.get(), &myLevel->GetBackground());
}

// Returns false only when there is no history or it is off, as during a run. A refused state still
// returns true but is not pushed, so the history's current state stays the last accepted level.
bool CLevelEditor::PushUndoState()
{
    if (!myUndoQueue || !myUndoQueue->IsEnabled())
        return false;
    tulk::CXmlNodePtr level = myLevel->SaveLevelToXml();
    const std::string refusal = myCheck.FindRefusal(*level);
    if (!refusal.empty())
    {
        // The tool or the facade may still hold what the action made: it is taken back once
        // they are done with it.
        myRefusedAction = "Not done: the level would hold " + refusal + ".";
        return true;
    }
    myUndoQueue->Push(Share(std::move(level)));
    return true;
}

// Waits while the tool is busy, because a drag or stroke still holds what the action made. Then it
// tells the reason once and reloads the history's current state. Without a history it only tells.
void CLevelEditor::TakeBackRefusedAction()
{
    if (myRefusedAction.empty() || myMouseTool->IsBusy())
        return;
    Tell(myRefusedAction);
    myRefusedAction.clear();
    if (const CUndoQueue::CState state = myUndoQueue ? myUndoQueue->GetCurrent() : CUndoQueue::CState();
        state.IsValid())
        myLevel->LoadLevelFromXml(state.Get());
}

// For example, "saved" with a refusal tells "Not saved: the level holds <refusal>." The result is
// true only when the check finds nothing.
bool CLevelEditor::IsWithinLimits(const tulk::CXmlNode& level, const char* done)
{
    const std::string refusal = myCheck.FindRefusal(level);
    if (!refusal.empty())
        Tell(std::string("Not ") + done + ": the level holds " + refusal + ".");
    return refusal.empty();
}

// Only the latest text is kept; a notice not yet taken is replaced.
void CLevelEditor::Tell(const std::string& text)
{
    tulk::LogLine(tulk::LogWarning, "[WARNING] Editor: " + text);
    myNotice = text;
}

// The swap empties myNotice, so each notice is returned only once.
std::string CLevelEditor::TakeNotice()
{
    std::string notice;
    notice.swap(myNotice);
    return notice;
}

// An "xml" file is read into the world itself, while a picture goes through the load hook and does
// not touch the world here. A file whose root is not LevelRootName counts as holding no level. A
// cut-short file still returns its snapshot, with the problem set.
tulk::CXmlNodePtr CLevelEditor::ReadLevelSnapshot(const std::string& file, std::string& problem)
{
    if (tulk::GetFileExtension(file) == "xml")
    {
        const bool loaded = myLevel->LoadLevel(file);
        if (!loaded || myLevel->GetRootName() != LevelRootName)
        {
            // A failed load gives the reader's refusal as the reason; a load with another root
            // gives NoLevel.
            problem = "cannot be opened: it holds " + (loaded ? std::string(NoLevel) : myLevel->GetRefusal());
            return nullptr;
        }
        if (myLevel->WasCutShort())
            problem = "is cut short: only what could be read is shown";
        return myLevel->SaveLevelToXml();
    }
    const CLevelPictureHooks& hooks = GetLevelPictureHooks();
    tulk::CXmlNodePtr level = hooks.load ? hooks.load(file) : nullptr;
    // A missing hook, a null node or a node with another root all count as NoLevel; only a Level
    // root is checked against the reader's limits.
    const std::string refusal =
        level && level->GetName() == LevelRootName ? CSkriboLevel::FindRefusal(*level) : std::string(NoLevel);
    if (!hooks.load)
        problem = "cannot be opened: level pictures cannot be read in this build";
    else if (!refusal.empty())
        problem = "cannot be opened: it holds " + refusal;
    // Any problem gives null, so a picture is never opened in part.
    return problem.empty() ? std::move(level) : nullptr;
}

// The task is cleared first, so when the empty-level file cannot be read the snapshot is of an
// empty world.
tulk::CXmlNodePtr CLevelEditor::ReadEmptyLevel()
{
    myPhysics->GetTask().ClearLevel();
    myLevel->LoadLevel(EmptyLevelFile);
    return myLevel->SaveLevelToXml();
}

void CLevelEditor::LoadLevelFile(const std::string& file)
{
    // A run ends first, so that the file is read into the edited world.
    ToggleSimulation(true);
    tulk::Gfx::UpdateLoadingProgress(0);
    std::string problem;
    tulk::CXmlNodePtr snapshot = ReadLevelSnapshot(file, problem);
    std::string name = file;
    // The name is dropped only when there is a problem and the file exists. A missing file opens
    // empty under its own name, so a save creates it there.
    if (!problem.empty() && tulk::PathExists(tulk::ResolveProgramPath(file)))
    {
        // What the file holds is never written over: without a name, a save makes a new file.
        name.clear();
        Tell(tulk::GetBaseName(file) + " " + problem + ". A save makes a new level.");
    }
    else if (!snapshot)
        tulk::LogLine(tulk::LogWarning,
                      "[WARNING] Editor: no level in '" + file + "', opening the empty level under its name");
    // Null means the file was missing or gave no level; both cases open the empty level.
    if (!snapshot)
        snapshot = ReadEmptyLevel();
    // The snapshot becomes what every reload rebuilds. ReloadLevel then loads it and starts a
    // fresh history.
    myLevelSnapshot = Share(std::move(snapshot));
    myLevelFileName = name;
    ReloadLevel();
    tulk::Gfx::UpdateLoadingProgress(100);
}

// Ends any run so that the edited level is written, not the running one. Any pending refusal is
// taken back first, so the written level is the last accepted one.
bool CLevelEditor::WriteEdits()
{
    ToggleSimulation(true);
    TakeBackRefusedAction();
    const tulk::CXmlNodePtr level = myLevel->SaveLevelToXml();
    if (!IsWithinLimits(*level, "played"))
        return false;
    // The world is rebuilt from this same XML before writing, so RunFile holds exactly what the
    // world now holds.
    RebuildAsWritten(*level);
    if (myLevel->SaveLevel(RunFile))
        return true;
    tulk::LogLine(tulk::LogError,
                  std::string("[ERROR] Editor: the level could not be written to ") + RunFile);
    return false;
}

// Reads the edits straight into the world rather than through ReadLevelSnapshot. When they cannot
// be read, it falls back to the level file and returns at once.
void CLevelEditor::LoadEdits(const std::string& editsFile, const std::string& levelFile)
{
    ToggleSimulation(true);
    tulk::Gfx::UpdateLoadingProgress(0);
    if (!myLevel->LoadLevel(editsFile))
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] Editor: no edits in '" + editsFile + "'; opening '" +
                                            levelFile + "' as saved");
        LoadLevelFile(levelFile);
        return;
    }
    // The snapshot is taken after loading, so a reload rebuilds the edits, not the saved file.
    myLevelSnapshot = Share(myLevel->SaveLevelToXml());
    myLevelFileName = levelFile;
    ReloadLevel();
    tulk::Gfx::UpdateLoadingProgress(100);
}

// Skipped while the tool is busy, since the drag or stroke still holds objects of the current
// world.
void CLevelEditor::RebuildAsWritten(const tulk::CXmlNode& level)
{
    if (!myMouseTool->IsBusy())
        myLevel->LoadLevelFromXml(&level);
}

bool CLevelEditor::SaveLevelFile(const std::string& file)
{
    TakeBackRefusedAction();
    const tulk::CXmlNodePtr level = myLevel->SaveLevelToXml();
    if (!IsWithinLimits(*level, "saved"))
        return false;
    // The world is rebuilt only while editing; during a run the running world is written as it
    // stands and left alone.
    if (myEditing)
        RebuildAsWritten(*level);
    bool saved = false;
    // The extension is compared exactly, so "Level.XML" goes to the picture hook, and without a
    // save hook saved stays false.
    if (tulk::GetFileExtension(file) == "xml")
        saved = myLevel->SaveLevel(file);
    else if (const CLevelPictureHooks& hooks = GetLevelPictureHooks(); hooks.save)
        saved = hooks.save(file, *myLevel->SaveLevelToXml(), myPhysics->GetTask());
    if (!saved)
    {
        tulk::LogLine(tulk::LogError, "[ERROR] Editor: level not saved to '" + file + "'; it stays '" +
                                          myLevelFileName + "'");
        return false;
    }
    tulk::LogLine(tulk::LogSuccess, "Editor: saved level " + file);
    // The name changes only after a successful write.
    myLevelFileName = file;
    return true;
}

void CLevelEditor::ReloadLevel()
{
    ToggleSimulation(true);
    // Without a snapshot, the file is read again by name.
    if (!myLevelSnapshot.IsValid())
        myLevel->LoadLevel(myLevelFileName);
    else
        myLevel->LoadLevelFromXml(myLevelSnapshot.Get());
    // A fresh, enabled history; UpdateUndoState then has the facade take the loaded level as the
    // first state.
    myUndoQueue = std::make_unique<CUndoQueue>(true);
    myPhysics->UpdateUndoState();
    // Next then previous lands on the same index (3 to 4 to 3) and only hands the colour again to
    // the tool, which may be a new one.
    NextColor();
    PreviousColor();
}

void CLevelEditor::Undo()
{
    // The first state stays: undoing it would leave nothing to show and a redo that only
    // brings it back.
    if (!myUndoQueue || myUndoQueue->GetUndoCount() < 2)
        return;
    const CUndoQueue::CState state = myUndoQueue->Undo();
    if (state.IsValid())
        myLevel->LoadLevelFromXml(state.Get());
}

void CLevelEditor::Redo()
{
    if (!myUndoQueue)
        return;
    const CUndoQueue::CState state = myUndoQueue->Redo();
    if (state.IsValid())
        myLevel->LoadLevelFromXml(state.Get());
}

// The limit check runs only on the way from editing into a run, before the state test. A refused
// run returns before anything changes, arrows included.
void CLevelEditor::ToggleSimulation(bool editing)
{
    tulk::CXmlNodePtr runLevel;
    if (!editing && myEditing)
    {
        TakeBackRefusedAction();
        runLevel = myLevel->SaveLevelToXml();
        if (!IsWithinLimits(*runLevel, "run"))
            return;
    }
    // The force arrows follow the requested state even when the state stays the same.
    SetForceArrowsVisible(editing);
    if (myEditing == editing)
        return;
    myEditing = editing;
    // runLevel is set only on the editing-to-running path, which is the only path that reaches
    // StartRun.
    if (editing)
        EndRun();
    else
        StartRun(*runLevel);
    if (myWindows)
        myWindows->SetMode(editing);
    NextColor();
    PreviousColor();
}

void CLevelEditor::StartRun(const tulk::CXmlNode& level)
{
    // The history is off during the run, so the run's moves never become undo states.
    if (myUndoQueue)
        myUndoQueue->SetEnabled(false);
    RebuildAsWritten(level);
    myGameHandler.reset();
    myGameHandler = std::make_unique<skribo::CSkriboGameplay>(*myWorld);
    myGameHandler->SetShowToolButton(myShowGameToolButton);
    myLevel->SaveLevel(RunFile);
    myRunSnapshot = Share(myLevel->SaveLevelToXml());
    // Rebuilt from the snapshot, the run starts from fresh bodies, and the level's events go
    // to the game's scripted events.
    CScriptedEvents* events = myGameHandler->GetScriptedEvents();
    myLevel->SetEventsSerializer([events](tulk::CXmlSerializer& serializer)
                                 { events->Serialize(serializer); });
    // Read as the game reads a level: the pins take their bodies before the ropes are built
    // (so the ropes' ends join them), then the wall-pin joints and the reset positions.
    CPhysicsTask& task = myPhysics->GetTask();
    // Set-up is on for this one load only, then off again, so later reads in the editor keep the
    // level as drawn.
    task.SetSetUpAfterLoad(true);
    myLevel->LoadLevelFromXml(myRunSnapshot.Get());
    task.SetSetUpAfterLoad(false);
    // The level scripts' background commands during the run act on the editor's background.
    myGameHandler->SetBackgroundHandler(&myLevel->GetBackground());
    myGameHandler->SetLevelName(myLevelFileName);
    myGameHandler->PrepareLevel();
    myGameHandler->UpdateFrame();
}

// The history is on again before the restore. The world is rebuilt from the run snapshot, and a
// new tool is made for the rebuilt world.
void CLevelEditor::EndRun()
{
    if (myUndoQueue)
        myUndoQueue->SetEnabled(true);
    if (myGameHandler)
        myGameHandler->RemoveToolButton();
    myGameHandler.reset();
    // Without the game's events the level keeps its Events element as read.
    myLevel->SetEventsSerializer(nullptr);
    if (myRunSnapshot.IsValid())
        myLevel->LoadLevelFromXml(myRunSnapshot.Get());
    MakeMouseTool();
}

// While editing, or with no game, this is the editor tool's position; during a run it is the game
// drawer's. The cast truncates toward zero: 12.7 gives 12 and -0.5 gives 0.
tulk::CPoint CLevelEditor::GetPointer() const
{
    const tulk::CVector2& position = myEditing || !myGameHandler
                                         ? myMouseTool->GetPosition()
                                         : myGameHandler->GetMouseDrawer()->GetPosition();
    return tulk::CPoint(static_cast<int>(position.x), static_cast<int>(position.y));
}

tulk::CVector2 CLevelEditor::GetPointerWorld() const
{
    return GetCamera().ScreenToWorld(GetPointer());
}

// Asks the facade for an undo state, then takes the action back at once if it was refused and the
// tool is idle.
void CLevelEditor::Record()
{
    myPhysics->UpdateUndoState();
    TakeBackRefusedAction();
}

void CLevelEditor::AddTheBall()
{
    PlaceBall();
    Record();
}

void CLevelEditor::AddCollectable()
{
    PlaceCollectable();
    Record();
}

void CLevelEditor::AddAWallPin()
{
    PlaceWallPin(tulk::RandomInt(2, 5));
    Record();
}

void CLevelEditor::PlaceBall()
{
    myPhysics->GetTask().CreateBall(GetPointerWorld());
}

void CLevelEditor::PlaceCollectable()
{
    myPhysics->GetTask().AddCollectable(GetPointerWorld());
}

void CLevelEditor::PlaceWallPin(int spriteNumber)
{
    myPhysics->GetTask().AddWallPin(std::make_unique<CWallPin>(GetPointer(), spriteNumber));
}

void CLevelEditor::AddAGamePin()
{
    tulk::CSharedPtr<tulk::CSprite> sprite(tulk::GetSpriteFactory().LoadSprite(GamePinFile));
    // The facade pushes the undo state, with a pin or without.
    myPhysics->AddUserPin(GetPointerWorld(), sprite);
    TakeBackRefusedAction();
}

void CLevelEditor::ImportObject(const std::string& file)
{
    // The object is read into the physics task; a file that yields none is logged and nothing else
    // happens.
    std::unique_ptr<IDraggable> draggable = CreateDraggableFromXml(myPhysics->GetTask(), file);
    if (!draggable)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] Editor: nothing imported from '" + file + "'");
        return;
    }
    // Dragged to the pointer's screen position and released like a one-step drag; the state is
    // recorded only after the draggable is let go.
    draggable->DragTo(GetCamera().WorldToScreen(GetPointerWorld()));
    draggable->EndDrag();
    draggable.reset();
    Record();
}

void CLevelEditor::Drop(const std::function<void()>& place)
{
    // Nothing happens during a run or while the tool is busy, so a drop never interrupts a drag or
    // stroke.
    if (!myEditing || myMouseTool->IsBusy())
        return;
    place();
    // The drag that lays the object down records it where it ends, so one undo takes back
    // the whole drop. Without a drag (rope mode starts a stroke) the drop is recorded here.
    myMouseTool->OnMouseButtonDown(1);
    if (!myMouseTool->IsDragging())
        Record();
    if (myWindows)
        myWindows->HideToolbar();
}

// The given coordinates are ignored; the ball goes under the pointer.
void CLevelEditor::DropBall(int, int)
{
    Drop([this] { PlaceBall(); });
}

void CLevelEditor::DropCollectable(int, int)
{
    Drop([this] { PlaceCollectable(); });
}

void CLevelEditor::DropWallPin(int, int, int spriteNumber)
{
    Drop([this, spriteNumber] { PlaceWallPin(spriteNumber); });
}

void CLevelEditor::NextColor()
{
    // With PaletteSize 11, index 10 wraps to 0.
    myColorIndex = (myColorIndex + 1) % PaletteSize;
    ApplyColor();
}

void CLevelEditor::PreviousColor()
{
    // Adding PaletteSize before the modulo keeps the result non-negative: 0 goes to 10.
    myColorIndex = (myColorIndex + PaletteSize - 1) % PaletteSize;
    ApplyColor();
}

void CLevelEditor::ApplyColor()
{
    myMouseTool->SetColor(myPalette[size_t(myColorIndex)]);
}

void CLevelEditor::OnMouseMove(const tulk::CVector2& point)
{
    bool busy = false;
    if (!myEditing && myGameHandler)
    {
        CMouseDrawer& drawer = *myGameHandler->GetMouseDrawer();
        drawer.OnMouseMove(point.x, point.y);
        busy = drawer.IsDrawing();
    }
    else
    {
        myMouseTool->OnMouseMove(point.x, point.y);
        busy = myMouseTool->IsBusy();
    }
    // The windows see the pointer only when nothing is being drawn or dragged.
    if (!busy && myWindows)
        myWindows->OnPointer(static_cast<int>(point.x), static_cast<int>(point.y));
}

void CLevelEditor::OnMouseButtonDown(int buttonMask)
{
    // During a run the game gets every press, wheel steps included, and the colour does not
    // change.
    if (!myEditing && myGameHandler)
    {
        myGameHandler->OnMouseButtonDown(buttonMask);
        return;
    }
    const tulk::CPoint pointer = GetPointer();
    // A press over the mode window goes to the window, not the tool, but wheel steps still cycle
    // the colour and turn the dragged object.
    if (!myWindows || !myWindows->IsOverModeWindow(pointer))
        myMouseTool->OnMouseButtonDown(buttonMask);
    if (buttonMask == WheelUpMask)
    {
        NextColor();
        myMouseTool->RotateDragged(CEditorMouseTool::WheelTurn);
    }
    else if (buttonMask == WheelDownMask)
    {
        PreviousColor();
        myMouseTool->RotateDragged(-CEditorMouseTool::WheelTurn);
    }
    // A press can end the drag or stroke that held a refused action, so the take-back is tried
    // here.
    TakeBackRefusedAction();
}

void CLevelEditor::OnMouseButtonUp(int buttonMask)
{
    if (!myEditing && myGameHandler)
        myGameHandler->GetMouseDrawer()->OnMouseButtonUp(buttonMask);
    else
        myMouseTool->OnMouseButtonUp(buttonMask);
    // The same applies to a release, which is where most drags and strokes end.
    TakeBackRefusedAction();
}

void CLevelEditor::Update()
{
    // The take-back runs first, so a refusal from the last input is undone before this frame.
    TakeBackRefusedAction();
    if (!myEditing && myGameHandler)
    {
        myGameHandler->UpdateFrame();
        // A run whose work passed the backstop stops, the level restored as it was.
        if (myGameHandler->CheckWorkStopped())
        {
            // The cause is read before ToggleSimulation ends the run and restores the level.
            const std::string cause = myPhysics->GetTask().GetWorkLedger().DescribeCause();
            ToggleSimulation(true);
            // The core logged why; the author reads it at the top of the screen.
            myNotice = "The run was stopped: the level asks for " + cause + ".";
        }
    }
    else
        myPhysics->GetTask().Update(0.0f);
    if (myWindows)
        myWindows->Slide();
}
