/*
 * Tests map buttons and the input that drives them. CMapButtonInput queues pointer moves and
 * left-button presses and releases, and applies them across its per-frame Update. The button list
 * tracks the hovered and pressed button and plays sprite animations as those states change. It
 * reports a click with the button's index only when the press and the release fall on the same
 * button.
 */
#include "skribo_full/map/cmapbutton.h"

#include "tulk/gfx/csprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// A sprite that notes the animations it is asked to play.
class CNotingSprite : public tulk::CSprite
{
public:
    // Records each requested animation name in a vector owned by the fixture instead of playing
    // it.
    explicit CNotingSprite(std::vector<std::string>* log) : myLog(log) {}
    void PlayAnimation(const std::string& name) override { myLog->push_back(name); }

private:
    std::vector<std::string>* myLog;
};

/// Two buttons, 0 at (0, 0, 50, 50) and 1 at (40, 0, 50, 50) overlapping it, and an input.
class MapButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i)
        {
            tulk::CSharedPtr<tulk::CSprite> sprite(new CNotingSprite(&looks[i]));
            sprite->SetRect(tulk::CRect(40 * i, 0, 50, 50));
            CMapButton* button = list.AddButton(sprite);
            // The index set here is the value the click handler receives.
            button->myIndex = i;
        }
        list.ConnectClicked([this](int index) { clicks.push_back(index); });
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            input.Update();
    }

    std::vector<std::string> looks[2];
    std::vector<int> clicks;
    CMapButtonList list;
    CMapButtonInput input{&list};
};

TEST_F(MapButtonTest, PressMoveAndReleaseInOneFrameClickOverThreeFrames)
{
    input.OnMouseMove(10, 10);
    input.OnButtonDown(1);
    input.OnButtonUp(1);
    // A move, press and release queued together are applied one per frame. Two frames are not
    // enough; the third frame releases and clicks.
    Frames(2);
    EXPECT_TRUE(clicks.empty());
    Frames(1);
    EXPECT_EQ(clicks, std::vector<int>{0});
    EXPECT_EQ(looks[0], (std::vector<std::string>{"mouse_over", "mouse_down", "mouse_up"}));
}

TEST_F(MapButtonTest, ReleaseOffTheButtonClicksNothing)
{
    input.OnMouseMove(10, 10);
    Frames(1);
    input.OnButtonDown(1);
    Frames(1);
    // Moving off while pressed plays mouse_out. The release then still plays mouse_up on that
    // sprite, but it makes no click and clears the pressed button.
    input.OnMouseMove(10, 200);
    Frames(1);
    input.OnButtonUp(1);
    Frames(1);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(list.myPressed, nullptr);
    EXPECT_EQ(looks[0], (std::vector<std::string>{"mouse_over", "mouse_down", "mouse_out", "mouse_up"}));
}

TEST_F(MapButtonTest, PressOffThenOntoAButtonClicksNothing)
{
    // A press that began off every button makes no click, even when it is released over button 0.
    input.OnMouseMove(10, 200);
    Frames(1);
    input.OnButtonDown(1);
    Frames(1);
    input.OnMouseMove(10, 10);
    Frames(1);
    input.OnButtonUp(1);
    Frames(1);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MapButtonTest, TheEarlierOfTwoOverlappingButtonsTakesTheHover)
{
    input.OnMouseMove(45, 10);
    Frames(1);
    EXPECT_EQ(list.myHovered, list.GetButtons()[0].get());
    // It keeps the hover while the pointer stays on it.
    input.OnMouseMove(48, 10);
    Frames(1);
    EXPECT_EQ(list.myHovered, list.GetButtons()[0].get());
    // At x 60 only button 1 holds the point, so the hover passes to it.
    input.OnMouseMove(60, 10);
    Frames(1);
    EXPECT_EQ(list.myHovered, list.GetButtons()[1].get());
    input.OnButtonDown(1);
    input.OnButtonUp(1);
    Frames(2);
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST_F(MapButtonTest, OnlyTheLeftButtonAloneAndOnlyWhileEnabled)
{
    input.OnMouseMove(10, 10);
    Frames(1);
    // Buttons 3 and 4 are ignored, and with myEnabled false even the left button does nothing.
    input.OnButtonDown(3);
    input.OnButtonUp(4);
    Frames(2);
    input.myEnabled = false;
    input.OnButtonDown(1);
    input.OnButtonUp(1);
    Frames(2);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(MapButtonTest, DroppedPressesClickNothingWhileThePointerStillCounts)
{
    // A press under way ends without a click, its release with it.
    input.OnMouseMove(10, 10);
    Frames(1);
    input.OnButtonDown(1);
    Frames(1);
    input.OnButtonUp(1);
    // DropPresses ends the active press without a click, though its sprite still gets mouse_up. It
    // also discards a queued press and release, but a queued move is kept, so a later press over
    // button 1 clicks it.
    input.DropPresses();
    Frames(3);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(list.myPressed, nullptr);
    EXPECT_EQ(looks[0], (std::vector<std::string>{"mouse_over", "mouse_down", "mouse_up"}));
    // A press and release not yet acted on go; the move that came with them stays.
    input.OnMouseMove(60, 10);
    input.OnButtonDown(1);
    input.OnButtonUp(1);
    input.DropPresses();
    Frames(3);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(list.myHovered, list.GetButtons()[1].get());
    input.OnButtonDown(1);
    input.OnButtonUp(1);
    Frames(2);
    EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST(MapButton, WithoutASpriteItHoldsNoPoint)
{
    CMapButton button;
    EXPECT_FALSE(button.ContainsPoint(tulk::CVector2(0, 0)));
}
} // namespace
