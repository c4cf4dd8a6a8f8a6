/*
 * Picks landscape or portrait from the environment at construction, and every method branches on
 * that mode. In landscape, the SDL video surface is the screen and is updated directly. In
 * portrait, the window has width and height swapped, and an owned surface of the requested size is
 * copied turned onto it before each flip. The Map methods turn window coordinates back.
 */
#include "tulk/platform/cdisplaypanel.h"

#include "tulk/platform/panelmapping.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tulk
{
namespace
{
// 1000000 / 60 truncates to 16666 microseconds, a little under a sixtieth of a second.
constexpr auto FrameInterval = std::chrono::microseconds(1000000 / 60);

PanelMode ModeFromEnvironment()
{
    const char* value = std::getenv("SKRIBO_PANEL");
    // Only the exact value "portrait" selects it; an unset or any other value gives landscape.
    return value && std::strcmp(value, "portrait") == 0 ? PanelMode::Portrait : PanelMode::Landscape;
}
} // namespace

CDisplayPanel::CDisplayPanel() : myMode(ModeFromEnvironment()), myPacer(FrameInterval) {}

int CDisplayPanel::VideoModeOK(int width, int height, int depth, Uint32 flags) const
{
    // Example: a 480x640 portrait screen is asked of SDL as a 640-wide, 480-high window.
    if (myMode == PanelMode::Portrait)
        std::swap(width, height);
    return SDL_VideoModeOK(width, height, depth, flags);
}

SDL_Surface* CDisplayPanel::SetVideoMode(int width, int height, int depth, Uint32 flags)
{
    if (myMode == PanelMode::Landscape)
    {
        // Frees any surface left from an earlier portrait mode.
        myPortraitScreen.reset();
        return SDL_SetVideoMode(width, height, depth, flags);
    }
    SDL_Surface* window = SDL_SetVideoMode(height, width, depth, flags);
    if (!window)
        return nullptr;
    const SDL_PixelFormat* format = window->format;
    // The screen takes the window's depth and masks at the unturned size; when creation fails, the
    // window stays set and null is returned.
    myPortraitScreen.reset(SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, format->BitsPerPixel,
                                                format->Rmask, format->Gmask, format->Bmask, format->Amask));
    return myPortraitScreen.get();
}

SDL_Surface* CDisplayPanel::GetScreenSurface() const
{
    if (myMode == PanelMode::Portrait)
        return myPortraitScreen.get();
    return SDL_GetVideoSurface();
}

bool CDisplayPanel::CopyToWindow()
{
    SDL_Surface* window = SDL_GetVideoSurface();
    if (!window)
        return false;
    if (myMode == PanelMode::Landscape)
        return true;
    // Surfaces that need a lock are locked before their pixels are written; a failed lock abandons
    // this copy.
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0)
        return false;
    CopyToPortraitPanel(myPortraitScreen.get(), window);
    if (SDL_MUSTLOCK(window))
        SDL_UnlockSurface(window);
    return true;
}

void CDisplayPanel::WaitForFrame()
{
    myPacer.WaitForFrame(std::chrono::milliseconds(1));
}

void CDisplayPanel::PresentRects(const std::vector<CRect>& rects)
{
    SDL_Surface* window = SDL_GetVideoSurface();
    // In portrait, and with no window, this falls back to Present, which does nothing without a
    // window because CopyToWindow then answers false.
    if (myMode == PanelMode::Portrait || !window)
    {
        Present();
        return;
    }
    std::vector<SDL_Rect> shown;
    shown.reserve(rects.size());
    for (CRect rect : rects)
    {
        // Parts clipped down to nothing are dropped rather than passed to SDL.
        rect.Clip(CRect(0, 0, window->w, window->h));
        if (rect.w > 0 && rect.h > 0)
            shown.push_back(SDL_Rect{Sint16(rect.x), Sint16(rect.y), Uint16(rect.w), Uint16(rect.h)});
    }
    if (!shown.empty())
        SDL_UpdateRects(window, int(shown.size()), shown.data());
}

void CDisplayPanel::Repaint()
{
    if (CopyToWindow())
        SDL_Flip(SDL_GetVideoSurface());
}

void CDisplayPanel::UpdateRect(const CRect& rect)
{
    if (!CopyToWindow())
        return;
    SDL_Surface* window = SDL_GetVideoSurface();
    // Portrait flips the whole window, whatever the rectangle.
    if (myMode == PanelMode::Portrait)
    {
        SDL_Flip(window);
        return;
    }
    CRect shown = rect;
    shown.Clip(CRect(0, 0, window->w, window->h));
    if (shown.w > 0 && shown.h > 0)
        SDL_UpdateRect(window, shown.x, shown.y, Uint32(shown.w), Uint32(shown.h));
}

CPoint CDisplayPanel::MapPointer(CPoint window) const
{
    const SDL_Surface* screen = GetScreenSurface();
    if (myMode == PanelMode::Landscape || !screen)
        return window;
    // Turning back needs the screen's height, so before a mode is set the position passes
    // unchanged.
    return PanelToScreen(window, screen->h);
}

CPoint CDisplayPanel::MapMotion(CPoint motion) const
{
    return myMode == PanelMode::Portrait ? PanelMotionToScreen(motion) : motion;
}

CPoint CDisplayPanel::MapWindowSize(CPoint size) const
{
    return myMode == PanelMode::Portrait ? CPoint(size.y, size.x) : size;
}

bool IsApplicationActive()
{
    // Both bits must be set; either one alone answers false.
    constexpr Uint8 Needed = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    return (SDL_GetAppState() & Needed) == Needed;
}
} // namespace tulk
