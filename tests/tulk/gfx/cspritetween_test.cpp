/*
 * Tests tweens driven by the shared tween updater. A tween built with new registers itself,
 * receives progress from 0 to 1 through its target's Apply as the updater's clock advances, and is
 * removed by the updater after its end. CRecordingTarget captures each applied value, so progress,
 * pausing, speed changes and formula evaluation can be checked as lists of floats. The move and
 * alpha targets are driven directly through Apply, and the last tests check the graphics task's
 * clock and a pointer-timed task that holds its sprite.
 */
#include "tulk/gfx/cspritetween.h"

#include "tulk/gfx/cgfxtask.h"
#include "tulk/gfx/csprite.h"
#include "tulk/gfx/ctweenupdater.h"

#include "tests/tulk/gfx/spritetestsupport.h"
#include "tests/tulk/kernel/fakegameclock.h"

#include <memory>
#include <vector>

namespace tulk::test
{
namespace
{
/// Records every value applied.
class CRecordingTarget : public ITweenTarget
{
public:
    // Appends each applied value to a vector owned by the fixture, so the test can read the values
    // after the tween is gone.
    CRecordingTarget(CSprite* sprite, std::vector<float>& values) : ITweenTarget(sprite), myValues(values) {}
    void Apply(float value) override { myValues.push_back(value); }

private:
    std::vector<float>& myValues;
};

class SpriteTween : public CSpriteTest
{
protected:
    /// A tween of `durationMs` started at `start` on the updater's clock.
    CExpressionTween* Start(uint32_t start, uint32_t durationMs, const std::string& expression = "")
    {
        // Sets the updater's clock to the start time before the tween is built.
        GetTweenUpdater().Update(start);
        return new CExpressionTween(new CRecordingTarget(&sprite, values), durationMs, expression, false);
    }

    CSprite sprite;
    std::vector<float> values;
};

TEST_F(SpriteTween, RunsFromStartToEndAndIsDeletedAfterIt)
{
    Start(5000, 1000);
    // At 5500 progress is 500 / 1000 = 0.5, and at 6000 it is 1.0 while the tween is still
    // counted. The pass at 6016 applies 1.0 again and removes the tween.
    GetTweenUpdater().Update(5500);
    GetTweenUpdater().Update(6000);
    EXPECT_EQ(GetTweenUpdater().GetTweenCount(), 1u);
    GetTweenUpdater().Update(6016);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(GetTweenUpdater().GetTweenCount(), 0u);
}

TEST_F(SpriteTween, PausedTimeIsNotProgress)
{
    CExpressionTween* tween = Start(5000, 1000);
    GetTweenUpdater().Update(5500);
    tween->Pause();
    // The tween is paused from 5500 to 7500, so by 8000 only 500 + 500 ms count and progress
    // reaches 1.0. No value is recorded while paused.
    GetTweenUpdater().Update(7500);
    tween->Resume();
    GetTweenUpdater().Update(8000);
    EXPECT_EQ(GetTweenUpdater().GetTweenCount(), 1u);
    GetTweenUpdater().Update(8001);
    EXPECT_EQ(GetTweenUpdater().GetTweenCount(), 0u);
    EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f, 1.0f}));
}

TEST_F(SpriteTween, ASpeedChangeKeepsTheProgressReached)
{
    CExpressionTween* tween = Start(5000, 1000);
    GetTweenUpdater().Update(5500);
    // Doubling the speed halves the duration to 500 but keeps progress at 0.5, so at 5625 progress
    // is 0.5 + 125 / 500 = 0.75.
    tween->SetSpeed(2.0f);
    EXPECT_EQ(tween->GetDuration(), 500u);
    GetTweenUpdater().Update(5625);
    EXPECT_FLOAT_EQ(values.back(), 0.75f);

    tween->SetSpeed(1.0f);
    EXPECT_EQ(tween->GetDuration(), 1000u);
    // Back at speed 1 from 0.75, at 5875 progress is 0.75 + 250 / 1000 = 1.0, and the tween is not
    // yet removed.
    GetTweenUpdater().Update(5875);
    EXPECT_FLOAT_EQ(values.back(), 1.0f);
    EXPECT_EQ(GetTweenUpdater().GetTweenCount(), 1u);
}

TEST_F(SpriteTween, ADurationOfZeroNeverEndsButGoesWithItsSprite)
{
    auto owner = std::make_unique<CSprite>();
    GetTweenUpdater().Update(100);
    // A zero-duration tween on owner, which this test never deletes.
    new CExpressionTween(new CRecordingTarget(owner.get(), values), 0, "", false);
    Start(100, 50);
    GetTweenUpdater().Update(100000);
    // By 100000 one value has been recorded and only one tween remains, while the 50 ms tween is
    // long past its end.
    EXPECT_EQ(GetTweenUpdater().GetTweenCount(), 1u);
    EXPECT_EQ(values, (std::vector<float>{1.0f}));

    Start(100000, 50);
    // With another 50 ms tween added, destroying owner takes its zero-duration tween with it,
    // leaving one.
    owner.reset();
    EXPECT_EQ(GetTweenUpdater().GetTweenCount(), 1u);
}

TEST_F(SpriteTween, FormulasKeepFunctionNamesWhole)
{
    const struct
    {
        const char* expression;
        float t;
        const char* substituted;
        float value;
    } cases[] = {
        {"t", 0.5f, "0.500000", 0.5f},
        {"sqrt(t)", 0.25f, "sqrt(0.250000)", 0.5f},
        {"tan(t)", 0.0f, "tan(0.000000)", 0.0f},
        {"t*t", 0.5f, "0.500000*0.500000", 0.25f},
        {"sin(t*1.57)", 1.0f, "sin(1.000000*1.57)", 1.0f},
        // Tiny values stay in plain digits; the evaluator does not read exponents.
        {"t", 0.0000001f, "0.000000", 0.0f},
    };
    for (const auto& c : cases)
    {
        // Each standalone t becomes its six-decimal form, while the t inside sqrt and tan stays
        // whole.
        EXPECT_EQ(CExpressionTween::SubstituteTime(c.expression, c.t), c.substituted);
        values.clear();
        CExpressionTween tween(new CRecordingTarget(&sprite, values), 1000, c.expression, false);
        // Apply evaluates the substituted formula and passes the result to the target exactly
        // once.
        tween.Apply(c.t);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_NEAR(values.front(), c.value, 0.001f) << c.expression;
    }
}

TEST_F(SpriteTween, MoveTargetInterpolatesTheCorner)
{
    sprite.MoveTo(100, 100);
    CMoveTween move(&sprite, 200, 50);
    // Half way from 100,100 to 200,50 gives 150,75.
    move.Apply(0.5f);
    EXPECT_EQ(sprite.GetX(), 150);
    EXPECT_EQ(sprite.GetY(), 75);
}

TEST_F(SpriteTween, AlphaTargetChangesEveryNthUpdateAndAtTheEnd)
{
    factory.AddPicture("a.png", 4, 4);
    CSprite faded(factory.LoadImage("a.png", Gfx::ColorKey));
    // Fades toward 0, changing alpha only on every third Apply and at 1.0. For example, 255 * (1 -
    // 0.3) rounds to 179 and 255 * (1 - 0.6) to 102.
    CAlphaTween alpha(&faded, 0, 3);
    std::vector<int> seen;
    for (float v : {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1.0f})
    {
        alpha.Apply(v);
        seen.push_back(faded.GetAlpha());
    }
    EXPECT_EQ(seen, (std::vector<int>{255, 255, 179, 179, 179, 102, 0}));
}

TEST_F(SpriteTween, AlphaOvershootIsClampedNotWrapped)
{
    factory.AddPicture("a.png", 4, 4);
    CSprite faded(factory.LoadImage("a.png", Gfx::ColorKey));
    faded.SetAlpha(100);
    CAlphaTween up(&faded, 255, 1);
    // From 100 toward 255 at 1.5 gives 332.5, held at 255. From 255 toward 0 at 1.5 gives -127.5,
    // held at 0.
    up.Apply(1.5f);
    EXPECT_EQ(faded.GetAlpha(), 255);
    CAlphaTween down(&faded, 0, 1);
    down.Apply(1.5f);
    EXPECT_EQ(faded.GetAlpha(), 0);
}

TEST_F(SpriteTween, TheGraphicsTaskDrivesTweensByItsOwnClock)
{
    CFakeGameClock clock(10000);
    CGfxTask task;
    clock.Advance(500); // before Init: not counted
    task.Init();
    // The updater is set to 0, and the task then feeds it the time elapsed since Init. So 50 ms
    // later a 100 ms tween reads 0.5.
    GetTweenUpdater().Update(0);
    new CExpressionTween(new CRecordingTarget(&sprite, values), 100, "", false);
    clock.Advance(50);
    task.Update();
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
    task.Exit();
    // Exit leaves no screen layer singleton behind.
    EXPECT_FALSE(CScreenLayer::SingletonExists());
}

TEST_F(SpriteTween, APointerTimedTaskKeepsItsSpriteForItsLifetime)
{
    CFakeGameClock clock(1000);
    bool alive = true;
    class CWatchedSprite : public CSprite
    {
    public:
        explicit CWatchedSprite(bool& alive) : myAlive(alive) {}
        ~CWatchedSprite() override { myAlive = false; }

    private:
        bool& myAlive;
    };
    // The task holds the only shared pointer to the sprite and is due 200 ms later.
    NewPointerTimedTask(CSharedPtr<CSprite>(new CWatchedSprite(alive)), 200);
    RunDueTimedTasks();
    clock.Advance(199);
    // At 199 ms the task has not fired and the sprite lives. At 200 ms it fires, and the run after
    // that deletes the task and with it the sprite.
    RunDueTimedTasks();
    EXPECT_TRUE(alive);
    clock.Advance(1);
    RunDueTimedTasks(); // fires and dies
    RunDueTimedTasks(); // deleted
    EXPECT_FALSE(alive);
}
} // namespace
} // namespace tulk::test
