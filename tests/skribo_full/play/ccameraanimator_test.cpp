/*
 * Tests camera animations on the global camera. Scale, angle and offset animations move linearly
 * over a length in milliseconds, groups run one after another in a sequence, and the animator is
 * driven by the game clock. The XML form of one animation is also checked. The fixture resets the
 * camera transform before and after each test and installs a fake clock at time 0, so Update only
 * sees the times a test sets.
 */
#include "skribo_full/play/ccameraanimator.h"

#include "skribo_full/play/ctweencurve.h"
#include "skribo_full/world/ccamera.h"
#include "tests/tulk/kernel/fakegameclock.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

namespace
{
using tulk::CVector2;

class CameraAnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCamera().ResetCameraTransform();
        // The global timer starts at game time 0, before any clock source.
        tulk::GetGlobalTimer();
        myClock = std::make_unique<tulk::CFakeGameClock>(0);
    }
    void TearDown() override
    {
        myClock.reset();
        GetCamera().ResetCameraTransform();
    }

    CCameraTransform& View() { return GetCamera().GetTransform(); }

    std::unique_ptr<tulk::CFakeGameClock> myClock;
};

TEST_F(CameraAnimatorTest, ScaleStepsLinearlyAndReachesItsTargetExactly)
{
    // Scale goes from 1 to 2 over 1000 ms. Each 100 ms step adds 0.1 to both axes, and the tenth
    // step lands exactly on 2 and finishes.
    CCameraScaleAnimation zoom(2.0f, 1000);
    zoom.Begin(GetCamera());
    for (int step = 1; step <= 10; ++step)
    {
        zoom.Apply(100, &GetCamera());
        EXPECT_NEAR(View().GetScale().x, 1.0f + 0.1f * static_cast<float>(step), 1e-5f) << step;
        EXPECT_EQ(View().GetScale().x, View().GetScale().y);
        EXPECT_EQ(zoom.IsFinished(), step == 10);
    }
    EXPECT_EQ(View().GetScale().x, 2.0f);
}

TEST_F(CameraAnimatorTest, AngleTurnsTheShortWay)
{
    // The start angle is 0.1 and the target 6.0. Going through 0 is shorter, so Begin raises the
    // start by a full turn: 0.1 + 6.283185 = 6.383185.
    View().SetView(0.1f, CVector2(1.0f, 1.0f), View().GetPosition());
    CCameraAngleAnimation turn(6.0f, 1000);
    turn.Begin(GetCamera());
    EXPECT_NEAR(turn.GetStart(), 6.383185f, 1e-5f);
    // At 500 of 1000 ms the angle is the mean of the shifted start and the target, about 6.19.
    turn.Apply(500, &GetCamera());
    EXPECT_NEAR(View().GetAngle(), (6.383185f + 6.0f) / 2.0f, 1e-4f);
}

TEST_F(CameraAnimatorTest, ZeroLengthFinishesAtOnceAndTheCurveShapesProgress)
{
    // A zero length finishes on the first Apply and puts the camera on the target.
    CCameraOffsetAnimation pan(CVector2(100.0f, 50.0f), 0);
    pan.Begin(GetCamera());
    pan.Apply(0, &GetCamera());
    EXPECT_TRUE(pan.IsFinished());
    EXPECT_EQ(GetCamera().GetPosition().x, 100.0f);
    EXPECT_EQ(GetCamera().GetPosition().y, 50.0f);

    // Without extras a progress beyond 1 is clamped; with them it is kept.
    struct COvershoot : CTweenCurve
    {
        float Evaluate(float t, bool) const override { return t * 2.0f; }
    } overshoot;
    CCameraScaleAnimation clamped(3.0f, 100);
    clamped.SetCurve(&overshoot);
    // Advance(75) of 100 gives 0.75, which the curve doubles to 1.5. Without extras that result is
    // clamped to 1.
    EXPECT_EQ(clamped.Advance(75), 1.0f);
    CCameraScaleAnimation extra(3.0f, 100);
    extra.SetCurve(&overshoot);
    extra.SetAllowExtras(true);
    EXPECT_EQ(extra.Advance(75), 1.5f);
}

TEST_F(CameraAnimatorTest, AnimatorAdvancesAtMostOncePer17MsAndAtMost350MsAtATime)
{
    // The sequence is set at 1000 ms. The first Update at 3000 sees 2000 ms but advances only 350:
    // 1 + 0.35 = 1.35.
    myClock->Set(1000);
    CCameraAnimator animator;
    animator.SetSequence(MakeCameraMove(0.0f, 2.0f, CVector2(512.0f, 384.0f), 1000));
    myClock->Set(3000); // long after: advances 350 ms
    animator.Update();
    EXPECT_NEAR(View().GetScale().x, 1.35f, 1e-5f);
    myClock->Set(3010); // 10 ms later: nothing
    animator.Update();
    EXPECT_NEAR(View().GetScale().x, 1.35f, 1e-5f);
    // 17 ms after the last advance is enough: 1.35 + 0.017 = 1.367.
    myClock->Set(3017);
    animator.Update();
    EXPECT_NEAR(View().GetScale().x, 1.367f, 1e-5f);
    // Steps of 300 ms use up the remaining time. The scale ends exactly at 2, and the finished
    // sequence is dropped.
    for (uint32_t t = 3400; t <= 5000; t += 300)
    {
        myClock->Set(t);
        animator.Update();
    }
    EXPECT_EQ(View().GetScale().x, 2.0f);
    EXPECT_EQ(animator.GetSequence(), nullptr);
}

TEST_F(CameraAnimatorTest, SecondGroupBeginsInTheUpdateAfterTheFirstEndedWithTheViewThen)
{
    auto sequence = std::make_unique<CCameraAnimationSequence>();
    auto first = std::make_unique<CCameraAnimationGroup>();
    first->Add(std::make_unique<CCameraScaleAnimation>(2.0f, 100));
    auto second = std::make_unique<CCameraAnimationGroup>();
    auto zoomBack = std::make_unique<CCameraScaleAnimation>(1.0f, 100);
    CCameraScaleAnimation* zoomBackView = zoomBack.get();
    second->Add(std::move(zoomBack));
    sequence->Add(std::move(first));
    sequence->Add(std::move(second));

    // The first group, scale to 2 over 100 ms, ends here and is removed. The second group has not
    // begun, so its start is still 0.
    sequence->Update(100, GetCamera());
    EXPECT_EQ(sequence->GetGroupCount(), 1u);
    EXPECT_EQ(zoomBackView->GetStart(), 0.0f);
    View().SetView(0.0f, CVector2(4.0f, 4.0f), View().GetPosition());
    // The second group begins now and takes the view as it is, scale 4. Halfway to 1 over 100 ms
    // gives 2.5.
    sequence->Update(50, GetCamera());
    EXPECT_EQ(zoomBackView->GetStart(), 4.0f);
    EXPECT_NEAR(View().GetScale().x, 2.5f, 1e-5f);
}

TEST_F(CameraAnimatorTest, DestroyingTheAnimatorPutsTheViewToRest)
{
    {
        CCameraAnimator animator;
        // Destroying the animator sets angle 0, scale 1 and position 512, 384, whatever the view
        // was before.
        View().SetView(1.0f, CVector2(3.0f, 3.0f), CVector2(10.0f, 20.0f));
    }
    EXPECT_EQ(View().GetAngle(), 0.0f);
    EXPECT_EQ(View().GetScale().x, 1.0f);
    EXPECT_EQ(GetCamera().GetPosition().x, 512.0f);
    EXPECT_EQ(GetCamera().GetPosition().y, 384.0f);
}

TEST(CameraAnimationTest, TypeNamesAndElementRoundTrip)
{
    EXPECT_EQ(CameraAnimationTypeName(0), "none");
    EXPECT_EQ(CameraAnimationTypeName(3), "offset");
    // Index 7 lies past the named types and gets the fallback name.
    EXPECT_EQ(CameraAnimationTypeName(7), "unindedfied");

    CCameraOffsetAnimation written(CVector2(12.5f, -3.0f), 640);
    written.SetAllowExtras(true);
    // The type name goes into a 'type' attribute. Length, extras flag and target read back
    // unchanged, while the elapsed time starts at 0.
    tulk::CXmlNodePtr element = tulk::XmlWriteNode(written, "Animation");
    EXPECT_EQ(element->GetAttribute("type")->GetString(), "offset");
    CCameraOffsetAnimation read;
    tulk::XmlReadNode(element.get(), read);
    EXPECT_EQ(read.GetLength(), 640u);
    EXPECT_TRUE(read.GetAllowExtras());
    EXPECT_EQ(read.GetTarget().x, 12.5f);
    EXPECT_EQ(read.GetTarget().y, -3.0f);
    EXPECT_EQ(read.GetElapsed(), 0);
}
} // namespace
