#pragma once

namespace tulk
{
/// The engine's start-up registrations: task types, task libraries, the shut-down steps of
/// the engine's singletons and the random seeds. Called first thing in main, before the
/// game's own registrations. Registering again changes nothing that is registered.
void RegisterEngineStartup();
} // namespace tulk
