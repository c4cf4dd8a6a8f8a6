// One line given to the program console, as the developer console's input line and start-up
// scripts hand it over, with the base commands attached. The commands that read files, load
// libraries or start, stop and quit tasks are left out: they act on the machine and on the
// kernel, not on the line.
#include "tulk/console/basecommands.h"
#include "tulk/console/ccommandregistry.h"
#include "tulk/console/cechoconsole.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tulk::RegisterBaseCommands();
    tulk::CCommandNamespace* basic = tulk::GetCommandRegistry().FindNamespace(tulk::BaseNamespaceName);
    // A fresh console for every line, so variables of one line never reach the next.
    tulk::CEchoConsole console;
    basic->AttachConsole(&console);
    for (const char* name : {"quit", "load", "taskload", "starttask", "pausetask", "resumetask", "stoptask"})
        console.UnregisterCommand(name);
    console.RunStatement(std::string(reinterpret_cast<const char*>(data), size), true);
    basic->DetachConsole(&console);
    return 0;
}
