#pragma once

#include "skribo_full/flow/cmenueffect.h"
#include "tulk/kernel/ctimer.h"
#include "tulk/util/csharedptr.h"

#include <array>
#include <cstdint>

namespace tulk
{
class CSprite;
}

/// The main menu's scene: a full-screen picture with four branches and an apple that swing
/// slowly about their stems, two ripped paper edges and the notice line. The swing advances
/// in fixed 15 ms steps on the game clock, at most one step per update, so it never runs
/// faster than the clock and slows down when updates come further apart. Owned by the main
/// menu, which updates it only while no sub-screen is open.
class CMainMenuBackground
{
public:
    static constexpr uint32_t StepMs = 15;
    static constexpr int BranchCount = 4;

    /// Loads the sprites, each placed by its description (a missing one stays empty), and
    /// starts the ping-pong swings of the apple and of branches 2 to 4; branch 1 stands still.
    /// The three branch durations are 2000 ms plus a random 0 to 3000 ms, drawn in order.
    CMainMenuBackground();
    /// Releases the sprites (each leaves the screen with its last holder, the swings
    /// included), then the swings.
    ~CMainMenuBackground() = default;
    CMainMenuBackground(const CMainMenuBackground&) = delete;
    CMainMenuBackground& operator=(const CMainMenuBackground&) = delete;

    /// One 15 ms step of every swing once more than 15 ms have passed since the last step.
    void UpdateMainMenuBackground();
    /// Everything but the notice at alpha 0, which stays on every screen of the main menu.
    void HideMainMenuBackground();
    /// Everything back at alpha 255.
    void ShowMainMenuBackground();
    /// Loads the notice again, so that its words follow a language chosen since (the other
    /// pictures of the scene have none).
    void ReloadNotice();

    const CMenuEffectList& GetEffects() const { return myEffectList; }
    tulk::CSprite* GetBackground() const { return myBackgroundSprite.Get(); }
    tulk::CSprite* GetNotice() const { return myNotice.Get(); }
    tulk::CSprite* GetBranch(int index) const { return myBranches[size_t(index)].Get(); }
    tulk::CSprite* GetRippedEdge(int index) const { return myRippedEdges[size_t(index)].Get(); }
    tulk::CSprite* GetApple() const { return myApple.Get(); }

private:
    void SetSceneAlpha(unsigned char alpha);
    void AddSwing(const tulk::CSharedPtr<tulk::CSprite>& sprite, float fromRadians, float toRadians,
                  uint32_t durationMs);

    // Destroyed from the bottom up: the apple first, the swings last.
    CMenuEffectList myEffectList;
    /// On the game clock; its mark is the time of the last step.
    tulk::CTimer myTimer;
    tulk::CSharedPtr<tulk::CSprite> myBackgroundSprite;
    tulk::CSharedPtr<tulk::CSprite> myNotice;
    std::array<tulk::CSharedPtr<tulk::CSprite>, BranchCount> myBranches;
    std::array<tulk::CSharedPtr<tulk::CSprite>, 2> myRippedEdges;
    tulk::CSharedPtr<tulk::CSprite> myApple;
};
