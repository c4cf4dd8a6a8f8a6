#pragma once

#include "tulk/console/cechoconsole.h"
#include "tulk/util/csingleton.h"

#include <memory>

namespace tulk
{
/// Owns the program console. The first GetConsole builds it, registers the base commands
/// and attaches the namespace "basic" to it.
class CConsoleHolder : public CSingleton<CConsoleHolder>
{
public:
    /// Deletes the console, then the logger (shut-down order: nothing logs through this
    /// console afterwards).
    ~CConsoleHolder() override;

    CConsole& GetConsole();
    bool HasConsole() const { return myConsole != nullptr; }

private:
    friend class CSingleton<CConsoleHolder>;
    CConsoleHolder() = default;

    std::unique_ptr<CConsole> myConsole;
};

inline CConsoleHolder& GetConsoleHolder()
{
    return CConsoleHolder::GetSingleton();
}

/// The program console.
inline CConsole& GetProgramConsole()
{
    return GetConsoleHolder().GetConsole();
}
} // namespace tulk
