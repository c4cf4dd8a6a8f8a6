/*
 * Runs the logo's timeline. The constructor loads the full-screen picture and an invisible title.
 * Each Update compares the timer with the fixed times to start the title's fade-in, then its
 * fade-out, then to mark the logo done. The fade-out hands the title to a timed task and drops the
 * logo's own pointer, which also keeps that step from running twice.
 */
#include "skribo_full/menu/clogoscreen.h"

#include "tulk/gfx/cgfxfactory.h"
#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/cspritetween.h"

namespace
{
/// The title's fades change the alpha in every second graphics frame on the way out.
constexpr int FadeInAlphaStep = 1;
constexpr int FadeOutAlphaStep = 2;

void StartFade(tulk::CSprite* sprite, int targetAlpha, int alphaStep)
{
    new tulk::CExpressionTween(new tulk::CAlphaTween(sprite, targetAlpha, alphaStep), CLogoScreen::FadeMs,
                               "t", true);
}
} // namespace

CLogoScreen::CLogoScreen()
{
    myBackgroundSprite.Reset(tulk::GetSpriteFactory().LoadSprite("data/gfx/logo_background.xml"));
    if (myBackgroundSprite.IsValid())
    {
        // The whole screen, whatever size the picture has.
        if (const tulk::CGfxSurface* screen = tulk::Gfx::GetScreen())
            myBackgroundSprite->Resize(screen->GetWidth(), screen->GetHeight());
        myBackgroundSprite->MoveTo(0, 0);
    }
    myTextSprite.Reset(tulk::GetSpriteFactory().LoadSprite("data/gfx/logo_text.xml"));
    if (myTextSprite.IsValid())
        myTextSprite->SetAlpha(0);
}

void CLogoScreen::Update()
{
    const uint32_t time = myTimer.GetTime();
    if (!myTextShown && time > TextInMs)
    {
        // Set even when the title failed to load, so this block runs only once.
        myTextShown = true;
        if (myTextSprite.IsValid())
            StartFade(myTextSprite.Get(), 255, FadeInAlphaStep);
    }
    if (myTextSprite.IsValid() && time > TextOutMs)
    {
        StartFade(myTextSprite.Get(), 0, FadeOutAlphaStep);
        tulk::NewPointerTimedTask(myTextSprite, TextKeepMs);
        myTextSprite.Release();
    }
    if (!myDone && time > DoneMs)
        myDone = true;
}
