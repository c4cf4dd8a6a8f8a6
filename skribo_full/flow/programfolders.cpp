/*
 * Lists the work folders under the program folder and makes each of them in turn, logging every
 * one that fails and going on to the next.
 */
#include "skribo_full/flow/programfolders.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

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
        // The failure text comes back through error; the loop still tries the remaining folders.
        if (!tulk::CreateFolders(tulk::ResolveProgramPath(folder), error))
            tulk::LogLine(tulk::LogError, "[ERROR] Program folder: " + error);
    }
}
