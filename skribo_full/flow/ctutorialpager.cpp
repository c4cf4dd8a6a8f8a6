/*
 * Keeps a tutorial page's clock in fixed steps against the global timer and manages the page
 * picture. When due, it loads the sprite and fades it in; when the page ends, it fades the sprite
 * out and hands it to a timed task.
 */
#include "skribo_full/flow/ctutorialpager.h"

#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/cspritetween.h"
#include "tulk/kernel/cglobaltimer.h"

namespace
{
/// A linear alpha tween over the fade time; the tween updater owns it.
void StartFade(tulk::CSprite* sprite, int targetAlpha, int stride)
{
    new tulk::CExpressionTween(new tulk::CAlphaTween(sprite, targetAlpha, stride), CTutorialPager::FadeMs,
                               "t", true);
}
} // namespace

CTutorialPager::CTutorialPager(int fadeOutStride)
    : myTimer(tulk::GetGlobalTimer()), myFadeOutStride(fadeOutStride)
{
    myTimer.SetMark();
}

bool CTutorialPager::Step()
{
    // Any time past 15 ms is dropped when the mark is reset, so page time can fall behind game
    // time.
    if (myTimer.GetTimeSinceMark() < StepMs)
        return false;
    myPageTime += StepMs;
    myTimer.SetMark();
    return true;
}

void CTutorialPager::ShowPictureWhenDue(const std::string& pictureFile)
{
    if (!IsPictureDue(pictureFile))
        return;
    myImage.Reset(tulk::GetSpriteFactory().LoadSprite(pictureFile));
    if (!myImage.IsValid())
        return;
    myImage->SetAlpha(0);
    myImage->SetSurfaceFlag(false);
    StartFade(myImage.Get(), 255, 1);
}

bool CTutorialPager::EndPage()
{
    myAdvancePending = false;
    if (!myImage.IsValid())
        return false;
    if (myPageTime <= EarliestChangeMs)
    {
        myAdvancePending = true;
        return false;
    }
    StartFade(myImage.Get(), 0, myFadeOutStride);
    // The timed task holds the sprite for 1500 ms so the fade-out can finish after myImage lets go
    // of it.
    tulk::NewPointerTimedTask(myImage, FadeHoldMs);
    myImage.Release();
    myPageTime = 0;
    return true;
}
