/*
 * Two sliding windows sit at the bottom edge of the editor screen: the toolbar while editing and
 * the stop menu while the level runs. Their buttons forward drags and clicks to the actions owner.
 * CLevelEditorWindows keeps a slide state for each window and retargets its height on show, hide
 * and mode changes. Pointer moves, fed through OnPointer, pick the state from band tests. Slide,
 * called every update, steps each window halfway to its target at most once per 17 ms step, and a
 * hidden window first lingers 100 ms.
 */
#include "skribo_full/editor/cleveleditorwindows.h"

#include "skribo_full/editor/ileveleditoractions.h"
#include "tulk/gfx/spritedescription.h"
#include "tulk/util/random.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cmodifiedbuttonwidget.h"

#include <cstdint>

// The layout and the pointer bands are planned in the 1024 x 768 design space and shown on the
// 800 x 480 screen; every number is converted as widget rectangles are (thousandths, truncated
// toward zero), so the windows wait, show and park at the bottom edge of the real screen.

using tulk::CPoint;
using tulk::CRect;

namespace
{
constexpr int DesignX(int x)
{
    // The product is widened to 64 bits so a large coordinate times the scale factor cannot
    // overflow int before the division.
    return static_cast<int>(int64_t(x) * tulk::DesignToScreenX / tulk::ScaleUnit);
}
constexpr int DesignY(int y)
{
    return static_cast<int>(int64_t(y) * tulk::DesignToScreenY / tulk::ScaleUnit);
}

// Design-space rectangles: the two windows on the desktop, and the buttons relative to their
// window.
constexpr CRect ToolbarRect(23, 600, 971, 168);
constexpr CRect StopMenuRect(750, 597, 200, 171);
constexpr CRect BallButtonRect(222, 72, 119, 91);
constexpr CRect StarButtonRect(358, 64, 108, 99);
constexpr CRect StartButtonRect(792, 56, 113, 106);
constexpr CRect StopButtonRect(54, 60, 113, 101);
// Pin buttons get random positions inside these window-relative ranges, so two pins may overlap.
constexpr int PinButtonSide = 20;
constexpr int PinXLow = 64;
constexpr int PinXHigh = 164;
constexpr int PinYLow = 64;
constexpr int PinYHigh = 108;
// The sprite number goes into each pin's file name after a fixed "0", so it must stay a single
// digit.
constexpr int FirstPinSprite = 2;
constexpr int LastPinSprite = 5;

// Window heights (screen pixels): shown, waiting with a strip in view, parked below the screen.
constexpr float ToolbarShownY = DesignY(600);
constexpr float StopMenuShownY = DesignY(597);
constexpr float WaitingY = DesignY(718);
constexpr float ParkedY = DesignY(768);

// Pointer bands (screen pixels).
constexpr int BandRight = DesignX(1024);
// Editing keeps a shown window up while the pointer stays in this band, which runs from just below
// the window top to the screen bottom.
constexpr int ShownBandTop = DesignY(608);
constexpr int ShownBandBottom = DesignY(768);
// The edge band that brings a hidden window up reaches past the bottom of the design space, so a
// pointer reported at the very edge still counts.
constexpr int EdgeBandTop = DesignY(743);
constexpr int EdgeBandBottom = DesignY(778);
// While running, only this narrower column around the stop button keeps the stop menu shown.
constexpr int StopMenuBandLeft = DesignX(775);
constexpr int StopMenuBandRight = DesignX(925);
// A hidden stop menu comes up from the edge band anywhere from this x to the right edge.
constexpr int StopMenuEdgeLeft = DesignX(700);

constexpr uint32_t SlideStepMs = 17;
/// A hidden window lingers this long before it goes down.
constexpr uint32_t HideDelayMs = 100;
/// Below this squared distance (pixels) a slide snaps onto its target.
constexpr float SnapDistanceSquared = 0.5f;

constexpr const char* ToolbarSprite = "data/gfx/ui/toolbar_background.xml";
constexpr const char* StopMenuSprite = "data/gfx/ui/stopmenu_background.xml";

CPoint StartOf(const CRect& designRect)
{
    // Each window starts at its own x but parked below the screen.
    return CPoint(DesignX(designRect.x), ParkedY);
}

tulk::CButtonWidget* AddButton(tulk::CWidget* window, const CRect& rect, const char* name, const char* sprite)
{
    // The button is created as a child of the window, which deletes it.
    return new tulk::CButtonWidget(window, rect, true, name, sprite);
}
} // namespace

CLevelEditorWindow::CLevelEditorWindow(const CRect& designRect, const std::string& name,
                                       const std::string& spriteFile, const CPoint& start,
                                       ILevelEditorActions* owner)
    : tulk::CWidget(&tulk::GetDesktopWidget(), designRect, false, name, spriteFile), myOwner(owner),
      myPosition(float(start.x), float(start.y)), myTarget(myPosition)
{
    // The base places the widget at the converted design rectangle, so it is moved straight to the
    // parked start; with the target equal to the position, no slide happens until a target is set.
    MoveTo(start);
}

bool CLevelEditorWindow::StepTowardsTarget()
{
    if (myPosition.x == myTarget.x && myPosition.y == myTarget.y)
        return true;
    // Halving the gap gives an ease-out: from 100 pixels away the gaps run 50, 25, 12.5, 6.25,
    // 3.1, 1.6, 0.78, 0.39, and at 0.39 (squared 0.15 < 0.5) it snaps, so the slide takes 8 steps.
    myPosition = myPosition + (myTarget - myPosition) * 0.5f;
    const tulk::CVector2 rest = myTarget - myPosition;
    const bool arrived = rest.x * rest.x + rest.y * rest.y < SnapDistanceSquared;
    if (arrived)
        myPosition = myTarget;
    // Truncation means the widget can sit up to a pixel short of the float position until the
    // snap.
    MoveTo(CPoint(static_cast<int>(myPosition.x), static_cast<int>(myPosition.y)));
    return arrived;
}

CLevelEditorToolbarWindow::CLevelEditorToolbarWindow(ILevelEditorActions* owner)
    : CLevelEditorWindow(ToolbarRect, Name, ToolbarSprite, StartOf(ToolbarRect), owner)
{
    myBallButton =
        AddButton(this, BallButtonRect, "ball_drag_button", "data/gfx/ui/toolbar_but_add_ball.xml");
    myBallButton->SetDragEnabled(true);
    // The ball and star buttons drop their item only when dragged out, which reaches the owner as
    // DropBall or DropCollectable.
    tulk::Connect(myBallButton->Dragged, this, &CLevelEditorToolbarWindow::OnBallDragged);
    myStarButton =
        AddButton(this, StarButtonRect, "star_drag_button", "data/gfx/ui/toolbar_but_add_star.xml");
    myStarButton->SetDragEnabled(true);
    tulk::Connect(myStarButton->Dragged, this, &CLevelEditorToolbarWindow::OnStarDragged);
    myStartButton = AddButton(this, StartButtonRect, "start_button", "data/gfx/ui/toolbar_but_start.xml");
    tulk::Connect(myStartButton->Clicked, this, &CLevelEditorToolbarWindow::OnStartClicked);
    for (int sprite = FirstPinSprite; sprite <= LastPinSprite; ++sprite)
    {
        const int y = tulk::RandomInt(PinYLow, PinYHigh);
        const int x = tulk::RandomInt(PinXLow, PinXHigh);
        const std::string file = "data/gfx/ui/toolbar_but_add_pin_0" + std::to_string(sprite) + ".xml";
        // The modified button carries the sprite number, and its Dragged signal hands it to
        // OnPinDragged, so the owner knows which pin to drop.
        auto* pin = new tulk::CModifiedButtonWidget(this, CRect(x, y, PinButtonSide, PinButtonSide), true,
                                                    "pin_drag_button", file, sprite);
        pin->SetDragEnabled(true);
        tulk::Connect(pin->Dragged, this, &CLevelEditorToolbarWindow::OnPinDragged);
        myPinButtons.push_back(pin);
    }
}

CLevelEditorToolbarWindow::~CLevelEditorToolbarWindow()
{
    // The buttons' signals point at this window, so they are cut before it goes away.
    tulk::DisconnectAll(*this);
}

void CLevelEditorToolbarWindow::OnBallDragged(int x, int y)
{
    // Every handler does nothing without an owner.
    if (myOwner != nullptr)
        myOwner->DropBall(x, y);
}

void CLevelEditorToolbarWindow::OnStarDragged(int x, int y)
{
    if (myOwner != nullptr)
        myOwner->DropCollectable(x, y);
}

void CLevelEditorToolbarWindow::OnPinDragged(int x, int y, int spriteNumber)
{
    if (myOwner != nullptr)
        myOwner->DropWallPin(x, y, spriteNumber);
}

void CLevelEditorToolbarWindow::OnStartClicked()
{
    if (myOwner != nullptr)
        myOwner->StartSimulation();
}

CLevelEditorStopMenuWindow::CLevelEditorStopMenuWindow(ILevelEditorActions* owner)
    : CLevelEditorWindow(StopMenuRect, Name, StopMenuSprite, StartOf(StopMenuRect), owner)
{
    myStopButton = AddButton(this, StopButtonRect, "stop_button", "data/gfx/ui/stopmenu_but_stop.xml");
    tulk::Connect(myStopButton->Clicked, this, &CLevelEditorStopMenuWindow::OnStopClicked);
}

void CLevelEditorStopMenuWindow::OnStopClicked()
{
    if (myOwner != nullptr)
        myOwner->StopSimulation();
}

CLevelEditorWindows::CLevelEditorWindows(ILevelEditorActions* owner)
{
    // Windows must be able to wait or park below the screen's bottom edge, which the desktop would
    // otherwise prevent.
    tulk::GetDesktopWidget().SetKeepsChildrenInside(false);
    myToolbarWindow.Reset(new CLevelEditorToolbarWindow(owner));
    myStopMenuWindow.Reset(new CLevelEditorStopMenuWindow(owner));
    // Hidden is already the initial state, so ChangeState would ignore a bare HideToolbar. Passing
    // through Shown leaves previous different from state, and the toolbar then slides from parked
    // up to waiting.
    ShowToolbar();
    HideToolbar();
}

CLevelEditorWindows::~CLevelEditorWindows()
{
    myToolbarWindow.Delete();
    myStopMenuWindow.Delete();
}

void CLevelEditorWindows::ChangeState(CSlideState& slide, int state)
{
    // Repeated hides from every pointer move therefore do not restart changeTime and so do not
    // postpone the hide delay.
    if (slide.state == state)
        return;
    // previous differing from state marks a slide in progress, and SlideWindow clears it when the
    // window arrives.
    slide.previous = slide.state;
    slide.state = state;
    slide.changeTime = myTimer.GetTime();
}

void CLevelEditorWindows::SetToolbarState(int state, float targetY)
{
    ChangeState(myToolbar, state);
    // The handle is empty once the desktop deleted the window, and then only the state changes.
    if (CLevelEditorWindow* window = GetToolbar())
        window->SetTargetY(targetY);
}

void CLevelEditorWindows::SetStopMenuState(int state, float targetY)
{
    ChangeState(myStopMenu, state);
    if (CLevelEditorWindow* window = GetStopMenu())
        window->SetTargetY(targetY);
}

void CLevelEditorWindows::ShowToolbar()
{
    SetToolbarState(Shown, ToolbarShownY);
}

void CLevelEditorWindows::HideToolbar()
{
    SetToolbarState(Hidden, WaitingY);
}

void CLevelEditorWindows::ShowStopMenu()
{
    SetStopMenuState(Shown, StopMenuShownY);
}

void CLevelEditorWindows::HideStopMenu()
{
    SetStopMenuState(Hidden, WaitingY);
}

void CLevelEditorWindows::SetMode(bool editing)
{
    const uint8_t mode = editing ? 1 : 0;
    if (myMode == mode)
        return;
    myMode = mode;
    // Through shown, so the slide starts at once, down to waiting or parked.
    SetToolbarState(Shown, ToolbarShownY);
    // Editing leaves the toolbar waiting with its strip in view and parks the stop menu. Running
    // does the reverse.
    SetToolbarState(Hidden, editing ? WaitingY : ParkedY);
    SetStopMenuState(Shown, StopMenuShownY);
    SetStopMenuState(Hidden, editing ? ParkedY : WaitingY);
}

void CLevelEditorWindows::OnPointer(int x, int y)
{
    // The edge band test is shared by both modes, and only the x range differs.
    const bool inEdgeBand = y >= EdgeBandTop && y < EdgeBandBottom;
    if (IsEditing())
    {
        const bool inBand = x >= 0 && x < BandRight && y >= ShownBandTop && y < ShownBandBottom;
        if (myToolbar.state == Shown && !inBand)
            HideToolbar();
        else if (myToolbar.state == Hidden && x >= 0 && x < BandRight && inEdgeBand)
            ShowToolbar();
        return;
    }
    const bool outside =
        x < StopMenuBandLeft || x >= StopMenuBandRight || y < ShownBandTop || y >= ShownBandBottom;
    if (myStopMenu.state == Shown && outside)
        HideStopMenu();
    else if (myStopMenu.state == Hidden && x >= StopMenuEdgeLeft && x < BandRight && inEdgeBand)
        ShowStopMenu();
}

void CLevelEditorWindows::Slide()
{
    const uint32_t now = myTimer.GetTime();
    // Unsigned subtraction keeps the interval right across a clock wraparound. The first call
    // after start steps once the clock passes 17.
    if (now - myLastStep <= SlideStepMs)
        return;
    myLastStep = now;
    SlideWindow(GetToolbar(), myToolbar, now);
    SlideWindow(GetStopMenu(), myStopMenu, now);
}

void CLevelEditorWindows::SlideWindow(CLevelEditorWindow* window, CSlideState& slide, uint32_t now)
{
    if (window == nullptr || slide.previous == slide.state)
        return;
    // A window being hidden stays put for 100 ms, so a pointer that briefly leaves the band and
    // returns does not start it moving.
    if (slide.state == Hidden && now - slide.changeTime <= HideDelayMs)
        return;
    // A window at its target has ended its slide as well.
    if (window->StepTowardsTarget())
        slide.previous = slide.state;
}

bool CLevelEditorWindows::IsOverModeWindow(const CPoint& point) const
{
    // Only the current mode's window can take a press, and a hidden one never does, even while its
    // strip is visible.
    const int state = IsEditing() ? myToolbar.state : myStopMenu.state;
    const tulk::CWidget* window =
        IsEditing() ? static_cast<tulk::CWidget*>(GetToolbar()) : static_cast<tulk::CWidget*>(GetStopMenu());
    if (window == nullptr || state == Hidden)
        return false;
    const CRect rect = window->GetRect();
    return point.x >= rect.x && point.x < rect.x + rect.w && point.y >= rect.y && point.y < rect.y + rect.h;
}
