/*
 * Owns command namespaces by name, making each one on the first command registered to it;
 * FindNamespace only looks and never creates.
 */
#include "tulk/console/ccommandregistry.h"

namespace tulk
{
void CCommandRegistry::Register(const std::string& namespaceName, const std::string& commandName,
                                std::unique_ptr<CConsoleCommand> command)
{
    // operator[] inserts a null entry for a new name, which is filled in below.
    std::unique_ptr<CCommandNamespace>& space = myNamespaces[namespaceName];
    if (!space)
        space = std::make_unique<CCommandNamespace>(namespaceName);
    space->Add(std::move(command), commandName);
}

CCommandNamespace* CCommandRegistry::FindNamespace(const std::string& namespaceName) const
{
    const auto found = myNamespaces.find(namespaceName);
    return found == myNamespaces.end() ? nullptr : found->second.get();
}
} // namespace tulk
