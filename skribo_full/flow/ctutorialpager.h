#pragma once

#include "tulk/gfx/csprite.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <string>


/// The timing both tutorials share. Time on a page runs in steps of exactly 15 ms, at most one
/// step per 15 ms of game time. A page shows its picture once its time passes 2000 ms (fading
/// in over 1400 ms) and cannot end before its time passes 3500 ms: a change asked for earlier,
/// while the picture shows, waits until then; one asked for before the picture shows is lost.
class CTutorialPager
{
public:
    static constexpr uint32_t StepMs = 15;
    static constexpr uint32_t ShowAfterMs = 2000;
    static constexpr uint32_t EarliestChangeMs = 3500;
    static constexpr uint32_t FadeMs = 1400;
    /// How long a picture fading out is kept alive.
    static constexpr uint32_t FadeHoldMs = 1500;

    /// `fadeOutStride`: the alpha tween's write stride when the picture goes.
    explicit CTutorialPager(int fadeOutStride);

    /// Answers whether a step was taken (15 ms or more since the last).
    bool Step();
    /// Whether ShowPictureWhenDue would load the picture now.
    bool IsPictureDue(const std::string& pictureFile) const
    {
        return !myImage.IsValid() && myPageTime > ShowAfterMs && !pictureFile.empty();
    }
    /// Loads and fades in the picture once the page's time has passed 2000 ms; nothing while
    /// one shows or for an empty name. The picture is charged to the picture account current
    /// then (a level's tutorial runs under the level's).
    void ShowPictureWhenDue(const std::string& pictureFile);
    /// Answers whether a pending change is now due.
    bool IsChangeDue() const { return myAdvancePending && myPageTime > EarliestChangeMs; }
    /// Asks for a page change: answers true when the page ends now (its picture fading out and
    /// the page time back at 0); otherwise the change waits or is lost as above.
    bool EndPage();

    bool HasPicture() const { return myImage.IsValid(); }
    tulk::CSprite* GetPicture() const { return myImage.Get(); }
    uint32_t GetPageTime() const { return myPageTime; }
    bool IsAdvancePending() const { return myAdvancePending; }

private:
    tulk::CTimer myTimer;
    uint32_t myPageTime = 0;
    tulk::CSharedPtr<tulk::CSprite> myImage;
    bool myAdvancePending = false;
    int myFadeOutStride;
};
