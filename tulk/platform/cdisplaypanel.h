#pragma once

#include "tulk/platform/cframepacer.h"
#include "tulk/util/cpoint.h"
#include "tulk/util/crect.h"
#include "tulk/util/csingleton.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace tulk
{
enum class PanelMode
{
    Landscape, // the window shows the screen surface as it is
    Portrait,  // the window is turned: as wide as the screen is high
};

/// The window's display: sets the video mode and shows the landscape screen surface that
/// everything draws into. In portrait mode (SKRIBO_PANEL=portrait) the window is turned and
/// the screen is a surface of its own, copied turned onto the window at each presentation;
/// pointer positions are turned back. Frames are paced to 60 a second by WaitForFrame, which
/// the graphics task makes the main loop's pause between passes.
class CDisplayPanel : public CSingleton<CDisplayPanel>
{
public:
    PanelMode GetMode() const { return myMode; }
    void SetMode(PanelMode mode) { myMode = mode; }

    /// SDL_VideoModeOK for a screen of that size, asked of the window's own size.
    int VideoModeOK(int width, int height, int depth, Uint32 flags) const;
    /// Sets the mode for a landscape screen of width x height; the screen surface, or none
    /// when SDL refuses. Not owned by the caller. Ask VideoModeOK first: SDL may drop the
    /// old mode when setting a new one fails.
    SDL_Surface* SetVideoMode(int width, int height, int depth, Uint32 flags);
    /// The surface the program draws into; none before a mode is set.
    SDL_Surface* GetScreenSurface() const;

    /// Shows the whole screen.
    void Present() { Repaint(); }
    /// Shows the parts of the screen (the whole screen in portrait mode).
    void PresentRects(const std::vector<CRect>& rects);
    /// Sleeps out the rest of the frame interval, and at least a millisecond.
    void WaitForFrame();
    /// Shows part of the screen at once (the whole screen in portrait mode), unpaced.
    void UpdateRect(const CRect& rect);
    /// Shows the whole screen again, unpaced: the window system asked for a repaint.
    void Repaint();

    /// A pointer position or a window size from the window system, in screen terms.
    CPoint MapPointer(CPoint window) const;
    CPoint MapMotion(CPoint motion) const;
    CPoint MapWindowSize(CPoint size) const;

private:
    friend class CSingleton<CDisplayPanel>;
    CDisplayPanel();

    /// Copies the screen onto the turned window in portrait mode; false without a window.
    bool CopyToWindow();

    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> myPortraitScreen{nullptr, SDL_FreeSurface};
    PanelMode myMode = PanelMode::Landscape;
    CFramePacer myPacer;
};

inline CDisplayPanel& GetDisplayPanel()
{
    return CDisplayPanel::GetSingleton();
}

/// The application is active for presentation: it is shown and has the input focus. The
/// pointer need not be over the window (on a desktop it leaves it all the time).
bool IsApplicationActive();
} // namespace tulk
