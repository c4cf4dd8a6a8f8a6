/*
 * Keeps up to ten buttons per panel, each slot holding a button and a watch on its lifetime. It
 * also builds the fixed button sets of the main menu and the in-game menu from tables of slot,
 * picture and rectangle. The set builders add their buttons through AddButton and then start the
 * fade-in. The fade-out and the top-depth query read the sprites of the leaving slots through
 * GetButton, so every one of them skips slots that are empty or whose button is gone.
 */
#include "skribo_full/menu/cmenubutton.h"

#include "skribo_full/menu/menulevellist.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/cspritetween.h"
#include "tulk/widgets/cbuttonwidget.h"

#include <algorithm>

namespace
{
using tulk::CRect;

/// One button of a set: its slot, picture and design rectangle.
struct CButtonPlan
{
    int slot;
    const char* picture;
    CRect rect;
};

// Every rectangle of the main menu set is centred near x 513 (372 + 282 / 2 = 513), with rows
// about 66 units apart.
constexpr CButtonPlan ContinueButton{0, "data/gfx/ui/mainmenu_button0.xml", CRect(372, 312, 282, 64)};
constexpr CButtonPlan MainMenuSet[] = {
    {1, "data/gfx/ui/mainmenu_button1.xml", CRect(379, 378, 268, 64)},
    {7, "data/gfx/ui/mainmenu_button2.xml", CRect(307, 444, 413, 64)},
    {2, "data/gfx/ui/mainmenu_button5.xml", CRect(403, 509, 222, 64)},
    {5, "data/gfx/ui/mainmenu_button4.xml", CRect(418, 575, 190, 64)},
};
// The in-game set is centred the same way (281 + 464 / 2 = 513), with rows 72 units apart.
constexpr CButtonPlan OpenMenuContinue{0, "data/gfx/ui/openmenu_button0.xml", CRect(281, 352, 464, 64)};
constexpr CButtonPlan OpenMenuRestart{6, "data/gfx/ui/openmenu_button1.xml", CRect(267, 424, 492, 64)};
constexpr CButtonPlan OpenMenuMap{3, "data/gfx/ui/openmenu_button2.xml", CRect(365, 496, 296, 64)};
constexpr CButtonPlan OpenMenuMainMenu{5, "data/gfx/ui/openmenu_button3.xml", CRect(301, 568, 423, 64)};

/// The order in which the fade-in visits the slots.
constexpr int FadeInOrder[] = {0, 1, 7, 2, 8, 3, 4, 5, 6, 9};
/// The slots the fade-out and the top depth look at: the options (2), how-to (7) and slot 8
/// buttons stand apart from the set's leaving buttons.
constexpr int LeavingSlots[] = {0, 1, 3, 4, 5, 6, 9};

constexpr uint32_t FadeInMs = 2000;
constexpr uint32_t FadeOutMs = 1200;
constexpr int LowestTopDepth = -50;

void AddPlanned(CMenuButton& panel, const CButtonPlan& plan)
{
    panel.AddButton(plan.slot, plan.picture, plan.rect);
}

/// The sprite of the slot's button; empty without a button or a sprite.
tulk::CSharedPtr<tulk::CSprite> SlotSprite(const CMenuButton& panel, int slot)
{
    tulk::CButtonWidget* button = panel.GetButton(slot);
    return button != nullptr ? button->GetSprite() : tulk::CSharedPtr<tulk::CSprite>();
}

/// An alpha tween of the sprite to the target over the time, driven linearly; the tween
/// updater owns it from here on.
void StartAlphaTween(tulk::CSprite* sprite, int targetAlpha, uint32_t durationMs)
{
    new tulk::CExpressionTween(new tulk::CAlphaTween(sprite, targetAlpha, 1), durationMs, "t", true);
}
} // namespace

CMenuButton::CMenuButton(tulk::CWidget* parent, const tulk::CRect& designRect, const std::string& name)
    : tulk::CWidget(parent, designRect, false, name, std::string())
{
}

tulk::CButtonWidget* CMenuButton::AddButton(int slot, const std::string& spriteFile,
                                            const tulk::CRect& designRect)
{
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    // GetButton gives null for an empty slot or a deleted button, and deleting null does nothing,
    // so only a live button is removed.
    delete GetButton(slot);
    auto* button = new tulk::CButtonWidget(this, designRect, false, ButtonName, spriteFile);
    // The watch lets GetButton see later that the button was deleted elsewhere, for instance
    // through the widget tree, and return null instead of a dangling pointer.
    myButtons[size_t(slot)] = CSlot{button, button->Watch()};
    return button;
}

tulk::CButtonWidget* CMenuButton::GetButton(int slot) const
{
    if (slot < 0 || slot >= SlotCount)
        return nullptr;
    const CSlot& entry = myButtons[size_t(slot)];
    return entry.watch.IsAlive() ? entry.button : nullptr;
}

void CreateMainMenuButtons(CMenuButton& panel, bool continueOffered)
{
    if (continueOffered)
        AddPlanned(panel, ContinueButton);
    for (const CButtonPlan& plan : MainMenuSet)
        AddPlanned(panel, plan);
    FadeInMenuButtons(panel);
}

void CreateOpenMenuButtons(CMenuButton& panel)
{
    AddPlanned(panel, OpenMenuContinue);
    AddPlanned(panel, OpenMenuRestart);
    // The map button appears only once at least one star is collected; otherwise slot 3 stays
    // empty.
    if (CountCollectedStars() > 0)
        AddPlanned(panel, OpenMenuMap);
    AddPlanned(panel, OpenMenuMainMenu);
    FadeInMenuButtons(panel);
}

void CreateOpenMenuButtonsSmall(CMenuButton& panel)
{
    AddPlanned(panel, OpenMenuMap);
    AddPlanned(panel, OpenMenuMainMenu);
    FadeInMenuButtons(panel);
}

void FadeInMenuButtons(CMenuButton& panel)
{
    // FadeInOrder lists each of the ten slots once, and all the tweens start in this one call, so
    // the order only fixes the order in which they are created.
    for (int slot : FadeInOrder)
    {
        const tulk::CSharedPtr<tulk::CSprite> sprite = SlotSprite(panel, slot);
        if (!sprite.IsValid())
            continue;
        // The alpha is forced to 0 first, so the fade starts from invisible even for a sprite that
        // was shown before.
        sprite->SetAlpha(0);
        StartAlphaTween(sprite.Get(), 255, FadeInMs);
    }
}

void FadeOutMenuButtons(CMenuButton& panel)
{
    for (int slot : LeavingSlots)
    {
        const tulk::CSharedPtr<tulk::CSprite> sprite = SlotSprite(panel, slot);
        if (sprite.IsValid())
            StartAlphaTween(sprite.Get(), 0, FadeOutMs);
    }
}

int GetMenuButtonsTopDepth(const CMenuButton& panel)
{
    // Example: sprites at depths 10 and -70 give 10; a single sprite at -70 gives -50.
    int top = LowestTopDepth;
    for (int slot : LeavingSlots)
    {
        const tulk::CSharedPtr<tulk::CSprite> sprite = SlotSprite(panel, slot);
        if (sprite.IsValid())
            top = std::max(top, sprite->GetZ());
    }
    return top;
}
