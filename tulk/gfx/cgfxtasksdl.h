#pragma once

#include "tulk/gfx/cgfxtask.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/crect.h"

#include <SDL.h>

#include <memory>

namespace tulk
{
class CGfxFactorySDL;
class CGfxScreenSDL;

/// The task "gfx" of the task library "sdl": installs the SDL graphics factory and the
/// screen surface, plugs the screen layer's drawing into that surface, loads the loading
/// screen's pictures, and every frame draws and shows the screen; while a fade is active it
/// shows the frozen last frame under a translucent black overlay instead. Start it after
/// the window task, which sets the video mode. Paused while the program is inactive.
class CGfxTaskSDL : public CGfxTask
{
public:
    CGfxTaskSDL();
    ~CGfxTaskSDL() override;

    bool Init() override;
    void Update() override;
    void Exit() override;
    bool PausesOnFocusLoss() const override { return true; }

    /// Takes the display's current screen surface (after a mode change).
    void TakeVideoSurface();
    /// Milliseconds of the frame timer when the last frame was shown.
    uint32_t GetLastFrameTime() const { return myLastFrameTime; }

    /// The window-sized rectangle at (0, 0), kept up to date while a graphics task runs.
    static const CRect& GetScreenRect() { return ourScreenRect; }

private:
    void LoadLoadingImages();
    void ShowFadeFrame();
    void RemoveResizeHandlers();
    /// Gives the main loop back its plain pause, when this task set the frame pacing.
    void StopPacingMainLoop();
    /// Deletes the screen layer, then the screen and the factory, and clears their pointers.
    void ReleaseGraphics();

    static inline CRect ourScreenRect;

    /// The display's surface; not owned.
    SDL_Surface* myVideoSurface = nullptr;
    std::unique_ptr<CGfxFactorySDL> myFactory;
    std::unique_ptr<CGfxScreenSDL> myScreen;
    CTimer myFrameTimer;
    uint32_t myLastFrameTime = 0;
    bool myPacesMainLoop = false;
};

/// Registers the task type "gfx"; the task library "sdl" calls it when a script loads it.
void RegisterGfxTaskType();
} // namespace tulk
