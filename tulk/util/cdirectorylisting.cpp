/*
 * Lists a folder's matching files and then its folders into one name list, which GetNext hands out
 * one name at a time. List must come first, and a new List or a Clear starts the list over.
 */
#include "tulk/util/cdirectorylisting.h"

#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/stringutils.h"

namespace tulk
{
namespace
{
struct SearchSpec
{
    std::string folder;
    std::string pattern;
};

// "data/levels/*.xml" searches "data/levels" for "*.xml"; "data/levels/" or a last part
// without a dot lists everything in the folder; a name without "/" is a pattern in ".".
SearchSpec ParseListingPath(const std::string& path)
{
    std::string normalised = path == "." ? std::string("./*.*") : path;
    normalised = Trim(ReplaceAll("\\", "/", normalised));
    const size_t slash = normalised.rfind('/');
    if (slash == std::string::npos)
        return {".", normalised.empty() ? std::string("*.*") : normalised};
    const std::string last = normalised.substr(slash + 1);
    // "data/levels" has no dot in its last part, so it lists all of "data", not "data/levels";
    // "/x.txt" searches "/".
    const std::string folder = slash == 0 ? std::string("/") : normalised.substr(0, slash);
    return {folder, Contains(".", last) ? last : std::string("*.*")};
}
} // namespace

void CDirectoryListing::List(const std::string& path)
{
    Clear();
    const SearchSpec spec = ParseListingPath(path);
    for (const EntryKind kind : {EntryKind::Files, EntryKind::Folders})
    {
        for (const std::string& name : ListFolder(ResolveProgramPath(spec.folder), spec.pattern, kind))
            myNames.push_back(name);
    }
    // Set after every push_back, because growing the vector would invalidate an earlier iterator.
    myPosition = myNames.begin();
}

void CDirectoryListing::Clear()
{
    myNames.clear();
    myPosition = myNames.end();
}

std::string CDirectoryListing::GetNext()
{
    // A listing that is used up or cleared gives the empty string.
    if (myPosition == myNames.end())
        return std::string();
    return *myPosition++;
}
} // namespace tulk
