#include "skribo_full/flow/cstardisplay.h"

#include "skribo_full/flow/cmenueffectkinds.h"
#include "skribo_full/play/ctweencurve.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/gfx/cpictureaccount.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/kernel/cglobaltimer.h"

#include <memory>
#include <string>

namespace
{
constexpr int BigStarWidth = 66;
constexpr int BigStarHeight = 63;
constexpr int BigStarPivotX = 33;
constexpr int BigStarPivotY = 56;

/// The sprite of the description, made visible at full alpha when it could be read.
void LoadInto(tulk::CSharedPtr<tulk::CSprite>& holder, const char* file)
{
    holder.Reset(tulk::GetSpriteFactory().LoadSprite(file));
    if (holder.IsValid())
        holder->SetAlpha(255);
}

/// Gives the sprite's effect a fade-in, unless one is still running.
void StartFadeIn(CMenuEffectList& effects, const tulk::CSharedPtr<tulk::CSprite>& sprite)
{
    CMenuEffect* effect = effects.FindOrAdd(sprite);
    if (effect->HasKind() && !effect->IsFinished())
        return;
    effect->SetKind(std::make_unique<CFadeEffectKind>(0, 255, &GetDefaultTweenCurve()),
                    CStarDisplay::FadeInMs);
}
} // namespace

CStarDisplay::CStarDisplay() : tulk::CTimer(tulk::GetGlobalTimer())
{
    myCount = GetLevelList().CountListedStars();
    CreateSmallDisplay();
}

CStarDisplay::~CStarDisplay()
{
    myCountText.Release();
    myStarIcon.Release();
    myEffects.Clear();
}

void CStarDisplay::CreateSmallDisplay()
{
    // The display is the game's: a star a level's frame takes (or a level's reset) makes its
    // pictures outside the level's account, never refused for the level's bounds.
    const tulk::CPictureScope gamePictures(nullptr);
    if (!myCountText.IsValid())
        LoadInto(myCountText, CountTextFile);
    if (!myStarIcon.IsValid())
        LoadInto(myStarIcon, StarIconFile);
    if (GetTime() > myCountRefreshTime && myCountText.IsValid())
        myCountText->SetText("x " + std::to_string(myCount));
}

void CStarDisplay::Create()
{
    // A level's reset shows it again from inside the level's frame.
    const tulk::CPictureScope gamePictures(nullptr);
    CreateSmallDisplay();
    if (myFadeStarted)
        return;
    StartFadeIn(myEffects, myStarIcon);
    StartFadeIn(myEffects, myCountText);
    myFadeStarted = true;
}

void CStarDisplay::ShowBigStar(float x, float y)
{
    myBigStarEndTime = GetTime() + BigStarRiseMs;
    const tulk::CPictureScope gamePictures(nullptr);
    tulk::CSharedPtr<tulk::CSprite> star(tulk::GetSpriteFactory().LoadSprite(BigStarFile));
    if (!star.IsValid())
        return;
    star->SetCenterPoint(BigStarPivotX, BigStarPivotY);
    star->Resize(BigStarWidth, BigStarHeight);
    const float startX = (x + 33.0f) - 33.0f;
    const float startY = (y + 56.0f) - 31.5f;
    const float endX = x;
    const float endY = y - 15.0f;
    star->MoveToInt(int(startX), int(startY));
    CMenuEffect* effect = myEffects.Add(star);
    effect->SetKind(std::make_unique<CMoveEffectKind>(startX, startY, endX, endY, &GetDefaultTweenCurve()),
                    BigStarRiseMs);
    // The effect now holds the only handle: the star goes when its rise has finished.
}

void CStarDisplay::Hide()
{
    myCountText.Release();
    myStarIcon.Release();
    myEffects.Clear();
    myCountRefreshTime = 0;
}

void CStarDisplay::Update()
{
    const uint32_t now = GetTime();
    if (now - myLastUpdate <= StepMs)
        return;
    myLastUpdate = now;
    myEffects.Update(StepMs);
    if (myCountRefreshTime != 0 && now > myCountRefreshTime)
    {
        CreateSmallDisplay();
        myCountRefreshTime = 0;
    }
}
