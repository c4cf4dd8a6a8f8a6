/*
 * Routes input that reaches the desktop: pointer events go to the pointer listeners, key events
 * feed the key repeater and then the keyboard widget, and every event then takes the ordinary
 * widget routing, after which a stylus press moves the focus. A life-token watch is checked after
 * each stage that calls out to handlers, because a handler may delete the desktop. ClampChildRect
 * keeps child rectangles on the desktop one axis at a time.
 */
#include "tulk/widgets/cdesktopwidget.h"

#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/ckeyrepeater.h"

namespace tulk
{
namespace
{
// The bit of the button mask that counts as the stylus.
constexpr int StylusButton = 1;

/// One axis of the clamp: onto the start, then back from the far edge.
int ClampAxis(int position, int size, int start, int extent)
{
    // A desktop 320 wide at 0 and a child 400 wide at -50: first moved to 0, then 0 + 400 > 320
    // moves it to -80, lining up the right edges.
    if (extent <= 0)
        return position;
    if (position < start)
        position = start;
    if (position + size > start + extent)
        position = start + extent - size;
    return position;
}
} // namespace

CDesktopWidget::CDesktopWidget() : myKeyRepeater(std::make_unique<CKeyRepeater>()) {}

CDesktopWidget::~CDesktopWidget() = default;

void CDesktopWidget::HandleEvent(CInputEvent& event)
{
    const CLifeToken::CWatch watch = Watch();
    switch (event.type)
    {
    case EventMove:
    case EventButtonDown:
    case EventButtonUp:
        NotifyPointerEventListeners(event);
        break;
    case EventKeyDown:
        myKeyRepeater->OnKeyDown(event.GetKey(), event.GetChar());
        if (CWidget* receiver = GetKeyboardWidget())
            receiver->OnKeyEvent(event);
        break;
    case EventKeyUp:
        myKeyRepeater->OnKeyUp(event.GetKey());
        if (CWidget* receiver = GetKeyboardWidget())
            receiver->OnKeyEvent(event);
        break;
    default:
        break;
    }
    if (!watch.IsAlive())
        return;
    CWidget::HandleEvent(event);
    if (!watch.IsAlive())
        return;
    // The focus moves only after the press has been routed, so the widgets under the tap have
    // already seen it.
    if (event.type == EventButtonDown && (event.GetButtons() & StylusButton) != 0)
        MoveFocusTo(event.GetPosition());
}

void CDesktopWidget::MoveFocusTo(const CPoint& position)
{
    const CLifeToken::CWatch watch = Watch();
    // Routed back through HandleEvent so a widget under the tap can claim it by setting handled;
    // not being a button press, it does not lead back into MoveFocusTo.
    CInputEvent focus = CInputEvent::MakeFocus(EventFocusGained, position.x, position.y);
    HandleEvent(focus);
    if (!watch.IsAlive() || focus.IsHandled())
        return;
    CWidget* previous = GetFocusWidget();
    if (previous == nullptr)
        return;
    // Cleared before the lost event, so the old widget no longer holds focus or keys while its
    // handler runs.
    SetFocusWidget(nullptr);
    SetKeyboardWidget(nullptr);
    if (!previous->IgnoresEvent(EventFocusLost))
    {
        CInputEvent lost = CInputEvent::MakeFocus(EventFocusLost);
        previous->OnFocusEvent(lost);
    }
}

CRect CDesktopWidget::ClampChildRect(const CRect& rect) const
{
    if (!myKeepsChildrenInside)
        return rect;
    const CRect desktop = GetRect();
    return CRect(ClampAxis(rect.x, rect.w, desktop.x, desktop.w),
                 ClampAxis(rect.y, rect.h, desktop.y, desktop.h), rect.w, rect.h);
}
} // namespace tulk
