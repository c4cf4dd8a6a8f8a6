/*
 * Tests the scrolling level picker over a level list written to a temporary folder. Open writes
 * level_list.xml, drops any list loaded before, builds the widget over the whole screen and
 * connects its LevelChosen signal to a journal. Button positions are checked in screen pixels
 * through Screen, so design values from the widget are turned by the same integer scaling.
 * TearDown deletes the widget only while its watch reports it alive, then runs the clock past any
 * fader before dropping the list.
 */
#include "skribo_full/menu/cloadlevelwidget.h"

#include "skribo_full/flow/ctitlefader.h"
#include "skribo_full/store/cskribolevellist.h"
#include "tulk/kernel/ctimedtask.h"
#include "tulk/widgets/cmodifiedbuttonwidget.h"

#include "tests/skribo_full/popup/popuptestsupport.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// A load menu over a level list of `entries` entries (levels at positions 1 to entries - 1).
class LoadMenuTest : public popuptest::PopUpTest
{
protected:
    void TearDown() override
    {
        // The watch tells whether the widget still exists, so it is deleted at most once.
        if (menu.IsAlive())
            delete widget;
        // A fader still running goes with the next firing after its end.
        clock.Advance(10000);
        tulk::RunDueTimedTasks();
        DeleteLevelList();
        PopUpTest::TearDown();
    }
    void Open(int entries)
    {
        std::string levels;
        // Writes positions 1 to entries - 1; Open(12) writes 11 Level elements, from which the
        // widget builds 10 buttons.
        for (int position = 1; position < entries; ++position)
            levels += "<Level position=\"" + std::to_string(position) + "\" filename=\"data/levels/level_" +
                      std::to_string(position) + ".xml\"/>\n";
        folder.Write("level_list.xml", "<LevelList>\n" + levels + "</LevelList>\n");
        // Drops the list loaded before so the widget reads the file just written.
        DeleteLevelList();
        widget =
            new CLoadLevelWidget(&tulk::GetDesktopWidget(), tulk::CRect(0, 0, 1024, 768), "loadgame Window");
        menu = widget->Watch();
        tulk::Connect(widget->LevelChosen, &chosen, &tulk::test::CSignalJournal::OnId);
    }
    tulk::CWidget* Find(const std::string& name) const
    {
        for (tulk::CWidget* child : widget->GetChildren())
        {
            if (child->GetName() == name)
                return child;
        }
        return nullptr;
    }
    /// The design x of every level button's left edge, read back from its screen pixels.
    std::vector<int> ButtonXs() const
    {
        std::vector<int> xs;
        for (const tulk::CModifiedButtonWidget* button : widget->GetLevelButtons())
            xs.push_back(button->GetRect().x);
        return xs;
    }
    // Integer scaling by 781/1000, rounding down: Screen(92) = 71852 / 1000 = 71 and Screen(1190)
    // = 929.
    static int Screen(int designX) { return designX * 781 / 1000; }

    tulk::CTemporaryFolder folder{true};
    CLoadLevelWidget* widget = nullptr;
    tulk::CLifeToken::CWatch menu = tulk::CLifeToken().Watch();
    tulk::test::CSignalJournal chosen;
};

TEST_F(LoadMenuTest, TwelveEntriesGiveTenButtonsThatScrollAButtonAtATimeBetweenTheGates)
{
    Open(12);
    // Buttons carry identifiers 1 to 10 in order and lie 122 design pixels apart, so the last one
    // starts at 92 + 9 * 122 = 1190.
    ASSERT_EQ(widget->GetLevelButtons().size(), 10u);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(widget->GetLevelButtons()[size_t(n - 1)]->GetIdentifier(), n);
    EXPECT_EQ(ButtonXs().front(), Screen(92));
    EXPECT_EQ(ButtonXs().back(), Screen(1190));
    // Each next click moves the row left by one 122-pixel step: 1190 to 1068, 946 and 824; the
    // fourth click finds the gate and changes nothing.
    for (const int lastX : {1068, 946, 824, 824})
    {
        Click(Find("next_button"));
        EXPECT_EQ(ButtonXs().back(), Screen(lastX));
    }
    // Three steps left of the start at 92 give 92 - 366 = -274.
    EXPECT_EQ(widget->GetRowPosition(), 92 - 3 * 122);
    // Each prev click steps 122 to the right: -274 to -152, -30 and back to 92, where the row
    // stops.
    for (const int firstX : {-152, -30, 92, 92})
    {
        Click(Find("prev_button"));
        EXPECT_EQ(widget->GetRowPosition(), firstX);
        EXPECT_EQ(ButtonXs().front(), Screen(firstX));
    }
}

TEST_F(LoadMenuTest, TwoEntriesGiveNoButtonsAndNothingScrolls)
{
    Open(2);
    EXPECT_TRUE(widget->GetLevelButtons().empty());
    Click(Find("next_button"));
    Click(Find("prev_button"));
    // With no buttons both gates stay shut and the row stays at its start, 92.
    EXPECT_EQ(widget->GetRowPosition(), 92);
}

TEST_F(LoadMenuTest, ALevelButtonEmitsItsNumberWhichNamesItsEntry)
{
    Open(12);
    // Index 6 is the seventh button, whose identifier is 7.
    Click(widget->GetLevelButtons()[6]);
    Click(widget->GetLevelButtons()[6]);
    // Every click emits, and a level choice does not close the picker.
    EXPECT_EQ(chosen.entries, (std::vector<std::string>{"id 7", "id 7"}));
    EXPECT_EQ(GetLoadMenuLevelFile(7), "data/levels/level_7.xml");
    EXPECT_FALSE(widget->IsClosing());
}

TEST_F(LoadMenuTest, OnlyTheFirstExitCountsAndTheMenuIsDoneAfterTheFade)
{
    Open(5);
    Click(Find("exit_button"));
    ASSERT_TRUE(widget->IsClosing());
    const uint32_t start = widget->GetCloseStartTime();
    EXPECT_NE(GetTitleFader(), nullptr);
    // The second exit, 700 ms in, keeps the first start time.
    clock.Advance(700);
    Click(Find("exit_button"));
    EXPECT_EQ(widget->GetCloseStartTime(), start);
    clock.Advance(750);
    // At 1450 ms after the first exit the fade is still running; one millisecond more finishes it.
    EXPECT_FALSE(widget->IsFinished());
    clock.Advance(1);
    EXPECT_TRUE(widget->IsFinished());
}
} // namespace
