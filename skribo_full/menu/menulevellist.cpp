/*
 * Reads and resets the player's progress in the level list for the menus. It decides whether
 * Continue is offered, counts the stars, checks whether a new game would lose anything, and clears
 * the progress for a new game. Every function works on the single list from GetLevelList(), in
 * which entry 1 is the first level.
 */
#include "skribo_full/menu/menulevellist.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/options/cplaystatistics.h"
#include "skribo_full/store/cskribolevellist.h"

namespace
{
/// Entry 0 of the list is always empty: the first level is entry 1.
constexpr int FirstLevelEntry = 1;
} // namespace

bool IsContinueOffered()
{
    const CSkriboLevelList& list = GetLevelList();
    // The && stops early, so a list holding only entry 0 never asks IsCompletedAt(1).
    return list.GetEntryCount() > FirstLevelEntry && list.IsCompletedAt(FirstLevelEntry);
}

int CountCollectedStars()
{
    return GetLevelList().CountListedStars();
}

bool HasProgress()
{
    const CSkriboLevelList& list = GetLevelList();
    // Unlike IsContinueOffered, this loop counts entry 0 too, so a completed entry 0 alone is
    // enough for a new game to ask first.
    for (int index = 0; index < list.GetEntryCount(); ++index)
    {
        if (list.IsCompletedAt(index))
            return true;
    }
    return CountCollectedStars() > 0;
}

std::string StartNewGameProgress()
{
    CSkriboLevelList& list = GetLevelList();
    // The flags are cleared before the file name is read, and the shared record is reset after it;
    // the map option is copied from the list last.
    list.ClearCompleted();
    const std::string firstLevel = list.GetFilename(FirstLevelEntry);
    GetSharedRecord20().Reset();
    GetGameOptions().GetGameplay().showMapAfterLevelFinish = list.GetShowMap();
    return firstLevel;
}
