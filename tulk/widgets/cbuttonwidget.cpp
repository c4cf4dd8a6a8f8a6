/*
 * Turns the mouse events the widget receives into sprite events and signals. OnMouseEvent
 * dispatches each event to LeavePointer, OnPress or OnRelease, or handles a move itself. These
 * share three flags: the press, a pending first click of a double click, and a running drag. A
 * press with a drag button starts a drag and adds the button as a pointer listener. Each later
 * move emits Dragged, and a non-clicking release with a drag button ends the drag.
 */
#include "tulk/widgets/cbuttonwidget.h"

#include "tulk/widgets/cinputevent.h"

namespace tulk
{
CButtonWidget::CButtonWidget()
{
    SetResizeMode(ResizeKeepCentre);
}

CButtonWidget::CButtonWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
                             const std::string& spriteFile)
    : CWidget(parent, designRect, relative, name, spriteFile)
{
    SetResizeMode(ResizeKeepCentre);
}

CButtonWidget::~CButtonWidget()
{
    DestroySignal(DoubleClicked);
    DestroySignal(DragEnded);
    DestroySignal(Dragged);
    DestroySignal(Clicked);
}

void CButtonWidget::OnMouseEvent(CInputEvent& event)
{
    switch (event.type)
    {
    case EventOver:
        FireWidgetEvent(GetSprite(), "mouse_over");
        break;
    case EventOut:
        LeavePointer();
        break;
    case EventButtonDown:
        OnPress(event);
        break;
    case EventButtonUp:
        OnRelease(event);
        break;
    case EventMove:
        // Dragged is emitted only while a drag runs, and its offset is measured from the current
        // corner because the button does not move itself.
        if (myDragging)
        {
            const CPoint delta = GetDragDelta(event);
            Dragged.Emit(delta.x, delta.y);
        }
        break;
    default:
        break;
    }
}

void CButtonWidget::LeavePointer()
{
    FireWidgetEvent(GetSprite(), "mouse_out");
    // Leaving cancels the press, so a release outside never clicks, and it drops a pending first
    // click, so both presses of a double click happen inside.
    myPressed = false;
    myFirstClickPending = false;
}

void CButtonWidget::OnPress(const CInputEvent& event)
{
    // The !myPressed check stops a second click button, pressed while one is held, from firing
    // mouse_button_down again.
    if (!myPressed && ClicksWith(event.GetButtons()))
    {
        FireWidgetEvent(GetSprite(), "mouse_button_down");
        myPressed = true;
    }
    StartDragIfAsked(event);
    // The double click is checked after the drag start, so one press can do both; DoubleClicked
    // comes last so a handler may delete the button.
    if (TakeDoubleClick(event.GetButtons()))
        DoubleClicked.Emit();
}

void CButtonWidget::OnRelease(const CInputEvent& event)
{
    const int buttons = event.GetButtons();
    if (myPressed && ClicksWith(buttons))
    {
        // A drag in progress goes on: only a release that does not click ends it.
        FireWidgetEvent(GetSprite(), "mouse_button_up");
        myPressed = false;
        Clicked.Emit();
        return;
    }
    // Every release that does not click clears the press, but only a drag button ends the drag.
    const bool endedDrag = EndDragIfAsked(buttons);
    myPressed = false;
    if (endedDrag)
        DragEnded.Emit();
}

void CButtonWidget::StartDragIfAsked(const CInputEvent& event)
{
    if (!myDragEnabled || (event.GetButtons() & myDragMask) == 0)
        return;
    myDragging = true;
    const CRect rect = GetRect();
    // For example, a button at (100, 50) pressed at (110, 60) keeps the offset (-10, -10).
    myDragOffset = CPoint(rect.x - event.GetPosition().x, rect.y - event.GetPosition().y);
    AddPointerEventListener(this);
}

bool CButtonWidget::EndDragIfAsked(int buttons)
{
    if (!myDragEnabled || (buttons & myDragMask) == 0)
        return false;
    myDragging = false;
    RemovePointerEventListener(this);
    return true;
}

bool CButtonWidget::TakeDoubleClick(int buttons)
{
    if (!myDoubleClickEnabled)
        return false;
    // For example, presses at 0 ms and 250 ms complete a double click. A second press at 400 ms
    // answers false, and a third press then starts timing anew.
    const bool doubleClickButton = (buttons & myDoubleClickMask) != 0;
    if (doubleClickButton && myFirstClickPending)
    {
        myFirstClickPending = false;
        return myDoubleClickTimer.GetTime() < DoubleClickMs;
    }
    // A press of another button only clears a pending first click, so nothing may come between the
    // two presses.
    if (doubleClickButton)
    {
        myDoubleClickTimer.Restart();
        myDoubleClickTimer.Resume();
        myFirstClickPending = true;
    }
    else if ((buttons & ~myDoubleClickMask) != 0)
        myFirstClickPending = false;
    return false;
}

CPoint CButtonWidget::GetDragDelta(const CInputEvent& event) const
{
    const CRect rect = GetRect();
    const CPoint position = event.GetPosition();
    // With the offset (-10, -10) and the corner still at (100, 50), a move to (130, 65) gives (20,
    // 5).
    return CPoint(position.x + myDragOffset.x - rect.x, position.y + myDragOffset.y - rect.y);
}
} // namespace tulk
