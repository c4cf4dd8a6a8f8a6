#pragma once

#include "tulk/widgets/cwidget.h"

class IPopUpManager;

/// The widget behind the pop-ups that covers the whole desktop while a pop-up manager lives:
/// a pointer event that misses the pop-ups ends here, so nothing of the paused screen beneath
/// takes it. It also holds the keyboard whenever no pop-up field does, which keeps the game's
/// key bindings quiet (the UI's key guard), and answers Escape and Return itself as their
/// bindings would. Lives in the desktop's tree; the manager deletes it.
class CPopUpShield : public tulk::CWidget
{
public:
    static constexpr const char* WidgetName = "popup_shield";

    /// In front of every widget on the desktop so far. The manager is not owned; it deletes
    /// the shield before it goes.
    explicit CPopUpShield(IPopUpManager& manager);

    /// A tap here leaves the focus where it is: a field of a pop-up keeps the keys, and no
    /// widget beneath gets them.
    void HandleEvent(tulk::CInputEvent& event) override;
    /// Escape asks the manager to close, Return is the pop-up's own Return action.
    void OnKeyEvent(tulk::CInputEvent& event) override;
    /// Takes the keyboard unless a widget in front of the shield (a pop-up's field) holds it.
    void HoldKeyboard();

private:
    /// Whether the widget lies in a desktop child that comes before the shield.
    bool IsInFront(const tulk::CWidget& widget) const;

    IPopUpManager& myManager;
};
