#pragma once

#include <string>

/// The player's stored sign-in details for the sharing service. No password is kept: the
/// password typed into the login box lives only for that login.
struct CUserInfo
{
    std::string email;
    bool rememberMe = false;
};

/// Reads the user information file (UserInfoFile in the program folder): the root's
/// attribute `remember_me` and the scrambled `EmailAddress`. A missing or broken file gives
/// empty fields; a `Password` element of an old file is ignored.
CUserInfo LoadUserInfo();

/// Writes the user information file in the program folder, readable by its owner only, the
/// e-mail address scrambled and no password; the folder is made when missing. False, logged,
/// when it cannot be written (the old file stays).
bool SaveUserInfo(const CUserInfo& info);
