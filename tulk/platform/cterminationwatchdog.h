#pragma once

#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tulk
{
/// Ends the process within a grace time of SIGTERM or SIGINT, whatever its main thread is doing
/// (a long load, a script line that never returns). While it lives, both signals are blocked in
/// the thread that made it and in every thread started from that one afterwards, so that a
/// thread of its own takes them: it asks for the orderly end through the callback, then waits.
/// When the watchdog has not been destroyed within the grace time of the signal (the orderly end
/// has not finished), it ends the process at once with the status 128 plus the signal's number:
/// no destructor runs and nothing more is written. Files written with WriteFileReplacing are
/// whole either way.
///
/// Make it before any other thread starts, and destroy it on the same thread: a thread that does
/// not block the signals would take them with whatever handler is in place. Only a signal sent to
/// the process (kill, a terminal's Ctrl+C) reaches the watchdog; raise() sends one to the calling
/// thread, where it stays blocked.
class CTerminationWatchdog
{
public:
    /// Runs on the watchdog's thread with the signal's number, once: asks the program to end in
    /// order, so it must be safe to call from another thread. False when nothing can take the
    /// request yet: the process then ends at once.
    using EndRequest = std::function<bool(int signalNumber)>;
    /// Nine tenths of a second: with the time the process takes to go, the end is within about a
    /// second as seen from outside. The orderly end takes some 50 ms (a level's work stops at
    /// its next place of work), but on a loaded machine it took more than half a second at
    /// times, and a forced end loses what the orderly end would have saved.
    static constexpr std::chrono::milliseconds DefaultGrace{900};

    explicit CTerminationWatchdog(EndRequest request, std::chrono::milliseconds grace = DefaultGrace);
    /// The orderly end has finished: stops the thread and unblocks the signals again.
    ~CTerminationWatchdog();
    CTerminationWatchdog(const CTerminationWatchdog&) = delete;
    CTerminationWatchdog& operator=(const CTerminationWatchdog&) = delete;

private:
    void Watch();

    EndRequest myRequest;
    std::chrono::milliseconds myGrace;
    sigset_t mySignals;
    sigset_t myOldMask;
    std::mutex myMutex;
    std::condition_variable myFinished;
    bool myStopping = false;
    std::thread myThread;
};
} // namespace tulk
