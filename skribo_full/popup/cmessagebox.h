#pragma once

#include "skribo_full/popup/cpopup.h"

#include <string>

/// A message with a caption ("Error:", "Time:") and a CLOSE button. CLOSE, or Return while it
/// stands still, closes it and then runs its close line, a console statement (nothing when
/// it is empty): the line may open the next pop-up in its place or close the manager.
class CMessageBox : public CPopUp
{
public:
    CMessageBox(const std::string& message, const std::string& closeLine, const std::string& caption);

    /// Presses CLOSE.
    void OnEnter() override;
    void OnClose();

    const std::string& GetCloseLine() const { return myCloseLine; }

private:
    std::string myCloseLine;
};
