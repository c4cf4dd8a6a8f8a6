#pragma once

#include "tulk/console/cconsole.h"

namespace tulk
{
/// The program console: logs a statement and its answer when the caller asks for echo, and
/// hands `Name::statement` to the running task called Name.
class CEchoConsole : public CConsole
{
public:
    std::string RunStatement(const std::string& statement, bool echo = false) override;
    /// Empty when the task took the statement, else "No namespace named space\n".
    std::string CallNamespace(std::string_view spaceName, std::string_view statement) override;
};
} // namespace tulk
