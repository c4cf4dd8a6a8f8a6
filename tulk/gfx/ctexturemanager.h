#pragma once

#include "tulk/gfx/cpictureaccount.h"
#include "tulk/util/csingleton.h"

#include <SDL.h>

#include <map>
#include <string>
#include <unordered_map>

namespace tulk
{
/// Loaded images shared by file name: counts the users of each SDL surface and frees the
/// surface when the last one releases it. Made on first use; deleted at program exit, after
/// the application's own shut-down.
class CTextureManager : public CSingleton<CTextureManager>
{
public:
    /// Registers a surface with one user, holding the charge of its pixels until it is freed;
    /// a name already present keeps its entry (logged).
    void AddNew(const std::string& name, SDL_Surface* surface, CPictureCharge charge = {});
    /// The surface registered under the name with one more user, or none (logged).
    SDL_Surface* GetPointer(const std::string& name);
    bool HasEntry(const std::string& name) const { return myEntries.count(name) != 0; }
    /// One more user for a surface that is still in use; false (logged) for an unknown
    /// surface or one whose users are gone.
    bool AddReference(SDL_Surface* surface);
    /// One user less; the surface is freed with its last user unless persistent. A surface
    /// that no entry holds is freed at once.
    void Release(SDL_Surface* surface);
    /// Users of the entry under the name; -1 when there is none.
    int GetUsers(const std::string& name) const;

    void SetReport(bool report) { myReport = report; }

private:
    friend class CSingleton<CTextureManager>;
    CTextureManager() = default;
    /// Logs what is still held; the surfaces are not freed (SDL may be gone by then).
    ~CTextureManager() override;

    struct CEntry
    {
        SDL_Surface* surface = nullptr;
        int users = 0;
        bool persistent = false;
        CPictureCharge charge;
    };

    std::map<std::string, CEntry>::iterator FindSurface(const SDL_Surface* surface);
    void Erase(std::map<std::string, CEntry>::iterator entry);

    std::map<std::string, CEntry> myEntries;
    /// The name of each registered surface: a level turning hundreds of bodies frees and makes
    /// copies every step, and each release finds its surface here.
    std::unordered_map<const SDL_Surface*, std::string> myNames;
    bool myReport = true;
};

/// The texture manager, created on first use.
CTextureManager& GetTextureManager();
} // namespace tulk
