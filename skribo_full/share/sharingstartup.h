#pragma once

#include "skribo_full/popup/ipopupwebinterface.h"

/// The login box and the upload form over the sharing service (CWebInterface): the stored
/// user information, the login (its password goes no further than this call) and the upload.
class CSharingPopUpInterface : public IPopUpWebInterface
{
public:
    std::string GetStoredEmail() override;
    bool GetStoredRememberMe() override;
    void StoreUserInfo(const std::string& email, bool rememberMe) override;
    void Login(const std::string& email, const std::string& password) override;
    void StartUpload(const std::string& levelFile, const std::string& levelName,
                     const std::string& description, const std::string& tags) override;
};

/// Plugs the sharing service into the pop-ups and the level-resave task type into the task
/// factory.
void RegisterSharing();
