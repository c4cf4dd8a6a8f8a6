#pragma once

#include "skribo_full/share/cwebinterface.h"

/// The sharing service's pop-ups on the application task running as "Game": the connecting
/// pop-up and the message box of its OpenPopUp, its ClosePopUp. Without that task nothing is
/// shown and a line is logged.
class CAppTaskWebScreens : public IWebInterfaceScreens
{
public:
    static constexpr const char* TaskName = "Game";

    void OpenConnecting(const std::string& title, const std::string& detail) override;
    /// The message is the box's text, the statement what its CLOSE button runs.
    void OpenMessageBox(const std::string& message, const std::string& closeStatement) override;
    void ClosePopUp() override;
};

/// The one instance, lasting as long as the program.
CAppTaskWebScreens& GetAppTaskWebScreens();
