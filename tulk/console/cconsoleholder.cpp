/*
 * Builds the program console on first use and deletes it before the logger.
 */
#include "tulk/console/cconsoleholder.h"

#include "tulk/console/basecommands.h"
#include "tulk/console/ccommandregistry.h"
#include "tulk/util/clogger.h"

namespace tulk
{
CConsoleHolder::~CConsoleHolder()
{
    myConsole.reset();
    CLogger::DeleteSingleton();
}

CConsole& CConsoleHolder::GetConsole()
{
    if (!myConsole)
    {
        myConsole = std::make_unique<CEchoConsole>();
        // Registration comes before the lookup, which would otherwise find no "basic" namespace to
        // attach.
        RegisterBaseCommands();
        if (CCommandNamespace* basic = GetCommandRegistry().FindNamespace(BaseNamespaceName))
            basic->AttachConsole(myConsole.get());
    }
    return *myConsole;
}
} // namespace tulk
