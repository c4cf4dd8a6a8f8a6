#include "tulk/app/terminationwatch.h"

#include "tulk/platform/cworkguard.h"

#include <SDL.h>

namespace tulk
{
namespace
{
/// SDL's own handler for the two signals did the same; SDL_PushEvent may be called from any
/// thread, and fails while the event queue has not started (or has stopped).
bool PushQuitEvent(int)
{
    // Whatever a level has the main loop doing stops at its next place of work, so the loop
    // comes round to the quit event in time.
    RequestWorkStop();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    return SDL_PushEvent(&quit) == 0;
}
} // namespace

std::unique_ptr<CTerminationWatchdog> StartTerminationWatch()
{
    return std::make_unique<CTerminationWatchdog>(PushQuitEvent);
}
} // namespace tulk
