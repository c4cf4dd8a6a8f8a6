#pragma once

#include "skribo_full/flow/igamemenu.h"
#include "tulk/kernel/ceventsignal.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/widgets/cwidgethandle.h"

namespace tulk
{
class CButtonWidget;
}

/// The button at the top right of the running game that opens the in-game menu. A tap sets
/// the pressed flag, which the game session takes on its next frame (several taps between two
/// frames count once); the session marks the button while the menu is open and calls Show
/// when the menu has closed and when the map opens.
class COpenMenuButton : public tulk::CEventReceiver, public IOpenMenuButton
{
public:
    static constexpr const char* SpriteFile = "data/gfx/ui/openmenu_menu_button.xml";
    static constexpr const char* WidgetName = "mbutton";

    /// Stops the desktop keeping its children inside; makes the button on the desktop only
    /// while the gameplay option mouseOnlyMenu is not 0.
    COpenMenuButton();
    /// Deletes the button.
    ~COpenMenuButton() override;

    void OnPressed() { myPressed = true; }
    bool TakePressed() override;
    /// With the menu-open flag set: clears it and logs "Show called: ". Then brings the button
    /// to the front of the desktop.
    void Show() override;

    tulk::CButtonWidget* GetButton() const { return myButton.Get(); }
    tulk::CTimer& GetTimer() override { return myTimer; }

    bool myPressed = false;

private:
    tulk::CWidgetHandle<tulk::CButtonWidget> myButton;
    tulk::CTimer myTimer;
    float myShownValue = 0.0f;
};
