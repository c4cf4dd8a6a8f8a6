#include "skribo_full/play/pathtolerances.h"

#include "skribo_full/options/coptions.h"

// Copies the high- and low-detail plot and change tolerances from the current gameplay options.
CPathTolerances GetPathTolerances()
{
    const COptionsGameplay& options = GetGameOptions().GetGameplay();
    return {options.highDetailPixelPlot, options.highDetailPixelChange, options.lowDetailPixelPlot,
            options.lowDetailPixelChange};
}
