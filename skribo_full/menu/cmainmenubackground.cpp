/*
 * Loads and animates the main menu's scene. The constructor loads each sprite and registers
 * rotation swings in the effect list. UpdateMainMenuBackground advances that list in fixed steps
 * measured from the timer's mark. The alpha setters show or hide every scene sprite except the
 * notice.
 */
#include "skribo_full/menu/cmainmenubackground.h"

#include "skribo_full/flow/cmenueffectkinds.h"
#include "skribo_full/play/ctweencurve.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritefactory.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/util/random.h"

#include <string>

namespace
{
constexpr const char* NoticeFile = "data/gfx/ui/copyright.xml";

tulk::CSharedPtr<tulk::CSprite> Load(const std::string& fileName)
{
    // A failed load gives an empty pointer, which SetSceneAlpha skips.
    return tulk::CSharedPtr<tulk::CSprite>(tulk::GetSpriteFactory().LoadSprite(fileName));
}

/// 2000 ms and a random part, so the branches never swing in step.
uint32_t BranchSwingMs()
{
    return uint32_t(2000 + tulk::RandomInt(0, 3000));
}
} // namespace

CMainMenuBackground::CMainMenuBackground() : myTimer(tulk::GetGlobalTimer())
{
    myBackgroundSprite = Load("data/gfx/ui/main_menu_background.xml");
    myNotice = Load(NoticeFile);
    for (int i = 0; i < BranchCount; ++i)
        myBranches[size_t(i)] = Load("data/gfx/ui/main_menu_branch_0" + std::to_string(i + 1) + ".xml");
    myRippedEdges[0] = Load("data/gfx/ui/main_menu_ripped_left.xml");
    myRippedEdges[1] = Load("data/gfx/ui/main_menu_ripped_right.xml");
    myApple = Load("data/gfx/ui/main_menu_apple.xml");

    // The apple swings between -0.25 and 0.25 radians in 1000 ms; branch 0 gets no swing.
    AddSwing(myApple, -0.25f, 0.25f, 1000);
    AddSwing(myBranches[1], 0.0f, 0.1f, BranchSwingMs());
    AddSwing(myBranches[2], 0.0f, -0.1f, BranchSwingMs());
    AddSwing(myBranches[3], 0.0f, -0.1f, BranchSwingMs());
}

void CMainMenuBackground::AddSwing(const tulk::CSharedPtr<tulk::CSprite>& sprite, float fromRadians,
                                   float toRadians, uint32_t durationMs)
{
    CMenuEffect* effect = myEffectList.Add(sprite);
    effect->SetKind(std::make_unique<CRotateEffectKind>(fromRadians, toRadians, &GetDefaultTweenCurve()),
                    durationMs);
    effect->SetPingPong(true);
}

void CMainMenuBackground::UpdateMainMenuBackground()
{
    // When 40 ms have passed since the mark, still only one 15 ms step runs and the mark is reset,
    // so the other 25 ms are dropped.
    if (myTimer.GetTimeSinceMark() <= StepMs)
        return;
    myTimer.SetMark();
    myEffectList.Update(StepMs);
}

void CMainMenuBackground::HideMainMenuBackground()
{
    SetSceneAlpha(0);
}

void CMainMenuBackground::ShowMainMenuBackground()
{
    SetSceneAlpha(255);
}

void CMainMenuBackground::ReloadNotice()
{
    myNotice = Load(NoticeFile);
}

void CMainMenuBackground::SetSceneAlpha(unsigned char alpha)
{
    const auto set = [alpha](const tulk::CSharedPtr<tulk::CSprite>& sprite)
    {
        if (sprite.IsValid())
            sprite->SetAlpha(alpha);
    };
    set(myBackgroundSprite);
    for (const tulk::CSharedPtr<tulk::CSprite>& branch : myBranches)
        set(branch);
    for (const tulk::CSharedPtr<tulk::CSprite>& edge : myRippedEdges)
        set(edge);
    set(myApple);
}
