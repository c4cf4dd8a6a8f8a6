#include "skribo_full/share/levelresave.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

int UpdateLevelsInDirectory(const std::string& folder, ILevelResaver& resaver)
{
    int saved = 0;
    for (const std::string& name :
         tulk::ListFolder(tulk::ResolveProgramPath(folder), "*.xml", tulk::EntryKind::Files))
    {
        const std::string path = folder + "/" + name;
        if (!resaver.LoadLevelFile(path))
        {
            tulk::LogLine(tulk::LogWarning,
                          "[WARNING] level '" + path + "' does not load; it is not resaved");
            continue;
        }
        if (resaver.SaveLevelFile(path))
            ++saved;
    }
    return saved;
}
