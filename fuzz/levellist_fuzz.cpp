// The player's copy of the level list as the game reads it over the shipped list (a damaged
// copy is kept beside it), then what the menus ask of it and the save that follows.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/store/cskribolevellist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::WriteProgramFile(CSkriboLevelList::PlayerFileName, data, size);
    CSkriboLevelList list;
    list.Load();
    list.CountListedStars();
    list.SetCurrentLevel(list.GetLastPlayedLevel());
    list.CompleteCurrentAndAdvance();
    return 0;
}
