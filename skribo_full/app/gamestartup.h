#pragma once

/// The game's start-up registrations (task types, shut-down steps of the game's singletons),
/// run right after the engine's. Without `writesUnchangedPlayerFiles` (the statement runner)
/// the shut-down writes the player's progress only when it changed.
void RegisterGameStartup(bool writesUnchangedPlayerFiles = true);
