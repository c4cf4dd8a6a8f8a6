/*
 * Tests CWidget's geometry, layout, depth order and event routing, mostly on a root made on the
 * stack with children created under it by new. Rectangles given in design space are scaled to the
 * screen, while SetRect and plain layout numbers are taken as they are. Layout expressions are
 * evaluated again when the parent is resized, and resize modes decide how children follow the
 * parent. Depth records give later or raised children smaller depths and give each subtree a span.
 * Deleting a widget clears the hover, focus and keyboard pointers that name it or a widget under
 * it.
 */
#include "tulk/widgets/cwidget.h"

#include "tulk/widgets/cwidgetlayout.h"

#include "tests/tulk/widgets/widgettestsupport.h"

namespace tulk::test
{
namespace
{
// This lets a journal of strings be compared with a braced list of C strings; it is called from
// EXPECT_TRUE, written out in this namespace, so that the lookup finds it.
bool operator==(const std::vector<std::string>& a, const std::vector<const char*>& b)
{
    return a == std::vector<std::string>(b.begin(), b.end());
}

// design is the rectangle given to the constructor, parent the parent's screen rectangle, relative
// whether the parent's corner is added, and expected the child's resulting screen rectangle.
struct DesignRectCase
{
    const char* name;
    CRect design;
    CRect parent;
    bool relative;
    CRect expected;
};

// Gives googletest the case name to print in failure messages.
void PrintTo(const DesignRectCase& c, std::ostream* out)
{
    *out << c.name;
}

class WidgetDesignRect : public WidgetTest, public ::testing::WithParamInterface<DesignRectCase>
{
};

TEST_P(WidgetDesignRect, ConvertsFromTheDesignSpaceAndAddsTheParentCorner)
{
    const DesignRectCase& c = GetParam();
    CWidget parent;
    parent.SetRect(c.parent);
    CWidget* child = new CWidget(&parent, c.design, c.relative, "child", "");
    EXPECT_EQ(child->GetRect(), c.expected);
    EXPECT_EQ(child->GetParent(), &parent);
    EXPECT_EQ(parent.GetChildren().front(), child);
}

// The expected values match x·799/1024 and y·480/768, truncated toward zero. For example 400 gives
// 312, 200 gives 125 and -10 gives -7 and -6. The relative case then adds the parent corner (100,
// 50), giving 107, 56.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetDesignRect,
    ::testing::Values(
        DesignRectCase{"whole design space", {0, 0, 1024, 768}, {}, false, {0, 0, 799, 480}},
        DesignRectCase{"window", {10, 10, 400, 200}, {}, false, {7, 6, 312, 125}},
        // Truncation toward zero, also for negative corners.
        DesignRectCase{"negative corner", {-10, -10, 3, 3}, {}, false, {-7, -6, 2, 1}},
        DesignRectCase{"relative", {10, 10, 400, 200}, {100, 50, 500, 300}, true, {107, 56, 312, 125}},
        DesignRectCase{"not relative", {10, 10, 400, 200}, {100, 50, 500, 300}, false, {7, 6, 312, 125}}),
    CaseName());

// Setting EventOver ignored twice and clearing it once leaves it not ignored, so the ignore set
// holds one entry per event. A fresh widget scales with its parent and, alone, has depth 25.
TEST_F(WidgetTest, ANewWidgetIgnoresFocusUntilItAsksAndSetIgnoresKeepsOneEntry)
{
    CWidget widget;
    EXPECT_TRUE(widget.IgnoresEvent(EventFocusGained));
    EXPECT_TRUE(widget.IgnoresEvent(EventFocusLost));
    EXPECT_FALSE(widget.IgnoresEvent(EventOver));
    widget.SetIgnoresEvent(EventOver, true);
    widget.SetIgnoresEvent(EventOver, true);
    widget.SetIgnoresEvent(EventOver, false);
    EXPECT_FALSE(widget.IgnoresEvent(EventOver));
    widget.SetIgnoresEvent(EventFocusGained, false);
    EXPECT_FALSE(widget.IgnoresEvent(EventFocusGained));
    EXPECT_EQ(widget.GetResizeMode(), ResizeScale);
    EXPECT_EQ(widget.GetDepthRecord().GetDepth(), 25);
}

struct ExpressionCase
{
    const char* text;
    bool expression;
};

// Empty text, spaces, and optionally signed integers or decimals with surrounding spaces read as
// plain numbers. A lone sign, a doubled sign, an operator after a digit, a comma or a name makes
// an expression.
TEST(WidgetLayout, TellsExpressionsFromNumbers)
{
    const ExpressionCase cases[] = {
        {"10", false},  {"-5", false},      {"+5", false},        {"1.5", false}, {"", false},
        {"   ", false}, {" 12 ", false},    {"-", true},          {"--5", true},  {"5-3", true},
        {"1,5", true},  {"parent.w", true}, {"this.x + 2", true}, {"2*3", true},
    };
    for (const ExpressionCase& c : cases)
        EXPECT_EQ(IsLayoutExpression(c.text), c.expression) << '"' << c.text << '"';
}

// Worked values with the parent at (10, 10, 300, 200) and the child at (40, 30, 20, 5): parent.h -
// 20 = 180, parent.y + parent.h - 20 = 190, and this.x + this.w * 2 = 40 + 40 = 80, so
// multiplication binds first. parent.w / 7 = 42 with integer division, and with no widget given
// the parent alone is read.
TEST_F(WidgetTest, LayoutExpressionsReadTheParentAndTheWidget)
{
    CWidget parent;
    parent.SetRect(CRect(10, 10, 300, 200));
    CWidget* child = new CWidget(&parent, CRect(), false, "child", "");
    child->SetRect(CRect(40, 30, 20, 5));
    EXPECT_EQ(EvaluateLayout("parent.h - 20", child, &parent), 180);
    EXPECT_EQ(EvaluateLayout("parent.y + parent.h - 20", child, &parent), 190);
    EXPECT_EQ(EvaluateLayout("this.x + this.w * 2", child, &parent), 80);
    EXPECT_EQ(EvaluateLayout("parent.w / 7", nullptr, &parent), 42);
    // A division by zero has no int value: the layout takes 0.
    EXPECT_EQ(EvaluateLayout("parent.w / (this.h - 5)", child, &parent), 0);
}

// Plain numbers, even the negative -5, are taken as the rectangle without design scaling, and no
// layout object is kept. Expressions keep one, so resizing the parent to 600 x 300 evaluates
// parent.h - 20 again to 280.
TEST_F(WidgetTest, PlainNumbersSetTheRectangleUnscaledAndExpressionsFollowTheParent)
{
    CWidget parent;
    parent.SetRect(CRect(0, 0, 400, 200));
    CWidget* plain = new CWidget(&parent, CRect(), false, "plain", "");
    plain->SetLayout("10", "-5", "100", "20");
    EXPECT_EQ(plain->GetRect(), CRect(10, -5, 100, 20));
    EXPECT_EQ(plain->GetLayout(), nullptr);

    CWidget* follower = new CWidget(&parent, CRect(), false, "follower", "");
    follower->SetLayout("parent.x", "parent.y", "parent.w", "parent.h - 20");
    EXPECT_EQ(follower->GetRect(), CRect(0, 0, 400, 180));
    ASSERT_NE(follower->GetLayout(), nullptr);

    parent.Resize(600, 300);
    EXPECT_EQ(follower->GetRect(), CRect(0, 0, 600, 280));
    // Moving the parent moves the child by the same delta without evaluating anything.
    parent.MoveBy(CPoint(5, 7));
    EXPECT_EQ(follower->GetRect(), CRect(5, 7, 600, 280));
}

// mode is a plain int so that a value outside the known modes (7) can be given. Only w and h of
// newParentSize are used, because Resize keeps the parent's corner.
struct ResizeModeCase
{
    const char* name;
    int mode;
    CRect oldParent;
    CRect newParentSize;
    CRect child;
    CRect expected;
};

void PrintTo(const ResizeModeCase& c, std::ostream* out)
{
    *out << c.name;
}

class WidgetResizeMode : public WidgetTest, public ::testing::WithParamInterface<ResizeModeCase>
{
};

TEST_P(WidgetResizeMode, FollowsTheParentsNewSize)
{
    const ResizeModeCase& c = GetParam();
    CWidget parent;
    parent.SetRect(c.oldParent);
    auto* child = new CRecordingWidget(&parent, c.child, "child", journal);
    child->SetMode(c.mode);
    parent.Resize(c.newParentSize.w, c.newParentSize.h);
    EXPECT_EQ(child->GetRect(), c.expected);
}

// In "scale halves" the child sits at (10, 10) from the parent corner (50, 20). Halving gives (5,
// 5) and 50 x 25, so (55, 25) once the corner is added. Under keep centre, the centre (100, 50)
// goes to (200, 100), and the 20 x 20 box then starts at (190, 90).
INSTANTIATE_TEST_SUITE_P(
    Cases, WidgetResizeMode,
    ::testing::Values(
        // Scale: relative (10, 10) 100 x 50 doubles with the parent.
        ResizeModeCase{"scale doubles",
                       ResizeScale,
                       {0, 0, 400, 200},
                       {0, 0, 800, 400},
                       {10, 10, 100, 50},
                       {20, 20, 200, 100}},
        ResizeModeCase{"scale halves",
                       ResizeScale,
                       {50, 20, 400, 200},
                       {0, 0, 200, 100},
                       {60, 30, 100, 50},
                       {55, 25, 50, 25}},
        // Keep centre: the size stays and the absolute centre moves to twice its coordinates.
        ResizeModeCase{"keep centre",
                       ResizeKeepCentre,
                       {0, 0, 400, 200},
                       {0, 0, 800, 400},
                       {90, 40, 20, 20},
                       {190, 90, 20, 20}},
        // A parent of no size has nothing to scale by: the child keeps its place.
        ResizeModeCase{"scale from no size",
                       ResizeScale,
                       {0, 0, 0, 0},
                       {0, 0, 1024, 768},
                       {10, 10, 100, 50},
                       {10, 10, 100, 50}},
        ResizeModeCase{"keep centre from no size",
                       ResizeKeepCentre,
                       {0, 0, 0, 0},
                       {0, 0, 1024, 768},
                       {90, 40, 20, 20},
                       {90, 40, 20, 20}},
        // Only the axis with an old size scales.
        ResizeModeCase{"scale one axis",
                       ResizeScale,
                       {0, 0, 400, 0},
                       {0, 0, 800, 300},
                       {10, 10, 100, 50},
                       {20, 10, 200, 50}},
        // Keep inside: a plain parent allows everything.
        ResizeModeCase{"keep inside",
                       ResizeKeepInside,
                       {0, 0, 400, 200},
                       {0, 0, 100, 100},
                       {300, 150, 50, 50},
                       {300, 150, 50, 50}},
        ResizeModeCase{
            "unknown mode", 7, {0, 0, 400, 200}, {0, 0, 800, 400}, {10, 10, 100, 50}, {10, 10, 100, 50}}),
    CaseName());

// The child keeps its 100 x 50 size and is moved back inside the 800 x 480 desktop: x = 800 - 100
// = 700 and y = 480 - 50 = 430.
TEST_F(WidgetTest, KeepInsideFollowsTheDesktopsClamp)
{
    CDesktopWidget& desktop = SizedDesktop();
    auto* child = new CRecordingWidget(&desktop, CRect(900, 700, 100, 50), "child", journal);
    child->SetMode(ResizeKeepInside);
    desktop.Resize(800, 480);
    EXPECT_EQ(child->GetRect(), CRect(700, 430, 100, 50));
}

// The first move into A sends over and then move. The move to (210, 10) leaves A and enters B, so
// A gets out before B gets over, and B is left as the hover widget.
TEST_F(WidgetTest, PointerMovesSendOutAndOverWhenTheyCrossWidgets)
{
    CWidget root;
    root.SetRect(CRect(0, 0, 800, 480));
    new CRecordingWidget(&root, CRect(0, 0, 100, 100), "A", journal);
    new CRecordingWidget(&root, CRect(200, 0, 100, 100), "B", journal);
    const CPoint moves[] = {{10, 10}, {20, 20}, {210, 10}, {220, 20}};
    for (const CPoint& p : moves)
    {
        CInputEvent move = Pointer(EventMove, p.x, p.y, 0);
        root.HandleEvent(move);
    }
    EXPECT_TRUE(journal == std::vector<const char*>(
                               {"A over", "A move", "A move", "A out", "B over", "B move", "B move"}));
    EXPECT_EQ(GetHoverWidget()->GetName(), "B");
}

// The container was added later and so lies over the sibling. It ignores presses, so the press at
// (20, 20) skips the container and its inner child and goes to the sibling behind them.
TEST_F(WidgetTest, AContainerThatIgnoresPressesHidesItsChildrenFromThem)
{
    CWidget root;
    root.SetRect(CRect(0, 0, 800, 480));
    auto* sibling = new CRecordingWidget(&root, CRect(0, 0, 300, 300), "sibling", journal);
    auto* container = new CRecordingWidget(&root, CRect(0, 0, 200, 200), "container", journal);
    new CRecordingWidget(container, CRect(10, 10, 50, 50), "inner", journal);
    container->SetIgnoresEvent(EventButtonDown, true);
    CInputEvent press = Pointer(EventButtonDown, 20, 20, 1);
    root.HandleEvent(press);
    EXPECT_TRUE(journal == std::vector<const char*>({"sibling over", "sibling down"}));

    // Without the sibling, the press reaches the container's parent, which hears nothing.
    delete sibling;
    journal.clear();
    // With the sibling gone, the press falls to the plain root, which records nothing but becomes
    // the hover widget.
    root.HandleEvent(press);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(GetHoverWidget(), &root);
}

// A sprite's z is the base depth plus its widget's depth: 100 + 22 = 122, and 124 once raising A
// moves B behind it. The later child B at first takes the overlap at (60, 60) and the smallest
// depth. The root's span of 4 counts the root, A, A1 and B.
TEST_F(WidgetTest, TheLaterOrRaisedChildTakesTheOverlapAndTheSmallerDepths)
{
    CWidget root;
    root.SetRect(CRect(0, 0, 800, 480));
    GetWidgetContext().SetBaseDepth(100);
    auto* a = new CRecordingWidget(&root, CRect(0, 0, 100, 100), "A", journal);
    auto* a1 = new CRecordingWidget(a, CRect(0, 0, 10, 10), "A1", journal);
    auto* b = new CRecordingWidget(&root, CRect(50, 50, 100, 100), "B", journal);
    auto* spriteB = new CRecordingSprite;
    b->SetSprite(CSharedPtr<CSprite>(spriteB));

    struct Expected
    {
        int root, a, a1, b, rootSpan;
    };
    auto check = [&](const Expected& e)
    {
        EXPECT_EQ(root.GetDepthRecord().GetDepth(), e.root);
        EXPECT_EQ(a->GetDepthRecord().GetDepth(), e.a);
        EXPECT_EQ(a1->GetDepthRecord().GetDepth(), e.a1);
        EXPECT_EQ(b->GetDepthRecord().GetDepth(), e.b);
        EXPECT_EQ(root.GetDepthRecord().GetSpan(), e.rootSpan);
    };
    check({25, 24, 23, 22, 4});
    EXPECT_EQ(spriteB->GetZ(), 122);
    EXPECT_EQ(root.FindChildAt(CPoint(60, 60), nullptr), b);

    root.BringToFront(a);
    check({25, 23, 22, 24, 4});
    EXPECT_EQ(spriteB->GetZ(), 124);
    EXPECT_EQ(root.FindChildAt(CPoint(60, 60), nullptr), a);
    // The second argument continues the search below the given widget: below A lies B, below B the
    // root itself, and below the root nothing. A point outside the root finds nothing.
    EXPECT_EQ(root.FindChildAt(CPoint(60, 60), a), b);
    EXPECT_EQ(root.FindChildAt(CPoint(60, 60), b), &root);
    EXPECT_EQ(root.FindChildAt(CPoint(60, 60), &root), nullptr);
    EXPECT_EQ(root.FindChildAt(CPoint(900, 60), nullptr), nullptr);

    // Deleting B takes it from the children and closes the gap: A moves back to 24, A1 to 23, and
    // the root's span drops to 3.
    delete b;
    EXPECT_EQ(root.GetChildren().size(), 1u);
    EXPECT_EQ(a->GetDepthRecord().GetDepth(), 24);
    EXPECT_EQ(a1->GetDepthRecord().GetDepth(), 23);
    EXPECT_EQ(root.GetDepthRecord().GetSpan(), 3);
    GetWidgetContext().SetBaseDepth(0);
}

// Children get depths from 24 downward in the order they were added. A grandchild under back
// widens back's span to 2 (24 and 23), so front moves to 22 and the root's span becomes 4.
TEST_F(WidgetTest, AGrandchildChangesTheSpanOfItsAncestorsAndMovesTheSiblingsInFront)
{
    CWidget root;
    auto* back = new CWidget(&root, CRect(), false, "back", "");
    auto* front = new CWidget(&root, CRect(), false, "front", "");
    EXPECT_EQ(back->GetDepthRecord().GetDepth(), 24);
    EXPECT_EQ(front->GetDepthRecord().GetDepth(), 23);
    new CWidget(back, CRect(), false, "grandchild", "");
    // The back child's subtree now uses two depths; the front child moves below it.
    EXPECT_EQ(back->GetDepthRecord().GetSpan(), 2);
    EXPECT_EQ(front->GetDepthRecord().GetDepth(), 22);
    EXPECT_EQ(root.GetDepthRecord().GetSpan(), 4);
}

// The hover pointer names the grandchild, not the deleted child itself, so deleting a widget
// clears the pointers that name any widget under it as well.
TEST_F(WidgetTest, DeletingAWidgetClearsTheGlobalPointersThatNameIt)
{
    CWidget root;
    root.SetRect(CRect(0, 0, 800, 480));
    auto* child = new CRecordingWidget(&root, CRect(0, 0, 100, 100), "child", journal, true);
    auto* grandchild = new CRecordingWidget(child, CRect(0, 0, 10, 10), "grandchild", journal);
    CInputEvent move = Pointer(EventMove, 5, 5, 0);
    root.HandleEvent(move);
    EXPECT_EQ(GetHoverWidget(), grandchild);
    root.SetFocus(child);
    EXPECT_EQ(GetFocusWidget(), child);
    EXPECT_EQ(GetKeyboardWidget(), child);
    delete child;
    EXPECT_EQ(GetHoverWidget(), nullptr);
    EXPECT_EQ(GetFocusWidget(), nullptr);
    EXPECT_EQ(GetKeyboardWidget(), nullptr);
    EXPECT_TRUE(root.GetChildren().empty());
}

// Setting the same focus again sends lost and then gained. Clearing the focus adds no entry for
// second and leaves it as the keyboard widget.
TEST_F(WidgetTest, SetFocusTellsTheOldFocusAndTheNewOneEvenWhenItIsTheSame)
{
    CWidget root;
    auto* first = new CRecordingWidget(&root, CRect(), "first", journal, true);
    auto* second = new CRecordingWidget(&root, CRect(), "second", journal);
    root.SetFocus(first);
    root.SetFocus(first);
    // The second ignores focus events, but SetFocus sends the gained event all the same.
    root.SetFocus(second);
    root.SetFocus(nullptr);
    EXPECT_TRUE(journal == std::vector<const char*>({"first gained", "first lost", "first gained",
                                                     "first lost", "second gained"}));
    EXPECT_EQ(GetKeyboardWidget(), second);
}

// A second tap on the focused field sends nothing but still counts as handled. The last tap hits
// only the panel, which does not take focus, so it is unhandled and inner keeps the focus without
// a lost event.
TEST_F(WidgetTest, FocusGoesToTheTopmostWidgetThatTakesItThroughContainersThatDoNot)
{
    CWidget root;
    root.SetRect(CRect(0, 0, 800, 480));
    auto* field = new CRecordingWidget(&root, CRect(0, 0, 100, 100), "field", journal, true);
    auto* panel = new CRecordingWidget(&root, CRect(200, 0, 200, 200), "panel", journal);
    new CRecordingWidget(panel, CRect(210, 10, 50, 50), "inner", journal, true);
    const CPoint taps[] = {{10, 10}, {10, 10}, {220, 20}, {300, 150}};
    std::vector<bool> handled;
    for (const CPoint& p : taps)
    {
        CInputEvent focus = CInputEvent::MakeFocus(EventFocusGained, p.x, p.y);
        root.HandleEvent(focus);
        handled.push_back(focus.IsHandled());
    }
    EXPECT_TRUE(journal == std::vector<const char*>({"field gained", "field lost", "inner gained"}));
    EXPECT_EQ(handled, std::vector<bool>({true, true, true, false}));
    EXPECT_EQ(GetFocusWidget()->GetName(), "inner");
    EXPECT_NE(GetFocusWidget(), field);
}

// MoveTo moves the root by (40, 50) and moves the child by the same amount, from (20, 30) to (60,
// 80), so its place relative to the root stays (10, 20). The sprite follows both the move and the
// resize.
TEST_F(WidgetTest, MovingAParentMovesTheChildrenAndTheSprite)
{
    CWidget root;
    root.SetRect(CRect(10, 10, 100, 100));
    auto* child = new CWidget(&root, CRect(), false, "child", "");
    child->SetRect(CRect(20, 30, 10, 10));
    auto* sprite = new CRecordingSprite;
    root.SetSprite(CSharedPtr<CSprite>(sprite));
    root.MoveTo(CPoint(50, 60));
    EXPECT_EQ(root.GetRect(), CRect(50, 60, 100, 100));
    EXPECT_EQ(child->GetRect(), CRect(60, 80, 10, 10));
    EXPECT_EQ(child->GetRelativeRect(), CRect(10, 20, 10, 10));
    EXPECT_EQ(sprite->GetRect(), CRect(50, 60, 100, 100));
    root.Resize(40, 30);
    EXPECT_EQ(sprite->GetRect(), CRect(50, 60, 40, 30));
}
} // namespace
} // namespace tulk::test
