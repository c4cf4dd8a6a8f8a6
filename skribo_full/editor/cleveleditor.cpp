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

tulk::CSharedPtr<tulk::CXmlNode> Share(tulk::CXmlNodePtr node)
{
    return tulk::CSharedPtr<tulk::CXmlNode>(node.release());
}
} // namespace

CLevelPictureHooks& GetLevelPictureHooks()
{
    static CLevelPictureHooks hooks;
    return hooks;
}

CLevelEditor::CLevelEditor(const std::string& levelFile, const std::string& editsFile)
    : myPhysics(std::make_unique<CPhysicsTaskFacade>()),
      myLevel(std::make_unique<CSkriboLevel>(myPhysics->GetTask())),
      myWorld(std::make_unique<CFacadeDrawingWorld>(*myPhysics)), myLevelFileName(levelFile)
{
    for (int index = 0; index < PaletteSize; ++index)
        myPalette[size_t(index)] =
            tulk::CColor(PaletteBytes[index][0], PaletteBytes[index][1], PaletteBytes[index][2], 0);
    myPhysics->SetAttachPins(true);
    myPhysics->SetUndoSnapshot([this] { return PushUndoState(); });
    MakeMouseTool();
    myWindows = std::make_unique<CLevelEditorWindows>(this);
    // Reading a level in the editor keeps it as drawn: no reset positions, no pin joints.
    myPhysics->GetTask().SetSetUpAfterLoad(false);
    SetForceArrowsVisible(true);
    if (editsFile.empty())
        LoadLevelFile(levelFile);
    else
        LoadEdits(editsFile, levelFile);
}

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
    myMouseTool.reset();
    myMouseTool = std::make_unique<CEditorMouseTool>(myPhysics.get(), &myLevel->GetBackground());
}

bool CLevelEditor::PushUndoState()
{
    if (!myUndoQueue || !myUndoQueue->IsEnabled())
        return false;
    myUndoQueue->Push(Share(myLevel->SaveLevelToXml()));
    return true;
}

tulk::CXmlNodePtr CLevelEditor::ReadLevelSnapshot(const std::string& file)
{
    if (tulk::GetFileExtension(file) == "xml")
    {
        if (ReadLevelFile(file))
            return myLevel->SaveLevelToXml();
    }
    else if (const CLevelPictureHooks& hooks = GetLevelPictureHooks(); hooks.load)
    {
        if (tulk::CXmlNodePtr level = hooks.load(file))
            return level;
    }
    else
        tulk::LogLine(tulk::LogWarning, "[WARNING] Editor: level pictures cannot be read in this build");
    tulk::LogLine(tulk::LogWarning,
                  "[WARNING] Editor: no level in '" + file + "', opening the empty level under its name");
    myPhysics->GetTask().ClearLevel();
    if (file != EmptyLevelFile)
        ReadLevelFile(EmptyLevelFile);
    return myLevel->SaveLevelToXml();
}

void CLevelEditor::LoadLevelFile(const std::string& file)
{
    // A run ends first, so that the file is read into the edited world.
    ToggleSimulation(true);
    tulk::CXmlNodePtr snapshot = ReadLevelSnapshot(file);
    if (snapshot.get() != myLevelSnapshot.Get())
        myLevelSnapshot = Share(std::move(snapshot));
    myLevelFileName = file;
    ReloadLevel();
}

bool CLevelEditor::WriteEdits()
{
    ToggleSimulation(true);
    RebuildAsWritten();
    if (myLevel->SaveLevel(RunFile))
        return true;
    tulk::LogLine(tulk::LogError, std::string("[ERROR] Editor: the level could not be written to ") + RunFile);
    return false;
}

void CLevelEditor::LoadEdits(const std::string& editsFile, const std::string& levelFile)
{
    ToggleSimulation(true);
    if (!ReadLevelFile(editsFile))
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] Editor: no edits in '" + editsFile + "'; opening '" +
                                            levelFile + "' as saved");
        LoadLevelFile(levelFile);
        return;
    }
    myLevelSnapshot = Share(myLevel->SaveLevelToXml());
    myLevelFileName = levelFile;
    ReloadLevel();
}

bool CLevelEditor::ReadLevelFile(const std::string& file)
{
    const bool read = myLevel->LoadLevel(file);
    // The level reader shows its progress; the editor is ready once it is done.
    tulk::Gfx::UpdateLoadingProgress(100);
    return read;
}

void CLevelEditor::Rebuild(const tulk::CXmlNode* level)
{
    myLevel->LoadLevelFromXml(level);
    tulk::Gfx::UpdateLoadingProgress(100);
}

void CLevelEditor::RebuildAsWritten()
{
    if (myMouseTool->IsBusy())
        return;
    const tulk::CXmlNodePtr level = myLevel->SaveLevelToXml();
    Rebuild(level.get());
}

bool CLevelEditor::SaveLevelFile(const std::string& file)
{
    if (myEditing)
        RebuildAsWritten();
    bool saved = false;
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
    myLevelFileName = file;
    return true;
}

void CLevelEditor::ReloadLevel()
{
    ToggleSimulation(true);
    if (!myLevelSnapshot.IsValid())
        ReadLevelFile(myLevelFileName);
    else
        Rebuild(myLevelSnapshot.Get());
    myUndoQueue = std::make_unique<CUndoQueue>(true);
    myPhysics->UpdateUndoState();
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
        Rebuild(state.Get());
}

void CLevelEditor::Redo()
{
    if (!myUndoQueue)
        return;
    const CUndoQueue::CState state = myUndoQueue->Redo();
    if (state.IsValid())
        Rebuild(state.Get());
}

void CLevelEditor::ToggleSimulation(bool editing)
{
    SetForceArrowsVisible(editing);
    if (myEditing == editing)
        return;
    myEditing = editing;
    if (editing)
        EndRun();
    else
        StartRun();
    if (myWindows)
        myWindows->SetMode(editing);
    NextColor();
    PreviousColor();
}

void CLevelEditor::StartRun()
{
    if (myUndoQueue)
        myUndoQueue->SetEnabled(false);
    RebuildAsWritten();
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
    task.SetSetUpAfterLoad(true);
    Rebuild(myRunSnapshot.Get());
    task.SetSetUpAfterLoad(false);
    // The level scripts' background commands during the run act on the editor's background.
    myGameHandler->SetBackgroundHandler(&myLevel->GetBackground());
    myGameHandler->SetLevelName(myLevelFileName);
    myGameHandler->PrepareLevel();
    myGameHandler->UpdateFrame();
}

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
        Rebuild(myRunSnapshot.Get());
    MakeMouseTool();
}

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

void CLevelEditor::AddTheBall()
{
    PlaceBall();
    myPhysics->UpdateUndoState();
}

void CLevelEditor::AddCollectable()
{
    PlaceCollectable();
    myPhysics->UpdateUndoState();
}

void CLevelEditor::AddAWallPin()
{
    PlaceWallPin(tulk::RandomInt(2, 5));
    myPhysics->UpdateUndoState();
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
}

void CLevelEditor::ImportObject(const std::string& file)
{
    std::unique_ptr<IDraggable> draggable = CreateDraggableFromXml(myPhysics->GetTask(), file);
    if (!draggable)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] Editor: nothing imported from '" + file + "'");
        return;
    }
    draggable->DragTo(GetCamera().WorldToScreen(GetPointerWorld()));
    draggable->EndDrag();
    myPhysics->UpdateUndoState();
}

void CLevelEditor::Drop(const std::function<void()>& place)
{
    if (!myEditing || myMouseTool->IsBusy())
        return;
    place();
    // The drag that lays the object down records it where it ends, so one undo takes back
    // the whole drop. Without a drag (rope mode starts a stroke) the drop is recorded here.
    myMouseTool->OnMouseButtonDown(1);
    if (!myMouseTool->IsDragging())
        myPhysics->UpdateUndoState();
    if (myWindows)
        myWindows->HideToolbar();
}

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
    myColorIndex = (myColorIndex + 1) % PaletteSize;
    ApplyColor();
}

void CLevelEditor::PreviousColor()
{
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
    if (!busy && myWindows)
        myWindows->OnPointer(static_cast<int>(point.x), static_cast<int>(point.y));
}

void CLevelEditor::OnMouseButtonDown(int buttonMask)
{
    if (!myEditing && myGameHandler)
    {
        myGameHandler->OnMouseButtonDown(buttonMask);
        return;
    }
    const tulk::CPoint pointer = GetPointer();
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
}

void CLevelEditor::OnMouseButtonUp(int buttonMask)
{
    if (!myEditing && myGameHandler)
        myGameHandler->GetMouseDrawer()->OnMouseButtonUp(buttonMask);
    else
        myMouseTool->OnMouseButtonUp(buttonMask);
}

void CLevelEditor::Update()
{
    if (!myEditing && myGameHandler)
        myGameHandler->UpdateFrame();
    else
        myPhysics->GetTask().Update(0.0f);
    if (myWindows)
        myWindows->Slide();
}
