/*
 * Creates and frees the shared state's SDL mutex and wraps it in a scoped lock. PostResult and
 * TakeResult pass one result at a time from a worker to the main thread through a slot's waiting
 * flag.
 */
#include "skribo_full/share/websharedstate.h"

#include "tulk/util/clogger.h"

CWebApiSharedState::CWebApiSharedState() : mutex(SDL_CreateMutex())
{
    if (!mutex)
        tulk::LogLine(tulk::LogError, std::string("[ERROR] level sharing: no mutex: ") + SDL_GetError());
}

CWebApiSharedState::~CWebApiSharedState()
{
    if (mutex)
        SDL_DestroyMutex(mutex);
}

CSharedStateLock::CSharedStateLock(CWebApiSharedState& state) : myMutex(state.mutex)
{
    if (!myMutex)
        return;
    // SDL_mutexP answers 0 on success, and only then is the lock marked held, so the destructor
    // releases only a mutex this lock took.
    myLocked = SDL_mutexP(myMutex) == 0;
    if (!myLocked)
        tulk::LogLine(tulk::LogError, "Thread fail: SDL_mutexP failed");
}

CSharedStateLock::~CSharedStateLock()
{
    if (myLocked && SDL_mutexV(myMutex) != 0)
        tulk::LogLine(tulk::LogError, "Thread fail: SDL_mutexV failed");
}

void PostResult(CWebApiSharedState& state, CPostedResult& slot, const WebResult& result)
{
    const CSharedStateLock lock(state);
    if (!lock.IsLocked())
        return;
    slot.result = result;
    slot.waiting = true;
}

bool TakeResult(CWebApiSharedState& state, CPostedResult& slot, WebResult& copy)
{
    const CSharedStateLock lock(state);
    // A slot that is not waiting yields false, so each result is taken once; a second post before
    // taking overwrites the first.
    if (!lock.IsLocked() || !slot.waiting)
        return false;
    copy = slot.result;
    slot.waiting = false;
    return true;
}
