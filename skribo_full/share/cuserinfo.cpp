/*
 * Loads and saves the player's sharing sign-in details as a small XML file: a remember-me
 * attribute on the root and an e-mail element scrambled with the sharing settings' user-info key.
 * Load and save use the same key names and the same key, so each reads what the other writes.
 */
#include "skribo_full/share/cuserinfo.h"

#include "skribo_full/share/sharingsettings.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringscrambler.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"
#include "tulk/xml/cxmltextwriter.h"

namespace
{
constexpr const char* RootName = "UserInfo";
constexpr const char* RememberMeKey = "remember_me";
constexpr const char* EmailKey = "EmailAddress";

} // namespace

CUserInfo LoadUserInfo()
{
    CUserInfo info;
    const tulk::CXmlNodePtr root = tulk::ReadXmlFile(UserInfoFile);
    // A missing or unreadable file gives the defaults: an empty address and remember-me off.
    if (!root)
        return info;
    if (const tulk::CTypedValue* rememberMe = root->GetAttribute(RememberMeKey))
        info.rememberMe = rememberMe->Get<bool>();
    // Children other than EmailAddress are skipped; when several are present, the last one wins.
    for (const tulk::CXmlNode* child = root->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() == EmailKey)
            info.email = tulk::UnscrambleString(child->GetText(), GetSharingSettings().userInfoKey);
    }
    return info;
}

bool SaveUserInfo(const CUserInfo& info)
{
    const tulk::CXmlNodePtr root = tulk::MakeXmlNode(RootName);
    root->SetAttribute(RememberMeKey, tulk::CTypedValue(info.rememberMe));
    root->AddChild(
        tulk::MakeXmlElement(tulk::ScrambleString(info.email, GetSharingSettings().userInfoKey), EmailKey));
    const std::string path = tulk::ResolveProgramPath(UserInfoFile);
    std::string error;
    // The folder is made first. If that fails, the write is skipped and error holds the folder's
    // reason for the log line below.
    if (tulk::CreateParentFolders(path, error) &&
        tulk::WriteFileReplacing(path, tulk::WriteXmlString(*root), error, tulk::FileAccess::OwnerOnly))
        return true;
    tulk::LogLine(tulk::LogError, std::string("[ERROR] cannot save '") + UserInfoFile + "': " + error);
    return false;
}
