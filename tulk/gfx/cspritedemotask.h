#pragma once

#include "tulk/kernel/ctask.h"
#include "tulk/kernel/ctimer.h"

#include <cstdint>
#include <memory>

namespace tulk
{
class CAnimatedSprite;
class CSliderSprite;
class CSprite;
class CSpriteCollection;

/// The task "spritedemo": shows the demonstration scene of "data/gfx/demo" with every sprite
/// kind at work. A plain crate slides to and fro by move tweens, a second one turns and fades,
/// an animated signal switches between its two animations, a collection (a cart on animated
/// wheels) drives along the ground and a slider fills and empties. Start it after the
/// graphics task, so its sprites join the screen layer that draws.
class CSpriteDemoTask : public CTask
{
public:
    CSpriteDemoTask();
    ~CSpriteDemoTask() override;

    bool Init() override;
    void Update() override;
    void Exit() override;

private:
    void Load();
    void Release();
    void StartSlide(uint32_t now);

    CTimer myTimer;
    std::unique_ptr<CSprite> myBackdrop;
    std::unique_ptr<CSprite> mySlidingCrate;
    std::unique_ptr<CSprite> myTurningCrate;
    std::unique_ptr<CAnimatedSprite> mySignal;
    std::unique_ptr<CSpriteCollection> myCart;
    std::unique_ptr<CSliderSprite> myMeter;
    /// When the next slide of the crate starts, in milliseconds of the task's timer.
    uint32_t myNextSlide = 0;
    bool mySlideOut = true;
    uint32_t myNextSwitch = 0;
    bool myBlinking = false;
};
} // namespace tulk
