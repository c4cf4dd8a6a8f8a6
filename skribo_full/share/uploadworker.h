#pragma once

#include "skribo_full/share/iwebtransport.h"
#include "skribo_full/share/websharedstate.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

/// One level upload, handed to its worker thread, which owns and deletes it.
struct CUploadJob
{
    std::string levelFile;
    std::string levelName;
    std::string description;
    std::string tags;
    std::shared_ptr<CWebApiSharedState> shared;
    std::shared_ptr<IWebTransport> transport;
    /// Set by the worker as its very last step, so the main thread can tell when to join.
    std::shared_ptr<std::atomic<bool>> finished;
};

/// What the service answers to the first upload request.
struct UploadReply
{
    std::string uploadId;
    std::string uploadSession;
    /// Clear only when both texts were found.
    bool error = true;
};

/// Reads the reply's lines (trimmed at both ends): "upload_id:" and "upload_session:" give
/// the texts behind them, matched with their case; a later line replaces an earlier one.
UploadReply ParseUploadReply(const std::string& reply);

/// True for an address the uploads may go to: "http://" or "https://" and a host.
bool IsServerAddressUsable(const std::string& address);

/// Stamps the level file with its web identity and writes its upload thumbnail into a new
/// private temporary file, whose path it answers (the caller removes it); none, logged and
/// with no file left behind, when either fails.
std::optional<std::string> MakeUploadThumbnail(const std::string& levelFile, const std::string& webId);

/// The worker, started by SDL_CreateThread with a CUploadJob it deletes: reads who is
/// logged in under the lock, sends the level in two form requests to the server address
/// followed by the upload page (the second with the stamped level file and its thumbnail)
/// and posts the outcome for the main thread. -1 for a null job, else 0.
int UploadThreadMain(void* job);
