#include "skribo_full/popup/cconnectingpopup.h"

namespace
{
const CPopUpPlacement ConnectingPlacement{"connecting_to", "data/gfx/ui/connecting_to_background.xml",
                                          tulk::CRect(251, 250, 521, 171), tulk::CVector2(251.0f, -300.0f)};
} // namespace

CConnectingPopUp::CConnectingPopUp(const std::string& title, const std::string& text)
    : CPopUp(ConnectingPlacement)
{
    AddDecoration("data/gfx/ui/connecting_to_description.xml", tulk::CRect(116, 51, 344, 30), title);
    AddDecoration("data/gfx/ui/connecting_to_email.xml", tulk::CRect(116, 84, 344, 30), text);
    AddDecoration("data/gfx/ui/connecting_to_spiral.xml", tulk::CRect(75, 51, 300, 32));
}
