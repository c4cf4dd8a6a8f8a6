#pragma once

#include "skribo_full/popup/cpopup.h"

#include <string>

/// A message with a caption ("Error:", "Time:") and a CLOSE button. The button, or Return
/// while the box stands still, closes it and then runs its close line, a console statement
/// (nothing when it is empty): the line may open the next pop-up in its place or close the
/// manager. Escape (the manager's close) runs nothing.
class CMessageBox : public CPopUp
{
public:
    static constexpr const char* CloseButtonText = "CLOSE";

    CMessageBox(const std::string& message, const std::string& closeLine, const std::string& caption);

    /// Presses CLOSE.
    void OnEnter() override;
    void OnClose();

    const std::string& GetCloseLine() const { return myCloseLine; }

private:
    std::string myCloseLine;
};
