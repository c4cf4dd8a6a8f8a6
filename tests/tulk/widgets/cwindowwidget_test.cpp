/*
 * Tests window borders, cursors, raising and resizing by drag. Events go to the widgets through
 * Send with a CCursorRecorder as the pointer state, which records the cursor ids the window sets.
 * Each window is made on the sized desktop and moved to (100, 100), so it spans x 100 to 411 and y
 * 100 to 224. Drags keep a minimum of 100 x 50 and stay inside the desktop.
 */
#include "tulk/widgets/cwindowwidget.h"

#include "tests/tulk/widgets/widgettestsupport.h"

namespace tulk::test
{
namespace
{
/// A window at {100, 100, 312, 125} on the sized desktop: the screen size of the design
/// rectangle {128, 160, 400, 200}.
class WindowTest : public WidgetTest
{
protected:
    // The design rectangle scales to a corner at (99, 100); MoveTo then puts the window at (100,
    // 100) so the edge pixels fall on round numbers.
    CWindowWidget* MakeWindow(const std::string& name = "window")
    {
        auto* window = new CWindowWidget(&SizedDesktop(), CRect(128, 160, 400, 200), true, name, "");
        EXPECT_EQ(window->GetRect(), CRect(99, 100, 312, 125));
        window->MoveTo(CPoint(100, 100));
        return window;
    }
    // The second move carries button value 1, so the window sees it while the button is held.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        Send(EventMove, fromX, fromY, 0, &pointer);
        Send(EventButtonDown, fromX, fromY, 1, &pointer);
        Send(EventMove, toX, toY, 1, &pointer);
        Send(EventButtonUp, toX, toY, 1, &pointer);
    }

    CCursorRecorder pointer;
};

struct EdgeCase
{
    CPoint point;
    int edges;
    int cursor;
};

// The window's pixels run from x 100 to 411 and y 100 to 224, so (99, 150) and (412, 150) lie one
// pixel outside it. A point on one border near a corner counts for both edges, as (105, 100) on
// the top border 5 pixels from the left gives left and top. The top-left and bottom-right corners
// take the diagonal-down cursor, and the other two take diagonal-up.
TEST_F(WindowTest, OnlyTheThreePixelBorderReactsAndCornersCountForBothEdges)
{
    CWindowWidget* window = MakeWindow();
    const EdgeCase cases[] = {
        {{100, 150}, EdgeLeft, CursorResizeHorizontal},
        {{411, 150}, EdgeRight, CursorResizeHorizontal},
        {{200, 100}, EdgeTop, CursorResizeVertical},
        {{200, 224}, EdgeBottom, CursorResizeVertical},
        {{105, 100}, EdgeLeft | EdgeTop, CursorResizeDiagonalDown},
        {{411, 224}, EdgeRight | EdgeBottom, CursorResizeDiagonalDown},
        {{400, 100}, EdgeRight | EdgeTop, CursorResizeDiagonalUp},
        {{100, 220}, EdgeLeft | EdgeBottom, CursorResizeDiagonalUp},
        {{110, 110}, 0, CursorNone},
        {{99, 150}, 0, CursorNone},
        {{412, 150}, 0, CursorNone},
    };
    for (const EdgeCase& c : cases)
    {
        EXPECT_EQ(window->EdgesAt(c.point), c.edges) << c.point.x << "," << c.point.y;
        EXPECT_EQ(window->CursorForEdges(c.point), c.cursor) << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(window->GetClientWidget(), nullptr);
}

// Both windows lie at the same place and the later one is in front. Once front has moved away, a
// press at (110, 110), inside back's border, raises back without starting a drag or setting a
// cursor. The raised window then has the smaller depth.
TEST_F(WindowTest, APressInsideTheBorderRaisesTheWindowWithoutADrag)
{
    CWindowWidget* back = MakeWindow("back");
    CWindowWidget* front = MakeWindow("front");
    EXPECT_EQ(GetDesktopWidget().GetChildren().front(), front);
    Send(EventButtonDown, 110, 110, 1, &pointer);
    EXPECT_EQ(GetDesktopWidget().GetChildren().front(), front);
    front->MoveTo(CPoint(500, 300));
    Send(EventButtonDown, 110, 110, 1, &pointer);
    EXPECT_EQ(GetDesktopWidget().GetChildren().front(), back);
    EXPECT_LT(back->GetDepthRecord().GetDepth(), front->GetDepthRecord().GetDepth());
    EXPECT_FALSE(back->IsDragging());
    EXPECT_FALSE(IsPointerEventListener(back));
    EXPECT_TRUE(pointer.cursors.empty());
}

// The pointer moves by (-20, -10), and the top and left edges move by the same amount rather than
// to the pointer: x 100 - 20 = 80, w 312 + 20 = 332, y 100 - 10 = 90, h 125 + 10 = 135.
TEST_F(WindowTest, TheTopLeftCornerDragsWithTheDiagonalCursorAndKeepsTheOppositeEdges)
{
    CWindowWidget* window = MakeWindow();
    Send(EventMove, 105, 100, 0, &pointer);
    Send(EventButtonDown, 105, 100, 1, &pointer);
    EXPECT_TRUE(window->IsDragging());
    EXPECT_TRUE(IsPointerEventListener(window));
    Send(EventMove, 85, 90, 1, &pointer);
    EXPECT_EQ(window->GetRect(), CRect(80, 90, 332, 135));
    Send(EventButtonUp, 85, 90, 1, &pointer);
    EXPECT_FALSE(window->IsDragging());
    EXPECT_FALSE(IsPointerEventListener(window));
    EXPECT_EQ(pointer.cursors, std::vector<int>({CursorResizeDiagonalDown, CursorArrow}));
}

struct DragCase
{
    const char* name;
    CPoint from;
    CPoint to;
    CRect expected;
};

void PrintTo(const DragCase& c, std::ostream* out)
{
    *out << c.name;
}

class WindowDrag : public WindowTest, public ::testing::WithParamInterface<DragCase>
{
};

// The child starts 10 pixels from the window's left edge, and after the drag that offset scales
// with the width, e.g. 10 * 411 / 312 = 13.
TEST_P(WindowDrag, ResizesWithinTheMinimumAndTheDesktop)
{
    const DragCase& c = GetParam();
    CWindowWidget* window = MakeWindow();
    auto* child = new CWidget(window, CRect(), false, "child", "");
    child->SetRect(CRect(110, 110, 50, 20));
    Drag(c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(window->GetRect(), c.expected) << c.name;
    // The children follow the window's corner.
    EXPECT_EQ(child->GetRelativeRect().x, 10 * window->GetRect().w / 312) << c.name;
}

// The minimum width 100 stops the right edge at x 100 + 100, and a left edge pushed past it lands
// at 412 - 100 = 312 with the right edge kept. Dragged beyond the desktop, the right edge stops at
// 1024, giving w 924, and the bottom edge stops at 768, giving h 668.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowDrag,
    ::testing::Values(
        DragCase{"right edge wider", {411, 150}, {511, 150}, {100, 100, 411, 125}},
        DragCase{"right edge stops at the minimum", {411, 150}, {160, 150}, {100, 100, 100, 125}},
        DragCase{"left edge past the minimum", {100, 150}, {350, 150}, {312, 100, 100, 125}},
        DragCase{"bottom edge stops at the minimum", {200, 224}, {200, 110}, {100, 100, 312, 50}},
        DragCase{"top edge past the minimum", {200, 100}, {200, 300}, {100, 175, 312, 50}},
        // The desktop holds the window; the edge not dragged stays where it was.
        DragCase{"left edge beyond the desktop", {100, 150}, {-50, 150}, {0, 100, 412, 125}},
        DragCase{"right edge beyond the desktop", {411, 150}, {2000, 150}, {100, 100, 924, 125}},
        DragCase{"corner beyond the desktop", {411, 224}, {2000, 2000}, {100, 100, 924, 668}},
        DragCase{"top edge beyond the desktop", {200, 100}, {200, -40}, {100, 0, 312, 225}}),
    CaseName());

// A fixed window still sets the resize cursor when pressed on its border, but the drag leaves its
// rectangle unchanged.
TEST_F(WindowTest, AFixedWindowOnlyShowsItsCursors)
{
    CWindowWidget* window = MakeWindow();
    window->SetResizable(false);
    Drag(411, 150, 511, 150);
    EXPECT_EQ(window->GetRect(), CRect(100, 100, 312, 125));
    // Leaving the border shows the arrow again.
    EXPECT_EQ(pointer.cursors, std::vector<int>({CursorResizeHorizontal, CursorArrow}));
}
} // namespace
} // namespace tulk::test
