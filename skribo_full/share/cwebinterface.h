#pragma once

#include "skribo_full/share/cuserinfo.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/util/csingleton.h"

#include <memory>
#include <string>

/// The pop-ups the sharing service shows (the application task's, which the start-up installs).
/// Texts the player typed arrive as they are, never inside a script statement.
class IWebInterfaceScreens
{
public:
    virtual ~IWebInterfaceScreens() = default;
    /// The connecting pop-up: a title and a second line (the e-mail address or level name).
    virtual void OpenConnecting(const std::string& title, const std::string& detail) = 0;
    /// A message box; its CLOSE button runs the statement (nothing when it is empty).
    virtual void OpenMessageBox(const std::string& message, const std::string& closeStatement) = 0;
    /// Closes the pop-up that is open.
    virtual void ClosePopUp() = 0;
};

class CWebInterface;

/// Polls the web interface every 100 ms; owned by it.
class CWebInterfaceTicker : public tulk::CTimedTask
{
public:
    static constexpr uint32_t IntervalMilliseconds = 100;

    explicit CWebInterfaceTicker(CWebInterface& owner);
    void OnTimer() override;

private:
    CWebInterface& myOwner;
};

/// The main-thread side of the sharing service: the stored user information, the login and
/// the upload started for the login box and the upload form, their pop-ups, and the polling
/// for their outcome. Made on first use; deleted at shut-down.
class CWebInterface : public tulk::CSingleton<CWebInterface>
{
public:
    enum class State
    {
        Idle = 0,
        LoginPending = 1,
        UploadPending = 3,
    };
    static constexpr const char* ReopenLoginStatement = "Game::OpenPopUp(popup_login)";

    ~CWebInterface() override;

    /// The pop-ups to show, the default ones unless set; not owned, must outlive its use here.
    /// With none, nothing is shown and a line is logged.
    void SetScreens(IWebInterfaceScreens* screens) { myScreens = screens; }

    /// Logs in with the address. The game has no login exchange with the service, so no
    /// password is asked for: the attempt fails at the next poll, its message box saying
    /// that sharing is not available.
    void Login(const std::string& email);
    /// Uploads a level file on a worker thread behind the "Uploading level..." pop-up.
    void StartUpload(const std::string& levelFile, const std::string& levelName,
                     const std::string& description, const std::string& tags);
    /// Takes a finished login or upload and shows its outcome; the state returns to idle.
    void PollRequest();

    CUserInfo& GetUserInfo() { return myUserInfo; }
    /// Writes the user information (no password; see SaveUserInfo).
    bool SaveUserInfo();
    State GetState() const { return myState; }

private:
    friend class tulk::CSingleton<CWebInterface>;
    CWebInterface();

    void OnLoginSuccess();
    void OnLoginFailed(const std::string& message);
    void ShowOutcome(const std::string& message, const std::string& closeStatement);
    IWebInterfaceScreens* GetScreens(const std::string& action) const;

    State myState = State::Idle;
    std::unique_ptr<CWebInterfaceTicker> myTicker;
    CUserInfo myUserInfo;
    IWebInterfaceScreens* myScreens = nullptr;
};

/// The pop-ups a web interface made from here on shows (the start-up installs the application
/// task's); not owned, must outlive every web interface.
void SetDefaultWebInterfaceScreens(IWebInterfaceScreens* screens);

inline CWebInterface& GetWebInterface()
{
    return CWebInterface::GetSingleton();
}
