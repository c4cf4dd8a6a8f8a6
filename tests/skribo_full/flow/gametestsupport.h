#pragma once

#include "skribo_full/flow/cstardisplay.h"
#include "skribo_full/flow/clevelmapcontroller.h"
#include "skribo_full/flow/igamemenu.h"
#include "skribo_full/menu/cgamemenu.h"
#include "tulk/gfx/ctextsprite.h"
#include "tulk/kernel/cglobaltimer.h"

#include "tests/skribo_full/menu/menutestsupport.h"

#include <string>

namespace gametest
{
/// The menus' world (real descriptions from the program folder's packs, blocks for pictures,
/// a fake game clock, options at their defaults, an empty level list) with the global timer
/// on the fake clock; sessions open the real in-game menu and its button.
class GameTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterGameMenus();
        tulk::RegisterTextSprite();
        tulk::CGlobalTimer::DeleteSingleton();
        tulk::GetGlobalTimer();
        // Game time past 0, as it always is once the game runs.
        clock.Advance(10);
    }
    void TearDown() override
    {
        tulk::CGlobalTimer::DeleteSingleton();
        GetGameMenuFactory() = CGameMenuFactory();
        MenuTest::TearDown();
    }

    /// The text the display's counter shows; "-" without a text sprite.
    static std::string CountText(const CStarDisplay& display)
    {
        const auto* text = dynamic_cast<const tulk::CTextSprite*>(display.GetCountText());
        return text != nullptr ? text->GetText() : "-";
    }
    /// How many of the display's effects move a big star.
    static int BigStars(const CStarDisplay& display)
    {
        int count = 0;
        for (const auto& effect : display.GetEffects().GetEffects())
            count +=
                effect->GetSprite() != nullptr && effect->GetSprite()->GetName() == CStarDisplay::BigStarFile;
        return count;
    }
};
} // namespace gametest
