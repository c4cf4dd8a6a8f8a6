/*
 * Counts a level's resets made within WindowMs of its start, and refuses the next one after
 * MaxResets in a row with a logged warning.
 */
#include "skribo_full/flow/cselfresetguard.h"

#include "tulk/util/clogger.h"

bool CSelfResetGuard::Allow(uint32_t nowMs, const std::string& levelName)
{
    // This is unsigned subtraction, so a now earlier than the start wraps to a large value and
    // also clears the count.
    if (nowMs - myLevelStartMs >= WindowMs)
        myEarlyResets = 0;
    // With MaxResets at 3, the first three early resets pass and the fourth is refused; a refusal
    // does not raise the count.
    if (myEarlyResets >= MaxResets)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] level '" + levelName + "' resets itself from its own "
                                            "scripts more than " + std::to_string(MaxResets) +
                                            " times within a second of its start; the reset is refused "
                                            "and the level is left as it is");
        return false;
    }
    ++myEarlyResets;
    return true;
}
