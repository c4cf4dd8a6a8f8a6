/*
 * Tests the menu effect list, which joins an effect kind to a sprite, moves each effect's time on
 * in Update and hands the kind a progress value for that time. A recording kind writes
 * "name:progress" lines into a journal that Step clears before each update, so each check sees
 * only the calls of one step. The walk covers finishing and removal one step later, ping-pong,
 * reversal, stopping all effects on a sprite, follow-up effects, zero durations and sprite-less
 * effects. A last test runs the fade, move, rotate and show kinds on a loaded 10 by 10 sprite.
 */
#include "skribo_full/flow/cmenueffect.h"

#include "skribo_full/flow/cmenueffectkinds.h"
#include "skribo_full/play/ctweencurve.h"
#include "tulk/gfx/csprite.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using tulk::CSharedPtr;
using tulk::CSprite;

/// Records every progress it is given, tagged with its name.
class CRecordingKind : public CMenuEffectKind
{
public:
    CRecordingKind(std::string name, std::vector<std::string>& journal)
        : myName(std::move(name)), myJournal(journal)
    {
    }
    void Apply(float progress, CSprite&) override
    {
        // std::to_string prints six decimals (0.571428 for 100 of 175 ms); keeping five characters
        // gives "0.571", so expected lines need only three decimals.
        myJournal.push_back(myName + ":" + std::to_string(progress).substr(0, 5));
    }

private:
    std::string myName;
    std::vector<std::string>& myJournal;
};

class MenuEffectWalk : public ::testing::Test
{
protected:
    // The effect lives in the list; the returned pointer is only for checks, and a test does not
    // use it after the step that removes the effect.
    CMenuEffect* Start(const CSharedPtr<CSprite>& sprite, const std::string& name, uint32_t durationMs)
    {
        CMenuEffect* effect = list.Add(sprite);
        effect->SetKind(std::make_unique<CRecordingKind>(name, journal), durationMs);
        return effect;
    }
    /// Steps the list and answers what was applied in that step.
    std::vector<std::string> Step(uint32_t dt)
    {
        // Cleared first so the answer holds only the Apply calls of this one update.
        journal.clear();
        list.Update(dt);
        return journal;
    }

    // Two separate sprites, so effects on one can be stopped or found without touching the other.
    CSharedPtr<CSprite> sprite{new CSprite};
    CSharedPtr<CSprite> other{new CSprite};
    std::vector<std::string> journal;
    CMenuEffectList list;
};

using Steps = std::vector<std::string>;

TEST_F(MenuEffectWalk, AnEffectAppliesItsEndValueWhenItFinishesAndLeavesAtTheNextStep)
{
    CMenuEffect* effect = Start(sprite, "move", 175);
    // 100 of 175 ms gives 100 / 175 = 0.5714, so "move:0.571".
    EXPECT_EQ(Step(100), Steps{"move:0.571"});
    EXPECT_FALSE(effect->IsFinished());
    // At 200 ms the time is past 175, so progress is held at 1.000 and the effect is finished, yet
    // it still counts in the list until the next step.
    EXPECT_EQ(Step(100), Steps{"move:1.000"});
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Step(100), Steps{});
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(MenuEffectWalk, PingPongTurnsAtBothEndsAndNeverLeaves)
{
    CMenuEffect* effect = Start(sprite, "p", 1000);
    effect->SetPingPong(true);
    // Each row is what one 600 ms step applies and the effect's time after it. The time runs past
    // an end by the step's overshoot (1200, then -600) while the applied progress stays within 0
    // to 1, and the next step runs back the other way.
    const struct
    {
        int32_t time;
        const char* applied;
    } steps[] = {{600, "p:0.600"},  {1200, "p:1.000"}, {600, "p:0.600"}, {0, "p:0.000"},
                 {-600, "p:0.000"}, {0, "p:0.000"},    {600, "p:0.600"}};
    for (const auto& step : steps)
    {
        EXPECT_EQ(Step(600), Steps{step.applied});
        EXPECT_EQ(effect->GetTime(), step.time);
    }
    EXPECT_FALSE(effect->IsFinished());
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(MenuEffectWalk, ReversingMidwayRunsBackToTheStartAndFinishes)
{
    CMenuEffect* effect = Start(sprite, "f", 1000);
    // 400 of 1000 ms forward, then the direction turns.
    Step(400);
    effect->SetReverse(true);
    // 400 - 300 = 100 ms, so progress 0.100.
    EXPECT_EQ(Step(300), Steps{"f:0.100"});
    // 100 - 300 goes below zero, so progress is held at 0.000 and the reversed effect finishes at
    // its start.
    EXPECT_EQ(Step(300), Steps{"f:0.000"});
    EXPECT_TRUE(effect->IsFinished());
    EXPECT_EQ(Step(300), Steps{});
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(MenuEffectWalk, StoppingASpriteFinishesAllItsEffectsWithoutAFurtherValue)
{
    Start(sprite, "a", 1000);
    Start(other, "b", 1000);
    Start(sprite, "c", 1000);
    // The sprite carries two effects (a and c), so the call answers true and both end with no
    // further Apply; only b applies, at 100 / 1000 = 0.100.
    EXPECT_TRUE(list.StopEffectsOn(sprite));
    EXPECT_EQ(Step(100), Steps{"b:0.100"});
    // The stopped effects leave in the step, leaving only b.
    EXPECT_EQ(list.GetCount(), 1u);
    const CSharedPtr<CSprite> idle(new CSprite);
    // False both for a sprite with no effects and for an empty pointer.
    EXPECT_FALSE(list.StopEffectsOn(idle));
    EXPECT_FALSE(list.StopEffectsOn(CSharedPtr<CSprite>()));
}

TEST_F(MenuEffectWalk, AFollowUpJoinsTheEndAndRunsInTheStepThatRemovesItsLeader)
{
    // first runs 100 ms on sprite; next, on other, waits as its follow-up, and long is a separate
    // effect on other.
    CMenuEffect* first = Start(sprite, "first", 100);
    auto next = std::make_unique<CMenuEffect>(other);
    next->SetKind(std::make_unique<CRecordingKind>("next", journal), 1000);
    first->SetNext(std::move(next));
    Start(other, "long", 1000);
    // first reaches its end at once; next has not joined yet, so it applies nothing.
    EXPECT_EQ(Step(150), (Steps{"first:1.000", "long:0.150"}));
    // In the step that removes first, next joins at the end of the list (after long) and runs that
    // same step, counting 150 of 1000 ms from there; the list then holds long and next.
    EXPECT_EQ(Step(150), (Steps{"long:0.300", "next:0.150"}));
    EXPECT_EQ(list.GetCount(), 2u);
    // Starting anew drops a pending follow-up.
    CMenuEffect* again = Start(sprite, "again", 100);
    again->SetNext(std::make_unique<CMenuEffect>(sprite));
    again->SetKind(std::make_unique<CRecordingKind>("again", journal), 100);
    Step(200);
    Step(0);
    EXPECT_EQ(list.GetCount(), 2u);
}

TEST_F(MenuEffectWalk, ZeroDurationFinishesAtOnceAndIdleEffectsOnlyCountTime)
{
    // A zero duration finishes in a 0 ms step with progress 1.000.
    CMenuEffect* zero = Start(sprite, "z", 0);
    // An effect with no kind applies nothing.
    CMenuEffect* idle = list.Add(other);
    // With an empty sprite the kind is never applied, yet the time still runs (50 ms after a 50 ms
    // step) and the effect does not finish.
    CMenuEffect* empty = Start(CSharedPtr<CSprite>(), "e", 100);
    EXPECT_EQ(Step(0), Steps{"z:1.000"});
    EXPECT_TRUE(zero->IsFinished());
    EXPECT_TRUE(idle->IsFinished()); // an idle effect has duration 0 too
    EXPECT_FALSE(empty->IsFinished());
    EXPECT_EQ(Step(50), Steps{});
    EXPECT_EQ(empty->GetTime(), 50);
    // FindOrAdd returns the existing effect for the empty sprite. For sprite, whose zero effect
    // left in the 50 ms step, it adds one, giving a count of two.
    EXPECT_EQ(list.FindOrAdd(CSharedPtr<CSprite>()), empty);
    EXPECT_NE(list.FindOrAdd(sprite), nullptr);
    EXPECT_EQ(list.GetCount(), 2u);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
}

using MenuEffectKinds = tulk::test::CSpriteTest;

// The shared sprite fixture loads a 10 by 10 picture. run clears the list, adds one effect of the
// given kind with a 1000 ms duration and updates once by dt.
TEST_F(MenuEffectKinds, EachKindShapesItsProgressAndChangesItsProperty)
{
    factory.AddPicture("box", 10, 10);
    const CSharedPtr<CSprite> box(tulk::GetSpriteFactory().LoadSprite("box"));
    CMenuEffectList list;
    const CTweenCurve* curve = &GetDefaultTweenCurve();
    auto run = [&](std::unique_ptr<CMenuEffectKind> kind, uint32_t dt)
    {
        list.Clear();
        list.Add(box)->SetKind(std::move(kind), 1000);
        list.Update(dt);
    };

    run(std::make_unique<CFadeEffectKind>(255, 0, curve), 500);
    // At 500 of 1000 ms the default curve's shaped progress lands the fade from 255 to 0 on alpha
    // 127.
    EXPECT_EQ(box->GetAlpha(), 127);
    run(std::make_unique<CFadeEffectKind>(0, 300, nullptr), 2000);
    // A 2000 ms step holds progress at 1, and the target 300 is held to 255; the next case's
    // target of -50 is held to 0 likewise.
    EXPECT_EQ(box->GetAlpha(), 255);
    run(std::make_unique<CFadeEffectKind>(200, -50, nullptr), 2000);
    EXPECT_EQ(box->GetAlpha(), 0);

    // Without the flag the sprite's centre goes to the point; with it, the scaled image's.
    run(std::make_unique<CMoveEffectKind>(0.0f, 0.0f, 100.0f, 50.0f, nullptr), 500);
    // Halfway to (100, 50) the box reads 44, 19 without the flag and 45, 20 with it, which shows
    // which centre is placed on the point.
    EXPECT_EQ(box->GetX(), 44);
    EXPECT_EQ(box->GetY(), 19);
    run(std::make_unique<CMoveEffectKind>(0.0f, 0.0f, 100.0f, 50.0f, nullptr, true), 500);
    EXPECT_EQ(box->GetX(), 45);
    EXPECT_EQ(box->GetY(), 20);

    run(std::make_unique<CRotateEffectKind>(0.0f, 1.0f, nullptr), 500);
    // Halfway through a turn from 0 to 1 radian, within the tolerance.
    EXPECT_NEAR(box->GetRotationRadians(), 0.5f, 0.02f);

    ASSERT_NE(box->GetParent(), nullptr);
    // Hiding through the default curve at 900 ms takes the sprite off its parent.
    run(std::make_unique<CShowEffectKind>(false, curve), 900); // shaped 0.976
    EXPECT_EQ(box->GetParent(), nullptr);
    run(std::make_unique<CShowEffectKind>(true, nullptr), 900); // 0.9 is not above 0.9
    EXPECT_EQ(box->GetParent(), nullptr);
    list.Update(1);
    // One more millisecond makes the progress 0.901, above 0.9, so the show kind puts the sprite
    // back under a parent.
    EXPECT_NE(box->GetParent(), nullptr);
    // The list is cleared before the fixture's sprite support tears down.
    list.Clear();
}
} // namespace
