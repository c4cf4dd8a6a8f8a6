#pragma once

#include "tulk/widgets/clifetoken.h"
#include "tulk/widgets/cwidget.h"

#include <array>
#include <string>

namespace tulk
{
class CButtonWidget;
}

/// A panel of menu buttons: a widget without a picture of its own whose children are the
/// buttons of one set, each kept in one of ten slots. The slot says what a button means to
/// the menu that made the set (the main menu, the in-game menu, the editor's menu); the
/// maker connects the clicks. Deleting the panel deletes its buttons.
class CMenuButton : public tulk::CWidget
{
public:
    static constexpr int SlotCount = 10;
    /// The widget name of every button of the sets.
    static constexpr const char* ButtonName = "budget_button";

    /// On the parent, at the rectangle of the 1024 x 768 design space.
    CMenuButton(tulk::CWidget* parent, const tulk::CRect& designRect, const std::string& name);

    /// A new button of the panel in the slot, showing the sprite description, at a design
    /// rectangle given in the desktop's coordinates (not the panel's). A button already in the
    /// slot is deleted first. None for a slot outside 0..9.
    tulk::CButtonWidget* AddButton(int slot, const std::string& spriteFile, const tulk::CRect& designRect);
    /// The button of the slot; none when the slot is empty or its button was deleted.
    tulk::CButtonWidget* GetButton(int slot) const;

private:
    struct CSlot
    {
        tulk::CButtonWidget* button = nullptr;
        tulk::CLifeToken::CWatch watch;
    };
    std::array<CSlot, SlotCount> myButtons;
};

/// The main menu's set: continue (slot 0, only when offered), new game (1), how to play (7),
/// options (2) and quit (5); the buttons then fade in.
void CreateMainMenuButtons(CMenuButton& panel, bool continueOffered);
/// The in-game menu's set: continue (slot 0), restart (6), the map (3, once the player has
/// collected a star) and the main menu (5); the buttons then fade in.
void CreateOpenMenuButtons(CMenuButton& panel);
/// The in-game menu's set over the map: the map (3) and the main menu (5); then the fade-in.
void CreateOpenMenuButtonsSmall(CMenuButton& panel);

/// Every button's sprite from alpha 0 to 255 over 2000 ms (the graphics task runs the tweens).
void FadeInMenuButtons(CMenuButton& panel);
/// The sprites of slots 0, 1, 3, 4, 5, 6 and 9 from their alpha to 0 over 1200 ms; slots 2, 7
/// and 8 keep theirs.
void FadeOutMenuButtons(CMenuButton& panel);
/// The largest depth value among the sprites of slots 0, 1, 3, 4, 5, 6 and 9, never less than
/// -50 (also -50 without any such sprite): the menus stack their own sprites from there.
int GetMenuButtonsTopDepth(const CMenuButton& panel);
