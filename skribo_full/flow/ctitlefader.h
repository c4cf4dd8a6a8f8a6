#pragma once

#include "tulk/kernel/ctimedtask.h"
#include "tulk/kernel/ctimer.h"

#include <cstdint>
#include <memory>

/// One fade to dark on the screen's fade overlay: the overlay's alpha rises from 0 to 255 over
/// the first 1275 ms of 1400 and holds, then the overlay goes off.
class CTitleFadeState
{
public:
    static constexpr uint32_t DurationMs = 1400;

    /// Idle, with the screen's overlay switched off.
    CTitleFadeState();

    /// Fading to dark from now on.
    void Start();
    /// Sets the overlay for the time since the start; at the end switches it off and goes idle.
    void Update();

    bool IsFading() const { return myMode != 0; }
    /// A fade has run to its end.
    bool IsFinished() const { return myFinished; }

private:
    /// 0 idle, 1 fading to dark: the mode handed to the screen with the alpha.
    int myMode = 0;
    tulk::CTimer myTimer;
    uint32_t myDuration = DurationMs;
    bool myFinished = false;
};

/// The one running fader: a timed task that updates the fade every 17 ms (only while the
/// program has focus, so a fade waits while the window is inactive) and ends 1650 ms after
/// the latest start, a little after the fade, so the screen behind has been switched.
class CTitleFader : public tulk::CTimedTask
{
public:
    static constexpr uint32_t IntervalMs = 17;
    static constexpr uint32_t LifetimeMs = 1650;

    /// Becomes the running fader; not yet started.
    CTitleFader();
    /// Updates the fade a last time and stops being the running fader.
    ~CTitleFader() override;

    void OnTimer() override;
    /// Starts the fade again and moves the end to 1650 ms from now.
    void Restart();

    uint32_t GetEndTime() const { return myEndTime; }
    const CTitleFadeState& GetState() const { return *myState; }

private:
    /// Milliseconds on the task's own timer.
    uint32_t myEndTime = LifetimeMs;
    std::unique_ptr<CTitleFadeState> myState;
};

/// Darkens the screen: starts the running fader's fade anew, or makes and starts a fader.
/// The fader deletes itself through the interval scheduler when it ends.
void CreateTitleFader();
/// The running fader, or none; owned by the interval scheduler.
CTitleFader* GetTitleFader();

/// Hands the eight fader frames ("data/gfx/title_fader_00.png" ..) and the six brush images
/// ("data/gfx/skribo_brush_01.png" ..) to the graphics factory's preload, so the screens that
/// show them do not wait for the disk.
void PreloadTitleImages();
/// Unloads the fader frames (the brushes stay loaded).
void UnloadTitleImages();
