// skribo-console: starts the engine as the game does, runs each line of standard input as a
// statement on the program console (echoed with its answer to the log, on standard error),
// then runs the main loop until every task has ended and shuts down. It writes a player's file
// (the options, the progress) only when a statement changed what it holds.

#include "skribo_full/app/cskriboprogram.h"

#include <iostream>

int main()
{
    CSkriboProgramSettings settings;
    settings.statements = &std::cin;
    settings.writesUnchangedPlayerFiles = false;
    return RunSkriboProgram(settings);
}
