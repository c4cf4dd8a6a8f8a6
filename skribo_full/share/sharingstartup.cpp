/*
 * Routes the pop-ups' user-information, login and upload calls to the web interface, and at
 * startup registers these pop-ups and the level-resave task type. The stored e-mail and
 * remember-me choice are read from, and written back through, the web interface's user
 * information.
 */
#include "skribo_full/share/sharingstartup.h"

#include "skribo_full/share/cwebinterface.h"
#include "skribo_full/share/levelresave.h"
#include "tulk/kernel/ctaskfactory.h"

std::string CSharingPopUpInterface::GetStoredEmail()
{
    return GetWebInterface().GetUserInfo().email;
}

bool CSharingPopUpInterface::GetStoredRememberMe()
{
    return GetWebInterface().GetUserInfo().rememberMe;
}

void CSharingPopUpInterface::StoreUserInfo(const std::string& email, bool rememberMe)
{
    CUserInfo& info = GetWebInterface().GetUserInfo();
    info.email = email;
    info.rememberMe = rememberMe;
    // The fields changed above reach the file only through this save.
    GetWebInterface().SaveUserInfo();
}

void CSharingPopUpInterface::Login(const std::string& email, const std::string& /*password*/)
{
    // The service has no login exchange: the password is neither kept nor sent.
    GetWebInterface().Login(email);
}

void CSharingPopUpInterface::StartUpload(const std::string& levelFile, const std::string& levelName,
                                         const std::string& description, const std::string& tags)
{
    GetWebInterface().StartUpload(levelFile, levelName, description, tags);
}

void RegisterSharing()
{
    // Static, so the pointer handed to the pop-ups stays valid for the rest of the program.
    static CSharingPopUpInterface popUps;
    SetPopUpWebInterface(&popUps);
    tulk::RegisterTaskType<CUpdateLevelsTask>(CUpdateLevelsTask::TypeName);
}
