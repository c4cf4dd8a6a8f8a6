/*
 * Start-up and tear-down shared by the command-line tools: each Run wrapper installs what the work
 * needs, runs it, then removes it before answering the work's status. LoadNamedLevel picks the
 * name a level is read under, and IsFileRead compares that file with an output target by identity.
 */
#include "skribo_full/tools/commandlinetool.h"

#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/ccursormanager.h"
#include "skribo_full/play/cskribogameplay.h"
#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/platform/platformfiles.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace
{
/// The name a file of the current folder is read under: as given when the program folder takes
/// that name for the same file (the name the game knows it by, so the lines read as the game's
/// do), else its absolute name.
std::string CurrentFolderName(const std::string& file)
{
    const std::string absolute = std::filesystem::absolute(file).string();
    return tulk::ResolveFileIdentity(tulk::ResolveProgramPath(file)) == tulk::ResolveFileIdentity(absolute)
               ? file
               : absolute;
}
} // namespace

int RunWithGraphicsFactory(const std::function<int()>& work)
{
    int status = 0;
    {
        tulk::CGfxFactorySDL factory;
        tulk::Gfx::SetFactory(&factory);
        status = work();
        tulk::CScreenLayer::DeleteSingleton();
        tulk::Gfx::SetFactory(nullptr);
    }
    tulk::CTextureManager::DeleteSingleton();
    tulk::CResourceArchive::DeleteSingleton();
    tulk::CLogger::DeleteSingleton();
    return status;
}

int RunWithHeadlessVideo(const std::function<int()>& work)
{
    // The last argument 0 keeps a driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(800, 480, 16, SDL_SWSURFACE);
    const int status = RunWithGraphicsFactory(work);
    SDL_Quit();
    return status;
}

int RunWithGameplay(const std::function<int(skribo::CSkriboGameplay&)>& work)
{
    int status = 0;
    {
        // Scoped so the gameplay core is gone before the cursor manager singleton is deleted.
        skribo::CSkriboGameplay gameplay;
        gameplay.SetShowToolButton(false);
        status = work(gameplay);
    }
    CCursorManager::DeleteSingleton();
    return status;
}

bool LoadNamedLevel(CSkriboLevel& level, const std::string& tool, const std::string& file, std::string& name)
{
    name = tulk::PathExists(file) ? CurrentFolderName(file) : file;
    if (level.LoadLevel(name))
        return true;
    // Only the no-element refusal gets the tool's own line; other failures add nothing here.
    if (level.GetRefusal() == CSkriboLevel::NoLevel)
        tulk::LogLine(tulk::LogError, "[ERROR] " + tool + ": '" + file + "' holds no XML element");
    return false;
}

bool IsFileRead(const std::string& name, const std::string& target)
{
    // The name is resolved through the game's data lookup, the target through the current folder.
    return tulk::GetDataFileIdentity(name) ==
           tulk::ResolveFileIdentity(std::filesystem::absolute(target).string());
}
