/*
 * Drives button, modified button and check box widgets with pointer events on a sized desktop, and
 * checks the sprite animations they play and the signals they emit, which CSignalJournal records
 * in order. ButtonTest places each widget at (90, 95) with size 60 x 30, so the default pointer
 * position (100, 100) lies inside it and (400, 400) lies outside. The double-click cases advance
 * the test clock between presses to find the 300 ms limit. The deletion cases let a signal handler
 * delete the widget that emits the signal, and check that the widget leaves the desktop while it
 * is handling its own event.
 */
#include "tulk/widgets/cbuttonwidget.h"

#include "tulk/widgets/ccheckboxwidget.h"
#include "tulk/widgets/cmodifiedbuttonwidget.h"

#include "tests/tulk/widgets/widgettestsupport.h"

#include <functional>
#include <memory>

namespace tulk::test
{
namespace
{
using Texts = std::vector<std::string>;

/// A button of type T on the sized desktop at (90, 95), 60 x 30, with a recording sprite.
class ButtonTest : public WidgetTest
{
protected:
    // Builds a T with an empty rect, then places it with SetRect and gives it a fresh recording
    // sprite. Any extra arguments follow the two name strings, as the modified button's identifier
    // 7 does.
    template <class T, class... Extra> T* MakeButton(Extra... extra)
    {
        auto* button = new T(&SizedDesktop(), CRect(), false, "button", "", extra...);
        button->SetRect(CRect(90, 95, 60, 30));
        // The fixture keeps the raw pointer so tests can read the animations after the shared
        // pointer has taken the sprite.
        sprite = new CRecordingSprite;
        button->SetSprite(CSharedPtr<CSprite>(sprite));
        return button;
    }
    // These are pointer button events at (100, 100), inside the button's 90..150 by 95..125, using
    // button 1 unless a test passes another.
    static void Press(int x = 100, int y = 100, int button = 1) { Send(EventButtonDown, x, y, button); }
    static void Release(int x = 100, int y = 100, int button = 1) { Send(EventButtonUp, x, y, button); }

    CRecordingSprite* sprite = nullptr;
    CSignalJournal signals;
};

TEST_F(ButtonTest, APressAndReleaseInsideClicksOnce)
{
    auto* button = MakeButton<CButtonWidget>();
    Connect(button->Clicked, &signals, &CSignalJournal::OnClicked);
    // Moving onto the button first plays mouse_over; the press then holds the button pressed until
    // the release inside it clicks.
    Send(EventMove, 100, 100, 0);
    Press();
    EXPECT_TRUE(button->IsPressed());
    Release();
    EXPECT_EQ(sprite->animations, Texts({"mouse_over", "mouse_button_down", "mouse_button_up"}));
    EXPECT_EQ(signals.entries, Texts({"clicked"}));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->GetResizeMode(), ResizeKeepCentre);
}

TEST_F(ButtonTest, SlidingOutBeforeTheReleaseDoesNotClick)
{
    auto* button = MakeButton<CButtonWidget>();
    Connect(button->Clicked, &signals, &CSignalJournal::OnClicked);
    Press();
    // Moving to (400, 400) with button 1 still held leaves the rect, so the sprite plays mouse_out
    // and the later release outside emits no Clicked.
    Send(EventMove, 400, 400, 1);
    Release(400, 400);
    EXPECT_EQ(sprite->animations, Texts({"mouse_over", "mouse_button_down", "mouse_out"}));
    EXPECT_TRUE(signals.entries.empty());
}

TEST_F(ButtonTest, ASecondPressBeforeTheReleaseIsNoNewPressForAPlainButton)
{
    MakeButton<CButtonWidget>();
    Press();
    // A second down with no up between plays no second mouse_button_down on a plain button; the
    // modified button below does.
    Press();
    EXPECT_EQ(sprite->animations, Texts({"mouse_over", "mouse_button_down"}));
}

struct DoubleClickCase
{
    const char* name;
    /// Milliseconds between consecutive presses.
    std::vector<uint32_t> gaps;
    // The number of DoubleClicked signals expected over all the presses of the case.
    int doubleClicks;
};

void PrintTo(const DoubleClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class ButtonDoubleClick : public ButtonTest, public ::testing::WithParamInterface<DoubleClickCase>
{
};

TEST_P(ButtonDoubleClick, ASecondPressWithin300MsDoubleClicks)
{
    const DoubleClickCase& c = GetParam();
    auto* button = MakeButton<CButtonWidget>();
    Connect(button->DoubleClicked, &signals, &CSignalJournal::OnDoubleClicked);
    Press();
    Release();
    // Each gap advances the clock before the next press, so the presses fall at 0 and then at the
    // running sums: {500, 100, 100} presses at 0, 500, 600 and 700.
    for (uint32_t gap : c.gaps)
    {
        clock.Advance(gap);
        Press();
        Release();
    }
    EXPECT_EQ(int(signals.entries.size()), c.doubleClicks) << c.name;
}

// 299 ms still counts and 300 does not, so a second press doubles only when it comes under 300 ms.
// With {50, 50, 50}, presses at 0, 50, 100 and 150 give two double clicks: the second press pairs
// with the first, the third starts a new pair and the fourth completes it.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonDoubleClick,
                         ::testing::Values(DoubleClickCase{"200 ms", {200}, 1},
                                           DoubleClickCase{"299 ms", {299}, 1},
                                           DoubleClickCase{"300 ms", {300}, 0},
                                           DoubleClickCase{"500 ms", {500}, 0},
                                           // The late second press only clears; the third starts anew.
                                           DoubleClickCase{"late then quick", {500, 100, 100}, 1},
                                           DoubleClickCase{"four quick presses", {50, 50, 50}, 2}),
                         CaseName());

TEST_F(ButtonTest, AnOutOrAnotherButtonForgetsThePendingFirstClick)
{
    auto* button = MakeButton<CButtonWidget>();
    Connect(button->DoubleClicked, &signals, &CSignalJournal::OnDoubleClicked);
    Press();
    // The clock never moves, so every press falls within 300 ms. A press of button 4 drops the
    // pending first click, and the move out drops the one started by the third press, so neither
    // following press doubles.
    Press(100, 100, 4);
    Press();
    Send(EventMove, 400, 400, 0);
    Press();
    EXPECT_TRUE(signals.entries.empty());
}

TEST_F(ButtonTest, ADragReportsTheOffsetWithoutMovingTheButtonAndAReleaseThatClicksKeepsIt)
{
    auto* button = MakeButton<CButtonWidget>();
    button->SetDragEnabled(true);
    Connect(button->Clicked, &signals, &CSignalJournal::OnClicked);
    Connect(button->Dragged, &signals, &CSignalJournal::OnDragged);
    Connect(button->DragEnded, &signals, &CSignalJournal::OnDragEnded);
    // Straight to the button: while it captures the pointer, the desktop would deliver
    // each event twice.
    CInputEvent press = Pointer(EventButtonDown, 100, 100, 1);
    CInputEvent move = Pointer(EventMove, 130, 100, 1);
    CInputEvent release = Pointer(EventButtonUp, 130, 100, 1);
    // The press makes the button a pointer event listener. The move reports its offset from the
    // press, 130 - 100 = 30 and 0, while the rect stays at (90, 95).
    button->OnMouseEvent(press);
    EXPECT_TRUE(IsPointerEventListener(button));
    button->OnMouseEvent(move);
    EXPECT_EQ(button->GetRect(), CRect(90, 95, 60, 30));
    button->OnMouseEvent(release);
    // The click ends the press, not the drag; the next release that does not click ends it.
    EXPECT_TRUE(button->IsDragging());
    // The drag ends with this second release; Dragged, Clicked and DragEnded arrive in that order,
    // and the button stops listening.
    button->OnMouseEvent(release);
    EXPECT_FALSE(button->IsDragging());
    EXPECT_FALSE(IsPointerEventListener(button));
    EXPECT_EQ(signals.entries, Texts({"dragged 30 0", "clicked", "dragended"}));
}

TEST_F(ButtonTest, AModifiedButtonReportsEveryPressAndItsIdentifier)
{
    // Each of its signals hands the identifier 7 to OnId. Every press plays mouse_button_down, so
    // two presses and one release leave four animations and five signals.
    auto* button = MakeButton<CModifiedButtonWidget>(7);
    Connect(button->Clicked, &signals, &CSignalJournal::OnId);
    Connect(button->Released, &signals, &CSignalJournal::OnId);
    Connect(button->Pressed, &signals, &CSignalJournal::OnId);
    Connect(button->PointerOver, &signals, &CSignalJournal::OnId);
    Press();
    Press();
    Release();
    EXPECT_EQ(sprite->animations,
              Texts({"mouse_over", "mouse_button_down", "mouse_button_down", "mouse_button_up"}));
    EXPECT_EQ(signals.entries, Texts({"id 7", "id 7", "id 7", "id 7", "id 7"}));

    // A release both clicks and ends the drag.
    button->SetDragEnabled(true);
    Connect(button->DragEnded, &signals, &CSignalJournal::OnDragEnded);
    signals.entries.clear();
    CInputEvent press = Pointer(EventButtonDown, 100, 100, 1);
    CInputEvent release = Pointer(EventButtonUp, 100, 100, 1);
    // Unlike the plain button, the press alone starts the drag with no move, and a single release
    // ends it after three identifier signals.
    button->OnMouseEvent(press);
    EXPECT_TRUE(button->IsDragging());
    button->OnMouseEvent(release);
    EXPECT_FALSE(button->IsDragging());
    EXPECT_FALSE(IsPointerEventListener(button));
    EXPECT_EQ(signals.entries, Texts({"id 7", "id 7", "id 7", "dragended"}));
}

TEST_F(ButtonTest, ACheckBoxTogglesOnEachClickAndShowsItsState)
{
    CDesktopWidget& desktop = SizedDesktop();
    auto* box = new CCheckboxWidget(&desktop, CRect(), false, "box", "");
    box->SetRect(CRect(90, 95, 30, 30));
    sprite = new CRecordingSprite;
    box->SetSprite(CSharedPtr<CSprite>(sprite));
    // ShowCheckState plays check_false at once, before any pointer event arrives.
    box->ShowCheckState();
    Connect(box->Changed, &signals, &CSignalJournal::OnChanged);
    EXPECT_FALSE(box->IsChecked());
    Press();
    Release();
    EXPECT_TRUE(box->IsChecked());
    // The second press slides out before its release, so the box stays checked and emits nothing.
    // The third click unchecks it, and the sprite plays mouse_over again as the pointer comes
    // back.
    Press();
    Send(EventMove, 400, 400, 1);
    Release(400, 400);
    Press();
    Release();
    EXPECT_FALSE(box->IsChecked());
    // Changed carries the new state, 1 and then 0, and each check animation follows the
    // mouse_button_up of the click that set it.
    EXPECT_EQ(signals.entries, Texts({"changed 1", "changed 0"}));
    EXPECT_EQ(sprite->animations, Texts({"check_false", "mouse_over", "mouse_button_down", "mouse_button_up",
                                         "check_true", "mouse_button_down", "mouse_out", "mouse_over",
                                         "mouse_button_down", "mouse_button_up", "check_false"}));
}

/// Deletes the widget it is connected for, as a screen that closes on a click does.
class CDeleter : public CEventReceiver
{
public:
    void Delete() { delete target; }
    // DeleteWith ignores the int that the identifier and state signals carry; Delete suits signals
    // with no argument.
    void DeleteWith(int) { delete target; }
    CWidget* target = nullptr;
};

struct DeletionCase
{
    const char* name;
    std::function<CWidget*(CWidget& parent, CDeleter& deleter)> make;
    /// The events sent after the move that brings the pointer onto the widget.
    std::vector<int> events;
};

void PrintTo(const DeletionCase& c, std::ostream* out)
{
    *out << c.name;
}

class WidgetDeletedByItsHandler : public ButtonTest, public ::testing::WithParamInterface<DeletionCase>
{
};

TEST_P(WidgetDeletedByItsHandler, StopsCleanly)
{
    const DeletionCase& c = GetParam();
    CDeleter deleter;
    // The widget is created on the sized desktop, while the final check reads GetDesktopWidget's
    // children.
    deleter.target = c.make(SizedDesktop(), deleter);
    deleter.target->SetRect(CRect(90, 95, 60, 30));
    // This move brings the pointer onto the widget at (100, 100); in the PointerOver case the move
    // alone fires the handler.
    Send(EventMove, 100, 100, 0);
    for (int type : c.events)
        Send(type, 100, 100, 1);
    // The case passes if the run survives and the desktop has no children left, which means the
    // handler deleted the widget while it was still handling the event that fired the signal.
    EXPECT_TRUE(GetDesktopWidget().GetChildren().empty()) << c.name;
}

CButtonWidget* MakePlainButton(CWidget& parent)
{
    auto* button = new CButtonWidget(&parent, CRect(), false, "button", "");
    // Drag is enabled so that the deletion happens while a drag started by the press is under way.
    button->SetDragEnabled(true);
    return button;
}

CModifiedButtonWidget* MakeModifiedButton(CWidget& parent)
{
    auto* button = new CModifiedButtonWidget(&parent, CRect(), false, "button", "", 3);
    button->SetDragEnabled(true);
    return button;
}

// Each case connects the deleter to one signal and sends just enough events to fire it. That is
// down and up for a click, then a second down at the same clock time for a double click, down
// alone for Pressed, and nothing beyond the move for PointerOver. The check box is left without
// drag.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetDeletedByItsHandler,
    ::testing::Values(DeletionCase{"button Clicked",
                                   [](CWidget& parent, CDeleter& deleter)
                                   {
                                       CButtonWidget* button = MakePlainButton(parent);
                                       Connect(button->Clicked, &deleter, &CDeleter::Delete);
                                       return button;
                                   },
                                   {EventButtonDown, EventButtonUp}},
                      DeletionCase{"button DoubleClicked",
                                   [](CWidget& parent, CDeleter& deleter)
                                   {
                                       CButtonWidget* button = MakePlainButton(parent);
                                       Connect(button->DoubleClicked, &deleter, &CDeleter::Delete);
                                       return button;
                                   },
                                   {EventButtonDown, EventButtonUp, EventButtonDown}},
                      DeletionCase{"modified button Clicked",
                                   [](CWidget& parent, CDeleter& deleter)
                                   {
                                       CModifiedButtonWidget* button = MakeModifiedButton(parent);
                                       Connect(button->Clicked, &deleter, &CDeleter::DeleteWith);
                                       return button;
                                   },
                                   {EventButtonDown, EventButtonUp}},
                      DeletionCase{"modified button Pressed",
                                   [](CWidget& parent, CDeleter& deleter)
                                   {
                                       CModifiedButtonWidget* button = MakeModifiedButton(parent);
                                       Connect(button->Pressed, &deleter, &CDeleter::DeleteWith);
                                       return button;
                                   },
                                   {EventButtonDown}},
                      DeletionCase{"modified button PointerOver",
                                   [](CWidget& parent, CDeleter& deleter)
                                   {
                                       CModifiedButtonWidget* button = MakeModifiedButton(parent);
                                       Connect(button->PointerOver, &deleter, &CDeleter::DeleteWith);
                                       return button;
                                   },
                                   {}},
                      DeletionCase{"check box Changed",
                                   [](CWidget& parent, CDeleter& deleter)
                                   {
                                       auto* box = new CCheckboxWidget(&parent, CRect(), false, "box", "");
                                       Connect(box->Changed, &deleter, &CDeleter::DeleteWith);
                                       return box;
                                   },
                                   {EventButtonDown, EventButtonUp}}),
    CaseName());
} // namespace
} // namespace tulk::test
