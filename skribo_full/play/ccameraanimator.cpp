/*
 * Animates the camera's view. Each animation moves one view value (scale, angle or position) from
 * what the camera shows when Begin runs to a stored target. A group applies several animations
 * together, and a sequence plays its groups one after another. The animator takes elapsed time
 * from its timer, limits each step, feeds it to the sequence and drops the sequence once it is
 * empty.
 */
#include "skribo_full/play/ccameraanimator.h"

#include "skribo_full/play/ctweencurve.h"
#include "skribo_full/world/ccamera.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/xml/cxmlserializer.h"

#include <cmath>
#include <type_traits>

using tulk::CVector2;

namespace
{
// Half and full turns in radians, used to turn the short way round.
constexpr float HalfTurn = 3.1415925f;
constexpr float FullTurn = 6.283185f;

void SetViewScale(CCameraTransform& view, float scale)
{
    view.SetView(view.GetAngle(), CVector2(scale, scale), view.GetPosition());
}
} // namespace

std::string CameraAnimationTypeName(int type)
{
    switch (type)
    {
    case 0:
        return "none";
    case 1:
        return "scale";
    case 2:
        return "angle";
    case 3:
        return "offset";
    default:
        return "unindedfied";
    }
}

float CCameraAnimation::Advance(int dtMs)
{
    myElapsed += dtMs;
    float t = 1.0f;
    // Example: length 400 and elapsed 100 give t = 0.25; an elapsed time of 400 or more finishes
    // the animation with t = 1. A length of 0 finishes on the first advance.
    if (myLength == 0 || static_cast<float>(myElapsed) / static_cast<float>(myLength) >= 1.0f)
        myFinished = true;
    else
        t = static_cast<float>(myElapsed) / static_cast<float>(myLength);
    if (myCurve)
        t = myCurve->Evaluate(t, false);
    // Without extras, clamping keeps the value between start and target; with extras, a curve may
    // overshoot past the target.
    if (!myAllowExtras)
        t = std::fmin(std::fmax(t, 0.0f), 1.0f);
    return t;
}

void CCameraAnimation::Serialize(tulk::CXmlSerializer& serializer)
{
    if (serializer.IsWriting())
    {
        // The type is only written, never read, so the reader must already know which kind of
        // animation to make.
        std::string type = CameraAnimationTypeName(static_cast<int>(GetType()));
        tulk::SerializeAttribute(serializer, "type", type);
    }
    tulk::SerializeAttribute(serializer, "length", myLength);
    tulk::SerializeAttribute(serializer, "allow_extras", myAllowExtras);
    SerializeTarget(serializer);
    if (serializer.IsReading())
    {
        // The start value is not touched here, so Begin must still run before the first Apply.
        myElapsed = 0;
        myFinished = false;
        myCurve = nullptr;
    }
}

void CCameraScaleAnimation::Begin(CCamera& camera)
{
    myStart = camera.GetTransform().GetScale().x;
}

void CCameraScaleAnimation::Apply(int dtMs, CCamera* camera)
{
    const float value = AdvanceValue(dtMs);
    if (camera)
        SetViewScale(camera->GetTransform(), value);
}

void CCameraAngleAnimation::Begin(CCamera& camera)
{
    myStart = camera.GetTransform().GetAngle();
    // Example: start 3.0 and target -3.0 are 6.0 apart, more than a half turn. Start becomes 3.0 -
    // 6.283 = -3.283, so the turn covers about 0.28 radians instead of 6.
    if (std::fabs(myTarget - myStart) > HalfTurn)
        myStart += myStart < myTarget ? FullTurn : -FullTurn;
}

void CCameraAngleAnimation::Apply(int dtMs, CCamera* camera)
{
    const float value = AdvanceValue(dtMs);
    if (!camera)
        return;
    CCameraTransform& view = camera->GetTransform();
    if (value != view.GetAngle())
        view.SetView(value, view.GetScale(), view.GetPosition());
}

void CCameraOffsetAnimation::Begin(CCamera& camera)
{
    myStart = camera.GetPosition();
}

void CCameraOffsetAnimation::Apply(int dtMs, CCamera* camera)
{
    const CVector2 value = AdvanceValue(dtMs);
    if (!camera)
        return;
    CCameraTransform& view = camera->GetTransform();
    view.SetView(view.GetAngle(), view.GetScale(), value);
}

template <class T, CameraAnimationType Type>
void CCameraValueAnimation<T, Type>::SerializeTarget(tulk::CXmlSerializer& serializer)
{
    // Scale and angle targets are plain float elements; the offset vector needs SerializeObject.
    if constexpr (std::is_same_v<T, float>)
        tulk::SerializeElement(serializer, "Target", myTarget);
    else
        tulk::SerializeObject(serializer, "Target", myTarget);
}

// The template members are defined in this file, so each kind in use is instantiated here; a new
// kind needs its own line.
template class CCameraValueAnimation<float, CameraAnimationType::Scale>;
template class CCameraValueAnimation<float, CameraAnimationType::Angle>;
template class CCameraValueAnimation<CVector2, CameraAnimationType::Offset>;

void CCameraAnimationGroup::Begin(CCamera& camera)
{
    for (const std::unique_ptr<CCameraAnimation>& animation : myAnimations)
        animation->Begin(camera);
}

void CCameraAnimationGroup::Update(int dtMs, CCamera* camera)
{
    // A finished animation leaves at once; the last one takes its place and is visited next.
    for (size_t i = 0; i < myAnimations.size();)
    {
        // Apply runs before the finished check, so the update that finishes an animation still
        // writes its final value.
        myAnimations[i]->Apply(dtMs, camera);
        if (!myAnimations[i]->IsFinished())
        {
            ++i;
            continue;
        }
        myAnimations[i] = std::move(myAnimations.back());
        myAnimations.pop_back();
    }
}

void CCameraAnimationSequence::Update(int dtMs, CCamera& camera)
{
    if (myGroups.empty())
        return;
    if (myBeginPending)
    {
        myGroups.front()->Begin(camera);
        myBeginPending = false;
    }
    myGroups.front()->Update(dtMs, &camera);
    // The front group is erased in the same update in which its last animation finished.
    if (myGroups.front()->IsEmpty())
    {
        myGroups.erase(myGroups.begin());
        myBeginPending = true;
    }
}

CCameraAnimator::CCameraAnimator() : tulk::CTimer(tulk::GetGlobalTimer()) {}

CCameraAnimator::~CCameraAnimator()
{
    mySequence.reset();
    GetCamera().ResetCameraTransform();
}

void CCameraAnimator::Update()
{
    const uint32_t now = GetTime();
    // Unsigned subtraction gives the right gap even when the timer wraps past 2^32.
    uint32_t elapsed = now - myLastUpdate;
    // Example: a 10 ms gap returns without moving myLastUpdate, so the next call measures from the
    // earlier stamp; a 1000 ms stall advances by only 350.
    if (elapsed < MinUpdateMs)
        return;
    myLastUpdate = now;
    if (elapsed > MaxAdvanceMs)
        elapsed = MaxAdvanceMs;
    if (!mySequence)
        return;
    mySequence->Update(static_cast<int>(elapsed), GetCamera());
    if (mySequence->IsEmpty())
        mySequence.reset();
}

void CCameraAnimator::Reset()
{
    mySequence.reset();
    GetCamera().ResetCameraTransform();
}

std::unique_ptr<CCameraAnimationSequence> MakeCameraMove(float angle, float scale, const CVector2& position,
                                                         uint32_t lengthMs)
{
    // All three animations share one length and the same steps, so they reach their targets in the
    // same update.
    auto group = std::make_unique<CCameraAnimationGroup>();
    std::unique_ptr<CCameraAnimation> animations[] = {
        std::make_unique<CCameraScaleAnimation>(scale, lengthMs),
        std::make_unique<CCameraAngleAnimation>(angle, lengthMs),
        std::make_unique<CCameraOffsetAnimation>(position, lengthMs)};
    for (std::unique_ptr<CCameraAnimation>& animation : animations)
    {
        // With no curve the progress never leaves [0, 1], so extras matter only if a curve is set
        // later.
        animation->SetAllowExtras(true);
        group->Add(std::move(animation));
    }
    auto sequence = std::make_unique<CCameraAnimationSequence>();
    sequence->Add(std::move(group));
    return sequence;
}
