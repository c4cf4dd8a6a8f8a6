#pragma once

#include "tulk/util/csharedptr.h"

#include <cstdint>

namespace tulk
{
class CSprite;
}

/// The recharge bar shown after a ball kick: it empties over the timeout, counted in the game
/// time of the world steps it is updated with (one update per step), so the kicks it lets
/// through depend on the world's passes alone, as a recording replays them, never on how fast
/// frames come; it fades in when made and out shortly before the end. Owned by the drawing tool, which
/// deletes it when the time is up; the sprite outlives it just long enough to finish fading.
class CBallKickBar
{
public:
    static constexpr const char* SpriteFile = "data/gfx/ballkick_bar.xml";
    static constexpr uint32_t FadeOutBeforeEndMs = 350;
    static constexpr uint32_t FadeMs = 500;
    static constexpr uint32_t KeepAfterFadeMs = 550;

    explicit CBallKickBar(uint32_t timeoutMs);

    /// One world step of `stepMs` went by.
    void Update(uint32_t stepMs);
    bool IsDone() const { return myElapsed >= myTimeout; }
    uint32_t GetElapsed() const { return myElapsed; }
    uint32_t GetTimeout() const { return myTimeout; }
    bool IsFading() const { return myFading; }
    /// The filled fraction shown: 1 when the kick was made, 0 when it may kick again.
    float GetFill() const;
    tulk::CSprite* GetSprite() const { return mySprite.Get(); }

private:
    uint32_t myTimeout;
    uint32_t myElapsed = 0;
    bool myFading = false;
    tulk::CSharedPtr<tulk::CSprite> mySprite;
};
