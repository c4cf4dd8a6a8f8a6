/*
 * Maps library names to their loaders and records which names have loaded, so each loader runs at
 * most once.
 */
#include "tulk/kernel/ctasklibraries.h"

#include "tulk/util/clogger.h"

namespace tulk
{
void CTaskLibraries::Add(const std::string& name, Loader loader)
{
    myLoaders.emplace(name, std::move(loader));
}

bool CTaskLibraries::Load(const std::string& name)
{
    const auto found = myLoaders.find(name);
    if (found == myLoaders.end())
    {
        LogLine(LogError, "TaskLoad failed - Couldn't load task: " + name);
        return false;
    }
    // A repeat Load finds the name already in the set, skips the loader and still answers true.
    if (myLoaded.insert(name).second)
        found->second();
    return true;
}
} // namespace tulk
