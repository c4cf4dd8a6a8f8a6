#pragma once

#include <istream>
#include <string>
#include <vector>

/// How the program is started: by the game executable with its command line, or by the
/// statement runner with statements from a stream in place of the start-up script.
struct CSkriboProgramSettings
{
    /// The command line after the program's own name; the first argument names the script.
    std::vector<std::string> arguments;
    /// When set, no script runs: each line is run on the program console with echo.
    std::istream* statements = nullptr;
    /// The game writes the options and the progress at its end whatever they hold; without
    /// this (the statement runner) the end writes a player's file only when a statement
    /// changed what it holds, and leaves the others as they are.
    bool writesUnchangedPlayerFiles = true;
};

/// Starts the engine and the game, runs the main loop until every task has ended, and
/// shuts down in order. Answers the process's exit status: 0, also when another copy is
/// already running; non-zero when the start failed (no window could be opened).
int RunSkriboProgram(const CSkriboProgramSettings& settings);
