#pragma once

#include "tulk/console/cscriptvalue.h"

#include <string>

namespace tulk
{
/// A script command. `Name( args )` reaches Call with the typed arguments, `Name` alone
/// reaches CallWithoutArguments. The answer is what the statement yields: empty or a short
/// confirmation on success, a usage text beginning with "Error" when arguments are missing.
/// Commands must not keep the arguments: the interpreter frees them after the call.
class CConsoleCommand
{
public:
    virtual ~CConsoleCommand() = default;
    /// By default a command that takes no arguments answers Name( anything ) like Name.
    virtual std::string Call(CScriptArgumentList& arguments)
    {
        (void)arguments;
        return CallWithoutArguments();
    }
    virtual std::string CallWithoutArguments() = 0;
};
} // namespace tulk
