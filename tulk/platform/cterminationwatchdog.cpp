#include "tulk/platform/cterminationwatchdog.h"

#include <pthread.h>
#include <unistd.h>

#include <cstring>

// Why a thread and sigwait rather than a signal handler: the orderly end has to reach the main
// loop (through an SDL quit event, say), and little of that may run inside a handler; a thread
// that takes the signal as a plain call may use a mutex and a clock. A handler that arms alarm()
// would also do for the forced end, but it would take SIGALRM from the rest of the program.

namespace tulk
{
namespace
{
/// One line on stderr without the C library's buffers, which another thread may hold locked.
void WriteForcedEndLine(int signalNumber)
{
    const char* name = signalNumber == SIGINT ? "SIGINT" : "SIGTERM";
    const char* rest = ": the orderly end did not finish in time; the program ends now\n";
    ssize_t ignored = write(STDERR_FILENO, name, std::strlen(name));
    ignored = write(STDERR_FILENO, rest, std::strlen(rest));
    (void)ignored;
}

[[noreturn]] void EndNow(int signalNumber)
{
    WriteForcedEndLine(signalNumber);
    _exit(128 + signalNumber);
}
} // namespace

CTerminationWatchdog::CTerminationWatchdog(EndRequest request, std::chrono::milliseconds grace)
    : myRequest(std::move(request)), myGrace(grace)
{
    sigemptyset(&mySignals);
    sigaddset(&mySignals, SIGTERM);
    sigaddset(&mySignals, SIGINT);
    // Blocked before the thread starts, which inherits the mask: sigwait needs them blocked.
    pthread_sigmask(SIG_BLOCK, &mySignals, &myOldMask);
    myThread = std::thread([this] { Watch(); });
}

CTerminationWatchdog::~CTerminationWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(myMutex);
        myStopping = true;
    }
    myFinished.notify_all();
    // Wakes a thread still waiting for a signal; it sees the stop and leaves.
    pthread_kill(myThread.native_handle(), SIGTERM);
    myThread.join();
    pthread_sigmask(SIG_SETMASK, &myOldMask, nullptr);
}

void CTerminationWatchdog::Watch()
{
    int signalNumber = 0;
    if (sigwait(&mySignals, &signalNumber) != 0)
        return;
    // The grace time counts from the signal, not from the end of the request.
    const auto deadline = std::chrono::steady_clock::now() + myGrace;
    {
        std::lock_guard<std::mutex> lock(myMutex);
        if (myStopping)
            return;
    }
    if (!myRequest(signalNumber))
        EndNow(signalNumber);
    std::unique_lock<std::mutex> lock(myMutex);
    if (!myFinished.wait_until(lock, deadline, [this] { return myStopping; }))
        EndNow(signalNumber);
}
} // namespace tulk
