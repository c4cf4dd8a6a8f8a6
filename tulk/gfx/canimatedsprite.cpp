/*
 * Implements sprite animations as ordered frame events, and the animated sprite that plays one of
 * them on its own scaled clock. The tween updater calls Tick with its time. Tick advances myClock
 * by the elapsed time times the multiplier, then calls Update, which hands the clock to the
 * current animation's Advance. Advance fires the current frame and then moves to the next one,
 * wraps around when looping, or stops the sprite at the end. GetDueTime converts the next frame's
 * deadline on the clock back to updater time. Both classes read and write themselves as XML
 * elements.
 */
#include "tulk/gfx/canimatedsprite.h"

#include "tulk/gfx/ctweenupdater.h"
#include "tulk/xml/cxmlserializer.h"

#include <cmath>

namespace tulk
{
namespace
{
constexpr const char* AnimationElement = "Animation";
constexpr const char* FrameElement = "Frame";
} // namespace

const CFrameEvent* CSpriteAnimation::GetCurrentFrameEvent() const
{
    // Guards both ends, so a stale index answers null instead of reading outside the vector.
    if (myCurrentFrame < 0 || size_t(myCurrentFrame) >= myFrames.size())
        return nullptr;
    return myFrames[size_t(myCurrentFrame)].get();
}

void CSpriteAnimation::AddFrame(std::unique_ptr<CFrameEvent> frame)
{
    if (frame)
        myFrames.push_back(std::move(frame));
}

void CSpriteAnimation::Serialize(CXmlSerializer& serializer)
{
    SerializeAttribute(serializer, "name", myName);
    SerializeAttribute(serializer, "loop", myLoop);
    if (serializer.IsWriting())
    {
        for (const std::unique_ptr<CFrameEvent>& frame : myFrames)
        {
            CXmlNodePtr node = MakeXmlNode(FrameElement);
            CXmlSerializer writer(node.get(), CXmlSerializer::Mode::Writing);
            frame->Serialize(writer);
            serializer.AddChild(std::move(node));
        }
        return;
    }
    // Reading turns each "Frame" child into a frame event and skips other children; AddFrame drops
    // a null one.
    for (CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != FrameElement)
            continue;
        CXmlSerializer reader(child, CXmlSerializer::Mode::Reading);
        AddFrame(ReadFrameEvent(reader));
    }
}

int CSpriteAnimation::Advance(CSprite* sprite, int index, uint32_t now)
{
    if (myFrames.empty())
        return index;
    // An index read from a description may lie past the frames of this animation.
    if (index < 0 || size_t(index) >= myFrames.size())
        index = 0;
    // A new index restarts the measure of the frame's length at now.
    if (index != myCurrentFrame)
    {
        myFrameStart = now;
        myCurrentFrame = index;
    }
    const bool finished = myFrames[size_t(index)]->Fire(sprite, now - myLastUpdate);
    // The frame moves on when Fire reports it finished or its length has passed since
    // myFrameStart. For example, a 100 ms frame started at 1000 stays at 1099 and moves on at
    // 1100.
    if (!finished && now - myFrameStart < myFrames[size_t(myCurrentFrame)]->GetFrameLength())
    {
        myLastUpdate = now;
        return myCurrentFrame;
    }
    // On the last frame, a looping animation wraps to 0; otherwise the index stays on the last
    // frame and the sprite stops.
    if (size_t(myCurrentFrame) + 1 < myFrames.size())
        ++myCurrentFrame;
    else if (myLoop)
        myCurrentFrame = 0;
    else if (auto* animated = dynamic_cast<CAnimatedSprite*>(sprite))
        animated->StopAnimation();
    myFrameStart = now;
    myLastUpdate = now;
    return myCurrentFrame;
}

CAnimatedSprite::~CAnimatedSprite()
{
    // The updater is only told to drop this sprite while it still exists.
    if (CTweenUpdater::SingletonExists())
        GetTweenUpdater().RemoveAnimatedSprite(this);
}

void CAnimatedSprite::AddAnimation(std::unique_ptr<CSpriteAnimation> animation)
{
    if (animation)
        myAnimations.push_back(std::move(animation));
}

const CSpriteAnimation* CAnimatedSprite::FindAnimation(const std::string& name) const
{
    for (const std::unique_ptr<CSpriteAnimation>& animation : myAnimations)
    {
        if (animation->GetName() == name)
            return animation.get();
    }
    return nullptr;
}

void CAnimatedSprite::ReadAnimations(CXmlSerializer& serializer)
{
    for (CXmlNode* child = serializer.GetCurrent()->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != AnimationElement)
            continue;
        auto animation = std::make_unique<CSpriteAnimation>();
        CXmlSerializer reader(child, CXmlSerializer::Mode::Reading);
        animation->Serialize(reader);
        AddAnimation(std::move(animation));
    }
}

void CAnimatedSprite::Serialize(CXmlSerializer& serializer)
{
    CSprite::Serialize(serializer);
    // When reading, the element fills `current`, and the name is looked up only after the
    // animations are read.
    std::string current = GetCurrentAnimationName();
    SerializeElement(serializer, "CurrentAnimation", current);
    SerializeElement(serializer, "CurrentFrame", myFrameIndex);
    SerializeElement(serializer, "MiniumUpdateTime", myMinimumUpdateTime);
    SerializeElement(serializer, "Play", myPlaying);
    SerializeElement(serializer, "TimeMultiply", myTimeMultiplier);
    if (serializer.IsWriting())
    {
        for (const std::unique_ptr<CSpriteAnimation>& animation : myAnimations)
        {
            CXmlNodePtr node = MakeXmlNode(AnimationElement);
            CXmlSerializer writer(node.get(), CXmlSerializer::Mode::Writing);
            animation->Serialize(writer);
            serializer.AddChild(std::move(node));
        }
        return;
    }
    ReadAnimations(serializer);
    // Clearing myCurrent makes PlayAnimation restart, which also sets the CurrentFrame just read
    // back to 0.
    myCurrent = nullptr;
    if (!current.empty())
        PlayAnimation(current);
}

void CAnimatedSprite::PlayAnimation(const std::string& name)
{
    // Replaying the animation that is already playing keeps its frame and clock; a stopped sprite
    // always restarts.
    const bool restart = !myCurrent || myCurrent->GetName() != name || !myPlaying;
    if (restart)
    {
        for (const std::unique_ptr<CSpriteAnimation>& animation : myAnimations)
        {
            if (animation->GetName() == name)
            {
                myCurrent = animation.get();
                break;
            }
        }
        myFrameIndex = 0;
        // A clock of 0 tells Tick to start the clock at the updater's time instead of adding to
        // it.
        myClock = 0;
    }
    myPlaying = true;
    // Registration happens on every call, whether or not the animation restarted.
    GetTweenUpdater().AddAnimatedSprite(this);
}

void CAnimatedSprite::Update()
{
    if (myCurrent && myPlaying)
        myFrameIndex = myCurrent->Advance(this, myFrameIndex, myClock);
}

void CAnimatedSprite::StopAnimation()
{
    myPlaying = false;
    if (CTweenUpdater::SingletonExists())
        GetTweenUpdater().RemoveAnimatedSprite(this);
}

std::string CAnimatedSprite::GetCurrentAnimationName() const
{
    return myCurrent ? myCurrent->GetName() : std::string();
}

uint32_t CAnimatedSprite::GetDueTime() const
{
    const CFrameEvent* frame = myCurrent ? myCurrent->GetCurrentFrameEvent() : nullptr;
    // Without a frame to wait for (no animation, or one without frames) the sprite idles.
    if (!frame || !(myTimeMultiplier > 0.0f))
        return myLastTick + myMinimumUpdateTime;
    const uint32_t clockDue = myCurrent->GetLastUpdate() + frame->GetDuration();
    // Before the first tick, or at a multiplier of 1, the deadline needs no conversion.
    if (myClock == 0 || myTimeMultiplier == 1.0f)
        return clockDue;
    // The frame is due on the sprite's clock, which runs `multiplier` times as fast as the
    // updater's time: the wait left is converted back, or a fast clock would fall ever later.
    const int32_t left = int32_t(clockDue - myClock);
    if (left <= 0)
        return myLastTick;
    // Rounded up so the tick never comes before the frame is due. For example, 150 clock ms left
    // at a multiplier of 2 gives 75 updater ms, and at 0.4 gives 375.
    return myLastTick + uint32_t(std::ceil(double(left) / double(myTimeMultiplier)));
}

void CAnimatedSprite::Tick(uint32_t now)
{
    if (myClock == 0)
        myClock = now;
    else if (myTimeMultiplier > 0.0f)
        myClock += uint32_t(float(now - myLastTick) * myTimeMultiplier);
    myLastTick = now;
    Update();
}
} // namespace tulk
