/*
 * Runs the program with the command-line arguments after the program name and returns its exit
 * code.
 */
#include "skribo_full/app/cskriboprogram.h"

int main(int argc, char** argv)
{
    CSkriboProgramSettings settings;
    settings.arguments.assign(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunSkriboProgram(settings);
}
