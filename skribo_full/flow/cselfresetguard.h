#pragma once

#include <cstdint>
#include <string>

/// Keeps a level from restarting itself for ever: a level whose own scripts ask the running
/// game for "Reset()" at its start would be loaded again and again. The running game tells the
/// guard when a level (re)starts and asks it before each reset a level's script asks for: a
/// reset within WindowMs of game time of the level's start counts, and after MaxResets of them
/// in a row the next is refused with a warning and the level is left as it is. A reset later
/// in the level starts the count again; resets the player asks for are not asked about.
///
/// The time runs from the end of each load, so however long loading takes, a level that
/// resets itself at once is caught.
class CSelfResetGuard
{
public:
    static constexpr int MaxResets = 3;
    static constexpr uint32_t WindowMs = 1000;

    /// A level has just been loaded (game time, ms).
    void OnLevelStarted(uint32_t nowMs) { myLevelStartMs = nowMs; }
    /// Whether the level `levelName` may reset itself now (game time, ms); a refusal is logged.
    bool Allow(uint32_t nowMs, const std::string& levelName);

private:
    uint32_t myLevelStartMs = 0;
    /// Resets within WindowMs of their level's start, in a row.
    int myEarlyResets = 0;
};
