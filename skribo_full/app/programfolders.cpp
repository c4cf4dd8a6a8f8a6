/*
 * Creates the program's work folders and removes the leftovers of saves that were cut short, from
 * those folders and from the save folders. Every path is resolved under the program folder, and
 * each failure or removal is logged rather than stopping the game.
 */
#include "skribo_full/app/programfolders.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

namespace
{
/// The folders the game saves into besides its work folders.
const char* const SaveFolders[] = {"", "data/map", "data/editor", "data/recordings"};

// Lists only the plain files of one folder and deletes the ones that IsReplacingWriteLeftover
// accepts. An empty folder name stands for the program folder itself ("."). A file that cannot be
// removed is passed over without a log line.
void RemoveSaveLeftoversIn(const std::string& folder)
{
    const std::string path = tulk::ResolveProgramPath(folder.empty() ? std::string(".") : folder);
    for (const std::string& name : tulk::ListFolder(path, "*", tulk::EntryKind::Files))
    {
        if (!tulk::IsReplacingWriteLeftover(name))
            continue;
        // The name is rebuilt relative to the program folder for both the removal and the log. At
        // the top level no leading "/" is added, so a file there shows as just its name.
        const std::string relative = folder.empty() ? name : folder + "/" + name;
        if (tulk::RemoveFile(tulk::ResolveProgramPath(relative)))
            tulk::LogLine(tulk::LogSuccess, "Removed the leftover of a save that was cut short: " + relative);
    }
}
} // namespace

const std::vector<std::string>& GetProgramWorkFolders()
{
    static const std::vector<std::string> folders = {"temp", "cache", "updates", "data/recordings/temp"};
    return folders;
}

void CreateProgramWorkFolders()
{
    for (const std::string& folder : GetProgramWorkFolders())
    {
        std::string error;
        if (!tulk::CreateFolders(tulk::ResolveProgramPath(folder), error))
            tulk::LogLine(tulk::LogError, "[ERROR] Program folder: " + error);
    }
}

void RemoveSaveLeftovers()
{
    for (const char* folder : SaveFolders)
        RemoveSaveLeftoversIn(folder);
    for (const std::string& folder : GetProgramWorkFolders())
        RemoveSaveLeftoversIn(folder);
}
