#include "tulk/app/terminationwatch.h"

#include "tulk/platform/cworkguard.h"

#include <SDL.h>

namespace tulk
{
namespace
{
/// Whatever a level has the main loop doing stops at its next place of work, and the kernel
/// updates no task again and stops them all: the loop ends within a pass whether or not an
/// event queue runs yet. The quit event is for the loops that wait on the queue (SDL's own
/// handler for the two signals pushed the same); SDL_PushEvent may be called from any thread,
/// and fails while the event queue has not started (or has stopped), which changes nothing.
bool RequestOrderlyEnd(int)
{
    RequestWorkStop();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return true;
}
} // namespace

std::unique_ptr<CTerminationWatchdog> StartTerminationWatch(std::chrono::milliseconds grace)
{
    return std::make_unique<CTerminationWatchdog>(RequestOrderlyEnd, grace);
}
} // namespace tulk
