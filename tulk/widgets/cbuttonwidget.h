#pragma once

#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/widgets/cwidget.h"

#include <cstdint>
#include <string>

namespace tulk
{
/// A button: a press and release with a click button emits Clicked, a second press within
/// 300 ms DoubleClicked, and with dragging enabled a press captures the pointer and every
/// move emits Dragged with the offset the button would have to move by (it does not move
/// itself). Its sprite hears "mouse_over", "mouse_out", "mouse_button_down" and
/// "mouse_button_up". Signals are emitted last, so a handler may delete the button.
class CButtonWidget : public CWidget
{
public:
    static constexpr uint32_t DoubleClickMs = 300;

    CButtonWidget();
    CButtonWidget(CWidget* parent, const CRect& designRect, bool relative, const std::string& name,
                  const std::string& spriteFile);
    ~CButtonWidget() override;

    void OnMouseEvent(CInputEvent& event) override;

    void SetClickMask(int mask) { myClickMask = mask; }
    void SetDoubleClickEnabled(bool enabled) { myDoubleClickEnabled = enabled; }
    void SetDoubleClickMask(int mask) { myDoubleClickMask = mask; }
    void SetDragEnabled(bool enabled) { myDragEnabled = enabled; }
    void SetDragMask(int mask) { myDragMask = mask; }
    bool IsPressed() const { return myPressed; }
    bool IsDragging() const { return myDragging; }

    CEventSignal<> Clicked;
    /// The offset (dx, dy) from the button's corner to where the drag would put it.
    CEventSignal<int, int> Dragged;
    CEventSignal<> DragEnded;
    CEventSignal<> DoubleClicked;

protected:
    /// "mouse_out": the press and a pending first click are forgotten.
    void LeavePointer();
    /// Starts a drag when dragging is enabled and the mask holds a drag button.
    void StartDragIfAsked(const CInputEvent& event);
    /// Ends the drag (and the capture) when dragging is enabled and the mask holds a drag
    /// button; answers whether it did.
    bool EndDragIfAsked(int buttons);
    /// The double-click state after a press; answers whether the press completes a double click.
    bool TakeDoubleClick(int buttons);
    /// Where the drag would put the button's corner, as an offset from it.
    CPoint GetDragDelta(const CInputEvent& event) const;
    bool ClicksWith(int buttons) const { return (buttons & myClickMask) != 0; }

    bool myPressed = false;
    bool myDragging = false;

private:
    void OnPress(const CInputEvent& event);
    void OnRelease(const CInputEvent& event);

    int myClickMask = 1;
    bool myDoubleClickEnabled = true;
    int myDoubleClickMask = 1;
    CTimer myDoubleClickTimer;
    bool myFirstClickPending = false;
    bool myDragEnabled = false;
    int myDragMask = 1;
    /// The button's corner minus the pointer when the drag began.
    CPoint myDragOffset;
};
} // namespace tulk
