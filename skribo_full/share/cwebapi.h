#pragma once

#include "skribo_full/share/iwebtransport.h"
#include "skribo_full/share/websharedstate.h"
#include "tulk/util/csingleton.h"

#include <SDL.h>
#include <SDL_thread.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// The sharing service's request side, on the main thread: the server settings, the state
/// shared with the upload workers, and the main thread's copies of the last results taken.
/// Made on first use; deleting it (at shut-down) waits a while for the workers.
class CWebApi : public tulk::CSingleton<CWebApi>
{
public:
    /// How long shut-down waits for running uploads.
    static constexpr uint32_t JoinTimeoutMilliseconds = 3000;

    ~CWebApi() override;

    /// The transport of the uploads started from now on (the built-in one sends nothing).
    void SetTransport(std::shared_ptr<IWebTransport> transport);

    /// Starts an upload worker with copies of the texts; false, logged, when no thread starts.
    bool StartUploadThread(const std::string& levelFile, const std::string& levelName,
                           const std::string& description, const std::string& tags);
    /// Asks for a login. The service's login exchange is not part of the game, so the answer,
    /// a failure that says sharing is not available, is posted at once.
    void RequestLogin();
    /// Posts a finished login for the main thread, as a login exchange delivers it.
    void PostResult(const WebResult& result);

    /// Takes a waiting login result into GetResult; false when none waits.
    bool PollResult();
    const WebResult& GetResult() const { return myResult; }
    /// Takes a waiting upload outcome into GetUploadResult; false when none waits.
    bool PollUploadResult();
    const WebResult& GetUploadResult() const { return myUploadResult; }

    const std::string& GetServerAddress() const { return myServerAddress; }
    /// Joins the workers that ended; waits up to the time for the others. True when none is
    /// left running; one still running afterwards is logged and left detached.
    bool JoinWorkers(uint32_t timeoutMilliseconds);

private:
    friend class tulk::CSingleton<CWebApi>;
    CWebApi();

    struct CWorker
    {
        SDL_Thread* thread = nullptr;
        std::shared_ptr<std::atomic<bool>> finished;
    };

    /// Joins the workers that have ended.
    void JoinFinishedWorkers();

    std::shared_ptr<CWebApiSharedState> myShared;
    std::shared_ptr<IWebTransport> myTransport;
    std::string myUpdateServer;
    std::string myServerAddress;
    WebResult myResult;
    WebResult myUploadResult;
    std::vector<CWorker> myWorkers;
};

inline CWebApi& GetWebApi()
{
    return CWebApi::GetSingleton();
}

/// The server settings file's addresses; scrambled with the server key unless the root's
/// attribute `crypted` says "0". A missing file or element leaves a text empty.
struct CServerSettings
{
    std::string serverAddress;
    std::string updateServer;
};
CServerSettings LoadServerSettingsFile(const std::string& fileName);
