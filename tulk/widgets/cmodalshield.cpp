#include "tulk/widgets/cmodalshield.h"

#include "tulk/input/cmouselistenerregistry.h"
#include "tulk/widgets/cdesktopwidget.h"
#include "tulk/widgets/cinputevent.h"
#include "tulk/widgets/ckeyrepeater.h"

namespace tulk
{
namespace
{
/// SDL key symbols.
constexpr int KeyReturn = 13;
constexpr int KeyEscape = 27;
} // namespace

CModalShield::CModalShield(CAction onEscape, CAction onReturn)
    : CWidget(&GetDesktopWidget(), CRect(), false, WidgetName, std::string()),
      myOnEscape(std::move(onEscape)), myOnReturn(std::move(onReturn))
{
    // The desktop's own rectangle, already in screen pixels.
    SetRect(GetDesktopWidget().GetRect());
    // The key that opened the screen may still be down: its up and repeats are not a new press.
    for (const int key : {KeyEscape, KeyReturn})
        if (GetDesktopWidget().GetKeyRepeater().IsHeld(key))
            myHeldKeys.insert(key);
    GetMouseListenerRegistry().HoldPresses();
}

CModalShield::~CModalShield()
{
    if (CMouseListenerRegistry::SingletonExists())
        GetMouseListenerRegistry().ReleasePresses();
}

void CModalShield::HandleEvent(CInputEvent& event)
{
    if (event.type == EventFocusGained)
    {
        event.SetHandled(true);
        return;
    }
    CWidget::HandleEvent(event);
}

void CModalShield::OnKeyEvent(CInputEvent& event)
{
    const int key = event.GetKey();
    if (event.type == EventKeyUp)
    {
        myHeldKeys.erase(key);
        return;
    }
    if (event.type != EventKeyDown || !myHeldKeys.insert(key).second)
        return;
    // A copy: the action may delete the shield (its owner closes at once), and the shield's
    // members with it.
    const CAction action = key == KeyEscape ? myOnEscape : key == KeyReturn ? myOnReturn : CAction();
    if (action)
        action();
}

void CModalShield::HoldKeyboard()
{
    const CWidget* holder = GetKeyboardWidget();
    if (holder == this || (holder != nullptr && IsInFront(*holder)))
        return;
    SetFocus(this);
}

bool CModalShield::IsInFront(const CWidget& widget) const
{
    const CWidget* desktop = GetParent();
    const CWidget* top = &widget;
    while (top != nullptr && top->GetParent() != desktop)
        top = top->GetParent();
    if (top == nullptr || desktop == nullptr)
        return false;
    for (const CWidget* child : desktop->GetChildren())
    {
        if (child == this)
            return false;
        if (child == top)
            return true;
    }
    return false;
}
} // namespace tulk
