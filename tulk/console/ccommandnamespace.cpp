/*
 * Holds a namespace's owned commands and its attached consoles; attaching registers every command
 * name in the console, and detaching unregisters them.
 */
#include "tulk/console/ccommandnamespace.h"

#include "tulk/console/cconsole.h"

#include <algorithm>

namespace tulk
{
void CCommandNamespace::Add(std::unique_ptr<CConsoleCommand> command, const std::string& name)
{
    // emplace leaves an existing name's command in place.
    myCommands.emplace(name, std::move(command));
}

void CCommandNamespace::AttachConsole(CConsole* console)
{
    // Detaching first keeps a console listed once when it is attached again.
    DetachConsole(console);
    myConsoles.push_back(console);
    for (const auto& [name, command] : myCommands)
        console->RegisterCommand(name, command.get());
}

void CCommandNamespace::DetachConsole(CConsole* console)
{
    const auto found = std::find(myConsoles.begin(), myConsoles.end(), console);
    if (found == myConsoles.end())
        return;
    for (const auto& entry : myCommands)
        console->UnregisterCommand(entry.first);
    myConsoles.erase(found);
}
} // namespace tulk
