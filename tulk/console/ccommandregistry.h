#pragma once

#include "tulk/console/ccommandnamespace.h"
#include "tulk/util/csingleton.h"

#include <map>
#include <memory>
#include <string>

namespace tulk
{
/// The command namespaces by name (owned). Only "basic" exists in the program: the base
/// commands, attached to the program console when it is created.
class CCommandRegistry : public CSingleton<CCommandRegistry>
{
public:
    /// Adds the command to the namespace, creating the namespace on first use.
    void Register(const std::string& namespaceName, const std::string& commandName,
                  std::unique_ptr<CConsoleCommand> command);
    /// The namespace of that name, or null.
    CCommandNamespace* FindNamespace(const std::string& namespaceName) const;

private:
    friend class CSingleton<CCommandRegistry>;
    CCommandRegistry() = default;

    std::map<std::string, std::unique_ptr<CCommandNamespace>> myNamespaces;
};

inline CCommandRegistry& GetCommandRegistry()
{
    return CCommandRegistry::GetSingleton();
}
} // namespace tulk
