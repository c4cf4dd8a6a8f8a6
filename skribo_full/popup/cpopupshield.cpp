/*
 * A widget the size of the desktop that turns a key-down Escape into the manager's Close and a
 * key-down Return into its OnEnter. Whenever the keyboard holder is not a widget it counts as in
 * front of itself, it takes the keyboard focus back.
 */
#include "skribo_full/popup/cpopupshield.h"

#include "skribo_full/popup/ipopupmanager.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"

namespace
{
/// SDL key symbols.
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
} // namespace

CPopUpShield::CPopUpShield(IPopUpManager& manager)
    : CWidget(&tulk::GetDesktopWidget(), tulk::CRect(), false, WidgetName, std::string()), myManager(manager)
{
    // The desktop's own rectangle, already in screen pixels.
    SetRect(tulk::GetDesktopWidget().GetRect());
}

void CPopUpShield::HandleEvent(tulk::CInputEvent& event)
{
    if (event.type == tulk::EventFocusGained)
    {
        // Focus-gained events stop here, marked handled, without reaching the base widget's
        // handling.
        event.SetHandled(true);
        return;
    }
    CWidget::HandleEvent(event);
}

void CPopUpShield::OnKeyEvent(tulk::CInputEvent& event)
{
    if (event.type != tulk::EventKeyDown)
        return;
    if (event.GetKey() == KeyEscape)
        myManager.Close();
    else if (event.GetKey() == KeyReturn)
        myManager.OnEnter();
}

void CPopUpShield::HoldKeyboard()
{
    const tulk::CWidget* holder = tulk::GetKeyboardWidget();
    if (holder == this || (holder != nullptr && IsInFront(*holder)))
        return;
    SetFocus(this);
}

bool CPopUpShield::IsInFront(const tulk::CWidget& widget) const
{
    const tulk::CWidget* desktop = GetParent();
    const tulk::CWidget* top = &widget;
    // Climbs to the holder's ancestor that is a direct child of the desktop; a widget outside the
    // desktop ends at null and counts as not in front.
    while (top != nullptr && top->GetParent() != desktop)
        top = top->GetParent();
    if (top == nullptr || desktop == nullptr)
        return false;
    // Decides by order in the desktop's child list: true only when that ancestor comes before the
    // shield.
    for (const tulk::CWidget* child : desktop->GetChildren())
    {
        if (child == this)
            return false;
        if (child == top)
            return true;
    }
    return false;
}
