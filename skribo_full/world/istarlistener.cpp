/*
 * Holds the process's single star listener in one pointer; setting null clears it.
 */
#include "skribo_full/world/istarlistener.h"

namespace
{
IStarListener* ourStarListener = nullptr;
} // namespace

IStarListener* GetStarListener()
{
    return ourStarListener;
}

void SetStarListener(IStarListener* listener)
{
    ourStarListener = listener;
}
