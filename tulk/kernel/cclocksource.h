#pragma once

#include "tulk/util/csharedptr.h"

#include <cstdint>

namespace tulk
{
/// The tick source of the game clock: the platform's monotonic millisecond tick count.
/// Input playback (and tests) install sources of their own that answer recorded times.
class CClockSource
{
public:
    virtual ~CClockSource() = default;
    virtual uint32_t GetTime() const;
};

/// The game clock in milliseconds: the time of the installed clock source; 0 while none is
/// installed. It has no pause of its own (CGlobalTimer stops while the program is inactive).
uint32_t GetGameTime();

/// Installs a source that the game clock reads unchanged from now on; an empty handle
/// uninstalls the current one. Start-up installs a plain CClockSource.
void SetGameClockSource(const CSharedPtr<CClockSource>& source);

/// Called by the owner of a replacing source when it goes away: when that source is still
/// installed, the tick source comes back, shifted so that the game clock goes on from the
/// last time the leaving source gave and never runs backwards.
void RestoreGameClockSource(const CClockSource* leaving);
} // namespace tulk
