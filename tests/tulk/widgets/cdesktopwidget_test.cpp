/*
 * Checks how the desktop widget handles its children and its input: clamping child rectangles into
 * its own rect, moving focus on taps, repeating held keys through its key repeater, notifying
 * capturing pointer handlers, and deleting the desktop singleton. The DesktopClamp and KeyRepeat
 * suites run tables of cases; PrintTo names each case by its name field. Tests use WidgetTest's
 * journal, clock and send helpers, and most start from SizedDesktop.
 */
#include "tulk/widgets/cdesktopwidget.h"

#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/ckeyrepeater.h"

#include "tests/tulk/widgets/widgettestsupport.h"

namespace tulk::test
{
namespace
{
// One clamp case: the desktop's rect, the rect asked for and the rect ClampChildRect must return.
struct ClampCase
{
    const char* name;
    CRect desktop;
    CRect asked;
    CRect expected;
};

// Names a failing case by its label in test output instead of printing its raw bytes.
void PrintTo(const ClampCase& c, std::ostream* out)
{
    *out << c.name;
}

class DesktopClamp : public WidgetTest, public ::testing::WithParamInterface<ClampCase>
{
};

// Overflow is fixed on the near edges first and the far edges last, so the far edges win: a child
// 1100 wide on a 1024-wide desktop ends at x = 1024 - 1100 = -76. A zero width or height leaves
// that axis unclamped, so the height-less desktop moves x 1000 to 924 but keeps y 40.
TEST_P(DesktopClamp, KeepsChildrenInsideWithTheFarEdgesLast)
{
    const ClampCase& c = GetParam();
    CDesktopWidget& desktop = GetDesktopWidget();
    desktop.SetRect(c.desktop);
    EXPECT_EQ(desktop.ClampChildRect(c.asked), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopClamp,
    ::testing::Values(
        ClampCase{"left of the desktop", {0, 0, 1024, 768}, {-30, 10, 100, 50}, {0, 10, 100, 50}},
        ClampCase{"beyond the far edges", {0, 0, 1024, 768}, {1000, 740, 100, 50}, {924, 718, 100, 50}},
        // Wider than the desktop: lined up with the right edge.
        ClampCase{"wider than the desktop", {0, 0, 1024, 768}, {0, 0, 1100, 50}, {-76, 0, 1100, 50}},
        ClampCase{"inside", {0, 0, 1024, 768}, {5, 6, 7, 8}, {5, 6, 7, 8}},
        // A desktop not yet sized does not push children to negative corners.
        ClampCase{"desktop without size", {0, 0, 0, 0}, {30, 40, 100, 50}, {30, 40, 100, 50}},
        ClampCase{"desktop without height", {0, 0, 1024, 0}, {1000, 40, 100, 50}, {924, 40, 100, 50}}),
    CaseName());

// Clamping is on by default; with it off a child may sit and move above the screen. The asked rect
// 100, -300, 200, 100 comes back as 78, -187, 156, 62, and MoveBy then shifts y by the full -50.
TEST_F(WidgetTest, WithoutKeepingChildrenInsideAChildMovesAboveTheScreen)
{
    CDesktopWidget& desktop = SizedDesktop();
    EXPECT_TRUE(desktop.KeepsChildrenInside());
    desktop.SetKeepsChildrenInside(false);
    auto* child = new CWidget(&desktop, CRect(100, -300, 200, 100), false, "sliding", "");
    EXPECT_EQ(child->GetRect(), CRect(78, -187, 156, 62));
    child->MoveBy(CPoint(0, -50));
    EXPECT_EQ(child->GetRect(), CRect(78, -237, 156, 62));
}

// A child made while the desktop has no size keeps its rect when the desktop is resized later.
// Only the next move clamps it, so moving x 78 left by 100 stops at 0.
TEST_F(WidgetTest, AChildMadeBeforeTheDesktopIsSizedKeepsItsPlace)
{
    CDesktopWidget& desktop = GetDesktopWidget();
    auto* child = new CWidget(&desktop, CRect(100, 100, 200, 100), false, "early", "");
    EXPECT_EQ(child->GetRect(), CRect(78, 62, 156, 62));
    desktop.Resize(1024, 768);
    EXPECT_EQ(child->GetRect(), CRect(78, 62, 156, 62));
    child->MoveBy(CPoint(-100, 0));
    EXPECT_EQ(child->GetRect(), CRect(0, 62, 156, 62));
}

// A first-button tap on a spot with no focusable widget clears both the focus and the keyboard
// widget. The journal shows the field hears the 'a' press but not its release after losing focus,
// and the 'b' press reaches no widget, yet the desktop's repeater still counts 'b' as held.
TEST_F(WidgetTest, ATapOnNothingThatTakesFocusTakesTheFocusAway)
{
    CDesktopWidget& desktop = SizedDesktop();
    auto* field = new CRecordingWidget(&desktop, CRect(0, 0, 100, 40), "field", journal, true);
    Tap(10, 10);
    EXPECT_EQ(GetFocusWidget(), field);
    EXPECT_EQ(GetKeyboardWidget(), field);
    // The second button alone never moves the focus.
    Tap(500, 500, 2);
    EXPECT_EQ(GetFocusWidget(), field);
    SendKey(EventKeyDown, 'a', 'a');
    Tap(500, 500);
    EXPECT_EQ(GetFocusWidget(), nullptr);
    EXPECT_EQ(GetKeyboardWidget(), nullptr);
    SendKey(EventKeyUp, 'a', 'a');
    SendKey(EventKeyDown, 'b', 'b');
    EXPECT_TRUE(journal ==
                std::vector<std::string>({"field over", "field move", "field down", "field gained",
                                          "field up", "field out", "field keydown", "field lost"}));
    EXPECT_TRUE(desktop.GetKeyRepeater().IsHeld('b'));
}

// One repeat case: the passes after a single press of 'x' and how many repeated key-downs the
// field must get.
struct RepeatCase
{
    const char* name;
    /// Game-clock times after the press at which the UI task updates; -1 releases the key.
    std::vector<int> passes;
    int repeats;
};

void PrintTo(const RepeatCase& c, std::ostream* out)
{
    *out << c.name;
}

class KeyRepeat : public WidgetTest, public ::testing::WithParamInterface<RepeatCase>
{
};

TEST_P(KeyRepeat, RepeatsAfterTheFirstDelayAtPassesMoreThan25MsApart)
{
    const RepeatCase& c = GetParam();
    CDesktopWidget& desktop = SizedDesktop();
    auto* field = new CRecordingWidget(&desktop, CRect(0, 0, 100, 40), "field", journal, true);
    desktop.SetFocus(field);
    journal.clear();
    // Every pass is an offset from this press time, not from the previous pass.
    const uint32_t pressTime = clock.Now();
    SendKey(EventKeyDown, 'x', 'x');
    for (int pass : c.passes)
    {
        if (pass < 0)
        {
            SendKey(EventKeyUp, 'x', 'x');
            continue;
        }
        // The repeater reads the clock set here during Update.
        clock.Set(pressTime + uint32_t(pass));
        desktop.GetKeyRepeater().Update();
    }
    const int keyDowns = int(std::count(journal.begin(), journal.end(), "field keydown"));
    // The first key-down is the press itself, so the rest are repeats. The cases show that the
    // first repeat needs more than 650 ms held and each later one more than 25 ms since the last:
    // 651, 677, 703 give three repeats, but 651, 676 give one.
    EXPECT_EQ(keyDowns - 1, c.repeats) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyRepeat,
                         ::testing::Values(RepeatCase{"not before the delay", {100, 400, 650}, 0},
                                           RepeatCase{"first pass past the delay", {100, 651}, 1},
                                           RepeatCase{"passes 25 ms apart are skipped", {651, 676}, 1},
                                           RepeatCase{"passes 26 ms apart repeat", {651, 677, 703}, 3},
                                           RepeatCase{"release stops at once", {651, -1, 700, 800}, 1},
                                           RepeatCase{
                                               "every frame while held", {700, 730, 760, 790, 820}, 5}),
                         CaseName());

// Keys held past the first delay repeat in the same repeater pass in ascending code order, so 'c'
// repeats before 'z' although 'z' went down first.
TEST_F(WidgetTest, HeldKeysRepeatInOnePassLowerCodeFirst)
{
    CDesktopWidget& desktop = SizedDesktop();
    struct CKeyLog : public CRecordingWidget
    {
        using CRecordingWidget::CRecordingWidget;
        void OnKeyEvent(CInputEvent& event) override { keys.push_back(event.GetKey()); }
        std::vector<int> keys;
    };
    auto* field = new CKeyLog(&desktop, CRect(0, 0, 100, 40), "field", journal, true);
    desktop.SetFocus(field);
    SendKey(EventKeyDown, 'z', 'z');
    SendKey(EventKeyDown, 'c', 'c');
    clock.Advance(700);
    desktop.GetKeyRepeater().Update();
    EXPECT_EQ(field->keys, std::vector<int>({'z', 'c', 'c', 'z'}));
}

// Codes outside the repeater's range, here 400 and -3, are not tracked as held but still reach the
// focused widget as key-downs.
TEST_F(WidgetTest, KeyCodesWithoutARepeaterSlotStillReachTheKeyboardWidget)
{
    CDesktopWidget& desktop = SizedDesktop();
    auto* field = new CRecordingWidget(&desktop, CRect(0, 0, 100, 40), "field", journal, true);
    desktop.SetFocus(field);
    SendKey(EventKeyDown, 400);
    SendKey(EventKeyDown, -3);
    EXPECT_FALSE(desktop.GetKeyRepeater().IsHeld(400));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "field keydown"), 2);
}

// While dragging with capture, the button hears a move over itself both as a capturing handler and
// as the widget under the pointer, so the 10, 0 move is signalled twice. The move to 300, 300 is
// signalled once, with its offset 200, 200 from the press.
TEST_F(WidgetTest, ACapturingButtonHearsAMoveOverItTwice)
{
    CDesktopWidget& desktop = SizedDesktop();
    auto* button = new CButtonWidget(&desktop, CRect(), false, "button", "");
    button->SetRect(CRect(90, 95, 60, 30));
    button->SetDragEnabled(true);
    CSignalJournal signals;
    Connect(button->Dragged, &signals, &CSignalJournal::OnDragged);
    Send(EventButtonDown, 100, 100, 1);
    EXPECT_TRUE(button->IsDragging());
    Send(EventMove, 110, 100, 1);
    Send(EventMove, 300, 300, 1);
    EXPECT_EQ(signals.entries, std::vector<std::string>({"dragged 10 0", "dragged 10 0", "dragged 200 200"}));
}

/// A capturing handler that, on its first pointer event, lets go of the pointer, takes
/// another handler off the list or deletes a widget.
class CLeavingListener : public CWidget
{
public:
    // The journal is held by reference, so the vector must outlive the listener.
    CLeavingListener(std::vector<std::string>& journal, const std::string& name) : myJournal(journal)
    {
        SetName(name);
    }
    // Logs the name, then detaches itself, then detaches other, then deletes victim. Both stay
    // null unless set, and victim is cleared so that a later call cannot delete it twice.
    void OnMouseEvent(CInputEvent&) override
    {
        myJournal.push_back(GetName());
        RemovePointerEventListener(this);
        RemovePointerEventListener(other);
        delete victim;
        victim = nullptr;
    }
    IWidgetEventHandler* other = nullptr;
    CWidget* victim = nullptr;

private:
    std::vector<std::string>& myJournal;
};

// The pointer listener list must tolerate changes made while it is being walked. The first handler
// removes itself and the second and deletes the third, yet the fourth, which removes only itself,
// still hears the event.
TEST_F(WidgetTest, CapturingHandlersMayLeaveOrDeleteOthersDuringANotification)
{
    SizedDesktop();
    CLeavingListener first(journal, "first");
    CLeavingListener second(journal, "second");
    // Allocated on the heap because the first handler deletes it during the notification.
    auto* third = new CLeavingListener(journal, "third");
    CLeavingListener fourth(journal, "fourth");
    first.other = &second;
    first.victim = third;
    for (IWidgetEventHandler* handler : std::vector<IWidgetEventHandler*>{&first, &second, third, &fourth})
        AddPointerEventListener(handler);
    Send(EventMove, 2000, 2000, 0);
    // The second was taken off and the third deleted before their turns; the fourth still hears it.
    EXPECT_EQ(journal, std::vector<std::string>({"first", "fourth"}));
    EXPECT_FALSE(IsPointerEventListener(&first));
    EXPECT_FALSE(IsPointerEventListener(&fourth));
}

// Deleting the desktop singleton deletes its widget tree and clears the focus. The next
// GetDesktopWidget builds a new desktop with no children and an empty rect.
TEST_F(WidgetTest, DeletingTheDesktopDeletesTheTreeAndALaterGetterMakesAnEmptyOne)
{
    CDesktopWidget& desktop = SizedDesktop();
    auto* window = new CRecordingWidget(&desktop, CRect(0, 0, 100, 100), "window", journal, true);
    // Owned by window, which the desktop owns, so the test deletes neither.
    new CRecordingWidget(window, CRect(0, 0, 10, 10), "inner", journal);
    desktop.SetFocus(window);
    CDesktopWidget::DeleteSingleton();
    EXPECT_FALSE(CDesktopWidget::SingletonExists());
    EXPECT_EQ(GetFocusWidget(), nullptr);
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty());
    EXPECT_EQ(GetDesktopWidget().GetRect(), CRect());
}
} // namespace
} // namespace tulk::test
