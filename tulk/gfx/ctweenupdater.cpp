#include "tulk/gfx/ctweenupdater.h"

#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/cspritetween.h"

#include <iterator>
#include <vector>

namespace tulk
{
CTweenUpdater::~CTweenUpdater()
{
    // Each tween's destructor looks for the updater: let go of the list first.
    std::list<CSpriteTween*> tweens;
    tweens.swap(myTweens);
    myCurrentTween = nullptr;
    for (CSpriteTween* tween : tweens)
        delete tween;
    myAnimated.clear();
    myAnimatedPlaces.clear();
}

void CTweenUpdater::Update(uint32_t now)
{
    myCurrentTime = now;
    UpdateTweens(now);
    UpdateAnimatedSprites(now);
}

void CTweenUpdater::UpdateTweens(uint32_t now)
{
    auto it = myTweens.begin();
    while (it != myTweens.end())
    {
        CSpriteTween* tween = *it;
        myCurrentTween = tween;
        tween->Update(now);
        // Deleted meanwhile (it or its sprite went away): its place in the list is gone too.
        if (myCurrentTween != tween)
            break;
        const auto next = std::next(it);
        if (tween->IsFinished())
        {
            myTweens.erase(it);
            myCurrentTween = nullptr;
            delete tween;
        }
        it = next;
    }
    myCurrentTween = nullptr;
}

void CTweenUpdater::UpdateAnimatedSprites(uint32_t now)
{
    for (auto it = myAnimated.begin(); it != myAnimated.end(); ++it)
    {
        CAnimatedSprite* sprite = *it;
        if (sprite->GetDueTime() > now)
            break;
        myCurrentAnimated = sprite;
        sprite->Tick(now);
        if (myCurrentAnimated != sprite)
            break;
    }
    myCurrentAnimated = nullptr;
    SortAnimatedSprites();
}

void CTweenUpdater::SortAnimatedSprites()
{
    // Stable, and a list keeps its elements where they are in memory, so myAnimatedPlaces holds.
    myAnimated.sort([](const CAnimatedSprite* a, const CAnimatedSprite* b)
                    { return a->GetDueTime() < b->GetDueTime(); });
}

void CTweenUpdater::AddTween(CSpriteTween* tween)
{
    if (tween)
        myTweens.push_back(tween);
}

void CTweenUpdater::RemoveTween(CSpriteTween* tween)
{
    myTweens.remove(tween);
    if (myCurrentTween == tween)
        myCurrentTween = nullptr;
}

void CTweenUpdater::RemoveTweensOfSprite(const CSprite* sprite)
{
    std::vector<CSpriteTween*> doomed;
    for (CSpriteTween* tween : myTweens)
        if (tween->UsesSprite(sprite))
            doomed.push_back(tween);
    for (CSpriteTween* tween : doomed)
        delete tween; // its destructor takes it out of the list
}

void CTweenUpdater::AddAnimatedSprite(CAnimatedSprite* sprite)
{
    if (!sprite)
        return;
    RemoveAnimatedSprite(sprite);
    // Sprites made together are due together, so a new one mostly goes behind the last after
    // one comparison. One due earlier goes in front of those due later, behind those due at the
    // same time, where the stable sort of an update would have put it.
    const uint32_t due = sprite->GetDueTime();
    auto place = myAnimated.end();
    while (place != myAnimated.begin() && (*std::prev(place))->GetDueTime() > due)
        --place;
    myAnimatedPlaces[sprite] = myAnimated.insert(place, sprite);
}

void CTweenUpdater::RemoveAnimatedSprite(const CAnimatedSprite* sprite)
{
    const auto place = myAnimatedPlaces.find(sprite);
    if (place != myAnimatedPlaces.end())
    {
        myAnimated.erase(place->second);
        myAnimatedPlaces.erase(place);
    }
    if (myCurrentAnimated == sprite)
        myCurrentAnimated = nullptr;
}

bool CTweenUpdater::HasAnimatedSprite(const CAnimatedSprite* sprite) const
{
    return myAnimatedPlaces.count(sprite) != 0;
}

const std::list<CAnimatedSprite*>& CTweenUpdater::GetAnimatedSprites() const
{
    return myAnimated;
}
} // namespace tulk
