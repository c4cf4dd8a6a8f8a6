#include "tulk/gfx/cgfxscreensdl.h"

#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/cscreenlayer.h"
#include "tulk/platform/cdisplaypanel.h"
#include "tulk/platform/cworkguard.h"
#include "tulk/platform/platformclock.h"
#include "tulk/util/clogger.h"

#include <SDL.h>

#include <memory>

namespace tulk
{
namespace
{
/// The finished bar stays on screen this long before the loading screen ends.
constexpr uint32_t LoadingDoneHoldMilliseconds = 500;
/// The loading picture sits this far above the bottom of the screen.
constexpr int LoadingPictureRaisePixels = 100;
/// Where the bar lies inside the loading picture.
constexpr int BarOffsetX = 8;
constexpr int BarOffsetY = 64;
/// Holds the finished bar for its time, or until the program is asked to quit (the request
/// stays queued for the event task): a level refused while it loads shows two finished bars in
/// a row, its own and the map's, which would keep a quit waiting for a second.
void HoldFinishedBar()
{
    // The player's time to see the bar is no level's work.
    const CWorkPause pause;
    constexpr uint32_t StepMilliseconds = 10;
    const uint32_t start = GetTickCount();
    while (GetTickCount() - start < LoadingDoneHoldMilliseconds)
    {
        SDL_PumpEvents();
        SDL_Event quit;
        if (SDL_PeepEvents(&quit, 1, SDL_PEEKEVENT, SDL_QUITMASK) > 0)
            return;
        Sleep(StepMilliseconds);
    }
}

template <class T> void BindConsoleVariable(CConsole& console, const std::string& name, T* field)
{
    if (!console.FindVariable(name))
        console.AddVariable(name, std::make_unique<CScriptVariableRef<T>>(name, field));
}
} // namespace

CGfxScreenSDL::CGfxScreenSDL()
{
    CConsole& console = GetProgramConsole();
    BindConsoleVariable(console, "gfx_flip_debug_rects", &ourFlipDebugRects);
    BindConsoleVariable(console, "gfx_flip_rects_size", &ourFlipRectsSize);
}

CGfxScreenSDL::~CGfxScreenSDL()
{
    DeleteSurface(myFadeOverlay);
    DeleteSurface(myFadeSnapshot);
    DeleteSurface(myLoadingPicture);
    DeleteSurface(myLoadingBar);
    myDirtyRects.clear();
    // The screen surface belongs to the display: let go of it before the base releases it.
    SetSDLSurface(nullptr, false);
}

void CGfxScreenSDL::SetVideoSurface(SDL_Surface* video)
{
    SetSDLSurface(video, false);
    myScreenRect = GetRect();
    myFullFlip = true;
    RepaintLayerLater();
    GetLogger() << "myWidth = " << myScreenRect.w << Write;
    GetLogger() << "myHeight = " << myScreenRect.h << Write;
}

void CGfxScreenSDL::BeginFade(int alpha, int mode)
{
    myFadeActive = true;
    myFadeMode = mode;
    if (alpha != myFadeAlpha)
        SetFadeOverlay(nullptr);
    myFadeAlpha = alpha;
}

void CGfxScreenSDL::EndFade()
{
    if (myFadeActive)
        RepaintLayerLater();
    myFadeActive = false;
    SetFadeOverlay(nullptr);
    SetFadeSnapshot(nullptr);
}

void CGfxScreenSDL::SetFadeSnapshot(CGfxSurface* snapshot)
{
    if (snapshot != myFadeSnapshot)
        DeleteSurface(myFadeSnapshot);
    myFadeSnapshot = snapshot;
}

void CGfxScreenSDL::SetFadeOverlay(CGfxSurface* overlay)
{
    if (overlay != myFadeOverlay)
        DeleteSurface(myFadeOverlay);
    myFadeOverlay = overlay;
}

void CGfxScreenSDL::SetLoadingImages(CGfxSurface* picture, CGfxSurface* bar)
{
    if (picture != myLoadingPicture)
        DeleteSurface(myLoadingPicture);
    if (bar != myLoadingBar)
        DeleteSurface(myLoadingBar);
    myLoadingPicture = picture;
    myLoadingBar = bar;
}

void CGfxScreenSDL::DrawLoadingScreen(bool update)
{
    if (myLoadingPercent < 0)
        return;
    if (myLoadingPercent > 100)
        myLoadingPercent = 100;
    const CRect whole(0, 0, GetWidth(), GetHeight());
    CRect pictureArea;
    if (myLoadingPicture)
    {
        const int width = myLoadingPicture->GetImageWidth();
        const int height = myLoadingPicture->GetImageHeight();
        pictureArea = CRect((GetWidth() - width) / 2, GetHeight() - LoadingPictureRaisePixels, width, height);
    }
    // Drawn over the frame: the whole screen is shown now and drawn anew once it is gone.
    myFullFlip = true;
    RepaintLayerLater();
    FillRect(myLoadingPercent == 0 ? whole : pictureArea);
    if (myLoadingPicture)
    {
        const CRect source(myLoadingPicture->GetX(), myLoadingPicture->GetY(), pictureArea.w, pictureArea.h);
        myLoadingPicture->Blit(this, source, pictureArea);
    }
    if (myLoadingBar)
    {
        const int length = myLoadingBar->GetImageWidth() * myLoadingPercent / 100;
        const int height = myLoadingBar->GetImageHeight();
        const CRect source(myLoadingBar->GetX(), myLoadingBar->GetY(), length, height);
        myLoadingBar->Blit(this, source,
                           CRect(pictureArea.x + BarOffsetX, pictureArea.y + BarOffsetY, length, height));
    }
    if (update)
        GetDisplayPanel().UpdateRect(myLoadingPercent == 0 ? whole : pictureArea);
    if (myLoadingPercent == 100)
    {
        HoldFinishedBar();
        myLoadingPercent = -1;
    }
}

void CGfxScreenSDL::Flip()
{
    const bool active = IsApplicationActive();
    if (active && myLoadingPercent >= 0 && myLoadingPercent <= 100)
        DrawLoadingScreen(false);
    // What changed while the application was not shown is not listed: all of it is shown.
    if (active && (myFullFlip || myShowAllWhenActive))
        GetDisplayPanel().Present();
    else if (active && !myDirtyRects.empty())
        GetDisplayPanel().PresentRects(myDirtyRects);
    myShowAllWhenActive = !active;
    myDirtyRects.clear();
    myFullFlip = false;
}

void CGfxScreenSDL::RepaintLayerLater()
{
    if (CScreenLayer::SingletonExists())
        GetScreenLayer()->RequestFullRedraw();
}

void CGfxScreenSDL::AddDirtyRect(const CRect& rect)
{
    if (myFullFlip)
        return;
    if (rect == myScreenRect)
    {
        myFullFlip = true;
        return;
    }
    CRect clipped = rect;
    clipped.Clip(myScreenRect);
    if (ourFlipRectsSize != 0 && int(myDirtyRects.size()) >= ourFlipRectsSize)
        myFullFlip = true;
    else
        myDirtyRects.push_back(clipped);
}
} // namespace tulk
