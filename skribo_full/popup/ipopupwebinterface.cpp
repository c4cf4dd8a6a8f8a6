/*
 * Supplies the interface the pop-ups call. That is the pointer set by SetPopUpWebInterface, or,
 * while it is null, an offline fallback that keeps the e-mail and remember-me choice in memory and
 * logs a warning for each login or upload.
 */
#include "skribo_full/popup/ipopupwebinterface.h"

#include "tulk/util/clogger.h"

namespace
{
/// Keeps the user's details for this run only; logins and uploads go nowhere.
class COfflineWebInterface : public IPopUpWebInterface
{
public:
    std::string GetStoredEmail() override { return myEmail; }
    bool GetStoredRememberMe() override { return myRememberMe; }
    void StoreUserInfo(const std::string& email, bool rememberMe) override
    {
        myEmail = email;
        myRememberMe = rememberMe;
    }
    void Login(const std::string&, const std::string&) override { LogUnavailable("login"); }
    void StartUpload(const std::string&, const std::string&, const std::string&, const std::string&) override
    {
        LogUnavailable("upload");
    }

private:
    static void LogUnavailable(const std::string& what)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] level sharing is not available in this build: no " + what);
    }

    std::string myEmail;
    bool myRememberMe = false;
};

COfflineWebInterface& GetOfflineWebInterface()
{
    // This is a function-local static, made on first use and kept until the program ends, so
    // stored details carry over from one pop-up to the next.
    static COfflineWebInterface offline;
    return offline;
}

IPopUpWebInterface* theWebInterface = nullptr;
} // namespace

IPopUpWebInterface& GetPopUpWebInterface()
{
    return theWebInterface ? *theWebInterface : GetOfflineWebInterface();
}

void SetPopUpWebInterface(IPopUpWebInterface* webInterface)
{
    theWebInterface = webInterface;
}
