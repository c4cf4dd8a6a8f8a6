/*
 * Runs one game on a drawing world. The constructors hook the scripted events, the command set and
 * the level file onto the world's task. LoadLevel readies the drawing tool and reads a level.
 * UpdateFrame turns the frame time into fixed world steps, and after each step it runs the drawing
 * tool and any recorder or player. The drawing-tool button moves the tool through the ToolCycle
 * table by matching the button sprite's current animation name. Every level load saves the
 * playback and starts it again, so one recording covers one pass of a level.
 * CGameplayMouseListener sends presses through OnMouseButtonDown, so a press on the button does
 * not draw.
 */
#include "skribo_full/play/cskribogameplay.h"

#include "skribo_full/drawing/cdrawingbudget.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/cgamecommands.h"
#include "skribo_full/play/cplaybackbase.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/world/cphysicstask.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/util/clogger.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cdesktopwidget.h"

namespace skribo
{
namespace
{
/// The three drawing colours, red, green, blue and alpha bytes.
const tulk::CColor DrawingColors[] = {
    tulk::CColor(55, 68, 223, 0),
    tulk::CColor(221, 107, 23, 0),
    tulk::CColor(102, 162, 26, 0),
};

// One step of the button's cycle. When the button shows the animation `current`, a click plays
// `next` and sets the drawing tool to `mode`, which is the tool that `next` names.
struct CToolStep
{
    const char* current;
    const char* next;
    DrawingMode mode;
};

// The steps in click order. The last step leads back to the first, so four clicks bring the pen
// back. A new button shows the first entry's name.
constexpr CToolStep ToolCycle[] = {
    {"pen", "pin", DrawingMode::Pin},
    {"pin", "rope", DrawingMode::Rope},
    {"rope", "erase", DrawingMode::Erase},
    {"erase", "pen", DrawingMode::Pen},
};

/// The loading progress the graphics task shows while a level is read, percent.
void ShowProgress(int percent)
{
    tulk::Gfx::UpdateLoadingProgress(percent);
}
} // namespace

// Delegates to the owning constructor with a new facade world.
CSkriboGameplay::CSkriboGameplay() : CSkriboGameplay(std::make_unique<CFacadeDrawingWorld>()) {}

// Delegates first to the borrowing constructor, then takes ownership. The scripted events
// therefore already listen to the task when the level file is made on it.
CSkriboGameplay::CSkriboGameplay(std::unique_ptr<IDrawingWorld> world) : CSkriboGameplay(*world)
{
    myOwnedWorld = std::move(world);
    myLevel = std::make_unique<CSkriboLevel>(myWorld->GetTask());
    // The level file writes its events through this core's scripted events, so the lambda captures
    // `this`. The destructor resets the level early, so the lambda never outlives the core.
    myLevel->SetEventsSerializer([this](tulk::CXmlSerializer& serializer)
                                 { myEvents.Serialize(serializer); });
    // Points into myLevel, so it is valid only while myLevel lives.
    myBackground = &myLevel->GetBackground();
}

CSkriboGameplay::CSkriboGameplay(IDrawingWorld& world)
    : myWorld(&world), myMouseDrawer(&world), myFrameTimer(tulk::GetGlobalTimer())
{
    // The collision listeners and the scripted events are hooked up before anything can step the
    // task. The destructor removes the events listener again.
    RegisterGameCollisionListeners();
    myWorld->GetTask().AddTaskListener(&myEvents);
    // The commands are bound to this core until InstallCommands binds them to another owner.
    myCommands = std::make_unique<CGameCommands>(*this);
    // Counts from the current time, so the first frame does not count the whole clock as elapsed
    // time.
    mySteps.Reset(myFrameTimer.GetTime());
}

CSkriboGameplay::~CSkriboGameplay()
{
    // The background pointer points into the level file, so it is cleared before the level goes.
    // Both go before the events stop listening to the task.
    myBackground = nullptr;
    myLevel.reset();
    myPlayback.reset();
    myWorld->GetTask().RemoveTaskListener(&myEvents);
    myCommands.reset();
    tulk::DisconnectAll(*this);
}

void CSkriboGameplay::InstallCommands(IGameScriptOwner& owner)
{
    // Binding to the same owner again keeps the existing command set.
    if (&myCommands->GetOwner() == &owner)
        return;
    // The old command set is destroyed before the new one is made.
    myCommands.reset();
    myCommands = std::make_unique<CGameCommands>(owner);
}

std::string CSkriboGameplay::RunScript(const std::string& statement)
{
    return myCommands->RunScript(statement);
}

void CSkriboGameplay::MakeToolButton()
{
    // The flag is set even when the button is hidden, so UpdateFrame does not come back here every
    // frame.
    myToolButtonMade = true;
    if (!myShowToolButton)
        return;
    // Deletes any earlier button, so the desktop holds only one.
    RemoveToolButton();
    myToolButtonMade = true;
    myToolButton = new tulk::CButtonWidget(
        &tulk::GetDesktopWidget(), tulk::CRect(ToolButtonX, ToolButtonY, ToolButtonWidth, ToolButtonHeight),
        false, "uibutton", ToolButtonFile);
    // The desktop's widget tree owns the button; the watch later tells whether the desktop has
    // already deleted it.
    myToolButtonWatch = myToolButton->Watch();
    tulk::Connect(myToolButton->Clicked, this, &CSkriboGameplay::OnToolButton);
    // A new button shows the pen: the tool and the pointer follow it.
    myMouseDrawer.SetMode(DrawingMode::Pen);
    GetCursorManager().SetText(ToolCycle[0].current);
}

void CSkriboGameplay::UpdateFrame()
{
    // Makes the button on the first frame after construction, and on the first frame after
    // DropToolButton.
    if (!myToolButtonMade)
        MakeToolButton();
    // What the level's scripts, its recording and the world's steps make is the level's: its
    // pictures, and all the work, which the backstop measures.
    const tulk::CPictureScope levelPictures(myWorld->GetTask().GetPictureAccount());
    const tulk::CWorkWindow levelWork(myWorld->GetTask().GetWorkLedger(), tulk::CWorkWindow::Kind::Frame);
    // The start event fires on the first frame after PrepareLevel, inside the level's picture and
    // work scopes rather than during loading.
    if (myStartPending)
    {
        myStartPending = false;
        myEvents.Start();
    }
    // Steps due since the last frame, at most four. For example, 40 ms elapsed gives 2 steps and
    // leaves 6 ms pending.
    myLastSteps = mySteps.Advance(myFrameTimer.GetTime());
    for (int step = 0; step < myLastSteps; ++step)
    {
        // Each step refills the painting budget with one step's worth of time before the world
        // advances.
        CDrawingBudget::RefillPainting(myWorld->GetTask().GetPictureAccount().get(),
                                       CPhysicsTask::TimeStepMilliseconds);
        myWorld->GetTask().Update(CPhysicsTask::TimeStepSeconds);
        myMouseDrawer.Update();
        // The playback steps once per world step, so a recording follows the world step for step.
        if (myPlayback)
            myPlayback->Step();
    }
}

bool CSkriboGameplay::CheckWorkStopped()
{
    const tulk::CWorkLedger& work = myWorld->GetTask().GetWorkLedger();
    // Nothing is reported when work is not stopped, or when it stopped because the program is
    // ending.
    if (!work.IsStopped() || work.GetCause() == tulk::CWorkLedger::Cause::End)
        return false;
    // A level whose reader refused it already has a stated reason, so only the flag is set.
    const bool refusedByReader = myLevel && !myLevel->GetRefusal().empty();
    if (!myWorkStopLogged && !refusedByReader)
        tulk::LogLine(tulk::LogError, "[ERROR] " + work.GetOwner() + " is ended: its work asks for " +
                                          work.DescribeCause() + " (more than a level may ask for)");
    // Set even when nothing was logged, so a level's stop is logged at most once until
    // PrepareLevel clears the flag.
    myWorkStopLogged = true;
    return true;
}

void CSkriboGameplay::OnMouseButtonDown(int buttonMask)
{
    if (myToolButton)
    {
        const tulk::CRect rect = myToolButton->GetRect();
        // The position is truncated to whole pixels for the hit test. A press inside the button's
        // half-open rectangle is left to the button.
        const int x = static_cast<int>(myMouseDrawer.GetPosition().x);
        const int y = static_cast<int>(myMouseDrawer.GetPosition().y);
        if (x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h)
            return;
    }
    // The press may start a stroke, so the work it does counts against the level.
    const tulk::CWorkWindow levelWork(myWorld->GetTask().GetWorkLedger(), tulk::CWorkWindow::Kind::Frame);
    myMouseDrawer.OnMouseButtonDown(buttonMask);
}

void CSkriboGameplay::PrepareLevel()
{
    CGameCommands::PopScriptCursors();
    // Random colours are switched on. A random entry is picked only when they were off before, so
    // a drawer already on random colours keeps its colour.
    const bool wasRandom = myMouseDrawer.GetRandomColor();
    myMouseDrawer.SetRandomColor(true);
    myMouseDrawer.SetColorList(std::vector<tulk::CColor>(std::begin(DrawingColors), std::end(DrawingColors)));
    if (!wasRandom)
        myMouseDrawer.PickRandomEntry();
    myMouseDrawer.SetCustomCursors(true);
    myMouseDrawer.StartLevel();
    // The start event fires on the next UpdateFrame.
    myStartPending = true;
    myWorkStopLogged = false;
    mySteps.Reset(myFrameTimer.GetTime());
}

bool CSkriboGameplay::LoadLevel(const std::string& name)
{
    myLevelName = name;
    // The previous level's recording is saved before the playback restarts on the new level's
    // name.
    if (myPlayback)
    {
        myPlayback->Save();
        myPlayback->Start(myLevelName);
    }
    ShowProgress(0);
    PrepareLevel();
    ShowProgress(10);
    const bool read = ReadLevel(myLevelName);
    ShowProgress(100);
    // Reset again after reading, so the time spent loading does not become catch-up steps in the
    // first frame.
    mySteps.Reset(myFrameTimer.GetTime());
    return read;
}

bool CSkriboGameplay::ReadLevel(const std::string& name)
{
    // On a lent world myLevel is null, so reading fails here.
    if (myLevel && myLevel->LoadLevel(name))
        return true;
    // When a stop of work has been requested, the failed read is not logged.
    if (!tulk::IsWorkStopRequested())
        tulk::LogLine(tulk::LogError, "[ERROR] level '" + name + "' could not be read");
    return false;
}

void CSkriboGameplay::RemoveToolButton()
{
    // The flag stays set, so UpdateFrame makes no new button; DropToolButton clears it afterwards.
    myToolButtonMade = true;
    // The button is deleted only while the desktop has not deleted it, so it is never deleted
    // twice.
    if (myToolButtonWatch.IsAlive())
        delete myToolButton;
    myToolButton = nullptr;
    myToolButtonWatch = tulk::CLifeToken::CWatch();
}

void CSkriboGameplay::DropToolButton()
{
    RemoveToolButton();
    myToolButtonMade = false;
}

void CSkriboGameplay::SetRecorder(std::unique_ptr<CPlaybackBase> playback)
{
    InstallPlayback(std::move(playback));
    // A player that loads its own level goes through LoadLevel, which saves and restarts the
    // playback on that level.
    if (myPlayback && myPlayback->LoadsItsLevel())
        LoadLevel(myPlayback->GetLevelName());
}

void CSkriboGameplay::InstallPlayback(std::unique_ptr<CPlaybackBase> playback)
{
    myPlayback = std::move(playback);
    if (!myPlayback)
        return;
    // The drawer is set before Start, so a recorder listens from the start of the pass.
    myPlayback->SetDrawer(&myMouseDrawer);
    myPlayback->Start(myLevelName);
}

void CSkriboGameplay::OnToolButton()
{
    // A click can arrive after RemoveToolButton; in that case nothing happens.
    if (!myToolButton)
        return;
    tulk::CSharedPtr<tulk::CSprite> sprite = myToolButton->GetSprite();
    auto* animated = dynamic_cast<tulk::CAnimatedSprite*>(sprite.Get());
    // Without an animated sprite the current tool cannot be read, so the click is ignored.
    if (!animated)
        return;
    const std::string current = animated->GetCurrentAnimationName();
    // An animation name that is not in the cycle leaves the tool and the button as they are.
    for (const CToolStep& step : ToolCycle)
    {
        if (current != step.current)
            continue;
        animated->PlayAnimation(step.next);
        myMouseDrawer.SetMode(step.mode);
        GetCursorManager().SetText(step.next);
        return;
    }
}

CGameplayMouseListener::CGameplayMouseListener(CSkriboGameplay& gameplay) : myGameplay(gameplay)
{
    tulk::GetInputDispatcher().AddMouseListener(this);
}

void CGameplayMouseListener::OnMouseMove(int x, int y)
{
    // Moves go straight to the drawing tool and skip the button hit test.
    myGameplay.GetMouseDrawer()->OnMouseMove(static_cast<float>(x), static_cast<float>(y));
}

void CGameplayMouseListener::OnButtonDown(int buttonMask)
{
    myGameplay.OnMouseButtonDown(buttonMask);
}

void CGameplayMouseListener::OnButtonUp(int buttonMask)
{
    myGameplay.GetMouseDrawer()->OnMouseButtonUp(buttonMask);
}
} // namespace skribo
