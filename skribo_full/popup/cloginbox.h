#pragma once

#include "skribo_full/popup/cpopup.h"

namespace tulk
{
class CCheckboxWidget;
}
class IPopUpWebInterface;

/// The sharing service's login box: e-mail and (masked) password fields, a remember-me box,
/// PLAY OFFLINE, REGISTER, LOGIN and a help link. Tab moves between the two fields, Return or
/// LOGIN logs in, Escape or PLAY OFFLINE closes it (only once it stands still). Whenever it
/// goes away it stores the e-mail address and the remember-me choice; the password typed
/// goes to the login alone and is never stored.
class CLoginBox : public CPopUp
{
public:
    /// The web interface is not owned and must outlive the box. The e-mail field starts with
    /// the stored address (the focus then waits in the password field), the password field
    /// empty.
    explicit CLoginBox(IPopUpWebInterface& webInterface);
    ~CLoginBox() override;

    /// Only while the box is not moving.
    void Close() override;

    /// The keyboard focus to the other of the two fields.
    void ToggleFocus();
    /// Logs in with the two fields' texts.
    void OnLogin();
    tulk::CTextInputWidget* GetEmailField() const { return myEmailField; }
    tulk::CTextInputWidget* GetPasswordField() const { return myPasswordField; }
    tulk::CCheckboxWidget* GetRememberMeBox() const { return myRememberMe; }

private:
    void Build();

    IPopUpWebInterface& myWebInterface;
    /// Children of the root widget, which owns them.
    tulk::CTextInputWidget* myEmailField = nullptr;
    tulk::CTextInputWidget* myPasswordField = nullptr;
    tulk::CCheckboxWidget* myRememberMe = nullptr;
};
