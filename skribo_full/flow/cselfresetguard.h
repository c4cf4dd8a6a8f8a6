#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Keeps a level from restarting itself for ever: a level whose own scripts ask the running
/// game for "Reset()" (its start script, say) would be loaded again and again. The running game
/// asks the guard before each such reset; more than MaxResets within WindowMs of game time are
/// refused with a warning, and the level is left as it is. Resets the player asks for are not
/// counted.
class CSelfResetGuard
{
public:
    static constexpr size_t MaxResets = 3;
    static constexpr uint32_t WindowMs = 1000;

    /// Whether the level `levelName` may reset itself now (game time, ms); a refusal is logged.
    bool Allow(uint32_t nowMs, const std::string& levelName);

private:
    /// Game times of the resets allowed within the window, oldest first.
    std::vector<uint32_t> myResetTimes;
};
