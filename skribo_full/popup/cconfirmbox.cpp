/*
 * Builds a yes-or-no question on the small box: the question picture fills the area above two
 * buttons, YES closes the box and then runs the stored statement, and NO only closes it.
 */
#include "skribo_full/popup/cconfirmbox.h"

#include "tulk/widgets/cbuttonwidget.h"

namespace
{
/// The caption and the question fill the box above the buttons.
constexpr tulk::CRect QuestionRect(48, 22, 424, 100);
constexpr tulk::CRect YesRect(141, 124, 109, 43);
constexpr tulk::CRect NoRect(271, 124, 109, 43);
} // namespace

CConfirmBox::CConfirmBox(const std::string& questionPicture, const std::string& yesLine)
    : CPopUp(SmallBoxPlacement), myYesLine(yesLine)
{
    AddDecoration(questionPicture, QuestionRect);
    tulk::CButtonWidget* yes =
        AddButton(YesButtonName, "data/gfx/ui/confirm_yes.xml", YesRect, std::string());
    tulk::Connect(yes->Clicked, this, &CConfirmBox::OnYes);
    tulk::CButtonWidget* no = AddButton(NoButtonName, "data/gfx/ui/confirm_no.xml", NoRect, std::string());
    tulk::Connect(no->Clicked, this, &CConfirmBox::OnNo);
}

void CConfirmBox::OnEnter()
{
    OnYes();
}

void CConfirmBox::OnYes()
{
    CloseAndRun(myYesLine);
}

void CConfirmBox::OnNo()
{
    // Only asks to be closed, so no statement runs, unlike YES.
    CPopUp::Close();
}
