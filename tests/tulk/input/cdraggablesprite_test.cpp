/*
 * Tests how a CDraggableSprite moves its wrapped CSprite while a button is held over it. The
 * fixture feeds moves and buttons straight into the input dispatcher and reads the position back
 * from the wrapped sprite's rectangle. A press of mask 1 inside the rectangle starts a drag that
 * keeps the offset between the press point and the corner until the release.
 */
#include "tests/tulk/input/inputtestsupport.h"
#include "tulk/input/cdraggablesprite.h"

#include <gtest/gtest.h>

#include <memory>

namespace tulk
{
namespace
{
class DraggableSpriteTest : public InputServicesTest
{
protected:
    /// A draggable over a plain sprite at the rectangle.
    static std::unique_ptr<CDraggableSprite> MakeDraggable(const CRect& rect)
    {
        auto sprite = std::make_unique<CSprite>();
        sprite->SetRect(rect);
        return std::make_unique<CDraggableSprite>(std::move(sprite));
    }
    // Reads the wrapped sprite's rectangle, which is the one a drag moves.
    static CRect RectOf(const CDraggableSprite& draggable) { return draggable.GetWrappedSprite()->GetRect(); }

    static void Move(int x, int y) { GetInputDispatcher().MouseMove(x, y, 0, 0); }
    /// As the event task sends a press: a move to the button first.
    static void Press(int x, int y, int mask = 1)
    {
        Move(x, y);
        GetInputDispatcher().MouseButtonDown(mask);
    }
    static void Release(int mask = 1) { GetInputDispatcher().MouseButtonUp(mask); }
};

TEST_F(DraggableSpriteTest, FollowsThePointerFromThePressToTheReleaseWherever)
{
    auto draggable = MakeDraggable(CRect(100, 50, 40, 20));
    EXPECT_EQ(draggable->GetRect(), CRect(100, 50, 40, 20));
    Move(110, 55);
    EXPECT_EQ(RectOf(*draggable), CRect(100, 50, 40, 20)) << "not dragged: a move changes nothing";

    Press(110, 55);
    EXPECT_TRUE(draggable->IsDragging());
    Move(300, 400);
    Move(600, 10);
    // The press at (110, 55) on a corner at (100, 50) gives an offset of (10, 5), so the move to
    // (600, 10) puts the corner at (590, 5).
    EXPECT_EQ(RectOf(*draggable), CRect(590, 5, 40, 20)) << "keeps the offset of the press";
    Move(700, 470);
    Release();
    EXPECT_FALSE(draggable->IsDragging());
    Move(20, 20);
    // The last move before the release, to (700, 470), leaves the corner at (690, 465), and the
    // move after the release changes nothing.
    EXPECT_EQ(RectOf(*draggable), CRect(690, 465, 40, 20));
}

TEST_F(DraggableSpriteTest, OnlyTheFirstOfTwoOverlappingSpritesIsDragged)
{
    auto first = MakeDraggable(CRect(0, 0, 50, 50));
    auto second = MakeDraggable(CRect(20, 20, 50, 50));
    // (30, 30) lies in both rectangles, and the first one registered takes both the press and the
    // hover.
    Press(30, 30);
    EXPECT_TRUE(first->IsDragging());
    EXPECT_FALSE(second->IsDragging());
    EXPECT_EQ(GetMouseListenerRegistry().GetHoverListener(), first.get());
    Move(40, 40);
    Release();
    // The first sprite's press offset is (30, 30), so the move to (40, 40) puts its corner at (10,
    // 10).
    EXPECT_EQ(RectOf(*first), CRect(10, 10, 50, 50));
    EXPECT_EQ(RectOf(*second), CRect(20, 20, 50, 50));
}

TEST_F(DraggableSpriteTest, IgnoresOtherButtonsAndPressesWhileNotDraggable)
{
    auto draggable = MakeDraggable(CRect(0, 0, 50, 50));
    Press(10, 10, 4);
    EXPECT_FALSE(draggable->IsDragging());
    Release(4);

    draggable->SetDraggable(false);
    Press(10, 10);
    EXPECT_FALSE(draggable->IsDragging());
    Release();

    draggable->SetDraggable(true);
    Press(10, 10);
    // Switching dragging off in the middle of a drag ends it, so the next move neither moves the
    // sprite nor leaves IsDragging true.
    draggable->SetDraggable(false);
    Move(30, 30);
    EXPECT_FALSE(draggable->IsDragging());
    EXPECT_EQ(RectOf(*draggable), CRect(0, 0, 50, 50));
}

TEST_F(DraggableSpriteTest, DestroyedWhileDraggedItLeavesNothingBehind)
{
    auto draggable = MakeDraggable(CRect(0, 0, 50, 50));
    Press(10, 10);
    // After the draggable is destroyed mid-drag, the registry must hold it in neither its pressed
    // slot nor its hover slot.
    draggable.reset();
    Move(20, 20);
    Release();
    EXPECT_EQ(GetMouseListenerRegistry().GetPressedListener(), nullptr);
    EXPECT_EQ(GetMouseListenerRegistry().GetHoverListener(), nullptr);

    // A draggable built without a sprite ignores presses and reports a Z of 0.
    CDraggableSprite empty(nullptr);
    Press(0, 0);
    EXPECT_FALSE(empty.IsDragging());
    EXPECT_EQ(empty.GetZ(), 0);
}
} // namespace
} // namespace tulk
