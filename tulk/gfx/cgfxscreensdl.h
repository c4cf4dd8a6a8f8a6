#pragma once

#include "tulk/gfx/cgfxsurfacesdl.h"

#include <vector>

namespace tulk
{
/// The screen: the surface everything is drawn into, shown by Flip. Keeps the fade state,
/// the loading screen and the list of changed rectangles. The screen surface itself belongs
/// to the display; this object never frees it. One instance, made by the graphics task.
class CGfxScreenSDL : public CGfxSurfaceSDL
{
public:
    /// The first screen binds the console variables of the flip to the program console.
    CGfxScreenSDL();
    ~CGfxScreenSDL() override;

    /// Takes the display's screen surface (not owned) and shows all of it next time.
    void SetVideoSurface(SDL_Surface* video);

    void BeginFade(int alpha, int mode) override;
    void EndFade() override;
    void SetLoadingProgress(int percent) override { myLoadingPercent = percent; }
    int GetLoadingProgress() const override { return myLoadingPercent; }
    void SetLoadingImages(CGfxSurface* picture, CGfxSurface* bar) override;
    /// Draws the picture and the bar at the bottom of the screen; `update` shows them at once.
    /// At 100 % it holds the finished bar for half a second and ends the loading screen.
    void DrawLoadingScreen(bool update) override;
    /// Shows what changed (the listed rectangles, or the whole screen after a full flip, or
    /// nothing) while the application is active; back from inactive, the whole screen once.
    /// The pacing to the display's rate is the main loop's pause (CDisplayPanel::WaitForFrame).
    void Flip() override;
    void AddDirtyRect(const CRect& rect) override;

    bool IsFadeActive() const { return myFadeActive; }
    int GetFadeAlpha() const { return myFadeAlpha; }
    int GetFadeMode() const { return myFadeMode; }
    /// The frozen last frame and the dark overlay of a fade; owned by the screen.
    CGfxSurface* GetFadeSnapshot() const { return myFadeSnapshot; }
    CGfxSurface* GetFadeOverlay() const { return myFadeOverlay; }
    void SetFadeSnapshot(CGfxSurface* snapshot);
    void SetFadeOverlay(CGfxSurface* overlay);

    bool IsFullFlip() const { return myFullFlip; }
    const std::vector<CRect>& GetDirtyRects() const { return myDirtyRects; }
    const CRect& GetScreenRect() const { return myScreenRect; }

    /// Bound to the console variables "gfx_flip_debug_rects" (read by nothing) and
    /// "gfx_flip_rects_size" (most changed rectangles kept before a full flip; 0 no limit).
    static inline bool ourFlipDebugRects = false;
    static inline int ourFlipRectsSize = 75;

private:
    /// The screen layer draws the whole screen next time: something else drew over its frame.
    static void RepaintLayerLater();

    bool myFadeActive = false;
    int myFadeMode = 0;
    int myFadeAlpha = 0;
    CGfxSurface* myFadeOverlay = nullptr;
    CGfxSurface* myFadeSnapshot = nullptr;
    int myLoadingPercent = -1;
    CGfxSurface* myLoadingPicture = nullptr;
    CGfxSurface* myLoadingBar = nullptr;
    bool myFullFlip = false;
    bool myShowAllWhenActive = false;
    std::vector<CRect> myDirtyRects;
    CRect myScreenRect;
};
} // namespace tulk
