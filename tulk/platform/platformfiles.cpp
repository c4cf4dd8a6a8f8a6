#include "tulk/platform/platformfiles.h"

#include "tulk/platform/platformpaths.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

namespace tulk
{
namespace
{
struct DirCloser
{
    void operator()(DIR* dir) const { closedir(dir); }
};
} // namespace

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern, EntryKind kind)
{
    std::vector<std::string> names;
    const std::string nativeFolder = ToNativePath(folder.empty() ? "." : folder);
    std::unique_ptr<DIR, DirCloser> dir(opendir(nativeFolder.c_str()));
    if (!dir)
        return names;
    const std::string wildcard = (pattern == "*.*" || pattern.empty()) ? "*" : pattern;
    while (const dirent* entry = readdir(dir.get()))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        if (fnmatch(wildcard.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
            continue;
        struct stat info;
        if (stat(JoinPath(nativeFolder, name).c_str(), &info) != 0)
            continue;
        const bool isFolder = S_ISDIR(info.st_mode);
        if (isFolder == (kind == EntryKind::Folders))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace tulk
