#pragma once

#include "tulk/kernel/ctimer.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/cvector2.h"
#include "tulk/widgets/cwidget.h"
#include "tulk/widgets/cwidgethandle.h"

#include <cstdint>
#include <string>
#include <vector>

class ILevelEditorActions;
namespace tulk
{
class CButtonWidget;
class CModifiedButtonWidget;
} // namespace tulk

/// A window of the editor at the bottom edge of the screen: a desktop child that slides from
/// its position towards its target. Positions are screen pixels (the layout is planned in the
/// 1024 x 768 design space and converted as widget rectangles are). The owner is not owned
/// and must outlive the window.
class CLevelEditorWindow : public tulk::CWidget
{
public:
    /// On the desktop at the design rectangle, then moved to the start (screen pixels).
    CLevelEditorWindow(const tulk::CRect& designRect, const std::string& name, const std::string& spriteFile,
                       const tulk::CPoint& start, ILevelEditorActions* owner);

    const tulk::CVector2& GetPosition() const { return myPosition; }
    const tulk::CVector2& GetTarget() const { return myTarget; }
    /// Only the target's y ever changes.
    void SetTargetY(float y) { myTarget.y = y; }
    /// Halves the distance to the target and moves the widget there (each coordinate truncated);
    /// snaps onto the target when less than about 0.71 pixels remain. True when the window
    /// is at its target afterwards.
    bool StepTowardsTarget();

protected:
    ILevelEditorActions* myOwner;

private:
    tulk::CVector2 myPosition;
    tulk::CVector2 myTarget;
};

/// The editing mode's window: drag buttons that drop a ball, a star or one of four wall pins
/// under the stylus, and the start button of the test run.
class CLevelEditorToolbarWindow : public CLevelEditorWindow
{
public:
    static constexpr const char* Name = "Toolbar Window";

    explicit CLevelEditorToolbarWindow(ILevelEditorActions* owner);
    ~CLevelEditorToolbarWindow() override;

    tulk::CButtonWidget* GetBallButton() const { return myBallButton; }
    tulk::CButtonWidget* GetStarButton() const { return myStarButton; }
    tulk::CButtonWidget* GetStartButton() const { return myStartButton; }
    /// Sprite numbers 2 to 5, in that order.
    const std::vector<tulk::CModifiedButtonWidget*>& GetPinButtons() const { return myPinButtons; }

private:
    void OnBallDragged(int x, int y);
    void OnStarDragged(int x, int y);
    void OnPinDragged(int x, int y, int spriteNumber);
    void OnStartClicked();

    // Children of the window, which deletes them.
    std::vector<tulk::CModifiedButtonWidget*> myPinButtons;
    tulk::CButtonWidget* myBallButton = nullptr;
    tulk::CButtonWidget* myStarButton = nullptr;
    tulk::CButtonWidget* myStartButton = nullptr;
};

/// The running mode's window: the stop button of the test run.
class CLevelEditorStopMenuWindow : public CLevelEditorWindow
{
public:
    static constexpr const char* Name = "StopMenu Window";

    explicit CLevelEditorStopMenuWindow(ILevelEditorActions* owner);

    tulk::CButtonWidget* GetStopButton() const { return myStopButton; }

private:
    void OnStopClicked();

    tulk::CButtonWidget* myStopButton = nullptr;
};

/// The editor's two windows at the bottom edge: only the current mode's window (the toolbar
/// while editing, the stop menu while the level runs) comes up when the stylus nears the edge
/// and goes down again when it leaves; the other is parked below the screen. Owned by the
/// editor core. Positions and pointer bands are screen pixels; times are milliseconds of the
/// game clock.
///
/// Making the windows switches off the desktop's keeping of its children inside it, for good,
/// so a window may wait below the bottom edge.
class CLevelEditorWindows
{
public:
    enum SlideState : int
    {
        Shown = 1,
        Hidden = 2,
    };

    /// Both windows call the owner, which must outlive them.
    explicit CLevelEditorWindows(ILevelEditorActions* owner);
    ~CLevelEditorWindows();
    CLevelEditorWindows(const CLevelEditorWindows&) = delete;
    CLevelEditorWindows& operator=(const CLevelEditorWindows&) = delete;

    void ShowToolbar();
    void HideToolbar();
    void ShowStopMenu();
    void HideStopMenu();
    /// Editing (true) or running (false): the mode's window waits at the edge, the other is
    /// parked below the screen.
    void SetMode(bool editing);
    /// A pointer move (screen pixels) while the editor's tool is idle: shows or hides the
    /// current mode's window.
    void OnPointer(int x, int y);
    /// Once per editor update: a slide step when more than 17 ms passed since the last.
    void Slide();

    bool IsEditing() const { return myMode == 1; }
    int GetToolbarState() const { return myToolbar.state; }
    int GetStopMenuState() const { return myStopMenu.state; }
    /// None once the desktop deleted the window.
    CLevelEditorToolbarWindow* GetToolbar() const { return myToolbarWindow.Get(); }
    CLevelEditorStopMenuWindow* GetStopMenu() const { return myStopMenuWindow.Get(); }
    /// Whether a press at the point (screen pixels) belongs to the current mode's window: the
    /// window is not hidden and the point lies in its rectangle (left and top edges inside).
    bool IsOverModeWindow(const tulk::CPoint& point) const;

private:
    struct CSlideState
    {
        int previous = Hidden;
        int state = Hidden;
        uint32_t changeTime = 0;
    };

    void ChangeState(CSlideState& slide, int state);
    void SetToolbarState(int state, float targetY);
    void SetStopMenuState(int state, float targetY);
    void SlideWindow(CLevelEditorWindow* window, CSlideState& slide, uint32_t now);

    CSlideState myToolbar;
    CSlideState myStopMenu;
    uint32_t myLastStep = 0;
    tulk::CTimer myTimer;
    /// 1 editing, 0 running.
    uint8_t myMode = 1;
    tulk::CWidgetHandle<CLevelEditorToolbarWindow> myToolbarWindow;
    tulk::CWidgetHandle<CLevelEditorStopMenuWindow> myStopMenuWindow;
};
