#pragma once

#include "tulk/console/cconsolecommand.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace tulk
{
class CConsole;

/// A named group of commands (owned) that registers them in every console it is attached
/// to. Commands added after a console was attached reach it only when it is attached again.
class CCommandNamespace
{
public:
    explicit CCommandNamespace(std::string name) : myName(std::move(name)) {}
    virtual ~CCommandNamespace() = default;
    CCommandNamespace(const CCommandNamespace&) = delete;
    CCommandNamespace& operator=(const CCommandNamespace&) = delete;

    /// Takes the command; a name already present keeps its earlier command (the new one is
    /// deleted).
    void Add(std::unique_ptr<CConsoleCommand> command, const std::string& name);
    void AttachConsole(CConsole* console);
    void DetachConsole(CConsole* console);

    const std::string& GetName() const { return myName; }
    size_t GetCommandCount() const { return myCommands.size(); }

private:
    std::list<CConsole*> myConsoles;
    std::map<std::string, std::unique_ptr<CConsoleCommand>> myCommands;
    std::string myName;
};
} // namespace tulk
