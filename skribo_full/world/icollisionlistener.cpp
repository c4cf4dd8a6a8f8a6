/*
 * Keeps a registry of collision-listener creators keyed by type name: registering stores or
 * overwrites a creator, and CreateNew looks the name up and calls it.
 */
#include "skribo_full/world/icollisionlistener.h"

#include "tulk/util/clogger.h"

#include <map>

namespace
{
std::map<std::string, ICollisionListener::Creator>& GetCreators()
{
    // Built on first use, so registrations made during static initialisation still find the map
    // constructed.
    static std::map<std::string, ICollisionListener::Creator> creators;
    return creators;
}
} // namespace

std::unique_ptr<ICollisionListener> ICollisionListener::CreateNew(const std::string& type)
{
    const auto found = GetCreators().find(type);
    // An empty creator counts as unregistered.
    if (found == GetCreators().end() || !found->second)
    {
        tulk::LogLine(tulk::LogError,
                      "ICollisionListener::CreateNew() - couldn't create a new ICollisionListener of type: " +
                          type);
        return nullptr;
    }
    return found->second();
}

void RegisterCollisionListenerType(const std::string& type, ICollisionListener::Creator creator)
{
    GetCreators()[type] = std::move(creator);
}
