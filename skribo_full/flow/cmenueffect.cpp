/*
 * Drives menu animations. Each CMenuEffect advances its own millisecond clock and turns it into a
 * 0..1 progress, which its kind applies to its sprite. CMenuEffectList steps all the effects,
 * dropping finished ones and appending their follow-ups.
 */
#include "skribo_full/flow/cmenueffect.h"

#include "tulk/gfx/csprite.h"

void CMenuEffect::SetKind(std::unique_ptr<CMenuEffectKind> kind, uint32_t durationMs)
{
    myKind = std::move(kind);
    myDuration = durationMs;
    myTime = 0;
    myReverse = false;
    myFinished = false;
    myPingPong = false;
    myNext.reset();
}

void CMenuEffect::Update(uint32_t dt)
{
    // Signed so that the reverse leg can take the time below 0, which is how its end is detected.
    const int32_t step = int32_t(dt);
    if (myReverse)
    {
        myTime -= step;
        if (myTime < 0)
        {
            if (myPingPong)
                myReverse = false;
            else
                myFinished = true;
        }
    }
    else
    {
        myTime += step;
        // A zero duration ends at the first step, even a step of 0 ms.
        if (myTime > int32_t(myDuration) || myDuration == 0)
        {
            if (myPingPong)
                myReverse = true;
            else
                myFinished = true;
        }
    }
    // For example, duration 200 and an overshot time of 250 give 1.25, clamped to 1; with a zero
    // duration, forward shows 1 and reversed shows 0.
    float progress = myDuration == 0 ? (myReverse ? 0.0f : 1.0f) : float(myTime) / float(myDuration);
    if (progress >= 1.0f)
        progress = 1.0f;
    else if (progress <= 0.0f)
        progress = 0.0f;
    if (myKind && mySprite.IsValid())
        myKind->Apply(progress, *mySprite);
}

CMenuEffect* CMenuEffectList::Add(const tulk::CSharedPtr<tulk::CSprite>& sprite)
{
    myEffects.push_back(std::make_unique<CMenuEffect>(sprite));
    return myEffects.back().get();
}

CMenuEffect* CMenuEffectList::FindOrAdd(const tulk::CSharedPtr<tulk::CSprite>& sprite)
{
    for (const std::unique_ptr<CMenuEffect>& effect : myEffects)
    {
        if (effect->GetSprite() == sprite.Get())
            return effect.get();
    }
    return Add(sprite);
}

bool CMenuEffectList::StopEffectsOn(const tulk::CSharedPtr<tulk::CSprite>& sprite)
{
    bool found = false;
    for (const std::unique_ptr<CMenuEffect>& effect : myEffects)
    {
        if (effect->GetSprite() == sprite.Get())
        {
            effect->Finish();
            found = true;
        }
    }
    return found;
}

void CMenuEffectList::Update(uint32_t dt)
{
    // end() is read on every turn, so follow-ups appended here are reached by this walk.
    for (auto effect = myEffects.begin(); effect != myEffects.end();)
    {
        if (!(*effect)->IsFinished())
        {
            (*effect)->Update(dt);
            ++effect;
            continue;
        }
        // The follow-up goes to the back, after the effects already there, so this same walk
        // reaches it and advances it with the same dt.
        if (std::unique_ptr<CMenuEffect> next = (*effect)->TakeNext())
            myEffects.push_back(std::move(next));
        // erase returns the next element, so the walk goes on without skipping one.
        effect = myEffects.erase(effect);
    }
}
