/*
 * Tests the UI task inside the engine as the program starts it. The fixture registers the engine
 * start-up, lays a fake game clock over the tick source, starts the task under the name "UI" and
 * keeps it as a CUiTask. Input goes in through the input dispatcher, as the platform would send
 * it. The checks then read what widgets, the pointer state, the key repeater and the key bindings
 * made of it. Key repeat is driven by advancing the fake clock and running kernel passes by hand,
 * and TearDown runs the shutdown sequence before it drops that clock.
 */
#include "tulk/widgets/cuitask.h"

#include "tulk/app/cshutdownsequence.h"
#include "tulk/app/enginestartup.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/input/ckeyboard.h"
#include "tulk/input/ckeyboardstate.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/ccheckboxwidget.h"
#include "tulk/widgets/ckeyrepeater.h"
#include "tulk/widgets/cwidgetfactory.h"
#include "tulk/widgets/cwindowwidget.h"

#include "tests/tulk/widgets/widgettestsupport.h"

#include <memory>

namespace tulk::test
{
namespace
{
/// Writes each pointer event with its position, its button value and the held buttons the
/// pointer state reports while the event is handled.
class CPointerLog : public CWidget
{
public:
    // The base constructor would scale a design-space rectangle (see the design-rect cases in the
    // widget tests), so it gets an empty one and SetRect then places the log at the given screen
    // coordinates as they are.
    CPointerLog(CWidget* parent, const CRect& rect) : CWidget(parent, CRect(), false, "log", "")
    {
        SetRect(rect);
    }
    void OnMouseEvent(CInputEvent& event) override
    {
        // -1 marks an event that carries no pointer state, so such an entry differs from one with
        // no buttons held (0).
        const int held = event.pointer != nullptr ? event.pointer->GetButtons() : -1;
        // Each entry reads like "down 100 50 1 held 1": the event name, value1 and value2 (the
        // position), value3 (the button value), then the held buttons.
        entries.push_back(EventName(event.type) + " " + std::to_string(event.value1) + " " +
                          std::to_string(event.value2) + " " + std::to_string(event.value3) + " held " +
                          std::to_string(held));
    }
    std::vector<std::string> entries;
};

// Records the cursor handler's calls in order: show as -1, hide as -2 and a cursor id as itself;
// grabs leave no trace.
class CCursorLog : public ICursorHandler
{
public:
    void ShowCursor() override { calls.push_back(-1); }
    void HideCursor() override { calls.push_back(-2); }
    void SetCursor(int cursorId) override { calls.push_back(cursorId); }
    void GrabInput(bool) override {}
    std::vector<int> calls;
};

/// The engine as the program starts it, with a "ui" task running and a game clock moved by hand.
/// Counts the times its key went down.
class CCountingBinding : public CKeyBinding
{
public:
    bool Execute(int) override
    {
        ++runs;
        return true;
    }
    int runs = 0;
};

/// A binding of the key 'k' that counts its runs (owned by the keyboard), and a field that holds
/// the keyboard (owned by the desktop).
struct CBoundKeyAndField
{
    CCountingBinding* binding;
    CWidget* field;
};

class UiTaskTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterEngineStartup();
        // Start-up installs the real tick source; the tests' own clock goes over it.
        uiClock = std::make_unique<CFakeGameClock>(5000);
        // The task's name "UI" is what FindTask here and StopTask in the last test look it up by;
        // a failed start or a task of another type stops SetUp.
        ASSERT_TRUE(GetTaskFactory().StartTask("ui", "UI", 10, nullptr));
        task = dynamic_cast<CUiTask*>(GetTaskFactory().FindTask("UI"));
        ASSERT_NE(task, nullptr);
    }
    void TearDown() override
    {
        // The shutdown sequence runs first, while the fake clock is still in place, and the base
        // TearDown comes last.
        CShutdownSequence::GetSingleton().Run();
        uiClock.reset();
        WidgetTest::TearDown();
    }

    static CInputDispatcher& Dispatcher() { return GetInputDispatcher(); }
    // The move comes first so that the press and the release land at (x, y); button 1 goes down
    // and up with no kernel pass between them.
    static void Click(int x, int y)
    {
        Dispatcher().MouseMove(x, y, 0, 0);
        Dispatcher().MouseButtonDown(1);
        Dispatcher().MouseButtonUp(1);
    }

    /// Binds the key 'k' and gives a field of the desktop the keyboard by a click on it.
    CBoundKeyAndField BindKeyAndFocusField()
    {
        auto* binding = new CCountingBinding;
        GetKeyboard().AddBinding('k', CSharedPtr<CKeyBinding>(binding), CKeyBinding::DefaultPriority);
        // The trailing true lets the field take focus, and the click at (20, 20) lies inside its
        // 200 x 40 rectangle, which gives it the keyboard.
        auto* field = new CRecordingWidget(&GetDesktopWidget(), CRect(0, 0, 200, 40), "field", journal, true);
        Click(20, 20);
        return {binding, field};
    }

    std::unique_ptr<CFakeGameClock> uiClock;
    CUiTask* task = nullptr;
};

// Factory-made widgets other than the desktop start with an empty rectangle and no parent, so each
// one is deleted here. The desktop keeps 1024 x 768 until it is told to follow the window.
TEST_F(UiTaskTest, StartUpRegistersTheWidgetClassesAndTheTaskSizesTheDesktop)
{
    EXPECT_EQ(
        GetWidgetFactory().GetClassNames(),
        std::vector<std::string>({"CButtonWidget", "CCheckboxWidget", "CConsoleWidget", "CDesktopWidget",
                                  "CModifiedButtonWidget", "CTextInputWidget", "CWidget", "CWindowWidget"}));
    for (const std::string& name : GetWidgetFactory().GetClassNames())
    {
        CWidget* made = GetWidgetFactory().Create(name);
        ASSERT_NE(made, nullptr) << name;
        // The desktop's creator hands back the one desktop that already exists, which must not be
        // deleted here.
        if (name == "CDesktopWidget")
        {
            EXPECT_EQ(made, &GetDesktopWidget());
            continue;
        }
        EXPECT_EQ(made->GetRect(), CRect());
        EXPECT_EQ(made->GetParent(), nullptr);
        delete made;
    }
    EXPECT_EQ(GetDesktopWidget().GetRect(), CRect(0, 0, 1024, 768));
    // The window's size does not reach a desktop that does not follow it.
    Dispatcher().SetScreenSize(640, 480);
    EXPECT_EQ(GetDesktopWidget().GetRect(), CRect(0, 0, 1024, 768));
    task->SetFollowWindowSize(true);
    Dispatcher().SetScreenSize(800, 480);
    EXPECT_EQ(GetDesktopWidget().GetRect(), CRect(0, 0, 800, 480));
}

// The log exists before the first move, so that move yields an over and then a move. The held
// buttons read 1 from the press on and 0 at the release, so the pointer state is updated before
// the widget sees each event.
TEST_F(UiTaskTest, ATapArrivesAsAMoveThenAPressAndTheHeldButtonsFollowIt)
{
    auto* log = new CPointerLog(&GetDesktopWidget(), CRect(0, 0, 200, 100));
    Dispatcher().MouseMove(100, 50, 0, 0);
    Dispatcher().MouseButtonDown(1);
    Dispatcher().MouseMove(110, 55, 10, 5);
    Dispatcher().MouseButtonUp(1);
    EXPECT_EQ(log->entries, std::vector<std::string>({"over 100 50 0 held 0", "move 100 50 0 held 0",
                                                      "down 100 50 1 held 1", "move 110 55 1 held 1",
                                                      "up 110 55 1 held 0"}));
    EXPECT_EQ(task->GetPointerState().GetButtons(), 0);
}

// The second move goes from (10, 10) to (15, 12) with 5, 2 as its last arguments, and the movement
// comes out as (-5, -2).
TEST_F(UiTaskTest, ThePointerStateGivesTheMovementAndPassesCursorsToTheHandler)
{
    Dispatcher().MouseMove(10, 10, 0, 0);
    Dispatcher().MouseMove(15, 12, 5, 2);
    EXPECT_EQ(task->GetPointerState().GetMovement(), CPoint(-5, -2));
    EXPECT_EQ(task->GetPointerState().GetPosition(), CPoint(15, 12));
    // Without an event task there is no cursor handler: nothing happens.
    task->GetPointerState().SetCursor(6);
    CCursorLog cursors;
    // The handler is a stack object, so it is set to nullptr again before the log goes out of
    // scope.
    Dispatcher().SetCursorHandler(&cursors);
    task->GetPointerState().SetCursor(6);
    task->GetPointerState().HideCursor();
    task->GetPointerState().ShowCursor();
    Dispatcher().SetCursorHandler(nullptr);
    // The SetCursor call made before the handler existed left no entry; the three later calls
    // arrive as 6, hide (-2) and show (-1).
    EXPECT_EQ(cursors.calls, std::vector<int>({6, -2, -1}));
}

// 'q' stays down across passes at +700 and +710. The journal then holds two keydowns before the
// keyup, and the pass made 100 after the release adds nothing.
TEST_F(UiTaskTest, KeysReachTheFocusedWidgetAndRepeatAsTheKernelRuns)
{
    auto* field = new CRecordingWidget(&GetDesktopWidget(), CRect(0, 0, 200, 40), "field", journal, true);
    Click(20, 20);
    EXPECT_EQ(GetKeyboardWidget(), field);
    // Clearing drops the click's entries, so only the key events are compared.
    journal.clear();
    Dispatcher().KeyDown('q', 'q');
    uiClock->Advance(700);
    GetKernel().RunPass();
    uiClock->Advance(10);
    GetKernel().RunPass();
    Dispatcher().KeyUp('q', 'q');
    uiClock->Advance(100);
    GetKernel().RunPass();
    EXPECT_EQ(journal, std::vector<std::string>({"field keydown", "field keydown", "field keyup"}));
}

// Deactivating the window and activating it again drops the held key. No pass then sends a repeat,
// and the repeater no longer lists 'q' as held.
TEST_F(UiTaskTest, AKeyHeldWhenTheWindowLosesFocusNeverRepeats)
{
    auto* field = new CRecordingWidget(&GetDesktopWidget(), CRect(0, 0, 200, 40), "field", journal, true);
    Click(20, 20);
    EXPECT_EQ(GetKeyboardWidget(), field);
    journal.clear();
    Dispatcher().KeyDown('q', 'q');
    Dispatcher().Activate(false); // Alt+Tab: the key-up goes to another window
    Dispatcher().Activate(true);
    uiClock->Advance(700);
    GetKernel().RunPass();
    uiClock->Advance(100);
    GetKernel().RunPass();
    EXPECT_FALSE(GetDesktopWidget().GetKeyRepeater().IsHeld('q'));
    EXPECT_EQ(journal, std::vector<std::string>({"field keydown"}));
}

// ProcessKeyDowns and ProcessKeyUps are called by hand here, in the order the keyboard state
// needs. While the field holds the keyboard, 'k' reaches the field once and the binding not at
// all. A click at (500, 500), outside the field, leaves no keyboard widget, and the next press
// runs the binding once.
TEST_F(UiTaskTest, KeyBindingsStayQuietWhileAWidgetHoldsTheKeyboard)
{
    const auto [binding, field] = BindKeyAndFocusField();
    ASSERT_EQ(GetKeyboardWidget(), field);
    Dispatcher().KeyDown('k', 'k');
    Dispatcher().KeyUp('k', 'k');
    GetKeyboard().GetKeyboardState()->ProcessKeyDowns();
    GetKeyboard().GetKeyboardState()->ProcessKeyUps();
    EXPECT_EQ(binding->runs, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "field keydown"), 1);

    Click(500, 500);
    ASSERT_EQ(GetKeyboardWidget(), nullptr);
    Dispatcher().KeyDown('k', 'k');
    GetKeyboard().GetKeyboardState()->ProcessKeyDowns();
    EXPECT_EQ(binding->runs, 1);
}

// The key-down is taken for the field when it arrives. Deleting the field before the keyboard
// state processes it still keeps that press and its release from the binding, while a fresh press
// afterwards runs the binding.
TEST_F(UiTaskTest, AKeyAWidgetTookStaysFromTheBindingsWhenTheWidgetHasGoneBeforeTheyAreAsked)
{
    const auto [binding, field] = BindKeyAndFocusField();
    ASSERT_EQ(GetKeyboardWidget(), field);
    // The widget closes on its key before the keyboard task comes to it.
    Dispatcher().KeyDown('k', 'k');
    // Deleting the field takes it off the desktop and clears the keyboard pointer that named it,
    // as the widget tests show for a deleted child.
    delete field;
    Dispatcher().KeyUp('k', 'k');
    GetKeyboard().GetKeyboardState()->ProcessKeyDowns();
    GetKeyboard().GetKeyboardState()->ProcessKeyUps();
    EXPECT_EQ(binding->runs, 0);
    // The next press is the binding's.
    Dispatcher().KeyDown('k', 'k');
    GetKeyboard().GetKeyboardState()->ProcessKeyDowns();
    EXPECT_EQ(binding->runs, 1);
}

TEST_F(UiTaskTest, AWindowWithAButtonAndACheckBoxAnswersTheStylus)
{
    auto* window = new CWindowWidget(&GetDesktopWidget(), CRect(128, 160, 400, 300), false, "window", "");
    auto* button = new CButtonWidget(window, CRect(20, 20, 100, 40), true, "button", "");
    auto* box = new CCheckboxWidget(window, CRect(20, 100, 40, 40), true, "box", "");
    CSignalJournal signals;
    Connect(button->Clicked, &signals, &CSignalJournal::OnClicked);
    Connect(box->Changed, &signals, &CSignalJournal::OnChanged);
    const CRect buttonRect = button->GetRect();
    // The button's and the box's screen rectangles are read after the window scaled them from
    // design space, so each click lands 5 pixels inside.
    Click(buttonRect.x + 5, buttonRect.y + 5);
    const CRect boxRect = box->GetRect();
    Click(boxRect.x + 5, boxRect.y + 5);
    EXPECT_EQ(signals.entries, std::vector<std::string>({"clicked", "changed 1"}));
    EXPECT_TRUE(box->IsChecked());

    // Dragging the bottom-right corner doubles the window; the button keeps its size and
    // its centre scales, the check box likewise.
    const CRect before = window->GetRect();
    // The pixel at (x + w - 1, y + h - 1) is the window's bottom-right corner, inside its 3-pixel
    // border, so the press starts a corner drag.
    Dispatcher().MouseMove(before.x + before.w - 1, before.y + before.h - 1, 0, 0);
    Dispatcher().MouseButtonDown(1);
    // The dragged edges go to the pointer.
    Dispatcher().MouseMove(before.x + 2 * before.w, before.y + 2 * before.h, 0, 0);
    Dispatcher().MouseButtonUp(1);
    // The top-left corner stays where it was while width and height double.
    EXPECT_EQ(window->GetRect(), CRect(before.x, before.y, 2 * before.w, 2 * before.h));
    EXPECT_EQ(button->GetRect().w, buttonRect.w);
    EXPECT_GT(button->GetRect().x, buttonRect.x);
}

TEST_F(UiTaskTest, StoppingTheTaskDeletesTheDesktopAndEveryWidget)
{
    auto* widget = new CWidget(&GetDesktopWidget(), CRect(0, 0, 10, 10), false, "w", "");
    // The watch outlives the widget and reports whether it is still alive without touching it.
    const CLifeToken::CWatch watch = widget->Watch();
    GetTaskFactory().StopTask("UI");
    EXPECT_FALSE(watch.IsAlive());
    EXPECT_FALSE(CDesktopWidget::SingletonExists());
}
} // namespace
} // namespace tulk::test
