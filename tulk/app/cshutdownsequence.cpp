/*
 * Stores one deleter per step in a map ordered by step, so Run calls the deleters in ShutdownStep
 * order.
 */
#include "tulk/app/cshutdownsequence.h"

namespace tulk
{
void CShutdownSequence::Register(ShutdownStep step, std::function<void()> deleter)
{
    mySteps[step] = std::move(deleter);
}

void CShutdownSequence::Run()
{
    std::map<ShutdownStep, std::function<void()>> steps;
    // The map is emptied before any deleter runs, so a deleter that registers a step again only
    // fills a fresh map for a later Run.
    steps.swap(mySteps);
    for (auto& entry : steps)
        entry.second();
}
} // namespace tulk
