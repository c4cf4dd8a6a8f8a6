#include "skribo_full/menu/menulevellist.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/options/cplaystatistics.h"

bool IsContinueOffered()
{
    return false;
}

int CountCollectedStars()
{
    return 0;
}

std::string StartNewGameProgress()
{
    GetSharedRecord20().Reset();
    return std::string();
}
