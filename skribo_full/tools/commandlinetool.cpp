#include "skribo_full/tools/commandlinetool.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxfactorysdl.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/gfx/ctexturemanager.h"
#include "tulk/util/clogger.h"
#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlparser.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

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
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_SetVideoMode(800, 480, 16, SDL_SWSURFACE);
    const int status = RunWithGraphicsFactory(work);
    SDL_Quit();
    return status;
}

tulk::CXmlNodePtr ReadLevelFile(const std::string& name)
{
    std::ifstream input(name, std::ios::binary);
    if (!input)
        return tulk::ReadXmlFile(name);
    std::ostringstream text;
    text << input.rdbuf();
    return tulk::ReadXmlString(text.str());
}
