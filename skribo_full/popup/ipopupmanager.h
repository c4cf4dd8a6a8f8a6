#pragma once

#include <string>

/// The pop-up windows over the current screen as the application task drives them: it makes
/// one manager for the first pop-up, updates it every frame in place of the screen below, and
/// deletes it once it reports that it has finished.
class IPopUpManager
{
public:
    virtual ~IPopUpManager() = default;
    /// Shows the pop-up of that kind (0 login, 1 connecting, 2 message box, 3 upload, 4 time
    /// played, 5 confirm), switching from the one shown.
    virtual void Open(int kind, const std::string& title, const std::string& text) = 0;
    /// Starts closing the shown pop-up.
    virtual void Close() = 0;
    /// The shown pop-up's own Return action.
    virtual void OnEnter() = 0;
    virtual void Update() = 0;
    /// True once the last pop-up has gone.
    virtual bool IsFinished() const = 0;
};
