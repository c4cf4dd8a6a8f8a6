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

std::string CEchoConsole::CallNamespace(const std::string& spaceName, const std::string& statement)
{
    if (GetTaskFactory().CallTask(spaceName, statement))
        return std::string();
    return "No namespace named space\n";
}
} // namespace tulk
