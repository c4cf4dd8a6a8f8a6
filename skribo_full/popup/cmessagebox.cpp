/*
 * Builds a message on the small box: the caption and the message are labelled decorations, and the
 * CLOSE button is a decoration too, with its click wired to closing and running the close line.
 */
#include "skribo_full/popup/cmessagebox.h"

#include "tulk/widgets/cbuttonwidget.h"

CMessageBox::CMessageBox(const std::string& message, const std::string& closeLine, const std::string& caption)
    : CPopUp(SmallBoxPlacement), myCloseLine(closeLine)
{
    AddDecoration("data/gfx/ui/message_box_title.xml", tulk::CRect(48, 26, 424, 30), caption);
    AddDecoration("data/gfx/ui/message_box_text.xml", tulk::CRect(48, 63, 424, 60), message);
    tulk::CButtonWidget* close =
        AddDecoration("data/gfx/ui/message_box_button.xml", tulk::CRect(208, 124, 109, 43), CloseButtonText);
    tulk::Connect(close->Clicked, this, &CMessageBox::OnClose);
}

void CMessageBox::OnEnter()
{
    OnClose();
}

void CMessageBox::OnClose()
{
    CloseAndRun(myCloseLine);
}
