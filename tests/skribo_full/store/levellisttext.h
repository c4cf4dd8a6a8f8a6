#pragma once

#include "skribo_full/store/cskribolevellist.h"

#include <string>

/// The entries of a list as "file|file*|..." from entry 0 on, "*" marking the completed ones.
inline std::string DescribeLevelList(const CSkriboLevelList& list)
{
    std::string text;
    for (int index = 0; index < list.GetEntryCount(); ++index)
    {
        const std::string filename = list.GetFilename(index);
        text += (index ? "|" : "") + filename + (list.IsCompleted(filename) ? "*" : "");
    }
    return text;
}
