#pragma once

namespace tulk
{
/// The namespace of the base commands, attached to the program console.
constexpr const char* BaseNamespaceName = "basic";

/// Registers "quit", "load", "taskload", "starttask", "pausetask", "resumetask",
/// "stoptask", "not" and "setfocuslose" in the namespace "basic"; does nothing when the
/// namespace already exists.
void RegisterBaseCommands();
} // namespace tulk
