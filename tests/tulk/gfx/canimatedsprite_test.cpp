/*
 * Tests CAnimatedSprite as driven by the global tween updater. Sprites are read from XML
 * describing a 64 x 64 sheet of 32 x 32 frames, PlayAnimation enters a sprite in the updater, and
 * each Update(now) advances its frames by the elapsed milliseconds scaled by its time multiplier.
 * The frame shown is read from the image rectangle: x gives the column, and y gives the
 * animation's row. The tests cover looping, stopping at the end, restart rules, the idle step
 * without frames, removal when a sprite is destroyed, the XML round trip, and the order in which
 * the updater lists sprites.
 */
#include "tulk/gfx/canimatedsprite.h"

#include "tulk/gfx/cgfxsurface.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace tulk::test
{
namespace
{
/// Two animations over a sheet of 32 x 32 frames: "walk" loops over two frames of 100 ms,
/// "once" runs its two frames once; `extra` goes inside the sprite element.
std::string SheetDescription(const std::string& extra)
{
    // "walk" sits on row y 0 and "once" on row y 32, so a rectangle shows which animation is
    // playing; "empty" has no frames.
    return "<Sprite type=\"sprite_animated\"><ImageFilename>sheet.png</ImageFilename>"
           "<ImageRect x=\"0\" y=\"0\" w=\"32\" h=\"32\"/>" +
           extra +
           "<Animation name=\"walk\" loop=\"1\">"
           "<Frame type=\"frame_rect\"><Rect x=\"0\" y=\"0\" w=\"32\" "
           "h=\"32\"/><FrameLength>100</FrameLength></Frame>"
           "<Frame type=\"frame_rect\"><Rect x=\"32\" y=\"0\" w=\"32\" "
           "h=\"32\"/><FrameLength>100</FrameLength></Frame>"
           "</Animation>"
           "<Animation name=\"once\" loop=\"0\">"
           "<Frame type=\"frame_rect\"><Rect x=\"0\" y=\"32\" w=\"32\" "
           "h=\"32\"/><FrameLength>100</FrameLength></Frame>"
           "<Frame type=\"frame_rect\"><Rect x=\"32\" y=\"32\" w=\"32\" "
           "h=\"32\"/><FrameLength>100</FrameLength></Frame>"
           "</Animation>"
           "<Animation name=\"empty\"/></Sprite>";
}

class AnimatedSprite : public CSpriteTest
{
protected:
    void SetUp() override
    {
        CSpriteTest::SetUp();
        // A 64 x 64 picture covers both rows and both columns of the sheet.
        factory.AddPicture("sheet.png", 64, 64);
    }
    /// Read without the factory, so frame rectangles stay in sheet pixels.
    std::unique_ptr<CAnimatedSprite> Read(const std::string& extra = "")
    {
        auto sprite = std::make_unique<CAnimatedSprite>();
        const CXmlNodePtr root = ReadXmlString(SheetDescription(extra));
        XmlReadNode(root.get(), *sprite);
        return sprite;
    }
    /// The x of the sheet frame shown after the updater ran at `now`.
    static int FrameAt(CAnimatedSprite& sprite, uint32_t now)
    {
        // Returns 0 while the first column is shown and 32 for the second.
        GetTweenUpdater().Update(now);
        return sprite.GetImageRect().x;
    }
};

TEST_F(AnimatedSprite, ReadsItsAnimations)
{
    auto sprite = Read();
    EXPECT_EQ(sprite->GetAnimationCount(), 3u);
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "");
    EXPECT_FALSE(sprite->IsPlaying());
}

TEST_F(AnimatedSprite, ALoopingAnimationShowsEachFrameForItsLength)
{
    auto sprite = Read();
    sprite->PlayAnimation("walk");
    EXPECT_TRUE(GetTweenUpdater().HasAnimatedSprite(sprite.get()));
    GetTweenUpdater().Update(1000); // the clock starts with the first tick
    const uint32_t start = 1000;
    EXPECT_EQ(sprite->GetImageRect(), CRect(0, 0, 32, 32));
    // The clock started at 1000, so frame 0 lasts through 1099, frame 1 from 1100 to 1199, and the
    // loop returns to frame 0 at 1200.
    EXPECT_EQ(FrameAt(*sprite, start + 99), 0);
    EXPECT_EQ(FrameAt(*sprite, start + 100), 32);
    EXPECT_EQ(FrameAt(*sprite, start + 199), 32);
    EXPECT_EQ(FrameAt(*sprite, start + 200), 0);
    EXPECT_EQ(FrameAt(*sprite, start + 300), 32);
    EXPECT_TRUE(sprite->IsPlaying());
}

TEST_F(AnimatedSprite, AnAnimationThatDoesNotLoopStopsOnItsLastFrame)
{
    auto sprite = Read();
    sprite->PlayAnimation("once");
    EXPECT_EQ(FrameAt(*sprite, 1000), 0);
    // The second frame, due at 1100, is the last, so playing stops and the updater drops the
    // sprite; later updates leave it on that frame.
    EXPECT_EQ(FrameAt(*sprite, 1100), 32);
    EXPECT_FALSE(sprite->IsPlaying());
    EXPECT_FALSE(GetTweenUpdater().HasAnimatedSprite(sprite.get()));
    EXPECT_EQ(FrameAt(*sprite, 1300), 32);
    EXPECT_EQ(sprite->GetImageRect().y, 32);
}

TEST_F(AnimatedSprite, PlayingTheSameAnimationDoesNotRestartIt)
{
    auto sprite = Read();
    sprite->PlayAnimation("walk");
    GetTweenUpdater().Update(1000);
    GetTweenUpdater().Update(1100);
    ASSERT_EQ(sprite->GetFrameIndex(), 0);
    GetTweenUpdater().Update(1200);
    ASSERT_EQ(sprite->GetFrameIndex(), 1);
    // A second PlayAnimation of the same playing animation must leave this clock and frame index
    // alone.
    const uint32_t clock = sprite->GetClock();

    sprite->PlayAnimation("walk");
    EXPECT_EQ(sprite->GetFrameIndex(), 1);
    EXPECT_EQ(sprite->GetClock(), clock);

    sprite->PlayAnimation("no such animation"); // restarts the current one
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "walk");
    EXPECT_EQ(sprite->GetFrameIndex(), 0);
    EXPECT_EQ(sprite->GetClock(), 0u);

    sprite->StopAnimation();
    sprite->PlayAnimation("walk"); // not playing: starts again
    EXPECT_EQ(sprite->GetFrameIndex(), 0);
    EXPECT_TRUE(sprite->IsPlaying());
}

TEST_F(AnimatedSprite, ADescribedCurrentAnimationPlaysFromItsFirstFrame)
{
    // CurrentFrame and Play in the description do not change the start: the named animation begins
    // at frame 0 and is entered in the updater.
    auto sprite =
        Read("<CurrentAnimation>walk</CurrentAnimation><CurrentFrame>1</CurrentFrame><Play>0</Play>");
    EXPECT_EQ(sprite->GetCurrentAnimationName(), "walk");
    EXPECT_EQ(sprite->GetFrameIndex(), 0);
    EXPECT_TRUE(sprite->IsPlaying());
    EXPECT_TRUE(GetTweenUpdater().HasAnimatedSprite(sprite.get()));

    // With no current animation, Play reports playing, but the sprite never joins the updater.
    auto still = Read("<Play>1</Play>");
    EXPECT_TRUE(still->IsPlaying());
    EXPECT_FALSE(GetTweenUpdater().HasAnimatedSprite(still.get()));
}

TEST_F(AnimatedSprite, WithoutAFrameToWaitForItIdlesAtItsMinimumUpdateTime)
{
    // With no frame to wait for, the clock moves only in 250 ms steps: 1249 leaves it at 1000, and
    // 1250 moves it on.
    for (const char* name : {"no such animation", "empty"})
    {
        auto sprite = Read();
        sprite->PlayAnimation(name);
        GetTweenUpdater().Update(1000);
        EXPECT_EQ(sprite->GetClock(), 1000u) << name;
        GetTweenUpdater().Update(1249);
        EXPECT_EQ(sprite->GetClock(), 1000u) << name;
        GetTweenUpdater().Update(1250);
        EXPECT_EQ(sprite->GetClock(), 1250u) << name;
        EXPECT_EQ(sprite->GetFrameIndex(), 0) << name;
    }
}

TEST_F(AnimatedSprite, TheTimeMultiplierChangesTheSpeedBothWays)
{
    // Multiplier 2 halves each 100 ms frame to 50 ms; 0.5 doubles it to 200 ms, so the slow sprite
    // first changes at 1200.
    auto fast = Read("<TimeMultiply>2</TimeMultiply>");
    fast->PlayAnimation("walk");
    EXPECT_EQ(FrameAt(*fast, 1000), 0);
    EXPECT_EQ(FrameAt(*fast, 1050), 32);
    EXPECT_EQ(FrameAt(*fast, 1100), 0);
    EXPECT_EQ(FrameAt(*fast, 1150), 32);
    // Destroyed before the slow sprite joins, so each sprite runs alone in the updater.
    fast.reset();

    auto slow = Read("<TimeMultiply>0.5</TimeMultiply>");
    slow->PlayAnimation("walk");
    EXPECT_EQ(FrameAt(*slow, 1000), 0);
    EXPECT_EQ(FrameAt(*slow, 1100), 0);
    EXPECT_EQ(FrameAt(*slow, 1200), 32);
}

TEST_F(AnimatedSprite, DestroyingAPlayingSpriteTakesItOutOfTheUpdater)
{
    auto sprite = Read();
    sprite->PlayAnimation("walk");
    sprite.reset();
    EXPECT_TRUE(GetTweenUpdater().GetAnimatedSprites().empty());
    // Running the updater after the destruction must not reach the destroyed sprite.
    GetTweenUpdater().Update(5000);
}

TEST_F(AnimatedSprite, WrittenThenReadKeepsTheAnimations)
{
    auto original = Read("<CurrentAnimation>once</CurrentAnimation><TimeMultiply>1.5</TimeMultiply>");
    const CXmlNodePtr node = XmlWriteNode(*original, "Sprite");
    CAnimatedSprite copy;
    XmlReadNode(node.get(), copy);
    EXPECT_EQ(copy.GetAnimationCount(), 3u);
    EXPECT_EQ(copy.GetCurrentAnimationName(), "once");
    EXPECT_FLOAT_EQ(copy.GetTimeMultiplier(), 1.5f);
    EXPECT_EQ(FrameAt(copy, 1000), 0);
    // The copy plays "once" from its first frame, on row y 32.
    EXPECT_EQ(copy.GetImageRect().y, 32);
}

/// A frame that counts how often the updater asks for its duration.
class CCountingFrame : public CFrameEvent
{
public:
    int GetType() const override { return FrameEventRect; }
    bool Fire(CSprite*, uint32_t) override { return false; }
    uint32_t GetDuration() const override
    {
        ++ourAsked;
        return 100;
    }
    uint32_t GetFrameLength() const override { return 100; }
    void Serialize(CXmlSerializer&) override {}

    static inline size_t ourAsked = 0;
};

TEST_F(AnimatedSprite, ThousandsOfSpritesJoinAndLeaveTheUpdaterInStepsLinearInTheirNumber)
{
    // A level's stars are animated sprites made one after the other, all due at once.
    constexpr size_t Count = 20000;
    // The description has no frames; each animation gets one counting frame added in code.
    const CXmlNodePtr description = ReadXmlString("<Animation name=\"spin\"/>");
    std::vector<std::unique_ptr<CAnimatedSprite>> sprites;
    CCountingFrame::ourAsked = 0;
    for (size_t i = 0; i < Count; ++i)
    {
        auto animation = std::make_unique<CSpriteAnimation>();
        XmlReadNode(description.get(), *animation);
        animation->AddFrame(std::make_unique<CCountingFrame>());
        sprites.push_back(std::make_unique<CAnimatedSprite>());
        sprites.back()->AddAnimation(std::move(animation));
        sprites.back()->PlayAnimation("spin");
    }
    EXPECT_LE(CCountingFrame::ourAsked, 4 * Count) << "each new sprite is compared with the last one only";
    EXPECT_EQ(GetTweenUpdater().GetAnimatedSprites().size(), Count);
    // Destroying the first half takes exactly those out of the updater, and the remaining sprites
    // stay listed.
    sprites.erase(sprites.begin(), sprites.begin() + Count / 2);
    EXPECT_EQ(GetTweenUpdater().GetAnimatedSprites().size(), Count / 2);
    EXPECT_TRUE(GetTweenUpdater().HasAnimatedSprite(sprites.front().get()));
    sprites.clear();
    EXPECT_TRUE(GetTweenUpdater().GetAnimatedSprites().empty());
}

TEST_F(AnimatedSprite, TheUpdaterListsSpritesInDueTimeOrderAsTheyJoin)
{
    auto ticked = Read();
    ticked->PlayAnimation("walk");
    GetTweenUpdater().Update(1000); // its next frame is due at 1100
    // Not ticked yet, so due at once: they go in front of it, in the order they joined.
    auto fresh = Read();
    fresh->PlayAnimation("walk");
    auto slow = Read("<TimeMultiply>0.5</TimeMultiply>");
    slow->PlayAnimation("walk");
    const std::list<CAnimatedSprite*>& listed = std::as_const(GetTweenUpdater()).GetAnimatedSprites();
    EXPECT_EQ(std::vector<CAnimatedSprite*>(listed.begin(), listed.end()),
              (std::vector<CAnimatedSprite*>{fresh.get(), slow.get(), ticked.get()}));
}

TEST(SpriteAnimation, AdvanceWithoutFramesKeepsTheIndex)
{
    CSpriteAnimation animation;
    // With no frames, Advance returns the index it was given, 3, and there is no current frame
    // event.
    EXPECT_EQ(animation.Advance(nullptr, 3, 100), 3);
    EXPECT_EQ(animation.GetCurrentFrameEvent(), nullptr);
}
} // namespace
} // namespace tulk::test
