/*
 * Tests the cursor manager singleton, which keeps a stack of cursor ids. Ids 1 to 3 show an
 * animated picture, and the system pointer is hidden while any id other than the arrow is current.
 * The tests also cover placing the picture at its hotspot, hiding pictures that are left, the
 * customCursorsInUse option, and how mouse buttons and tool text choose animations. The fixture
 * packs four sprite descriptions into a temporary folder and routes the dispatcher's pointer calls
 * to CFakePointer, which records show and hide in order.
 */
#include "skribo_full/play/ccursormanager.h"

#include "skribo_full/options/coptions.h"
#include "tulk/gfx/canimatedsprite.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/input/cinputdispatcher.h"

#include "tests/support/packbytes.h"
#include "tests/support/temporaryfolder.h"
#include "tests/tulk/gfx/spritetestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using tulk::CColor;

/// Stands in for the event task's control of the system pointer.
class CFakePointer : public tulk::ICursorHandler
{
public:
    // Only show and hide are recorded; cursor shape and grab calls are ignored.
    void ShowCursor() override { calls.push_back("show"); }
    void HideCursor() override { calls.push_back("hide"); }
    void SetCursor(int) override {}
    void GrabInput(bool) override {}

    std::vector<std::string> calls;
};

/// An animation of one frame showing the picture's left or right half.
std::string OneFrame(const std::string& name, int x)
{
    // Each frame is 16 wide and 32 high, half of the 32 by 32 picture: x 0 is the left half and x
    // 16 the right half.
    return "<Animation name=\"" + name + "\" loop=\"0\"><Frame type=\"frame_rect\"><Rect x=\"" +
           std::to_string(x) + "\" y=\"0\" w=\"16\" h=\"32\"/><FrameLength>300</FrameLength></Frame></Animation>";
}

/// The draw cursor, as the game's, has tool frames and empty press animations; the others have
/// frames for the presses.
std::string Description(const std::string& picture, bool draw)
{
    const std::string press = draw ? "<Animation name=\"mouse_down\"/><Animation name=\"mouse_up\"/>"
                                   : OneFrame("mouse_down", 16) + OneFrame("mouse_up", 0);
    return "<Sprite type=\"sprite_animated\"><ImageFilename>" + picture +
           "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"40\" h=\"40\"/>" + OneFrame("pen", 0) +
           OneFrame("pin", 16) + press + "</Sprite>";
}

/// The four cursor pictures as small animated sprites in a program folder of their own.
class CursorManagerTest : public tulk::test::CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        std::vector<tulk::CPackFile> descriptions;
        for (const char* name : {"draw", "color", "kickball", "cantkickball"})
        {
            const std::string picture = std::string("data/gfx/cursor_") + name + ".png";
            // Each picture is registered with the sprite factory at 32 by 32, and its description
            // is stored under the matching .xml path.
            factory.AddPicture(picture, 32, 32);
            descriptions.push_back({std::string("data/gfx/cursor_") + name + ".xml",
                                    Description(picture, std::string(name) == "draw")});
        }
        // The descriptions are packed into gfx.rmd inside the temporary folder.
        myFolder.Write("gfx.rmd", tulk::MakePackBytes(descriptions));
        // From here on, every show and hide of the system pointer lands in pointer.calls.
        tulk::GetInputDispatcher().SetCursorHandler(&pointer);
    }
    void TearDown() override
    {
        // Deleting the singleton lets the next test build a fresh one with an empty stack. The
        // option is restored because one test switches it off.
        CCursorManager::DeleteSingleton();
        GetGameOptions().GetGameplay().customCursorsInUse = true;
        tulk::GetInputDispatcher().SetCursorHandler(nullptr);
        CSpriteTest::TearDown();
    }
    /// The animation the sprite plays last.
    static std::string Animation(const tulk::CSprite* sprite)
    {
        const auto* animated = dynamic_cast<const tulk::CAnimatedSprite*>(sprite);
        return animated ? animated->GetCurrentAnimationName() : "(not animated)";
    }

    tulk::CTemporaryFolder myFolder{true};
    CFakePointer pointer;
};

TEST_F(CursorManagerTest, PushAndPopWalkTheStackBackToTheSystemPointer)
{
    CCursorManager& cursors = GetCursorManager();
    // A new manager starts at the system arrow with no picture.
    EXPECT_EQ(cursors.GetCursorId(), CCursorManager::NormalArrow);
    EXPECT_EQ(cursors.GetCursorSprite(), nullptr);

    const struct
    {
        bool push;
        int id;
        int expected;
        std::vector<std::string> pointerCalls;
    } steps[] = {
        {true, CCursorManager::Draw, 1, {"hide"}},
        {true, CCursorManager::KickBall, 2, {}},
        {false, 0, 1, {}},
        {false, 0, 0, {"show"}},
        {false, 0, 0, {}}, // an empty stack: the system pointer stays
        {true, CCursorManager::CantKickBall, 3, {"hide"}},
        {true, CCursorManager::Hidden, 4, {}},
        {false, 0, 3, {}},
    };
    // Hide is called only when leaving the arrow (0), and show only when coming back to it. Moves
    // among ids 1 to 4, including to Hidden (4), make no pointer calls. Popping an empty stack
    // stays at 0 with no calls.
    for (const auto& step : steps)
    {
        pointer.calls.clear();
        if (step.push)
            cursors.PushCursor(step.id);
        else
            cursors.PopCursor();
        EXPECT_EQ(cursors.GetCursorId(), step.expected);
        EXPECT_EQ(pointer.calls, step.pointerCalls) << "to " << step.expected;
        // Only ids 1 to 3 have a picture; the arrow and Hidden have none.
        EXPECT_EQ(cursors.GetCursorSprite() != nullptr, step.expected >= 1 && step.expected <= 3);
    }
    cursors.Reset();
    EXPECT_EQ(cursors.GetStackSize(), 0u);
    EXPECT_EQ(cursors.GetCursorId(), CCursorManager::NormalArrow);
}

TEST_F(CursorManagerTest, ThePictureSitsAtItsHotspotAndFollowsThePointer)
{
    CCursorManager& cursors = GetCursorManager();
    tulk::GetInputDispatcher().MouseMove(100, 200, 0, 0);
    const struct
    {
        int id;
        int x;
        int y;
    } hotspots[] = {{CCursorManager::KickBall, 91, 190},
                    {CCursorManager::CantKickBall, 90, 185},
                    {CCursorManager::Draw, 100, 169}};
    // Each picture is offset from the pointer at 100, 200 by its hotspot: kick ball by -9, -10,
    // can't kick by -10, -15, and draw by 0, -31.
    for (const auto& hotspot : hotspots)
    {
        cursors.SetCursor(hotspot.id);
        tulk::CSprite* sprite = cursors.GetCursorSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetX(), hotspot.x) << hotspot.id;
        EXPECT_EQ(sprite->GetY(), hotspot.y) << hotspot.id;
        // A shown picture is fully opaque.
        EXPECT_EQ(sprite->GetAlpha(), 255);
    }
    tulk::CSprite* draw = cursors.GetCursorSprite();
    // The draw picture follows the pointer: 10, 40 minus its hotspot 0, 31 gives 10, 9.
    tulk::GetInputDispatcher().MouseMove(10, 40, 0, 0);
    EXPECT_EQ(draw->GetX(), 10);
    EXPECT_EQ(draw->GetY(), 9);
    // The same position again moves nothing, even a picture placed elsewhere meanwhile.
    draw->MoveTo(0, 0);
    tulk::GetInputDispatcher().MouseMove(10, 40, 0, 0);
    EXPECT_EQ(draw->GetX(), 0);
}

TEST_F(CursorManagerTest, LeavingAPictureHidesItEvenForTheSystemPointer)
{
    CCursorManager& cursors = GetCursorManager();
    cursors.SetCursor(CCursorManager::Draw);
    tulk::CSprite* draw = cursors.GetCursorSprite();
    cursors.SetCursor(CCursorManager::KickBall);
    // Switching away sets the old picture's alpha to 0. This also happens when the new cursor is
    // the arrow or Hidden, which have no picture of their own.
    EXPECT_EQ(draw->GetAlpha(), 0);
    tulk::CSprite* kick = cursors.GetCursorSprite();
    cursors.SetCursor(CCursorManager::NormalArrow);
    EXPECT_EQ(kick->GetAlpha(), 0);
    cursors.SetCursor(CCursorManager::CantKickBall);
    tulk::CSprite* cant = cursors.GetCursorSprite();
    cursors.SetCursor(CCursorManager::Hidden);
    EXPECT_EQ(cant->GetAlpha(), 0);
    EXPECT_EQ(cursors.GetCursorSprite(), nullptr);
}

TEST_F(CursorManagerTest, WithCustomCursorsOffOnlyTheStackAndColourAreKept)
{
    GetGameOptions().GetGameplay().customCursorsInUse = false;
    CCursorManager& cursors = GetCursorManager();
    const CColor red(255, 0, 0, 255);
    // With custom cursors off, the push is kept on the stack, but the id stays the arrow and the
    // system pointer is never called.
    cursors.SetColor(red);
    cursors.PushCursor(CCursorManager::Draw);
    EXPECT_EQ(cursors.GetCursorId(), CCursorManager::NormalArrow);
    EXPECT_EQ(cursors.GetStackSize(), 1u);
    cursors.SetColor(CColor(0, 0, 255, 255));
    // Pop restores the colour that was current at the push, red, although blue was set in between.
    cursors.PopCursor();
    EXPECT_EQ(cursors.GetColor(), red);
    EXPECT_TRUE(pointer.calls.empty());
}

TEST_F(CursorManagerTest, TheToolPictureSurvivesTheClickThatChoseIt)
{
    CCursorManager& cursors = GetCursorManager();
    cursors.SetCursor(CCursorManager::Draw);
    tulk::CSprite* draw = cursors.GetCursorSprite();
    // The tool button takes the click's release: the new tool comes between press and release.
    tulk::GetInputDispatcher().MouseButtonDown(1);
    cursors.SetText("pin");
    tulk::GetInputDispatcher().MouseButtonUp(1);
    // The release does not replace the tool animation on the draw picture.
    EXPECT_EQ(Animation(draw), "pin");
    // Advancing the tweens by one frame length, 300 ms, shows the pin frame, whose rect starts at
    // x 16.
    tulk::GetTweenUpdater().Update(tulk::GetTweenUpdater().GetCurrentTime() + 300);
    EXPECT_GT(draw->GetImageRect().x, 0) << "the pin's frame shows";
    // Drawing in pin mode keeps the pin.
    tulk::GetInputDispatcher().MouseButtonDown(1);
    tulk::GetInputDispatcher().MouseButtonUp(1);
    EXPECT_EQ(Animation(draw), "pin");
}

TEST_F(CursorManagerTest, ButtonsAnimateTheShownPictureAndTextAlwaysReachesTheDrawCursor)
{
    CCursorManager& cursors = GetCursorManager();
    cursors.SetCursor(CCursorManager::Draw);
    tulk::CSprite* draw = cursors.GetCursorSprite();
    cursors.SetCursor(CCursorManager::KickBall);
    tulk::CSprite* kick = cursors.GetCursorSprite();
    // Button 4 plays mouse_down and then mouse_up on the shown kick ball picture only. The draw
    // picture, left earlier, does not get them.
    tulk::GetInputDispatcher().MouseButtonDown(4);
    EXPECT_EQ(Animation(kick), "mouse_down");
    tulk::GetInputDispatcher().MouseButtonUp(4);
    EXPECT_EQ(Animation(kick), "mouse_up");
    EXPECT_NE(Animation(draw), "mouse_up");
    // SetText reaches the draw picture even though kick ball is shown, and it leaves kick ball's
    // animation alone.
    cursors.SetText("pin");
    EXPECT_EQ(Animation(draw), "pin");
    EXPECT_EQ(Animation(kick), "mouse_up");
}
} // namespace
