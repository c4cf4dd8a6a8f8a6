/*
 * Runs one level upload on a worker thread. UploadThreadMain takes ownership of the job, and
 * Upload copies the login from the shared state under its lock, checks the server address, sends
 * the first form request and parses the reply for an upload identity and session. The level is
 * then stamped with that identity into a temporary thumbnail file. That file goes with the level
 * file in the second request and is removed afterwards. The outcome is posted into the shared
 * state's upload slot, and the job's finished flag is set last.
 */
#include "skribo_full/share/uploadworker.h"

#include "skribo_full/share/levelpng.h"
#include "skribo_full/share/sharingsettings.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/stringutils.h"

#include <tuple>

namespace
{
constexpr const char* UploadIdPrefix = "upload_id:";
constexpr const char* UploadSessionPrefix = "upload_session:";

/// What the worker reads of the shared state, taken under the lock.
struct CUploadLogin
{
    std::string session;
    std::string userId;
    bool loggedIn = false;
    std::string serverAddress;
};

// Copies the fields under the lock so the requests below run without holding it; when the lock
// fails the login stays empty with loggedIn false, so Upload refuses.
CUploadLogin ReadLogin(CWebApiSharedState& shared)
{
    CUploadLogin login;
    const CSharedStateLock lock(shared);
    if (lock.IsLocked())
    {
        login.session = shared.login.result.session;
        login.userId = shared.login.result.userId;
        login.loggedIn = shared.login.result.loggedIn;
        login.serverAddress = shared.serverAddress;
    }
    return login;
}

/// The upload's steps; answers whether it failed and the message the player is shown.
std::pair<bool, std::string> Upload(const CUploadJob& job)
{
    const CUploadLogin login = ReadLogin(*job.shared);
    if (!login.loggedIn)
    {
        tulk::LogLine(tulk::LogError, "You have to be logged in to upload levels");
        return {true, "You have to be logged in to upload levels."};
    }
    if (!IsServerAddressUsable(login.serverAddress))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] level upload: no server address is set up in " +
                                          std::string(ServerSettingsFile) + "; nothing was sent");
        return {true, "Sorry, level sharing is not available."};
    }
    const std::string address = login.serverAddress + UploadPage;
    const UploadReply reply = ParseUploadReply(job.transport->PostForm(address,
                                                                       {{"id", login.userId},
                                                                        {"session", login.session},
                                                                        {"levelname", job.levelName},
                                                                        {"description", job.description},
                                                                        {"tags", job.tags},
                                                                        {"subupload_part1", "1"}},
                                                                       {}));
    // Set when the reply lacked an upload_id or upload_session line; the level file has not been
    // sent at this point.
    if (reply.error)
    {
        tulk::LogLine(tulk::LogError, "[ERROR] level upload: the service did not accept the level");
        return {true, "Sorry, the level could not be uploaded."};
    }
    const std::optional<std::string> thumbnail = MakeUploadThumbnail(job.levelFile, reply.uploadId);
    if (!thumbnail)
        return {true, "Sorry, the level file could not be prepared for uploading."};
    // This request's reply is not read, so the upload counts as done once the call returns.
    job.transport->PostForm(address,
                            {{"id", login.userId},
                             {"session", login.session},
                             {"upload_id", reply.uploadId},
                             {"upload_session", reply.uploadSession},
                             {"subupload_part2", "1"}},
                            {{"file", tulk::ResolveProgramPath(job.levelFile)}, {"thumbnail", *thumbnail}});
    // MakeUploadThumbnail leaves removal of its file to the caller.
    tulk::RemoveFile(*thumbnail);
    return {false, "Your level was uploaded."};
}
} // namespace

UploadReply ParseUploadReply(const std::string& reply)
{
    UploadReply parsed;
    for (const std::string& rawLine : tulk::SplitString("\n", reply))
    {
        const std::string line = tulk::Trim(rawLine);
        if (tulk::StartsWith(UploadIdPrefix, line))
            parsed.uploadId = tulk::RemovePrefix(UploadIdPrefix, line);
        else if (tulk::StartsWith(UploadSessionPrefix, line))
            parsed.uploadSession = tulk::RemovePrefix(UploadSessionPrefix, line);
    }
    // Example: a reply holding only "upload_id:42" leaves uploadSession empty, so error is set.
    parsed.error = parsed.uploadId.empty() || parsed.uploadSession.empty();
    return parsed;
}

bool IsServerAddressUsable(const std::string& address)
{
    for (const std::string scheme : {"http://", "https://"})
    {
        if (tulk::StartsWith(scheme, address) && address.size() > scheme.size() &&
            address[scheme.size()] != '/')
            return true;
    }
    return false;
}

std::optional<std::string> MakeUploadThumbnail(const std::string& levelFile, const std::string& webId)
{
    const std::string path = tulk::CreatePrivateTemporaryFile("sk_th_", ".png");
    if (path.empty())
    {
        tulk::LogLine(tulk::LogError, "[ERROR] level upload: cannot make a temporary file for the thumbnail");
        return std::nullopt;
    }
    // The temporary file already exists, so a failed stamp must remove it here.
    if (StampLevelWebId(levelFile, webId, path))
        return path;
    tulk::RemoveFile(path);
    return std::nullopt;
}

int UploadThreadMain(void* data)
{
    if (!data)
        return -1;
    // The unique_ptr deletes the job when the function returns.
    const std::unique_ptr<CUploadJob> job(static_cast<CUploadJob*>(data));
    WebResult outcome;
    std::tie(outcome.error, outcome.message) = Upload(*job);
    PostResult(*job->shared, job->shared->upload, outcome);
    // Set only after the result is posted, so a main thread that sees it can join without missing
    // the outcome.
    job->finished->store(true);
    return 0;
}
