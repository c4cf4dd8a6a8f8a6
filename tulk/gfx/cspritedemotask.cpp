/*
 * Builds a demonstration scene from sprite descriptions and animates it from the task's own timer.
 * Init frees any earlier scene, loads each sprite, restarts the timer and schedules the first
 * slide at once and the first animation switch after three seconds. Each Update reads the time
 * once and derives every motion from it. Exit pauses the timer and frees the sprites.
 */
#include "tulk/gfx/cspritedemotask.h"

#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cslidersprite.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritecollection.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/cspritetween.h"
#include "tulk/kernel/cglobaltimer.h"

#include <cmath>

namespace tulk
{
namespace
{
constexpr uint32_t SlideMs = 2500;
constexpr uint32_t AnimationSwitchMs = 3000;
constexpr int SlideFromX = 90;
constexpr int SlideToX = 330;
constexpr int SlideY = 300;
constexpr int CartCentreX = 330;
constexpr int CartSwingPixels = 200;
constexpr int CartY = 352;
/// An ease in and out over the slide.
constexpr const char* SlideCurve = "0.5-0.5*cos(t*3.14159)";
constexpr float TwoPi = 6.2831853f;

/// The sprite of the description, as the type the caller expects; none when it is another kind.
template <class T> std::unique_ptr<T> LoadAs(const std::string& fileName)
{
    std::unique_ptr<CSprite> sprite(GetSpriteFactory().LoadSprite(fileName));
    if (auto* typed = dynamic_cast<T*>(sprite.get()))
    {
        // Ownership passes to the typed pointer only once the cast succeeds; a sprite of another
        // kind is deleted when the local pointer goes.
        sprite.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}
} // namespace

CSpriteDemoTask::CSpriteDemoTask() : myTimer(GetGlobalTimer()) {}

CSpriteDemoTask::~CSpriteDemoTask()
{
    Release();
}

bool CSpriteDemoTask::Init()
{
    // A repeated Init frees the previous scene before loading a new one.
    Release();
    Load();
    myTimer.Restart();
    myTimer.Resume();
    myNextSlide = 0;
    myNextSwitch = AnimationSwitchMs;
    return true;
}

void CSpriteDemoTask::Load()
{
    myBackdrop.reset(GetSpriteFactory().LoadSprite("data/gfx/demo/backdrop.xml"));
    mySlidingCrate.reset(GetSpriteFactory().LoadSprite("data/gfx/demo/crate.xml"));
    myTurningCrate.reset(GetSpriteFactory().LoadSprite("data/gfx/demo/crate.xml"));
    myTurningCrate->MoveTo(480, 120);
    mySignal = LoadAs<CAnimatedSprite>("data/gfx/demo/signal.xml");
    myCart = LoadAs<CSpriteCollection>("data/gfx/demo/cart.xml");
    myMeter = LoadAs<CSliderSprite>("data/gfx/demo/meter.xml");
    // Depth 50 is nearer than the default 100, so the meter draws in front of sprites left at the
    // default depth.
    if (myMeter)
        myMeter->SetZ(50);
}

void CSpriteDemoTask::Release()
{
    // The collection's members and the slider's parts go with them.
    myMeter.reset();
    myCart.reset();
    mySignal.reset();
    myTurningCrate.reset();
    mySlidingCrate.reset();
    myBackdrop.reset();
}

void CSpriteDemoTask::StartSlide(uint32_t now)
{
    // mySlideOut starts true, so the first slide goes to x 330 and the next one back to 90.
    const int targetX = mySlideOut ? SlideToX : SlideFromX;
    mySlideOut = !mySlideOut;
    // The updater owns the tween; it ends one frame after its time is up, or with the crate.
    new CExpressionTween(new CMoveTween(mySlidingCrate.get(), targetX, SlideY), SlideMs, SlideCurve, true);
    // The next slide waits 100 ms past this one's length: a slide started at 0 ends at 2500 and
    // the next begins at 2600.
    myNextSlide = now + SlideMs + 100;
}

void CSpriteDemoTask::Update()
{
    const uint32_t now = myTimer.GetTime();
    if (mySlidingCrate && now >= myNextSlide)
        StartSlide(now);
    if (myTurningCrate)
    {
        // At 0.0012 radians per millisecond the crate turns once about every 5236 ms.
        const float turn = std::fmod(float(now) * 0.0012f, TwoPi);
        myTurningCrate->SetRotation(turn > 0.0f ? turn : TwoPi);
        // The alpha swings between 160 - 95 = 65 and 160 + 95 = 255, inside the range of unsigned
        // char.
        myTurningCrate->SetAlpha((unsigned char)(160 + int(95.0f * std::cos(float(now) * 0.002f))));
    }
    if (mySignal && now >= myNextSwitch)
    {
        myBlinking = !myBlinking;
        // myBlinking starts false, so the switch at 3000 ms plays blink, the one at 6000 ms spin,
        // and so on.
        mySignal->PlayAnimation(myBlinking ? "blink" : "spin");
        myNextSwitch = now + AnimationSwitchMs;
    }
    if (myCart)
        myCart->MoveTo(CartCentreX - 60 + int(float(CartSwingPixels) * std::sin(float(now) * 0.0007f)),
                       CartY);
    if (myMeter)
    {
        myMeter->myValue = 0.5f + 0.5f * std::sin(float(now) * 0.0013f);
        // The value is written directly, so the layout is recomputed here.
        myMeter->UpdateLayout();
    }
}

void CSpriteDemoTask::Exit()
{
    myTimer.Pause();
    Release();
}
} // namespace tulk
