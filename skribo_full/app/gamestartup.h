#pragma once

/// The game's start-up registrations (task types, shut-down steps of the game's singletons),
/// run right after the engine's.
void RegisterGameStartup();
