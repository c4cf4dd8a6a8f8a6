#pragma once

#include "tulk/platform/cterminationwatchdog.h"

#include <memory>

namespace tulk
{
/// Watches for SIGTERM and SIGINT until the returned watchdog is destroyed (after the last save
/// of the shut-down). Each asks for the orderly end (RequestWorkStop): the work being done for a
/// level stops at its next place of work, nothing new is built, the kernel stops every task at
/// the end of its pass, and the shut-down saves what it saves; an SDL quit event tells the loops
/// that wait on the event queue. The program ends at once when that end has not finished within
/// the grace time. Made first thing in main, before any other thread starts.
std::unique_ptr<CTerminationWatchdog> StartTerminationWatch(
    std::chrono::milliseconds grace = CTerminationWatchdog::DefaultGrace);
} // namespace tulk
