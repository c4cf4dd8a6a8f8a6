/*
 * Keeps SDL surfaces by name with a user count each, plus a reverse map from surface to name so
 * that Release and AddReference find an entry from the pointer alone. AddNew starts a count at
 * one, GetPointer and AddReference raise it, and Release lowers it, freeing the surface and
 * dropping both map entries at zero unless the entry is persistent. A function-local owner deletes
 * the singleton at program exit; the destructor only reports what remains.
 */
#include "tulk/gfx/ctexturemanager.h"

#include "tulk/util/clogger.h"

namespace tulk
{
namespace
{
/// Deletes the texture manager when the program ends, after everything that used it.
struct CTextureManagerOwner
{
    // Built at the first GetTextureManager call, so this runs during static destruction at exit.
    ~CTextureManagerOwner() { CTextureManager::DeleteSingleton(); }
};
} // namespace

CTextureManager& GetTextureManager()
{
    static CTextureManagerOwner owner;
    return CTextureManager::GetSingleton();
}

void CTextureManager::AddNew(const std::string& name, SDL_Surface* surface, CPictureCharge charge)
{
    // A surface under a taken name is neither stored nor freed; it stays with the caller.
    if (myEntries.count(name))
    {
        if (myReport)
            LogLine(LogError,
                    "CTextureManager::AddNew() - trying to add a new texture, but we already have one "
                    "of the same name: " +
                        name);
        return;
    }
    CEntry& entry = myEntries[name];
    entry.surface = surface;
    entry.users = 1;
    entry.charge = std::move(charge);
    // Registering one surface under two names points this entry at the later name.
    myNames[surface] = name;
}

SDL_Surface* CTextureManager::GetPointer(const std::string& name)
{
    const auto found = myEntries.find(name);
    if (found == myEntries.end())
    {
        if (myReport)
            LogLine(LogWarning,
                    "CTextureManager::GetPointer() - trying to get pointer to a file that doesn't exist: " +
                        name);
        return nullptr;
    }
    ++found->second.users;
    return found->second.surface;
}

bool CTextureManager::AddReference(SDL_Surface* surface)
{
    if (!surface)
        return false;
    const auto found = FindSurface(surface);
    // A persistent entry kept at zero users refuses new references.
    if (found != myEntries.end() && found->second.users > 0)
    {
        ++found->second.users;
        return true;
    }
    if (myReport)
        LogLine(LogError,
                "CTextureManager::AddReference() - trying add a reference to a pointer no longer in the "
                "memory: " +
                    (found != myEntries.end() ? found->first : std::string()));
    return false;
}

void CTextureManager::Release(SDL_Surface* surface)
{
    if (!surface)
        return;
    const auto found = FindSurface(surface);
    if (found == myEntries.end())
    {
        SDL_FreeSurface(surface);
        return;
    }
    CEntry& entry = found->second;
    // AddNew then GetPointer give 2 users; two Release calls bring that to 0, freeing the surface
    // and erasing both map entries.
    if (entry.users > 0)
        --entry.users;
    if (entry.users == 0 && !entry.persistent)
    {
        SDL_FreeSurface(entry.surface);
        Erase(found);
    }
}

void CTextureManager::Erase(std::map<std::string, CEntry>::iterator entry)
{
    const auto named = myNames.find(entry->second.surface);
    // Dropped only when it names this entry, as a surface registered again points to another name.
    if (named != myNames.end() && named->second == entry->first)
        myNames.erase(named);
    myEntries.erase(entry);
}

int CTextureManager::GetUsers(const std::string& name) const
{
    const auto found = myEntries.find(name);
    return found == myEntries.end() ? -1 : found->second.users;
}

CTextureManager::~CTextureManager()
{
    if (!myReport)
        return;
    if (myEntries.empty())
    {
        LogLine(LogSuccess, "CTextureManager died gracefully");
        return;
    }
    LogLine(LogError, "CTextureManager unreleased garbage!");
    LogLine(-2, "");
    for (const auto& [name, entry] : myEntries)
        LogLine(LogError,
                name + "\t" + std::to_string(entry.users) + ", " + std::to_string(int(entry.persistent)));
    LogLine(-1, "");
}

std::map<std::string, CTextureManager::CEntry>::iterator
CTextureManager::FindSurface(const SDL_Surface* surface)
{
    const auto named = myNames.find(surface);
    if (named == myNames.end())
        return myEntries.end();
    const auto found = myEntries.find(named->second);
    // Both maps must agree, so a stale reverse entry whose name now holds another surface is not
    // taken for this one.
    return found != myEntries.end() && found->second.surface == surface ? found : myEntries.end();
}
} // namespace tulk
