#include "skribo_full/flow/cselfresetguard.h"

#include "tulk/util/clogger.h"

#include <algorithm>

bool CSelfResetGuard::Allow(uint32_t nowMs, const std::string& levelName)
{
    myResetTimes.erase(std::remove_if(myResetTimes.begin(), myResetTimes.end(),
                                      [nowMs](uint32_t time) { return nowMs - time >= WindowMs; }),
                       myResetTimes.end());
    if (myResetTimes.size() >= MaxResets)
    {
        tulk::LogLine(tulk::LogWarning, "[WARNING] level '" + levelName + "' resets itself from its own "
                                            "scripts more than " + std::to_string(MaxResets) +
                                            " times in a second; the reset is refused and the level "
                                            "is left as it is");
        return false;
    }
    myResetTimes.push_back(nowMs);
    return true;
}
