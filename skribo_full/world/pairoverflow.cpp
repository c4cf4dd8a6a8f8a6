/*
 * Holds the process-wide pair-overflow flag: a raise logs only while the flag is down, and only a
 * clear lets a later raise log again.
 */
#include "skribo_full/world/pairoverflow.h"

#include "tulk/util/clogger.h"

namespace
{
bool ourPairOverflow = false;
} // namespace

bool IsPairOverflow()
{
    return ourPairOverflow;
}

void RaisePairOverflow(const std::string& what)
{
    // A repeated raise before the next clear writes nothing, so each world logs at most one line.
    if (ourPairOverflow)
        return;
    ourPairOverflow = true;
    tulk::LogLine(tulk::LogError,
                  "[ERROR] Physics: " + what + "; the world stands still until the level is loaded again.");
}

void ClearPairOverflow()
{
    ourPairOverflow = false;
}
