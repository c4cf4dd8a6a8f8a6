#pragma once

#include <SDL.h>

#include <string>

/// The outcome of a sharing request: a login (who is logged in) or an upload.
struct WebResult
{
    /// Sent as the form field "session".
    std::string session;
    /// The player's identity; sent as the form field "id".
    std::string userId;
    /// Uploads are made only while it is set.
    bool loggedIn = false;
    bool error = true;
    /// What went wrong, or what happened, in words the player is shown.
    std::string message = "Unknown error happened";
};

/// A result posted for the main thread, waiting there until it is taken.
struct CPostedResult
{
    WebResult result;
    bool waiting = false;
};

/// What the main thread and the upload workers share, guarded by its one mutex (take it
/// through CSharedStateLock). Shared by the web API and every worker it started, so a worker
/// that outlives the web API still finds it.
struct CWebApiSharedState
{
    CWebApiSharedState();
    ~CWebApiSharedState();
    CWebApiSharedState(const CWebApiSharedState&) = delete;
    CWebApiSharedState& operator=(const CWebApiSharedState&) = delete;

    /// The last login result: who is logged in.
    CPostedResult login;
    /// The last upload's outcome.
    CPostedResult upload;
    /// The settings' server address, copied once when the web API is made.
    std::string serverAddress;
    /// None when SDL could not make one (logged): then nothing is shared.
    SDL_mutex* mutex = nullptr;
};

/// Holds the shared state's mutex for one scope. A lock that fails is logged and not held (a
/// state without a mutex is never held), and only a held lock is released.
class CSharedStateLock
{
public:
    explicit CSharedStateLock(CWebApiSharedState& state);
    ~CSharedStateLock();
    CSharedStateLock(const CSharedStateLock&) = delete;
    CSharedStateLock& operator=(const CSharedStateLock&) = delete;

    bool IsLocked() const { return myLocked; }

private:
    SDL_mutex* myMutex;
    bool myLocked = false;
};

/// Posts a result into a slot of the state, under its lock (nothing when the lock fails).
void PostResult(CWebApiSharedState& state, CPostedResult& slot, const WebResult& result);
/// Copies a waiting result of the slot, under the state's lock, and marks it taken; false
/// when none waits or the lock fails.
bool TakeResult(CWebApiSharedState& state, CPostedResult& slot, WebResult& copy);
