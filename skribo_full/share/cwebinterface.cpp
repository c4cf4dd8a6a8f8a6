/*
 * Drives the sharing pop-ups from the main thread. Login and StartUpload open a connecting pop-up,
 * start the request through the web API and set a pending state. The ticker's PollRequest, every
 * 100 ms, takes the outcome, returns to idle and closes or replaces the pop-up. Each new interface
 * copies its pop-ups from the process-wide default; with none, each step only logs. A successful
 * login may start the update downloader through the program console.
 */
#include "skribo_full/share/cwebinterface.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/share/cwebapi.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/util/clogger.h"

namespace
{
constexpr const char* UpdateDownloaderStatement = "StartTask( \"updatedownloader\", \"UpdateDownloader\" )";

// A function-local static, so the default can be set before any interface exists.
IWebInterfaceScreens*& DefaultScreens()
{
    static IWebInterfaceScreens* screens = nullptr;
    return screens;
}
} // namespace

void SetDefaultWebInterfaceScreens(IWebInterfaceScreens* screens)
{
    DefaultScreens() = screens;
}

CWebInterfaceTicker::CWebInterfaceTicker(CWebInterface& owner) : myOwner(owner)
{
    // The ticker starts in the constructor, so polling runs for the whole life of the interface
    // that owns it.
    SetInterval(IntervalMilliseconds);
    Start();
}

void CWebInterfaceTicker::OnTimer()
{
    myOwner.PollRequest();
    // Lines the upload workers logged reach the log's listeners here at the latest.
    tulk::GetLogger().DeliverWaitingLines();
}

CWebInterface::CWebInterface()
    : myTicker(std::make_unique<CWebInterfaceTicker>(*this)), myUserInfo(LoadUserInfo()),
      myScreens(DefaultScreens())
{
}

CWebInterface::~CWebInterface() = default;

bool CWebInterface::SaveUserInfo()
{
    return ::SaveUserInfo(myUserInfo);
}

IWebInterfaceScreens* CWebInterface::GetScreens(const std::string& action) const
{
    if (!myScreens)
        tulk::LogLine(tulk::LogWarning, "[WARNING] level sharing: no pop-ups to " + action);
    return myScreens;
}

void CWebInterface::Login(const std::string& email)
{
    if (IWebInterfaceScreens* screens = GetScreens("show the login"))
        screens->OpenConnecting("Connecting to...", email);
    // RequestLogin posts its answer at once, but the answer waits in the shared state until the
    // next poll, when the state is already LoginPending.
    GetWebApi().RequestLogin();
    myState = State::LoginPending;
}

void CWebInterface::StartUpload(const std::string& levelFile, const std::string& levelName,
                                const std::string& description, const std::string& tags)
{
    // The state is set before the thread starts, so a worker that finishes at once is still
    // awaited at the next poll.
    myState = State::UploadPending;
    if (IWebInterfaceScreens* screens = GetScreens("show the upload"))
        screens->OpenConnecting("Uploading level...", levelName);
    if (!GetWebApi().StartUploadThread(levelFile, levelName, description, tags))
    {
        myState = State::Idle;
        // The empty close statement makes the message box's CLOSE run nothing.
        ShowOutcome("Sorry, the upload could not be started.", std::string());
    }
}

void CWebInterface::PollRequest()
{
    if (myState == State::Idle)
        return;
    CWebApi& api = GetWebApi();
    // Each poll takes both kinds of outcome; the one the state does not wait for is dropped.
    const bool login = api.PollResult();
    const bool upload = api.PollUploadResult();
    if (myState == State::LoginPending && login)
    {
        myState = State::Idle;
        const WebResult& result = api.GetResult();
        // Success needs no error flag and a non-empty user id and session; RequestLogin's answer
        // sets only a message, so it goes to OnLoginFailed.
        if (!result.error && !result.userId.empty() && !result.session.empty())
            OnLoginSuccess();
        else
            OnLoginFailed(result.message);
    }
    else if (myState == State::UploadPending && upload)
    {
        myState = State::Idle;
        ShowOutcome(api.GetUploadResult().message, std::string());
    }
}

void CWebInterface::OnLoginSuccess()
{
    tulk::LogLine(tulk::LogNormal, "Login successful!");
    if (IWebInterfaceScreens* screens = GetScreens("close the login"))
        screens->ClosePopUp();
    // The downloader starts only when automatic updates are on in the game options.
    if (GetGameOptions().GetGame().automaticUpdates)
    {
        tulk::GetProgramConsole().RunStatement(UpdateDownloaderStatement);
    }
}

void CWebInterface::OnLoginFailed(const std::string& message)
{
    tulk::LogLine(tulk::LogNormal, "Login failed :(");
    // Closing this message box runs the statement that reopens the login pop-up.
    ShowOutcome(message, ReopenLoginStatement);
}

void CWebInterface::ShowOutcome(const std::string& message, const std::string& closeStatement)
{
    IWebInterfaceScreens* screens = GetScreens("show '" + message + "'");
    if (!screens)
        return;
    // The open pop-up is closed first, so the message box replaces it.
    screens->ClosePopUp();
    screens->OpenMessageBox(message, closeStatement);
}
