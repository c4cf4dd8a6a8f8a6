#pragma once

#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <list>
#include <memory>

namespace tulk
{
class CSprite;
}

/// What an effect changes on its sprite (position, angle, alpha, visibility). Kinds are made
/// by the code that starts an effect and handed to CMenuEffect::SetKind, which owns them.
class CMenuEffectKind
{
public:
    virtual ~CMenuEffectKind() = default;
    /// Shows the state at `progress` (0..1) on the sprite.
    virtual void Apply(float progress, tulk::CSprite& sprite) = 0;
};

/// One running animation of one sprite, timed in milliseconds by its list's steps. The effect
/// holds its own handle on the sprite, so the sprite lives at least as long as the effect.
class CMenuEffect
{
public:
    /// Idle: no kind, duration 0, time 0, every flag clear.
    explicit CMenuEffect(const tulk::CSharedPtr<tulk::CSprite>& sprite) : mySprite(sprite) {}
    CMenuEffect(const CMenuEffect&) = delete;
    CMenuEffect& operator=(const CMenuEffect&) = delete;

    /// Starts the effect anew: takes the kind, sets the duration, puts the time back to 0,
    /// clears every flag and drops a pending follow-up.
    void SetKind(std::unique_ptr<CMenuEffectKind> kind, uint32_t durationMs);

    /// Moves the time by `dt` (backwards while reversed), turns or finishes at the ends, and
    /// applies the progress, the end value included on the step that finishes.
    void Update(uint32_t dt);

    /// Set on a running effect, it runs back from where it is.
    void SetReverse(bool reverse) { myReverse = reverse; }
    /// At either end the direction turns instead of the effect finishing.
    void SetPingPong(bool pingPong) { myPingPong = pingPong; }
    /// The effect the list runs once this one finishes (owned from now on).
    void SetNext(std::unique_ptr<CMenuEffect> next) { myNext = std::move(next); }
    /// Finished effects apply nothing more and leave the list at its next update.
    void Finish() { myFinished = true; }

    bool IsFinished() const { return myFinished; }
    bool IsReversed() const { return myReverse; }
    bool IsPingPong() const { return myPingPong; }
    bool HasKind() const { return myKind != nullptr; }
    int32_t GetTime() const { return myTime; }
    uint32_t GetDuration() const { return myDuration; }
    tulk::CSprite* GetSprite() const { return mySprite.Get(); }
    std::unique_ptr<CMenuEffect> TakeNext() { return std::move(myNext); }

private:
    bool myFinished = false;
    bool myReverse = false;
    bool myPingPong = false;
    tulk::CSharedPtr<tulk::CSprite> mySprite;
    uint32_t myDuration = 0;
    /// Not clamped: a ping-pong leg starts from wherever the previous one overshot.
    int32_t myTime = 0;
    std::unique_ptr<CMenuEffect> myNext;
    std::unique_ptr<CMenuEffectKind> myKind;
};

/// The running effects of one screen, in the order they were added; the screen advances them
/// with its own fixed time step. Owns its effects.
class CMenuEffectList
{
public:
    CMenuEffectList() = default;
    CMenuEffectList(const CMenuEffectList&) = delete;
    CMenuEffectList& operator=(const CMenuEffectList&) = delete;

    /// A new idle effect on the sprite at the end of the list; owned by the list.
    CMenuEffect* Add(const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// The first effect on the sprite (an empty handle matches effects without one), else a
    /// new idle effect as Add makes it.
    CMenuEffect* FindOrAdd(const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// Finishes every effect on the sprite; answers whether there was one.
    bool StopEffectsOn(const tulk::CSharedPtr<tulk::CSprite>& sprite);
    /// Removes the effects finished before this step (appending their follow-ups, which this
    /// same step then advances) and advances every other effect by `dt` milliseconds.
    void Update(uint32_t dt);
    /// Deletes every effect, running ones and pending follow-ups included.
    void Clear() { myEffects.clear(); }

    size_t GetCount() const { return myEffects.size(); }

private:
    std::list<std::unique_ptr<CMenuEffect>> myEffects;
};
