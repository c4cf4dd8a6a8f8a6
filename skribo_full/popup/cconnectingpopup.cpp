/*
 * Builds a notice with no controls on the small box from three decorations: the description line
 * carries the title, the detail line carries the text, and the spinner picture has no label.
 */
#include "skribo_full/popup/cconnectingpopup.h"

CConnectingPopUp::CConnectingPopUp(const std::string& title, const std::string& text)
    : CPopUp(SmallBoxPlacement)
{
    AddDecoration("data/gfx/ui/connecting_to_description.xml", tulk::CRect(116, 51, 344, 30), title);
    AddDecoration("data/gfx/ui/connecting_to_email.xml", tulk::CRect(116, 84, 344, 30), text);
    AddDecoration("data/gfx/ui/connecting_to_spiral.xml", tulk::CRect(75, 51, 300, 32));
}
