#include "skribo_full/play/cballkickbar.h"

#include "tulk/gfx/cpictureaccount.h"
#include "tulk/gfx/cslidersprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/gfx/cspritetween.h"

#include <algorithm>

namespace
{
/// A linear fade of the sprite to the alpha; the tween updater owns the tween.
void StartFade(tulk::CSprite* sprite, int alpha)
{
    new tulk::CExpressionTween(new tulk::CAlphaTween(sprite, alpha, 1), CBallKickBar::FadeMs, "t", true);
}
} // namespace

CBallKickBar::CBallKickBar(uint32_t timeoutMs) : myTimeout(timeoutMs)
{
    // The bar is the game's, also when a level's recording kicks the ball in the level's frame:
    // its pictures are made outside the level's account, never refused for the level's bounds.
    const tulk::CPictureScope gamePictures(nullptr);
    mySprite.Reset(tulk::GetSpriteFactory().LoadSprite(SpriteFile));
    if (tulk::CSprite* sprite = mySprite.Get())
    {
        sprite->SetSurfaceFlag(false);
        sprite->SetAlpha(0);
        StartFade(sprite, 255);
    }
}

float CBallKickBar::GetFill() const
{
    if (myTimeout == 0)
        return 0.0f;
    return std::clamp(1.0f - static_cast<float>(myElapsed) / static_cast<float>(myTimeout), 0.0f, 1.0f);
}

void CBallKickBar::Update(uint32_t stepMs)
{
    myElapsed += stepMs;
    tulk::CSprite* sprite = mySprite.Get();
    if (!sprite)
        return;
    if (sprite->GetType() == tulk::SpriteTypeSlider)
    {
        const tulk::CPictureScope gamePictures(nullptr);
        auto* slider = static_cast<tulk::CSliderSprite*>(sprite);
        const float fill = GetFill();
        if (slider->myValue != fill)
        {
            slider->myValue = fill;
            slider->UpdateLayout();
        }
    }
    if (!myFading && myTimeout - std::min(myElapsed, myTimeout) < FadeOutBeforeEndMs)
    {
        myFading = true;
        StartFade(sprite, 0);
        tulk::NewPointerTimedTask(mySprite, KeepAfterFadeMs);
    }
}
