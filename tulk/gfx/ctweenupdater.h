#pragma once

#include "tulk/util/csingleton.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

namespace tulk
{
class CAnimatedSprite;
class CSprite;
class CSpriteTween;

/// Advances every running tween and every animated sprite whose next frame is due, once per
/// graphics frame, with the graphics task's time in milliseconds. Owns the tweens: a finished
/// tween is deleted by the update in which it finishes, and deleting the updater deletes the
/// tweens left. Animated sprites are not owned; they leave the list when stopped or destroyed.
class CTweenUpdater : public CSingleton<CTweenUpdater>
{
public:
    ~CTweenUpdater() override;

    void Update(uint32_t now);
    /// The time of the last Update; new tweens start from it.
    uint32_t GetCurrentTime() const { return myCurrentTime; }

    /// Called by the tween's constructor: the updater owns the tween from then on.
    void AddTween(CSpriteTween* tween);
    /// Takes the tween out of the list without deleting it (its destructor calls this).
    void RemoveTween(CSpriteTween* tween);
    /// Deletes every tween acting on the sprite (the sprite is going away).
    void RemoveTweensOfSprite(const CSprite* sprite);
    size_t GetTweenCount() const { return myTweens.size(); }

    /// Lists the sprite at its place in due-time order; a listed sprite moves there. Adding a
    /// sprite due no earlier than the last, as sprites made together are, and removing one take
    /// the same few steps however many sprites are listed: a level of thousands of stars loads
    /// in time linear in their number.
    void AddAnimatedSprite(CAnimatedSprite* sprite);
    void RemoveAnimatedSprite(const CAnimatedSprite* sprite);
    bool HasAnimatedSprite(const CAnimatedSprite* sprite) const;
    /// In due-time order (the order is restored after each update, as ticks move due times).
    const std::list<CAnimatedSprite*>& GetAnimatedSprites() const;

private:
    friend class CSingleton<CTweenUpdater>;
    CTweenUpdater() = default;

    void UpdateTweens(uint32_t now);
    void UpdateAnimatedSprites(uint32_t now);
    void SortAnimatedSprites();

    uint32_t myCurrentTime = 0;
    std::list<CAnimatedSprite*> myAnimated;
    /// Where each listed sprite stands in myAnimated.
    std::unordered_map<const CAnimatedSprite*, std::list<CAnimatedSprite*>::iterator> myAnimatedPlaces;
    /// Cleared when the sprite being ticked leaves the list meanwhile.
    CAnimatedSprite* myCurrentAnimated = nullptr;
    std::list<CSpriteTween*> myTweens;
    /// Cleared when the tween being updated is deleted meanwhile.
    CSpriteTween* myCurrentTween = nullptr;
};

/// The tween updater, created on first use.
inline CTweenUpdater& GetTweenUpdater()
{
    return CTweenUpdater::GetSingleton();
}
} // namespace tulk
