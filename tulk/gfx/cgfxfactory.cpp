#include "tulk/gfx/cgfxfactory.h"

#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/cscreentransform.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/platform/platformclock.h"
#include "tulk/util/clogger.h"

#include <SDL.h>

#include <algorithm>

namespace tulk::Gfx
{
namespace
{
CGfxFactory* theFactory = nullptr;
CGfxSurface* theScreen = nullptr;
const CScreenTransform* theTransform = nullptr;

/// A frame's worth of time (milliseconds): a long load takes the window's events and redraws
/// the loading screen at most this often.
constexpr uint32_t LoadingFrameMilliseconds = 16;
/// When the loading screen last took the events, and the percentage it last drew (-1: none).
uint32_t theLoadingFrameStart = 0;
bool theLoadingFrameStarted = false;
int theDrawnPercent = -1;

void WarnNoFactory(const std::string& call, const std::string& verb)
{
    LogLine(LogWarning, "Gfx::" + call + " - no GFXFactory given, cannot " + verb + " graphics surface.");
}

/// A new image of the factory's, charged to the current account first: past the account's
/// limit it is not made (the null image).
template <class Make> CGfxSurface* MakeCharged(int width, int height, const Make& make)
{
    if (!theFactory)
        return GetNullImage();
    const std::shared_ptr<CPictureAccount>& account = CPictureAccount::GetCurrent();
    CPictureCharge charge;
    const int64_t pixels = int64_t(std::max(width, 0)) * std::max(height, 0);
    if (!charge.Take(
            account, CPictureAccount::Held, pixels,
            [=] { return "a new " + std::to_string(width) + " x " + std::to_string(height) + " picture"; }))
        return GetNullImage();
    CGfxSurface* image = make();
    if (!image->IsStatic())
    {
        image->SetPictureAccount(account);
        image->HoldCharge(std::move(charge));
    }
    return image;
}
} // namespace

void SetFactory(CGfxFactory* factory)
{
    theFactory = factory;
}

CGfxFactory* GetFactory()
{
    return theFactory;
}

void SetScreen(CGfxSurface* screen)
{
    theScreen = screen;
    theDrawnPercent = -1;
}

CGfxSurface* GetScreen()
{
    return theScreen;
}

void SetScreenTransform(const CScreenTransform* transform)
{
    theTransform = transform;
}

const CScreenTransform& GetScreenTransform()
{
    static const CIdentityTransform identity;
    return theTransform ? *theTransform : identity;
}

CGfxSurface* NewBuffer(int width, int height, int alpha)
{
    if (!theFactory)
        WarnNoFactory("NewBuffer()", "create");
    return NewBufferQuiet(width, height, alpha);
}

CGfxSurface* NewBufferQuiet(int width, int height, int alpha)
{
    return MakeCharged(width, height, [=] { return theFactory->NewBuffer(width, height, alpha); });
}

CGfxSurface* NewColorKeyedBuffer(int width, int height, const CColor& colorKey)
{
    return MakeCharged(width, height,
                       [=] { return theFactory->NewColorKeyedBuffer(width, height, colorKey); });
}

CGfxSurface* NewClearBuffer(int width, int height)
{
    return MakeCharged(width, height, [=] { return theFactory->NewClearBuffer(width, height); });
}

CGfxSurface* LoadImage(const std::string& fileName, const CColor& colorKey)
{
    if (!theFactory)
    {
        WarnNoFactory("LoadImage()", "create");
        return GetNullImage();
    }
    CGfxSurface* image = theFactory->LoadImage(fileName, colorKey);
    if (!image->IsStatic())
        image->SetPictureAccount(CPictureAccount::GetCurrent());
    return image;
}

void FreeImage(CGfxSurface* surface)
{
    if (theFactory)
        theFactory->FreeImage(surface);
    else
        WarnNoFactory("FreeImage()", "free");
}

void PreloadImage(const std::string& fileName)
{
    if (theFactory)
        theFactory->PreloadImage(fileName);
    else
        WarnNoFactory("PreloadImage()", "preload");
}

void UnloadImage(const std::string& fileName)
{
    if (theFactory)
        theFactory->UnloadImage(fileName);
    else
        WarnNoFactory("UnloadImage()", "preload");
}

void UpdateLoadingProgress(int percent)
{
    // Readers call this once per element, and a level may hold hundreds of thousands of them:
    // pumping the window system and drawing the whole screen each time cost seconds where the
    // reading took milliseconds. So it does both once a frame's worth of time, and draws only a
    // bar that moved; the first (0) and the last (100) percentage always go through.
    const bool boundary = percent <= 0 || percent >= 100;
    const uint32_t now = GetTickCount();
    if (!boundary && theLoadingFrameStarted && now - theLoadingFrameStart < LoadingFrameMilliseconds)
    {
        if (theScreen)
            theScreen->SetLoadingProgress(percent);
        return;
    }
    theLoadingFrameStart = now;
    theLoadingFrameStarted = true;
    SDL_PumpEvents();
    if (!theScreen)
        return;
    theScreen->SetLoadingProgress(percent);
    if ((boundary || percent != theDrawnPercent) && IsApplicationActive())
    {
        theDrawnPercent = percent;
        theScreen->DrawLoadingScreen(true);
    }
}

void AdvanceLoadingProgress(int percent)
{
    if (!theScreen)
        return;
    const int progress = theScreen->GetLoadingProgress();
    if (progress >= 0 && progress < percent)
        UpdateLoadingProgress(percent);
}
} // namespace tulk::Gfx
