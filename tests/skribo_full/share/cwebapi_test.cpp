/*
 * Checks the upload reply parser, the server address check and the default result. It then drives
 * the web API singleton through real upload workers against a recording transport. A fixture test
 * installs the transport, logs in by posting a result, then starts and joins an upload thread.
 * Uploading takes two requests: the reply to the first gives the identity and session that the
 * second sends along with the stamped level and a thumbnail. TearDown deletes the singleton, so
 * each test starts with a fresh one.
 */
#include "skribo_full/share/cwebapi.h"

#include "skribo_full/share/levelpng.h"
#include "skribo_full/share/sharingsettings.h"
#include "skribo_full/share/uploadworker.h"
#include "tests/skribo_full/share/recordingtransport.h"
#include "tests/support/logcapture.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/platform/platformclock.h"
#include "tulk/util/stringscrambler.h"
#include "tulk/xml/cxmlparser.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using tulk::CTemporaryFolder;

constexpr const char* Server = "https://sharing.invalid/";
constexpr const char* GoodReply = "upload_id: 77\nupload_session:abc\n";

// Keeps the fields' order, so a whole request compares in one expectation.
std::vector<std::string> Describe(const std::vector<CFormField>& fields)
{
    std::vector<std::string> described;
    for (const CFormField& field : fields)
        described.push_back(field.name + "=" + field.value);
    return described;
}

TEST(UploadReply, LinesGiveTheIdentityAndTheSession)
{
    struct Case
    {
        const char* name;
        std::string reply;
        std::string id;
        std::string session;
        bool error;
    };
    // The text after the colon is kept as is, so 'upload_id: 12' gives ' 12', yet each whole line
    // is trimmed, carriage returns included. error is set whenever either value ends up empty.
    const Case cases[] = {
        {"both, the blank after the colon kept", "upload_id: 12\nupload_session:word", " 12", "word", false},
        {"the other order", "upload_session:s\nupload_id:i\n", "i", "s", false},
        {"lines trimmed, carriage returns too", "  upload_id:i \r\n\tupload_session:s\r\n", "i", "s", false},
        {"a later line replaces", "upload_id:a\nupload_id:b\nupload_session:s", "b", "s", false},
        {"prefixes keep their case", "UPLOAD_ID:i\nupload_session:s", "", "s", true},
        {"only one of them", "upload_id:i", "i", "", true},
        {"an empty value", "upload_id:\nupload_session:s", "", "s", true},
        {"the empty reply", "", "", "", true},
        {"other lines ignored", "hello\nupload_id:i\nnoise:x\nupload_session:s", "i", "s", false},
    };
    for (const Case& c : cases)
    {
        const UploadReply reply = ParseUploadReply(c.reply);
        EXPECT_EQ(reply.uploadId, c.id) << c.name;
        EXPECT_EQ(reply.uploadSession, c.session) << c.name;
        EXPECT_EQ(reply.error, c.error) << c.name;
    }
}

TEST(UploadReply, OnlyAbsoluteWebAddressesAreUsable)
{
    EXPECT_TRUE(IsServerAddressUsable("https://sharing.invalid/"));
    EXPECT_TRUE(IsServerAddressUsable("http://sharing.invalid/levels/"));
    for (const char* address :
         {"", "sharing.invalid/", "https://", "https:///path", "file:///etc/", "/local/"})
        EXPECT_FALSE(IsServerAddressUsable(address)) << address;
}

TEST(WebResult, ANewResultIsAFailureOfNobody)
{
    const WebResult result;
    EXPECT_TRUE(result.error);
    EXPECT_FALSE(result.loggedIn);
    EXPECT_EQ(result.message, "Unknown error happened");
}

class WebApiTest : public ::testing::Test
{
protected:
    void TearDown() override { CWebApi::DeleteSingleton(); }

    void WriteServer(const std::string& address)
    {
        myFolder.Write("updates/server.xml",
                       "<Server crypted=\"0\"><ServerAddress>" + address + "</ServerAddress></Server>");
    }
    /// A level picture in the program folder.
    void WriteLevel(const std::string& fileName)
    {
        myFolder.Write(fileName, ""); // makes its folder
        tulk::CPixelBuffer pixels;
        pixels.words.assign(16, 0xff336699u);
        pixels.width = pixels.height = pixels.pitch = 4;
        ASSERT_TRUE(
            SaveLevelPng(fileName, *tulk::ReadXmlString("<Level version=\"1.7.0\"></Level>"), pixels, 4, 4));
    }
    std::shared_ptr<CRecordingTransport> Install(const std::string& reply)
    {
        auto transport = std::make_shared<CRecordingTransport>(reply);
        // The web API shares ownership of the transport, while the test keeps its own pointer to
        // read the recorded requests.
        GetWebApi().SetTransport(transport);
        return transport;
    }
    void LogIn()
    {
        WebResult login;
        login.session = "sess";
        login.userId = "user 1";
        login.loggedIn = true;
        login.error = false;
        // Posting and polling a logged-in result is how the API takes its session and user id.
        // These reappear as the id and session fields of every upload request.
        GetWebApi().PostResult(login);
        ASSERT_TRUE(GetWebApi().PollResult());
    }
    /// Starts one upload and waits for it to end; answers its outcome.
    WebResult Upload(const std::string& levelFile = "levels/mine.png")
    {
        EXPECT_TRUE(GetWebApi().StartUploadThread(levelFile, "My \"level\"", "fun", "tag1 tag2"));
        EXPECT_TRUE(GetWebApi().JoinWorkers(60000));
        EXPECT_TRUE(GetWebApi().PollUploadResult());
        return GetWebApi().GetUploadResult();
    }

    CTemporaryFolder myFolder{true};
};

TEST_F(WebApiTest, ServerSettingsAreReadPlainOrScrambled)
{
    // Without a crypted attribute, the address is read as scrambled with the sharing key.
    // WriteServer then rewrites it as plain text, which must give the same address, also through
    // the singleton.
    const std::string scrambled = tulk::ScrambleString(Server, GetSharingSettings().serverKey);
    myFolder.Write("updates/server.xml", "<Server><ServerAddress>" + scrambled + "</ServerAddress></Server>");
    EXPECT_EQ(LoadServerSettingsFile(ServerSettingsFile).serverAddress, Server);
    WriteServer(Server);
    EXPECT_EQ(LoadServerSettingsFile(ServerSettingsFile).serverAddress, Server);
    EXPECT_EQ(GetWebApi().GetServerAddress(), Server);
    EXPECT_EQ(LoadServerSettingsFile("updates/none.xml").serverAddress, "");
}

TEST_F(WebApiTest, ResultsAreTakenOnce)
{
    EXPECT_FALSE(GetWebApi().PollResult());
    EXPECT_FALSE(GetWebApi().PollUploadResult());
    // With no transport installed, a login request still posts an error saying the service is not
    // available. One poll takes that result, and a second poll no longer finds it.
    GetWebApi().RequestLogin();
    ASSERT_TRUE(GetWebApi().PollResult());
    EXPECT_TRUE(GetWebApi().GetResult().error);
    EXPECT_NE(GetWebApi().GetResult().message.find("not available"), std::string::npos);
    EXPECT_FALSE(GetWebApi().PollResult());
}

TEST_F(WebApiTest, NotLoggedInSendsNothing)
{
    WriteServer(Server);
    WriteLevel("levels/mine.png");
    const auto transport = Install(GoodReply);
    test::CLogCapture log;
    const WebResult outcome = Upload();
    EXPECT_TRUE(outcome.error);
    EXPECT_EQ(outcome.message, "You have to be logged in to upload levels.");
    EXPECT_TRUE(transport->GetRequests().empty());
    EXPECT_TRUE(log.Has("You have to be logged in to upload levels"));
}

TEST_F(WebApiTest, WithoutAServerAddressNothingIsSent)
{
    WriteLevel("levels/mine.png");
    const auto transport = Install(GoodReply);
    LogIn();
    test::CLogCapture log;
    const WebResult outcome = Upload();
    EXPECT_TRUE(outcome.error);
    // The user is logged in, but no server settings file exists, so the upload ends before sending
    // anything and logs the missing address.
    EXPECT_TRUE(transport->GetRequests().empty());
    EXPECT_TRUE(log.Has("[ERROR] level upload: no server address"));
}

TEST_F(WebApiTest, ALoggedInUploadSendsBothRequestsWithTheStampedLevelAndItsThumbnail)
{
    WriteServer(Server);
    WriteLevel("levels/mine.png");
    const auto transport = Install(GoodReply);
    LogIn();
    const WebResult outcome = Upload();
    EXPECT_FALSE(outcome.error);

    const std::vector<CRecordingTransport::CRequest> requests = transport->GetRequests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string address = std::string(Server) + "api_bluefinch.php";
    EXPECT_EQ(requests[0].address, address);
    // The first request carries only form fields. The quotes in the level name pass through
    // unchanged.
    EXPECT_EQ(Describe(requests[0].fields),
              (std::vector<std::string>{"id=user 1", "session=sess", "levelname=My \"level\"",
                                        "description=fun", "tags=tag1 tag2", "subupload_part1=1"}));
    EXPECT_TRUE(requests[0].files.empty());
    EXPECT_EQ(requests[1].address, address);
    EXPECT_EQ(Describe(requests[1].fields),
              (std::vector<std::string>{"id=user 1", "session=sess", "upload_id= 77", "upload_session=abc",
                                        "subupload_part2=1"}));
    ASSERT_EQ(requests[1].files.size(), 2u);
    EXPECT_EQ(requests[1].files[0].field, "file");
    EXPECT_EQ(requests[1].files[0].path, myFolder.Path("levels/mine.png"));
    EXPECT_EQ(requests[1].files[1].field, "thumbnail");

    CPngPicture sent;
    // The level bytes actually sent are decoded. Their last text chunk is WebId with the upload
    // id, so the level is stamped before it goes out.
    ASSERT_EQ(DecodePng(requests[1].fileBytes[0], sent), PngError::None);
    EXPECT_EQ(sent.texts.back().key, "WebId");
    EXPECT_EQ(sent.texts.back().text, " 77");
    CPngPicture thumbnail;
    // The thumbnail must be UploadThumbnailWidth wide, whatever the level's own 4-pixel width.
    ASSERT_EQ(DecodePng(requests[1].fileBytes[1], thumbnail), PngError::None);
    EXPECT_EQ(thumbnail.width, UploadThumbnailWidth);
    EXPECT_FALSE(std::filesystem::exists(requests[1].files[1].path)) << "the thumbnail is removed after use";
}

TEST_F(WebApiTest, AnEmptyReplyStopsAfterTheFirstRequest)
{
    WriteServer(Server);
    WriteLevel("levels/mine.png");
    const std::string before = CTemporaryFolder::Read(myFolder.Path("levels/mine.png"));
    const auto transport = Install("");
    LogIn();
    // An empty reply parses as an error, so the second request is never sent and the level file
    // keeps its bytes.
    EXPECT_TRUE(Upload().error);
    EXPECT_EQ(transport->GetRequests().size(), 1u);
    EXPECT_EQ(CTemporaryFolder::Read(myFolder.Path("levels/mine.png")), before) << "not stamped";
}

TEST_F(WebApiTest, ALevelThatCannotBeStampedIsNotSent)
{
    WriteServer(Server);
    myFolder.Write("levels/broken.png", "no picture");
    const auto transport = Install(GoodReply);
    LogIn();
    test::CLogCapture log;
    // The first request still goes out. Stamping a file that is not a PNG then fails and its error
    // code is logged, so no second request follows.
    EXPECT_TRUE(Upload("levels/broken.png").error);
    EXPECT_EQ(transport->GetRequests().size(), 1u);
    EXPECT_TRUE(log.Has("error: 3"));
}

TEST_F(WebApiTest, TwoUploadsRunAsTwoWorkers)
{
    WriteServer(Server);
    WriteLevel("levels/one.png");
    WriteLevel("levels/two.png");
    const auto transport = Install(GoodReply);
    LogIn();
    // Hold makes the transport block requests until Release. Waiting for two recorded requests
    // then shows the two uploads run side by side rather than one after the other.
    transport->Hold();
    ASSERT_TRUE(GetWebApi().StartUploadThread("levels/one.png", "one", "", ""));
    ASSERT_TRUE(GetWebApi().StartUploadThread("levels/two.png", "two", "", ""));
    // Both are inside their first request at once.
    transport->WaitForRequests(2);
    transport->Release();
    EXPECT_TRUE(GetWebApi().JoinWorkers(60000));
    // Once released, each worker sends both of its requests.
    EXPECT_EQ(transport->GetRequests().size(), 4u);
}

TEST_F(WebApiTest, JoiningGivesUpOnAWorkerThatDoesNotEnd)
{
    WriteServer(Server);
    WriteLevel("levels/mine.png");
    const auto transport = Install("");
    LogIn();
    transport->Hold();
    ASSERT_TRUE(GetWebApi().StartUploadThread("levels/mine.png", "mine", "", ""));
    transport->WaitForRequests(1);
    test::CLogCapture log;
    // The short limit runs out while the worker is still held in its request, so joining reports
    // failure and logs that the worker was left behind.
    EXPECT_FALSE(GetWebApi().JoinWorkers(20));
    EXPECT_TRUE(log.Has("still running are left behind"));
    // The worker left behind still finds its shared state and transport after the web API is gone.
    CWebApi::DeleteSingleton();
    transport->Release();
    // The worker still holds its own reference to the transport. Spinning until the test holds the
    // only reference keeps the test from ending while that thread still uses it.
    while (transport.use_count() > 1)
        tulk::Sleep(1);
}
} // namespace
