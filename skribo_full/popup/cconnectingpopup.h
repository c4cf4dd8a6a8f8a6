#pragma once

#include "skribo_full/popup/cpopup.h"

#include <string>

/// The notice shown while the sharing service works: a spinner, a description line
/// ("Connecting to...") and a detail line (the e-mail address or the level name). It has no
/// controls; Escape or ClosePopUp close it.
class CConnectingPopUp : public CPopUp
{
public:
    CConnectingPopUp(const std::string& title, const std::string& text);
};
