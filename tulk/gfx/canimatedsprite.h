#pragma once

#include "tulk/gfx/cframeevent.h"
#include "tulk/gfx/csprite.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CXmlNode;

/// A named list of frame events run one after the other; owns its events.
class CSpriteAnimation
{
public:
    /// Reads or writes the "Animation" element the serializer stands on.
    void Serialize(CXmlSerializer& serializer);
    /// Runs the current frame for the sprite at the sprite-clock time `now` and moves on when
    /// it is over; answers the frame index to keep. Without frames the index stays.
    int Advance(CSprite* sprite, int index, uint32_t now);

    std::string GetName() const { return myName; }
    bool IsLooping() const { return myLoop; }
    size_t GetFrameCount() const { return myFrames.size(); }
    /// None without frames.
    const CFrameEvent* GetCurrentFrameEvent() const;
    int GetCurrentFrame() const { return myCurrentFrame; }
    uint32_t GetLastUpdate() const { return myLastUpdate; }
    void AddFrame(std::unique_ptr<CFrameEvent> frame);

private:
    std::string myName;
    std::vector<std::unique_ptr<CFrameEvent>> myFrames;
    int myCurrentFrame = 0;
    uint32_t myFrameStart = 0;
    uint32_t myLastUpdate = 0;
    bool myLoop = true;
};

/// The sprite kind "sprite_animated": owns named animations and plays one of them. While it
/// plays, the tween updater ticks it whenever its current frame is due.
class CAnimatedSprite : public CSprite
{
public:
    static constexpr uint32_t DefaultMinimumUpdateMs = 250;

    CAnimatedSprite() = default;
    ~CAnimatedSprite() override;

    int GetType() const override { return SpriteTypeAnimated; }
    void Serialize(CXmlSerializer& serializer) override;
    /// Plays the first animation of that name from its first frame, unless it is already
    /// playing; a name no animation has restarts the current one.
    void PlayAnimation(const std::string& name) override;
    void Update() override;

    void StopAnimation();
    /// "" when none is current.
    std::string GetCurrentAnimationName() const;
    bool IsPlaying() const { return myPlaying; }
    int GetFrameIndex() const { return myFrameIndex; }
    uint32_t GetClock() const { return myClock; }
    float GetTimeMultiplier() const { return myTimeMultiplier; }
    void SetTimeMultiplier(float multiplier) { myTimeMultiplier = multiplier; }
    void AddAnimation(std::unique_ptr<CSpriteAnimation> animation);
    /// The first animation of that name; none when there is none.
    const CSpriteAnimation* FindAnimation(const std::string& name) const;
    size_t GetAnimationCount() const { return myAnimations.size(); }

    /// The updater time at which the sprite is to tick next.
    uint32_t GetDueTime() const;
    /// Advances the sprite's clock to the updater time `now` and runs Update.
    void Tick(uint32_t now);

private:
    void ReadAnimations(CXmlSerializer& serializer);

    std::vector<std::unique_ptr<CSpriteAnimation>> myAnimations;
    CSpriteAnimation* myCurrent = nullptr;
    int myFrameIndex = 0;
    /// The sprite's own animation time in milliseconds; 0 until its first tick.
    uint32_t myClock = 0;
    uint32_t myLastTick = 0;
    uint32_t myMinimumUpdateTime = DefaultMinimumUpdateMs;
    bool myPlaying = false;
    float myTimeMultiplier = 1.0f;
};
} // namespace tulk
