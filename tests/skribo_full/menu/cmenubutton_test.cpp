/*
 * Tests the menu button panels built by the main menu and in-game builders: which slots each set
 * fills, with which picture and screen rectangle, how the set fades in and out, what top depth it
 * reports, and how slots read when empty or out of range. Slots turns a panel into a map from slot
 * to picture and rectangle text and checks each button's name and parent on the way; Planned
 * builds the expected text from a design rectangle through ScreenRect. Tween timing is driven by
 * hand through TweensAt from the base time in myTweenStart.
 */
#include "skribo_full/menu/cmenubutton.h"

#include "tests/skribo_full/menu/menutestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using menutest::ScreenRect;
using tulk::CRect;

/// Slot to picture and screen rectangle of every button present.
std::map<int, std::string> Slots(const CMenuButton& panel)
{
    std::map<int, std::string> slots;
    for (int slot = 0; slot < CMenuButton::SlotCount; ++slot)
    {
        // GetButton gives null for a slot with no button, so only filled slots enter the map.
        if (const tulk::CButtonWidget* button = panel.GetButton(slot))
        {
            slots[slot] = menutest::PictureOf(button) + " " + menutest::RectText(button->GetRect());
            EXPECT_EQ(button->GetName(), "budget_button");
            EXPECT_EQ(button->GetParent(), &panel);
        }
    }
    return slots;
}

std::string Planned(const char* picture, const CRect& design)
{
    // Expected text is the ui picture path, then the design rectangle turned into screen pixels,
    // in the format RectText gives the actual button.
    return std::string("data/gfx/ui/") + picture + " " + menutest::RectText(ScreenRect(design));
}

class MenuButtonTest : public menutest::MenuTest
{
protected:
    CMenuButton& MakePanel()
    {
        return *new CMenuButton(&tulk::GetDesktopWidget(), CRect(361, 280, 302, 392), "mainmenu Window");
    }
    /// Runs the tween updater at `ms` after the fades started.
    void TweensAt(uint32_t ms) { tulk::GetTweenUpdater().Update(myTweenStart + ms); }

    // Base time in ms at which a test starts its fades; TweensAt adds its offset to it.
    uint32_t myTweenStart = 5000;
};

TEST_F(MenuButtonTest, TheMainMenuSetKeepsItsSlotsAndRectanglesWithAndWithoutContinue)
{
    // Slot numbers do not follow the screen order: slot 7 sits between slots 1 and 2 from top to
    // bottom.
    const std::map<int, std::string> withoutContinue = {
        {1, Planned("mainmenu_button1.xml", CRect(379, 378, 268, 64))},
        {7, Planned("mainmenu_button2.xml", CRect(307, 444, 413, 64))},
        {2, Planned("mainmenu_button5.xml", CRect(403, 509, 222, 64))},
        {5, Planned("mainmenu_button4.xml", CRect(418, 575, 190, 64))}};
    CMenuButton& without = MakePanel();
    CreateMainMenuButtons(without, false);
    EXPECT_EQ(Slots(without), withoutContinue);
    delete &without;

    CMenuButton& with = MakePanel();
    CreateMainMenuButtons(with, true);
    std::map<int, std::string> withContinue = withoutContinue;
    // The continue choice adds only slot 0 above the others and leaves the other four slots and
    // rectangles as they were.
    withContinue[0] = Planned("mainmenu_button0.xml", CRect(372, 312, 282, 64));
    EXPECT_EQ(Slots(with), withContinue);
}

TEST_F(MenuButtonTest, TheInGameSetOffersTheMapOnceAStarIsCollected)
{
    const std::map<int, std::string> withoutStars = {
        {0, Planned("openmenu_button0.xml", CRect(281, 352, 464, 64))},
        {6, Planned("openmenu_button1.xml", CRect(267, 424, 492, 64))},
        {5, Planned("openmenu_button3.xml", CRect(301, 568, 423, 64))}};
    // Without a collected star the in-game set has no map button in slot 3.
    UseLevelList({"data/levels/a.xml"});
    CMenuButton& before = MakePanel();
    CreateOpenMenuButtons(before);
    EXPECT_EQ(Slots(before), withoutStars);

    UseLevelList({"data/levels/a.xml"}, true, 1);
    CMenuButton& after = MakePanel();
    CreateOpenMenuButtons(after);
    std::map<int, std::string> withStar = withoutStars;
    // With one star the map button fills slot 3, between the restart button at y 424 and the quit
    // button at y 568.
    withStar[3] = Planned("openmenu_button2.xml", CRect(365, 496, 296, 64));
    EXPECT_EQ(Slots(after), withStar);
}

TEST_F(MenuButtonTest, TheSmallInGameSetHoldsTheMapAndTheMainMenu)
{
    CMenuButton& panel = MakePanel();
    CreateOpenMenuButtonsSmall(panel);
    EXPECT_EQ(Slots(panel),
              (std::map<int, std::string>{{3, Planned("openmenu_button2.xml", CRect(365, 496, 296, 64))},
                                          {5, Planned("openmenu_button3.xml", CRect(301, 568, 423, 64))}}));
}

TEST_F(MenuButtonTest, EveryButtonPictureFillsItsWidgetUnscaled)
{
    CMenuButton& panel = MakePanel();
    CreateMainMenuButtons(panel, true);
    CMenuButton& inGame = MakePanel();
    CreateOpenMenuButtons(inGame);
    // Both in-game builders fill one panel; the check below runs over whatever slots end up
    // filled.
    CreateOpenMenuButtonsSmall(inGame);
    for (const CMenuButton* set : {&panel, &inGame})
    {
        for (int slot = 0; slot < CMenuButton::SlotCount; ++slot)
        {
            const tulk::CButtonWidget* button = set->GetButton(slot);
            if (button == nullptr)
                continue;
            const tulk::CSharedPtr<tulk::CSprite> sprite = button->GetSprite();
            ASSERT_TRUE(sprite.IsValid()) << slot;
            EXPECT_EQ(menutest::RectText(sprite->GetRect()), menutest::RectText(button->GetRect()))
                << sprite->GetName();
            EXPECT_EQ(sprite->GetScaleX(), 1.0f) << sprite->GetName();
            EXPECT_EQ(sprite->GetScaleY(), 1.0f) << sprite->GetName();
        }
    }
    EXPECT_EQ(factory.missing, std::vector<std::string>{});
}

TEST_F(MenuButtonTest, ASetFadesInFromAlpha0To255Over2000Ms)
{
    // Running the updater at the base time first makes the fade start there, so TweensAt offsets
    // count from it.
    tulk::GetTweenUpdater().Update(myTweenStart);
    CMenuButton& panel = MakePanel();
    CreateMainMenuButtons(panel, true);
    const tulk::CSharedPtr<tulk::CSprite> sprite = panel.GetButton(7)->GetSprite();
    EXPECT_EQ(sprite->GetAlpha(), 0);
    TweensAt(1000);
    // Halfway, at 1000 of 2000 ms, a linear fade gives about 127; at 2001 every button of the set
    // is at 255.
    EXPECT_NEAR(sprite->GetAlpha(), 127, 1);
    TweensAt(2001);
    for (int slot : {0, 1, 7, 2, 5})
        EXPECT_EQ(panel.GetButton(slot)->GetSprite()->GetAlpha(), 255) << slot;
}

TEST_F(MenuButtonTest, TheFadeOutLeavesTheOptionsAndHowToButtonsAlone)
{
    tulk::GetTweenUpdater().Update(myTweenStart);
    CMenuButton& panel = MakePanel();
    CreateMainMenuButtons(panel, true);
    TweensAt(2001);
    // The fade-out starts 3000 ms after the fade-in began, once the updater has run at that new
    // base.
    myTweenStart += 3000;
    TweensAt(0);
    FadeOutMenuButtons(panel);
    TweensAt(1201);
    // After 1201 ms the leaving buttons in slots 0, 1 and 5 are at 0, while slots 2 and 7 keep
    // 255.
    const std::map<int, int> alphas = {{0, 0}, {1, 0}, {5, 0}, {2, 255}, {7, 255}};
    for (const auto& [slot, alpha] : alphas)
        EXPECT_EQ(panel.GetButton(slot)->GetSprite()->GetAlpha(), alpha) << slot;
}

TEST_F(MenuButtonTest, TheTopDepthIsTheDeepestLeavingButtonAndNeverBelowMinus50)
{
    CMenuButton& panel = MakePanel();
    // With no buttons the top depth is the floor, -50.
    EXPECT_EQ(GetMenuButtonsTopDepth(panel), -50);
    CreateMainMenuButtons(panel, true);
    for (int slot : {0, 1, 2, 5, 7})
        panel.GetButton(slot)->GetSprite()->SetZ(-60);
    // All buttons at -60 lie below the floor, so -50 is still reported.
    EXPECT_EQ(GetMenuButtonsTopDepth(panel), -50);
    // The options button (slot 2) does not count.
    panel.GetButton(2)->GetSprite()->SetZ(30);
    panel.GetButton(5)->GetSprite()->SetZ(12);
    // Slot 2 at 30 is ignored; the highest leaving depth is slot 5's 12, which is above -50 and so
    // is returned.
    EXPECT_EQ(GetMenuButtonsTopDepth(panel), 12);
}

TEST_F(MenuButtonTest, AButtonDeletedElsewhereLeavesItsSlotEmpty)
{
    CMenuButton& panel = MakePanel();
    CreateMainMenuButtons(panel, false);
    // Deleting the widget directly clears its slot; slot 0 was never filled without continue, and
    // -1 and 10 lie outside the slots.
    delete panel.GetButton(1);
    EXPECT_EQ(panel.GetButton(1), nullptr);
    EXPECT_EQ(panel.GetButton(0), nullptr);
    EXPECT_EQ(panel.GetButton(-1), nullptr);
    EXPECT_EQ(panel.GetButton(10), nullptr);
    FadeOutMenuButtons(panel);
    // With slot 1 gone the top depth comes from the buttons that remain, here the floor or slot
    // 5's depth.
    EXPECT_EQ(GetMenuButtonsTopDepth(panel), std::max(-50, panel.GetButton(5)->GetSprite()->GetZ()));
}
} // namespace
