/*
 * Creates the in-game menu button, reports its presses and brings it back to the front. The
 * constructor makes the button only when the gameplay option asks for it. Its clicks set the
 * pressed flag through OnPressed, and TakePressed hands that flag out once.
 */
#include "skribo_full/menu/copenmenubutton.h"

#include "skribo_full/options/coptions.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/clogger.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cdesktopwidget.h"

namespace
{
/// The top-right corner of the 1024 x 768 design space.
constexpr tulk::CRect ButtonRect(931, 0, 94, 100);
} // namespace

COpenMenuButton::COpenMenuButton() : myTimer(tulk::GetGlobalTimer())
{
    tulk::CDesktopWidget& desktop = tulk::GetDesktopWidget();
    // This is set whether or not the button is made below.
    desktop.SetKeepsChildrenInside(false);
    if (GetGameOptions().GetGameplay().mouseOnlyMenu == 0)
        return;
    myButton.Reset(new tulk::CButtonWidget(&desktop, ButtonRect, false, WidgetName, SpriteFile));
    tulk::Connect(myButton->Clicked, this, &COpenMenuButton::OnPressed);
}

COpenMenuButton::~COpenMenuButton()
{
    myButton.Delete();
}

bool COpenMenuButton::TakePressed()
{
    // Read and clear: two taps before one call give true once, and the next call gives false.
    const bool pressed = myPressed;
    myPressed = false;
    return pressed;
}

void COpenMenuButton::Show()
{
    if (myMenuOpen)
    {
        myMenuOpen = false;
        tulk::GetLogger().SetLevel(tulk::LogSuccess);
        tulk::GetLogger() << "Show called: " << double(myShownValue) << tulk::Write;
    }
    if (tulk::CButtonWidget* button = myButton.Get())
    {
        if (tulk::CWidget* parent = button->GetParent())
            parent->BringToFront(button);
    }
}
