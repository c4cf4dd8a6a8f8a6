#pragma once

#include "skribo_full/flow/cmenueffect.h"
#include "tulk/gfx/csprite.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>

/// The collected-star counter at the top left (a star icon and "x N") and the big star that
/// rises where the ball took a star. It is a timer on the game clock: every time below is its
/// own, standing still while it is paused. Its effects advance in fixed steps of 16 ms, at
/// most one step per 16 ms of its time.
///
/// The owner (the level map controller) writes myCount and myCountRefreshTime when a star is
/// taken; the game session reads myBigStarEndTime and myFadeStarted and may set the latter.
class CStarDisplay : public tulk::CTimer
{
public:
    static constexpr const char* CountTextFile = "data/gfx/ui/small_display_text.xml";
    static constexpr const char* StarIconFile = "data/gfx/ui/small_display_star.xml";
    static constexpr const char* BigStarFile = "data/gfx/big_star.xml";
    static constexpr uint32_t StepMs = 16;
    static constexpr uint32_t BigStarRiseMs = 150;
    static constexpr uint32_t FadeInMs = 1000;
    /// How long after a star the number changes.
    static constexpr uint32_t CountDelayMs = 1000;

    /// Takes over the global timer's state, counts the collected stars of the levels in the
    /// level list (the count the island locks open by) and makes the small display.
    CStarDisplay();
    ~CStarDisplay() override;
    CStarDisplay(const CStarDisplay&) = delete;
    CStarDisplay& operator=(const CStarDisplay&) = delete;

    /// Makes the two sprites of the small display when missing; sets the text to "x N" unless
    /// a refresh is pending (its time not yet passed).
    void CreateSmallDisplay();
    /// Shows the small display; the first call of the display's life fades it in over 1000 ms.
    void Create();
    /// A big star at the screen point that rises 15 pixels in 150 ms and then goes.
    void ShowBigStar(float x, float y);
    /// Takes the display off the screen (the map shows its own): both small sprites and every
    /// effect, a rising big star too, go. The count stays and shows at once at the next Create.
    void Hide();
    /// One effect step when more than 16 ms have passed since the last, then the pending
    /// count refresh once its time has passed.
    void Update();

    const CMenuEffectList& GetEffects() const { return myEffects; }
    tulk::CSprite* GetCountText() const { return myCountText.Get(); }
    tulk::CSprite* GetStarIcon() const { return myStarIcon.Get(); }

    uint32_t myLastUpdate = 0;
    /// When the last big star's rise ends; a level does not finish before it.
    uint32_t myBigStarEndTime = 0;
    /// When not 0, the count text changes once the time has passed it.
    uint32_t myCountRefreshTime = 0;
    int myCount = 0;
    bool myFadeStarted = false;

private:
    CMenuEffectList myEffects;
    tulk::CSharedPtr<tulk::CSprite> myCountText;
    tulk::CSharedPtr<tulk::CSprite> myStarIcon;
};
