#pragma once

#include "tulk/platform/cterminationwatchdog.h"

#include <memory>

namespace tulk
{
/// Watches for SIGTERM and SIGINT until the returned watchdog is destroyed (after the last save
/// of the shut-down). Each asks for the orderly end as the window's close request does: an SDL
/// quit event, which the event task turns into a stop of every task; and it stops the work
/// being done for a level (RequestWorkStop), so that the main loop reaches that event soon. The program ends at once
/// when that end has not finished within the grace time (CTerminationWatchdog::DefaultGrace), or when no SDL event queue runs yet to
/// take the request. Made first thing in main, before any other thread starts.
std::unique_ptr<CTerminationWatchdog> StartTerminationWatch();
} // namespace tulk
