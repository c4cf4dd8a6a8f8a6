#include "tulk/console/cechoconsole.h"

#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"

namespace tulk
{
std::string CEchoConsole::RunStatement(const std::string& statement, bool echo)
{
    if (!echo)
        return CConsole::RunStatement(statement);
    GetLogger().WriteString(statement + "\n");
    const std::string result = CConsole::RunStatement(statement);
    if (!result.empty())
        GetLogger().WriteString(result + "\n");
    return result;
}

std::string CEchoConsole::CallNamespace(std::string_view spaceName, std::string_view statement)
{
    // The task's statement is a text of its own: the one copy a namespace call makes.
    if (GetTaskFactory().CallTask(std::string(spaceName), std::string(statement)))
        return std::string();
    return "No namespace named space\n";
}
} // namespace tulk
