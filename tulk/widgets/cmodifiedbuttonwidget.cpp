/*
 * Turns the routed pointer events of one button into signals tagged with its identifier: over and
 * out, a press with double-click detection, a release with click and drag end, and moves while
 * dragging. The sprite gets its visual state through FireWidgetEvent before any signal fires, and
 * a life-token watch guards each emit after the first, because a handler may delete the button.
 */
#include "tulk/widgets/cmodifiedbuttonwidget.h"

#include "tulk/widgets/cinputevent.h"

namespace tulk
{
CModifiedButtonWidget::CModifiedButtonWidget(CWidget* parent, const CRect& designRect, bool relative,
                                             const std::string& name, const std::string& spriteFile,
                                             int identifier)
    : CButtonWidget(parent, designRect, relative, name, spriteFile), myIdentifier(identifier)
{
}

CModifiedButtonWidget::~CModifiedButtonWidget()
{
    // Destroyed here in the reverse of their declaration order, before the members themselves go.
    DestroySignal(Released);
    DestroySignal(Pressed);
    DestroySignal(PointerOut);
    DestroySignal(PointerOver);
    DestroySignal(DoubleClicked);
    DestroySignal(Dragged);
    DestroySignal(Clicked);
}

void CModifiedButtonWidget::OnMouseEvent(CInputEvent& event)
{
    switch (event.type)
    {
    case EventOver:
        FireWidgetEvent(GetSprite(), "mouse_over");
        PointerOver.Emit(myIdentifier);
        break;
    case EventOut:
        LeavePointer();
        PointerOut.Emit(myIdentifier);
        break;
    case EventButtonDown:
        OnPress(event);
        break;
    case EventButtonUp:
        OnRelease(event);
        break;
    case EventMove:
        if (myDragging)
        {
            const CPoint delta = GetDragDelta(event);
            Dragged.Emit(delta.x, delta.y, myIdentifier);
        }
        break;
    default:
        break;
    }
}

void CModifiedButtonWidget::OnPress(const CInputEvent& event)
{
    const bool clicks = ClicksWith(event.GetButtons());
    // A press with a button that does not click may still start a drag and count toward a double
    // click.
    if (clicks)
    {
        FireWidgetEvent(GetSprite(), "mouse_button_down");
        myPressed = true;
    }
    StartDragIfAsked(event);
    const bool doubleClick = TakeDoubleClick(event.GetButtons());
    // The state is settled before any handler runs; one may delete the button.
    const CLifeToken::CWatch watch = Watch();
    if (clicks)
        Pressed.Emit(myIdentifier);
    // Pressed needs no check, as nothing has been emitted before it; DoubleClicked does.
    if (doubleClick && watch.IsAlive())
        DoubleClicked.Emit(myIdentifier);
}

void CModifiedButtonWidget::OnRelease(const CInputEvent& event)
{
    const bool clicks = myPressed && ClicksWith(event.GetButtons());
    if (clicks)
        FireWidgetEvent(GetSprite(), "mouse_button_up");
    // Cleared whether or not this release clicks, so a later release with no press in between
    // never clicks.
    myPressed = false;
    const bool endedDrag = EndDragIfAsked(event.GetButtons());
    const CLifeToken::CWatch watch = Watch();
    if (clicks)
    {
        Clicked.Emit(myIdentifier);
        if (!watch.IsAlive())
            return;
        Released.Emit(myIdentifier);
        if (!watch.IsAlive())
            return;
    }
    // DragEnded carries no identifier and fires even when the release did not click.
    if (endedDrag)
        DragEnded.Emit();
}
} // namespace tulk
