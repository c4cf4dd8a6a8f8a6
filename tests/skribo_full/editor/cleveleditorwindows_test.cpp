/*
 * Drives the level editor's toolbar and stop menu windows with a fake clock. Each test moves the
 * pointer, or calls ShowToolbar, HideToolbar, ShowStopMenu or SetMode, then steps Slide in 18 ms
 * ticks and reads back the windows' rects and states. The fixture seeds the random pin layout
 * before it builds the windows, so every run sees the same pins. A CNotingActions records the
 * editor calls that the buttons make, and all positions are checked in screen pixels.
 */
#include "skribo_full/editor/cleveleditorwindows.h"

#include "tests/skribo_full/editor/editortestsupport.h"
#include "tests/skribo_full/menu/menutestsupport.h"
#include "tulk/util/random.h"
#include "tulk/widgets/cbuttonwidget.h"
#include "tulk/widgets/cmodifiedbuttonwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace
{
using editor_test::Centre;
using editor_test::CNotingActions;
using tulk::CPoint;
using tulk::CRect;

// Screen pixels of the design-space layout: x * 0.781 and y * 0.625, truncated.
constexpr int ToolbarX = 17;        // 23
constexpr int StopMenuX = 585;      // 750
constexpr int ToolbarShownY = 375;  // 600
constexpr int StopMenuShownY = 373; // 597
// 718 * 0.625 = 448.75, truncated to 448: where the hidden toolbar rests in edit mode, 32 rows
// above the parked height of 480.
constexpr int WaitingY = 448;       // 718
constexpr int ParkedY = 480;        // 768
// One more than the 17 ms after which Slide still leaves a window in place (see the halving test),
// so each step moves the windows.
constexpr uint32_t StepMs = 18;
// ButtonsCallTheEditor asserts that this seed gives a layout in which no pin's centre lies under a
// later pin.
constexpr uint32_t PinLayoutSeed = 1;

class EditorWindowsTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The pin buttons lie at random places and may overlap: one layout for every run, in
        // which each button's centre is its own.
        tulk::SeedRandom(PinLayoutSeed);
        // Built after seeding, so the toolbar's pin placement draws from the seeded sequence.
        windows = std::make_unique<CLevelEditorWindows>(&actions);
    }
    void TearDown() override
    {
        // Released before MenuTest::TearDown, so the windows go while the menu test's world still
        // stands.
        windows.reset();
        MenuTest::TearDown();
    }

    int ToolbarY() const { return windows->GetToolbar()->GetRect().y; }
    int StopMenuY() const { return windows->GetStopMenu()->GetRect().y; }
    /// Slide steps far enough apart until both windows rest.
    void SlideToRest()
    {
        // 40 steps of 18 ms make 720 ms of clock time. That covers the 100 ms linger plus the
        // seven halving steps from 448 to 375.
        for (int i = 0; i < 40; ++i)
        {
            clock.Advance(StepMs);
            windows->Slide();
        }
    }

    CNotingActions actions;
    std::unique_ptr<CLevelEditorWindows> windows;
};

TEST_F(EditorWindowsTest, BothWindowsStartBelowTheScreenAndTheToolbarWaitsAtTheEdge)
{
    // The desktop lets children lie outside it, so windows can park at y 480, below the screen.
    EXPECT_FALSE(tulk::GetDesktopWidget().KeepsChildrenInside());
    EXPECT_EQ(CRect(ToolbarX, ParkedY, 758, 105), windows->GetToolbar()->GetRect());
    EXPECT_EQ(CRect(StopMenuX, ParkedY, 156, 106), windows->GetStopMenu()->GetRect());
    EXPECT_EQ(CLevelEditorWindows::Hidden, windows->GetToolbarState());
    EXPECT_EQ(CLevelEditorWindows::Hidden, windows->GetStopMenuState());
    EXPECT_EQ(float(WaitingY), windows->GetToolbar()->GetTarget().y);
    EXPECT_TRUE(windows->IsEditing());
    EXPECT_EQ(CLevelEditorToolbarWindow::Name, windows->GetToolbar()->GetName());
    EXPECT_EQ(CLevelEditorStopMenuWindow::Name, windows->GetStopMenu()->GetName());

    // The hidden toolbar waits 100 ms before it slides up to its strip.
    clock.Advance(StepMs);
    // 18 ms is within the 100 ms wait, so the toolbar has not moved yet.
    windows->Slide();
    EXPECT_EQ(ParkedY, ToolbarY());
    SlideToRest();
    EXPECT_EQ(WaitingY, ToolbarY());
    EXPECT_EQ(ParkedY, StopMenuY());
}

TEST_F(EditorWindowsTest, ToolbarButtonsAndRandomPinsLieInsideTheToolbar)
{
    const CLevelEditorToolbarWindow& toolbar = *windows->GetToolbar();
    const CRect window = toolbar.GetRect();
    EXPECT_EQ(CRect(window.x + 173, window.y + 45, 92, 56), toolbar.GetBallButton()->GetRect());
    EXPECT_EQ("ball_drag_button", toolbar.GetBallButton()->GetName());
    EXPECT_EQ("star_drag_button", toolbar.GetStarButton()->GetName());
    EXPECT_EQ("start_button", toolbar.GetStartButton()->GetName());
    ASSERT_EQ(4u, toolbar.GetPinButtons().size());
    int id = 2;
    for (const tulk::CModifiedButtonWidget* pin : toolbar.GetPinButtons())
    {
        EXPECT_EQ(id++, pin->GetIdentifier());
        EXPECT_EQ("data/gfx/ui/toolbar_but_add_pin_0" + std::to_string(pin->GetIdentifier()) + ".xml",
                  menutest::PictureOf(pin));
        // The design offsets 64..164 and 64..108 scale to 49..128 and 40..67 (164 * 0.781 =
        // 128.08).
        const CRect rect = pin->GetRect();
        EXPECT_GE(rect.x - window.x, 49);  // 64
        EXPECT_LE(rect.x - window.x, 128); // 164
        EXPECT_GE(rect.y - window.y, 40);  // 64
        EXPECT_LE(rect.y - window.y, 67);  // 108
    }
    EXPECT_EQ("data/gfx/ui/stopmenu_but_stop.xml",
              menutest::PictureOf(windows->GetStopMenu()->GetStopButton()));
    // front() is read only when the expectation fails, that is, when the list holds a name.
    EXPECT_TRUE(factory.missing.empty()) << factory.missing.front();
}

TEST_F(EditorWindowsTest, PointerBandsInScreenPixels)
{
    struct Case
    {
        const char* name;
        int x;
        int y;
        int expected;
    } cases[] = {
        {"just above the edge band", 300, 463, CLevelEditorWindows::Hidden},
        {"the edge band's top row", 300, 464, CLevelEditorWindows::Shown},
        {"the edge band's left column", 0, 470, CLevelEditorWindows::Shown},
        {"left of the screen", -1, 470, CLevelEditorWindows::Hidden},
        {"the last column inside", 798, 470, CLevelEditorWindows::Shown},
        {"right of the band", 799, 470, CLevelEditorWindows::Hidden},
        {"below the band", 300, 486, CLevelEditorWindows::Hidden},
    };
    // The cases show the band that shows a hidden toolbar: 0 <= x <= 798 and 464 <= y <= 485.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts hidden, so a Shown result never carries over from the case before.
        windows->HideToolbar();
        windows->OnPointer(c.x, c.y);
        EXPECT_EQ(c.expected, windows->GetToolbarState());
    }
    // A shown toolbar stays while the pointer is in 380 <= y < 480 and goes when it leaves.
    windows->ShowToolbar();
    windows->OnPointer(10, 380);
    EXPECT_EQ(CLevelEditorWindows::Shown, windows->GetToolbarState());
    windows->OnPointer(10, 379);
    EXPECT_EQ(CLevelEditorWindows::Hidden, windows->GetToolbarState());
}

TEST_F(EditorWindowsTest, ShownWindowHalvesItsDistanceEachStepAndSnaps)
{
    SlideToRest();
    windows->ShowToolbar();
    // Not sooner than 17 ms after the last step.
    clock.Advance(17);
    windows->Slide();
    EXPECT_EQ(WaitingY, ToolbarY());
    std::vector<int> heights;
    // First step: 448 - (448 - 375) / 2 = 411.5, read back truncated as 411.
    for (int i = 0; i < 8; ++i)
    {
        clock.Advance(StepMs);
        windows->Slide();
        heights.push_back(ToolbarY());
    }
    // 448 towards 375: 411.5, 393.25, 384.1, 379.6, 377.3, 376.1, 375.6 (snapped: 0.57 squared is below 0.5).
    EXPECT_EQ((std::vector<int>{411, 393, 384, 379, 377, 376, 375, 375}), heights);
    // The position itself lands exactly on 375, not merely its truncated rect.
    EXPECT_EQ(float(ToolbarShownY), windows->GetToolbar()->GetPosition().y);
    EXPECT_EQ(ToolbarX, windows->GetToolbar()->GetRect().x);
}

TEST_F(EditorWindowsTest, HiddenWindowLingersHundredMillisecondsBeforeItGoesDown)
{
    windows->ShowToolbar();
    SlideToRest();
    ASSERT_EQ(ToolbarShownY, ToolbarY());
    windows->OnPointer(400, 100);
    ASSERT_EQ(CLevelEditorWindows::Hidden, windows->GetToolbarState());
    // Steps at 18, 36, 54, 72 and 90 ms all stay inside the 100 ms linger. The step at 108 ms then
    // starts the descent.
    for (uint32_t waited = StepMs; waited <= 100; waited += StepMs)
    {
        clock.Advance(StepMs);
        windows->Slide();
        EXPECT_EQ(ToolbarShownY, ToolbarY()) << waited << " ms";
    }
    clock.Advance(StepMs);
    windows->Slide();
    EXPECT_GT(ToolbarY(), ToolbarShownY);
    SlideToRest();
    EXPECT_EQ(WaitingY, ToolbarY());
}

TEST_F(EditorWindowsTest, RunningParksTheToolbarAndTheStopMenuTakesTheEdge)
{
    // false means running: IsEditing turns false, the toolbar parks, and the stop menu rises to
    // the waiting height.
    windows->SetMode(false);
    EXPECT_FALSE(windows->IsEditing());
    SlideToRest();
    EXPECT_EQ(ParkedY, ToolbarY());
    EXPECT_EQ(WaitingY, StopMenuY());
    // The pointer cannot bring the toolbar back while running.
    windows->OnPointer(100, 470);
    EXPECT_EQ(CLevelEditorWindows::Hidden, windows->GetToolbarState());
    EXPECT_EQ(CLevelEditorWindows::Hidden, windows->GetStopMenuState());
    // x 546 shows the stop menu, though it lies left of the 605..722 band that keeps it shown.
    windows->OnPointer(546, 470);
    EXPECT_EQ(CLevelEditorWindows::Shown, windows->GetStopMenuState());
    SlideToRest();
    EXPECT_EQ(StopMenuShownY, StopMenuY());
    EXPECT_TRUE(windows->IsOverModeWindow(Centre(*windows->GetStopMenu())));
    EXPECT_FALSE(windows->IsOverModeWindow(CPoint(10, 470)));
    // Leaving 605 <= x < 722 hides it.
    windows->OnPointer(722, 400);
    EXPECT_EQ(CLevelEditorWindows::Hidden, windows->GetStopMenuState());
    // No Slide has run, so the menu still sits at 373. The answer comes from its Hidden state, not
    // its place.
    EXPECT_FALSE(windows->IsOverModeWindow(Centre(*windows->GetStopMenu())));

    windows->SetMode(true);
    // A repeated SetMode(true) ends the same as a single call.
    windows->SetMode(true);
    SlideToRest();
    EXPECT_EQ(WaitingY, ToolbarY());
    EXPECT_EQ(ParkedY, StopMenuY());
}

TEST_F(EditorWindowsTest, ButtonsCallTheEditor)
{
    windows->ShowToolbar();
    SlideToRest();
    const CLevelEditorToolbarWindow& toolbar = *windows->GetToolbar();
    const auto& pins = toolbar.GetPinButtons();
    for (size_t below = 0; below < pins.size(); ++below)
        for (size_t above = below + 1; above < pins.size(); ++above)
        {
            const CPoint centre = Centre(*pins[below]);
            const CRect rect = pins[above]->GetRect();
            ASSERT_FALSE(centre.x >= rect.x && centre.x < rect.x + rect.w && centre.y >= rect.y &&
                         centre.y < rect.y + rect.h)
                << "pin " << below << "'s centre lies under pin " << above << ": choose another PinLayoutSeed";
        }
    editor_test::DragFrom(*toolbar.GetBallButton(), 30, -60);
    editor_test::DragFrom(*toolbar.GetStarButton(), 30, -60);
    // Pin buttons are numbered from 2, so index 2 is identifier 4 and notes "pin 4".
    editor_test::DragFrom(*toolbar.GetPinButtons()[2], 30, -60);
    editor_test::Click(*toolbar.GetStartButton());
    EXPECT_EQ((std::vector<std::string>{"ball", "star", "pin 4", "start"}), actions.calls);

    actions.calls.clear();
    windows->SetMode(false);
    windows->ShowStopMenu();
    SlideToRest();
    editor_test::Click(*windows->GetStopMenu()->GetStopButton());
    EXPECT_EQ((std::vector<std::string>{"stop"}), actions.calls);
}

TEST_F(EditorWindowsTest, PressesBelongToTheShownWindowOnly)
{
    const CPoint strip(400, 470);
    EXPECT_FALSE(windows->IsOverModeWindow(strip)) << "the hidden toolbar's strip";
    windows->ShowToolbar();
    // Right after ShowToolbar, the window still sits parked at 480; its current rect counts, from
    // the top-left pixel in.
    EXPECT_TRUE(windows->IsOverModeWindow(CPoint(ToolbarX, ParkedY)));
    EXPECT_FALSE(windows->IsOverModeWindow(CPoint(ToolbarX - 1, ParkedY)));
    SlideToRest();
    // The rect is half-open: 758 wide and 105 high, so offset (757, 104) is the last pixel inside.
    EXPECT_TRUE(windows->IsOverModeWindow(CPoint(ToolbarX + 757, ToolbarShownY + 104)));
    EXPECT_FALSE(windows->IsOverModeWindow(CPoint(ToolbarX + 758, ToolbarShownY)));
    EXPECT_FALSE(windows->IsOverModeWindow(CPoint(ToolbarX, ToolbarShownY - 1)));
}

TEST_F(EditorWindowsTest, WindowsGoWithTheirHolderAndSurviveTheDesktop)
{
    windows.reset();
    EXPECT_EQ(nullptr, FindWidget(CLevelEditorToolbarWindow::Name));
    EXPECT_EQ(nullptr, FindWidget(CLevelEditorStopMenuWindow::Name));
    windows = std::make_unique<CLevelEditorWindows>(&actions);
    // Clearing the desktop's widgets leaves the holder with no toolbar. The test then calls Slide,
    // ShowToolbar and the destructor in that state.
    ResetWidgets();
    EXPECT_EQ(nullptr, windows->GetToolbar());
    windows->Slide();
    windows->ShowToolbar();
    windows.reset();
}
} // namespace
