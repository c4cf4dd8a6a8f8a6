/*
 * Tests how the user's saved login details are stored and how the web interface drives its
 * pop-ups. The UserInfo tests save with SaveUserInfo and load with LoadUserInfo inside a temporary
 * folder, then read the raw file to check that the address is scrambled, no password is written
 * and the file mode is 0600. The WebInterface tests hand CRecordingScreens to the interface. Each
 * then starts a login or upload, posts or requests a result from the web API, and calls
 * PollRequest to see how the main thread turns that result into pop-up calls and a state change.
 */
#include "skribo_full/share/cwebinterface.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/share/cwebapi.h"
#include "skribo_full/share/sharingsettings.h"
#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/util/stringscrambler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using tulk::CTemporaryFolder;

constexpr const char* TestPassword = "pa55-w0rd-not-to-keep";

// Records every pop-up request as one string, "connecting title | detail", "message text | close
// statement" or "close", so a test can compare the whole sequence of screens the interface opened.
class CRecordingScreens : public IWebInterfaceScreens
{
public:
    void OpenConnecting(const std::string& title, const std::string& detail) override
    {
        calls.push_back("connecting " + title + " | " + detail);
    }
    void OpenMessageBox(const std::string& message, const std::string& closeStatement) override
    {
        calls.push_back("message " + message + " | " + closeStatement);
    }
    void ClosePopUp() override { calls.push_back("close"); }

    // One entry per call, in the order the interface made them.
    std::vector<std::string> calls;
};

class UserInfoTest : public ::testing::Test
{
protected:
    // Files the code under test writes are read back through this folder's Path.
    CTemporaryFolder myFolder{true};
};

TEST_F(UserInfoTest, TheAddressAndTheChoiceRoundTrip)
{
    // Both choices are saved over the same file in turn, so the second pass also shows that an
    // existing file is overwritten rather than appended to.
    for (const bool rememberMe : {true, false})
    {
        ASSERT_TRUE(SaveUserInfo({"player@example.invalid", rememberMe}));
        const CUserInfo read = LoadUserInfo();
        EXPECT_EQ(read.email, "player@example.invalid");
        EXPECT_EQ(read.rememberMe, rememberMe);
    }
    // Read after the loop, so this is the file of the last save, made with rememberMe false.
    const std::string text = CTemporaryFolder::Read(myFolder.Path(UserInfoFile));
    EXPECT_EQ(text.find("player@"), std::string::npos) << "the address is scrambled";
    EXPECT_EQ(text.find("Password"), std::string::npos);
    struct stat info;
    ASSERT_EQ(stat(myFolder.Path(UserInfoFile).c_str(), &info), 0);
    // Only the owner may read or write the file, whatever the process's default permissions are.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(UserInfoTest, AnOldFilesPasswordIsIgnoredAndDroppedAtTheNextWrite)
{
    // The same key LoadUserInfo unscrambles with, so the hand-written file below reads like one
    // SaveUserInfo wrote, apart from its extra Password element.
    const std::string& key = GetSharingSettings().userInfoKey;
    const std::string path = myFolder.Write(
        UserInfoFile, "<UserInfo remember_me=\"1\" ><EmailAddress>" +
                          tulk::ScrambleString("old@example.invalid", key) + "</EmailAddress><Password>" +
                          tulk::ScrambleString(TestPassword, key) + "</Password></UserInfo>");
    // Loosened on purpose, so the last check shows that SaveUserInfo sets 0600 again instead of
    // keeping the old mode.
    chmod(path.c_str(), 0644);
    const CUserInfo read = LoadUserInfo();
    EXPECT_EQ(read.email, "old@example.invalid");
    EXPECT_TRUE(read.rememberMe);
    ASSERT_TRUE(SaveUserInfo(read));
    EXPECT_EQ(CTemporaryFolder::Read(path).find("Password"), std::string::npos);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "an old file's looser permissions are not kept";
}

TEST_F(UserInfoTest, AMissingOrBrokenFileGivesEmptyFields)
{
    // The empty string writes no file at all, so the first pass tests a missing file; the other
    // two are truncated XML and plain text.
    for (const char* contents : {"", "<UserInfo remember_me=", "no XML at all"})
    {
        if (*contents)
            myFolder.Write(UserInfoFile, contents);
        const CUserInfo read = LoadUserInfo();
        EXPECT_FALSE(read.rememberMe) << contents;
        EXPECT_TRUE(read.email.empty()) << contents;
    }
}

TEST_F(UserInfoTest, AFileThatCannotBeWrittenIsLogged)
{
    // A plain file named like the folder userinfo.xml belongs in, so the save cannot create
    // 'updates/userinfo.xml' and must fail and log it.
    myFolder.Write("updates", "a file where the folder should be");
    test::CLogCapture log;
    EXPECT_FALSE(SaveUserInfo({"a@example.invalid", false}));
    EXPECT_TRUE(log.Has("[ERROR] cannot save 'updates/userinfo.xml'"));
}

class WebInterfaceTest : public ::testing::Test
{
protected:
    // Automatic updates are switched off for each test and switched back on in TearDown, and every
    // pop-up request goes to the recorder.
    void SetUp() override
    {
        GetGameOptions().GetGame().automaticUpdates = false;
        GetWebInterface().SetScreens(&myScreens);
    }
    // Deleting both singletons gives the next test a new interface and API with no leftover state,
    // pending request or queued result.
    void TearDown() override
    {
        CWebInterface::DeleteSingleton();
        CWebApi::DeleteSingleton();
        GetGameOptions().GetGame().automaticUpdates = true;
    }

    CTemporaryFolder myFolder{true};
    CRecordingScreens myScreens;
};

TEST_F(WebInterfaceTest, ALoginWithoutServiceFailsAtOnceNamingThatCause)
{
    test::CLogCapture log;
    // The address contains quotes and text shaped like a statement; the checks below show it
    // reaches the connecting pop-up's detail verbatim, while the message's close statement stays
    // the fixed one.
    GetWebInterface().Login("me\", \"x\"); Game::Quit(");
    // Login only starts the request; the state stays LoginPending until PollRequest takes the
    // outcome.
    EXPECT_EQ(GetWebInterface().GetState(), CWebInterface::State::LoginPending);
    GetWebInterface().PollRequest();
    EXPECT_EQ(GetWebInterface().GetState(), CWebInterface::State::Idle);
    // The failed login gives exactly three screens: the connecting pop-up, its closing, then the
    // error message.
    ASSERT_EQ(myScreens.calls.size(), 3u);
    EXPECT_EQ(myScreens.calls[0], "connecting Connecting to... | me\", \"x\"); Game::Quit(");
    EXPECT_EQ(myScreens.calls[1], "close");
    EXPECT_EQ(myScreens.calls[2], "message Sorry, level sharing is not available: the game cannot log in. | "
                                  "Game::OpenPopUp(popup_login)");
    EXPECT_TRUE(log.Has("Login failed :("));
}

TEST_F(WebInterfaceTest, ALoginResultPostedForTheMainThreadLogsIn)
{
    // Sets the state to LoginPending, so the result posted next counts as the answer to this
    // request.
    GetWebInterface().Login("me@example.invalid");
    WebResult login;
    login.session = "s";
    login.userId = "u";
    login.loggedIn = true;
    login.error = false;
    // Queues the result as a worker would; nothing on the screens changes until PollRequest runs
    // on this thread.
    GetWebApi().PostResult(login);
    // Started after the posting, so the success line it finds was logged while PollRequest handled
    // the result.
    test::CLogCapture log;
    GetWebInterface().PollRequest();
    EXPECT_EQ(myScreens.calls.back(), "close");
    EXPECT_TRUE(log.Has("Login successful!"));
    EXPECT_EQ(GetWebInterface().GetState(), CWebInterface::State::Idle);
}

TEST_F(WebInterfaceTest, AnUploadsOutcomeReplacesTheConnectingPopUp)
{
    GetWebInterface().StartUpload("levels/none.png", "My level", "", "");
    // As with login, the upload is only pending until PollRequest runs.
    EXPECT_EQ(GetWebInterface().GetState(), CWebInterface::State::UploadPending);
    // Waits for the upload's worker to finish, so its result is queued before the login result
    // requested next.
    ASSERT_TRUE(GetWebApi().JoinWorkers(60000));
    // A login result taken while an upload is pending is dropped.
    GetWebApi().RequestLogin();
    GetWebInterface().PollRequest();
    EXPECT_EQ(GetWebInterface().GetState(), CWebInterface::State::Idle);
    EXPECT_EQ(myScreens.calls,
              (std::vector<std::string>{"connecting Uploading level... | My level", "close",
                                        "message You have to be logged in to upload levels. | "}));
    // PollRequest consumed both queued results, the upload's and the dropped login's, so nothing
    // is left to poll.
    EXPECT_FALSE(GetWebApi().PollResult());
}

TEST_F(WebInterfaceTest, WhileIdleNothingIsTaken)
{
    // Queues a login result while no request is pending.
    GetWebApi().RequestLogin();
    GetWebInterface().PollRequest();
    EXPECT_TRUE(myScreens.calls.empty());
    // The result is still queued: PollRequest in the Idle state neither consumed it nor opened any
    // pop-up.
    EXPECT_TRUE(GetWebApi().PollResult());
}
} // namespace
