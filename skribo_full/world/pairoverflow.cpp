#include "skribo_full/world/pairoverflow.h"

#include "tulk/util/clogger.h"

#include <string>

namespace
{
bool ourPairOverflow = false;
} // namespace

bool IsPairOverflow()
{
    return ourPairOverflow;
}

void RaisePairOverflow()
{
    if (ourPairOverflow)
        return;
    ourPairOverflow = true;
    tulk::LogLine(tulk::LogError,
                  "[ERROR] Physics: more than " + std::to_string(MaxContactPairs) +
                      " contact pairs; the world stands still until the level is loaded again.");
}

void ClearPairOverflow()
{
    ourPairOverflow = false;
}
