#pragma once

#include "skribo_full/popup/cpopup.h"

#include <string>

/// A question with a YES and a NO button, on the message box's background. Its words are
/// pictures (the question's description names the caption and the question, drawn in every
/// language; the buttons carry theirs), so it shows in the player's language. YES, or Return
/// while the box stands still, closes it and then runs its statement; NO and Escape (the
/// manager's close) only close it, so nothing the question warns of happens.
class CConfirmBox : public CPopUp
{
public:
    static constexpr const char* YesButtonName = "confirm_yes";
    static constexpr const char* NoButtonName = "confirm_no";

    /// `questionPicture` is the sprite description of the question's words; `yesLine` the
    /// console statement YES runs.
    CConfirmBox(const std::string& questionPicture, const std::string& yesLine);

    /// Presses YES.
    void OnEnter() override;
    void OnYes();
    void OnNo();

private:
    std::string myYesLine;
};
