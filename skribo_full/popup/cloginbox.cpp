/*
 * Builds the login form on its own background, fills it from the web interface's stored e-mail and
 * remember-me choice, and hands both back to the interface when destroyed. Tab, Escape and Return
 * in either field are wired to switching focus, closing and logging in. PLAY OFFLINE closes the
 * box and LOGIN logs in.
 */
#include "skribo_full/popup/cloginbox.h"

#include "skribo_full/popup/ipopupwebinterface.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/ccheckboxwidget.h"
#include "tulk/widgets/ctextinputwidget.h"

namespace
{
// Shown with its top-left at (276, 250); until it slides in, it waits with its top at y = -300,
// above the screen.
const CPopUpPlacement LoginPlacement{"login_box", "data/gfx/ui/login_box_background.xml",
                                     tulk::CRect(276, 250, 472, 261), tulk::CVector2(276.0f, -300.0f)};

constexpr const char* InputDescription = "data/gfx/ui/login_box_input_desc.xml";
constexpr const char* InputField = "data/gfx/ui/login_box_input.xml";
constexpr const char* SmallButton = "data/gfx/ui/login_box_small_button.xml";
} // namespace

CLoginBox::CLoginBox(IPopUpWebInterface& webInterface) : CPopUp(LoginPlacement), myWebInterface(webInterface)
{
    Build();
    FocusField(myEmailField);
    myEmailField->SetText(myWebInterface.GetStoredEmail());
    const bool rememberMe = myWebInterface.GetStoredRememberMe();
    // Toggled only when the box differs from the stored choice, so it ends equal to that choice
    // whatever state it was built in.
    if (myRememberMe->IsChecked() != rememberMe)
        myRememberMe->Toggle();
    // With an address already filled in, only the password is left to type, so the focus moves on
    // to it.
    if (!myEmailField->GetText().empty())
        FocusField(myPasswordField);
}

CLoginBox::~CLoginBox()
{
    // The desktop may have taken the fields with it at shut-down: then there is nothing to keep.
    if (GetRoot() == nullptr)
        return;
    myWebInterface.StoreUserInfo(myEmailField->GetText(), myRememberMe->IsChecked());
}

void CLoginBox::Build()
{
    AddDecoration("data/gfx/ui/login_box_title.png", tulk::CRect(0, 0, 130, 51));
    AddDecoration("data/gfx/ui/login_box_description.xml", tulk::CRect(64, 51, 365, 30),
                  "You must be a registered user to login in.");
    AddDecoration(InputDescription, tulk::CRect(73, 98, 145, 21), "EMAIL");
    AddDecoration(InputDescription, tulk::CRect(250, 98, 145, 21), "PASSWORD");
    myEmailField = AddField(InputField, tulk::CRect(73, 115, 148, 26));
    myPasswordField = AddField(InputField, tulk::CRect(250, 115, 148, 26));
    myPasswordField->SetMasked(true);
    AddButton("trouble", "data/gfx/ui/login_box_trouble.xml", tulk::CRect(64, 186, 341, 21),
              "Trouble signing in? Click here for help");
    tulk::CButtonWidget* offline = AddButton("play offline", "data/gfx/ui/login_box_wide_button.xml",
                                             tulk::CRect(56, 218, 148, 43), "PLAY OFFLINE");
    AddButton("register", SmallButton, tulk::CRect(211, 218, 109, 43), "REGISTER");
    tulk::CButtonWidget* login = AddButton("login", SmallButton, tulk::CRect(324, 218, 109, 43), "LOGIN");
    myRememberMe = new tulk::CCheckboxWidget(GetRoot(), tulk::CRect(74, 146, 200, 50), true, "remember_me",
                                             "data/gfx/ui/login_box_remember_me.xml");
    SetLabel(myRememberMe, "Remember me");
    // Runs after every control exists, so the text of both fields is lifted to the depth of its
    // widget.
    PlaceFieldDepths();

    for (tulk::CTextInputWidget* field : {myEmailField, myPasswordField})
    {
        tulk::Connect(field->TabPressed, this, &CLoginBox::ToggleFocus);
        // Escape in a field goes to this box's own Close, which does nothing while the box is
        // sliding.
        tulk::Connect(field->EscapePressed, this, &CLoginBox::Close);
        tulk::Connect(field->ReturnPressed, this, &CLoginBox::OnLogin);
    }
    tulk::Connect(offline->Clicked, this, &CLoginBox::Close);
    tulk::Connect(login->Clicked, this, &CLoginBox::OnLogin);
}

void CLoginBox::Close()
{
    // A close asked for while sliding is dropped, not deferred, so the user must press again once
    // the box stands still.
    if (!IsMoving())
        CPopUp::Close();
}

void CLoginBox::ToggleFocus()
{
    // Focus goes to the password field only when the e-mail field holds it; from the password
    // field, or from neither field, it goes to the e-mail field.
    FocusField(myEmailField->HasFocus() ? myPasswordField : myEmailField);
}

void CLoginBox::OnLogin()
{
    // The login may open the next pop-up, which can release this one: the call comes last.
    myWebInterface.Login(myEmailField->GetText(), myPasswordField->GetText());
}
