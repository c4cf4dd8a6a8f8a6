#pragma once

#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"

namespace tulk
{
class CSprite;
}

/// The logo shown when the game starts: a full-screen picture with the title, which fades in
/// after 500 ms, stands, and fades out from 4000 ms; the logo is done after 4500 ms, or at
/// once when the player presses Escape. Owned by the main menu while it shows.
class CLogoScreen
{
public:
    static constexpr uint32_t TextInMs = 500;
    static constexpr uint32_t TextOutMs = 4000;
    static constexpr uint32_t FadeMs = 500;
    static constexpr uint32_t DoneMs = 4500;
    /// How long the title outlives the logo's hold on it, so its fade-out can finish.
    static constexpr uint32_t TextKeepMs = 550;

    /// Starts the timer; the picture fills the screen, the title starts invisible.
    CLogoScreen();
    CLogoScreen(const CLogoScreen&) = delete;
    CLogoScreen& operator=(const CLogoScreen&) = delete;

    /// Starts the title's fades when their times have come and ends the logo after 4500 ms.
    void Update();
    bool IsDone() const { return myDone; }
    void SetDone() { myDone = true; }

    tulk::CSprite* GetBackground() const { return myBackgroundSprite.Get(); }
    /// None once the fade-out has started.
    tulk::CSprite* GetText() const { return myTextSprite.Get(); }

private:
    bool myDone = false;
    tulk::CTimer myTimer;
    bool myTextShown = false;
    tulk::CSharedPtr<tulk::CSprite> myBackgroundSprite;
    tulk::CSharedPtr<tulk::CSprite> myTextSprite;
};
