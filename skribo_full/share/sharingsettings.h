#pragma once

#include <string>

/// The level-sharing service's deployment settings, in one place. The two keys only keep
/// stored texts from being read at a glance (ScrambleString); they guard no secret.
struct CSharingSettings
{
    /// Scrambles the e-mail address in the user information (24 bytes).
    std::string userInfoKey = "skribo-user\xA7"
                              "info-key-024";
    /// Scrambles the addresses in the server settings (22 characters).
    std::string serverKey = "sk-server-key-22-chars";
};

/// The settings in use; a deployment sets its own keys before the first login or upload.
CSharingSettings& GetSharingSettings();

/// The user information: the e-mail address and the remember-me choice; never a password.
constexpr const char* UserInfoFile = "updates/userinfo.xml";
/// The server settings, written by a deployment and only read here.
constexpr const char* ServerSettingsFile = "updates/server.xml";
/// The service's form page, behind the server address.
constexpr const char* UploadPage = "api_bluefinch.php";
