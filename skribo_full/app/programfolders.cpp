#include "skribo_full/app/programfolders.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <cctype>

namespace
{
/// The random part of a temporary file's name.
constexpr size_t TemporarySuffixChars = 6;

/// The folders the game saves into besides its work folders.
const char* const SaveFolders[] = {"", "data/map", "data/editor", "data/recordings"};

/// "<name>.<ext>.XXXXXX" with an extension the game saves and six letters or digits.
bool IsSaveLeftover(const std::string& name)
{
    if (name.size() <= TemporarySuffixChars + 1)
        return false;
    const size_t dot = name.size() - TemporarySuffixChars - 1;
    if (name[dot] != '.')
        return false;
    for (size_t i = dot + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    const std::string saved = name.substr(0, dot);
    for (const char* extension : {".xml", ".png", ".txt", ".tmp"})
    {
        const size_t length = std::string(extension).size();
        if (saved.size() > length && saved.compare(saved.size() - length, length, extension) == 0)
            return true;
    }
    return false;
}

void RemoveSaveLeftoversIn(const std::string& folder)
{
    const std::string path = tulk::ResolveProgramPath(folder.empty() ? std::string(".") : folder);
    for (const std::string& name : tulk::ListFolder(path, "*", tulk::EntryKind::Files))
    {
        if (!IsSaveLeftover(name))
            continue;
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
