/*
 * Makes a toggle from clicks. Both constructors run Init, which connects Clicked to Toggle and
 * shows the starting unchecked state. A press with a click button marks the box pressed, and a
 * release with a click button while pressed emits Clicked. Through that connection, Toggle flips
 * the state, updates the sprite and emits Changed.
 */
#include "tulk/widgets/ccheckboxwidget.h"

#include "tulk/widgets/cinputevent.h"

namespace tulk
{
CCheckboxWidget::CCheckboxWidget()
{
    Init();
}

CCheckboxWidget::CCheckboxWidget(CWidget* parent, const CRect& designRect, bool, const std::string& name,
                                 const std::string& spriteFile)
    : CWidget(parent, designRect, true, name, spriteFile)
{
    Init();
}

CCheckboxWidget::~CCheckboxWidget()
{
    DestroySignal(Changed);
    DestroySignal(Clicked);
}

void CCheckboxWidget::Init()
{
    SetResizeMode(ResizeKeepCentre);
    Connect(Clicked, this, &CCheckboxWidget::Toggle);
    ShowCheckState();
}

void CCheckboxWidget::OnMouseEvent(CInputEvent& event)
{
    // The button test is worked out for every event but used only by press and release.
    const bool clickButton = (event.GetButtons() & myClickMask) != 0;
    switch (event.type)
    {
    case EventOver:
        FireWidgetEvent(GetSprite(), "mouse_over");
        break;
    case EventOut:
        FireWidgetEvent(GetSprite(), "mouse_out");
        myPressed = false;
        break;
    case EventButtonDown:
        if (clickButton)
        {
            FireWidgetEvent(GetSprite(), "mouse_button_down");
            myPressed = true;
        }
        break;
    case EventButtonUp:
    {
        // The click is decided before the press is cleared, so every release forgets the press
        // whether it clicks or not.
        const bool clicks = myPressed && clickButton;
        myPressed = false;
        if (clicks)
        {
            FireWidgetEvent(GetSprite(), "mouse_button_up");
            Clicked.Emit();
        }
        break;
    }
    default:
        break;
    }
}

void CCheckboxWidget::Toggle()
{
    myChecked = !myChecked;
    ShowCheckState();
    // Changed is emitted after the sprite shows the new state.
    Changed.Emit(myChecked);
}

void CCheckboxWidget::ShowCheckState()
{
    FireWidgetEvent(GetSprite(), myChecked ? "check_true" : "check_false");
}
} // namespace tulk
