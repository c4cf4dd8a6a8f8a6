/*
 * Drives the title screen's darkening. CTitleFadeState turns elapsed time into an overlay alpha on
 * the screen surface, and CTitleFader is a timed task that updates that state on its interval
 * until its end time passes. The running fader is tracked in theRunningFader, so CreateTitleFader
 * restarts it instead of making another. The preload and unload helpers build image names from
 * fixed counts.
 */
#include "skribo_full/flow/ctitlefader.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"

#include <string>

namespace
{
constexpr int FaderFrameCount = 8;
constexpr int BrushImageCount = 6;
/// The overlay's alpha grows this much over the whole fade, so it is full (255) at 1275 ms.
constexpr float FadeAlphaSpan = 280.0f;

CTitleFader* theRunningFader = nullptr;

std::string FaderFrameName(int index)
{
    return "data/gfx/title_fader_0" + std::to_string(index) + ".png";
}

std::string BrushImageName(int number)
{
    return "data/gfx/skribo_brush_0" + std::to_string(number) + ".png";
}
} // namespace

CTitleFadeState::CTitleFadeState()
{
    if (tulk::CGfxSurface* screen = tulk::Gfx::GetScreen())
        screen->EndFade();
}

void CTitleFadeState::Start()
{
    myMode = 1;
    myDuration = DurationMs;
    myTimer.Restart();
}

void CTitleFadeState::Update()
{
    if (myMode == 0)
        return;
    tulk::CGfxSurface* screen = tulk::Gfx::GetScreen();
    const uint32_t time = myTimer.GetTime();
    // Progress runs from 1 at the start down to 0 at myDuration, and a zero duration counts as
    // already over. For example, at 700 ms of 1400 progress is 0.5, so alpha is 0.5 × 280 = 140.
    const float progress =
        (time < myDuration && myDuration != 0) ? 1.0f - float(time) / float(myDuration) : 0.0f;
    if (progress > 0.0f)
    {
        float alpha = (1.0f - progress) * FadeAlphaSpan;
        // The clamp is needed because the span of 280 overshoots 255: past about 1275 ms the raw
        // alpha would exceed it.
        alpha = alpha >= 255.0f ? 255.0f : (alpha <= 0.0f ? 0.0f : alpha);
        if (screen)
            screen->BeginFade(int(static_cast<unsigned char>(unsigned(alpha))), myMode);
        return;
    }
    if (screen)
        screen->EndFade();
    myFinished = true;
    myMode = 0;
}

CTitleFader::CTitleFader() : myState(std::make_unique<CTitleFadeState>())
{
    SetInterval(IntervalMs);
    // The latest fader constructed replaces any previous one as the running fader.
    theRunningFader = this;
}

CTitleFader::~CTitleFader()
{
    myState->Update();
    if (theRunningFader == this)
        theRunningFader = nullptr;
}

void CTitleFader::OnTimer()
{
    myState->Update();
    // GetTime is the task's own clock, the same one Restart used to set myEndTime.
    if (GetTime() >= myEndTime)
        Kill();
}

void CTitleFader::Restart()
{
    myEndTime = GetTime() + LifetimeMs;
    myState->Start();
    myState->Update();
}

void CreateTitleFader()
{
    // Restart moves the end time, so repeated calls extend one fader's life rather than stacking
    // faders.
    if (theRunningFader)
    {
        theRunningFader->Restart();
        return;
    }
    auto* fader = new CTitleFader; // the interval scheduler deletes it once killed
    fader->Start();
    fader->Restart();
}

CTitleFader* GetTitleFader()
{
    return theRunningFader;
}

void PreloadTitleImages()
{
    for (int index = 0; index < FaderFrameCount; ++index)
        tulk::Gfx::PreloadImage(FaderFrameName(index));
    for (int number = 1; number <= BrushImageCount; ++number)
        tulk::Gfx::PreloadImage(BrushImageName(number));
}

void UnloadTitleImages()
{
    for (int index = 0; index < FaderFrameCount; ++index)
        tulk::Gfx::UnloadImage(FaderFrameName(index));
}
