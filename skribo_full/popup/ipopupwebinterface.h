#pragma once

#include <string>

/// What the login box and the upload form ask of the level-sharing service: the stored e-mail
/// address and remember-me choice, the login, the upload, and keeping the user information.
/// The service plugs its own in at start-up (SetPopUpWebInterface); until then a stand-in
/// keeps the details in memory and says that sharing is not available.
class IPopUpWebInterface
{
public:
    virtual ~IPopUpWebInterface() = default;

    virtual std::string GetStoredEmail() = 0;
    virtual bool GetStoredRememberMe() = 0;
    /// Keeps the e-mail address and the remember-me choice and writes the user information.
    /// A password is never handed here: it goes to Login only.
    virtual void StoreUserInfo(const std::string& email, bool rememberMe) = 0;
    virtual void Login(const std::string& email, const std::string& password) = 0;
    /// Uploads the level file under the name, description and tags the player typed.
    virtual void StartUpload(const std::string& levelFile, const std::string& levelName,
                             const std::string& description, const std::string& tags) = 0;
};

/// The interface the pop-ups use: the one set last, else the stand-in. Not owned.
IPopUpWebInterface& GetPopUpWebInterface();
/// Sets the interface (none restores the stand-in); not owned, it must outlive its use.
void SetPopUpWebInterface(IPopUpWebInterface* webInterface);
