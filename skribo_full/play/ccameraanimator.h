#pragma once

#include "tulk/kernel/ctimer.h"
#include "tulk/util/csingleton.h"
#include "tulk/util/cvector2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tulk
{
class CXmlSerializer;
}
class CCamera;
class CTweenCurve;

/// What a camera animation acts on; the numbers are the type codes.
enum class CameraAnimationType : int
{
    None = 0,
    Scale = 1,
    Angle = 2,
    Offset = 3,
};

/// "none", "scale", "angle", "offset"; any other code "unindedfied" (the name kept as spelled).
std::string CameraAnimationTypeName(int type);

/// Moves one value of the view transform (zoom, turn or pan) from the value it has when the
/// animation begins to a target within a length of milliseconds.
class CCameraAnimation
{
public:
    explicit CCameraAnimation(uint32_t lengthMs = 0) : myLength(lengthMs) {}
    virtual ~CCameraAnimation() = default;

    /// Advances by dt milliseconds and puts the value into the camera's view (none: only
    /// computed).
    virtual void Apply(int dtMs, CCamera* camera) = 0;
    /// Takes the start value from the camera's view.
    virtual void Begin(CCamera& camera) = 0;
    virtual bool IsFinished() const { return myFinished; }
    virtual CameraAnimationType GetType() const = 0;
    /// Attributes "type" (written only), "length", "allow_extras" and the child "Target".
    /// Reading starts the animation afresh, linear.
    virtual void Serialize(tulk::CXmlSerializer& serializer);
    /// The progress after dt more milliseconds: 1 once the length is reached; shaped by the
    /// curve, then kept in [0, 1] unless extras are allowed.
    virtual float Advance(int dtMs);

    uint32_t GetLength() const { return myLength; }
    int GetElapsed() const { return myElapsed; }
    /// Not owned; it must outlive the animation. None means linear.
    void SetCurve(const CTweenCurve* curve) { myCurve = curve; }
    void SetAllowExtras(bool allow) { myAllowExtras = allow; }
    bool GetAllowExtras() const { return myAllowExtras; }

protected:
    virtual void SerializeTarget(tulk::CXmlSerializer& serializer) = 0;

private:
    uint32_t myLength;
    int myElapsed = 0;
    bool myFinished = false;
    const CTweenCurve* myCurve = nullptr;
    bool myAllowExtras = false;
};

/// The kinds below: the target value of their kind, the value it had when the animation
/// began, and the value in between after each advance.
template <class T, CameraAnimationType Type> class CCameraValueAnimation : public CCameraAnimation
{
public:
    CameraAnimationType GetType() const override { return Type; }
    const T& GetTarget() const { return myTarget; }
    const T& GetStart() const { return myStart; }

protected:
    CCameraValueAnimation(const T& target, uint32_t lengthMs) : CCameraAnimation(lengthMs), myTarget(target)
    {
    }
    /// The value after dt more milliseconds.
    T AdvanceValue(int dtMs) { return myStart + (myTarget - myStart) * Advance(dtMs); }
    void SerializeTarget(tulk::CXmlSerializer& serializer) override;

    T myTarget;
    T myStart{};
};

/// Zooms both axes alike.
class CCameraScaleAnimation : public CCameraValueAnimation<float, CameraAnimationType::Scale>
{
public:
    CCameraScaleAnimation(float target = 1.0f, uint32_t lengthMs = 0)
        : CCameraValueAnimation(target, lengthMs)
    {
    }
    void Apply(int dtMs, CCamera* camera) override;
    void Begin(CCamera& camera) override;
};

/// Turns the view (radians), the short way round.
class CCameraAngleAnimation : public CCameraValueAnimation<float, CameraAnimationType::Angle>
{
public:
    CCameraAngleAnimation(float target = 0.0f, uint32_t lengthMs = 0)
        : CCameraValueAnimation(target, lengthMs)
    {
    }
    void Apply(int dtMs, CCamera* camera) override;
    void Begin(CCamera& camera) override;
};

/// Pans the view: moves the point where the design centre is shown.
class CCameraOffsetAnimation : public CCameraValueAnimation<tulk::CVector2, CameraAnimationType::Offset>
{
public:
    CCameraOffsetAnimation(const tulk::CVector2& target = tulk::CVector2(), uint32_t lengthMs = 0)
        : CCameraValueAnimation(target, lengthMs)
    {
    }
    void Apply(int dtMs, CCamera* camera) override;
    void Begin(CCamera& camera) override;
};

/// Animations that run together; each leaves the group in the update in which it reaches its
/// target.
class CCameraAnimationGroup
{
public:
    void Add(std::unique_ptr<CCameraAnimation> animation) { myAnimations.push_back(std::move(animation)); }
    void Begin(CCamera& camera);
    void Update(int dtMs, CCamera* camera);
    bool IsEmpty() const { return myAnimations.empty(); }
    size_t GetSize() const { return myAnimations.size(); }

private:
    std::vector<std::unique_ptr<CCameraAnimation>> myAnimations;
};

/// Groups run one after another; a group begins in the update after the one before it ended,
/// with the view as it is then.
class CCameraAnimationSequence
{
public:
    void Add(std::unique_ptr<CCameraAnimationGroup> group) { myGroups.push_back(std::move(group)); }
    void Update(int dtMs, CCamera& camera);
    bool IsEmpty() const { return myGroups.empty(); }
    size_t GetGroupCount() const { return myGroups.size(); }

private:
    bool myBeginPending = true;
    std::vector<std::unique_ptr<CCameraAnimationGroup>> myGroups;
};

/// Advances the camera's animation sequence from the game clock, at most once per 17 ms and by
/// at most 350 ms at a time, so a stall never makes the view jump. The running game updates the
/// global animator once a frame and drops its sequence when a level loads; the level map runs
/// one of its own.
class CCameraAnimator : public tulk::CTimer
{
public:
    /// The least gap between two advances and the most one advance may cover, milliseconds.
    static constexpr uint32_t MinUpdateMs = 17;
    static constexpr uint32_t MaxAdvanceMs = 350;

    /// Starts from the global timer's state.
    CCameraAnimator();
    /// Drops the sequence and puts the view back to rest.
    ~CCameraAnimator() override;

    void Update();
    /// Drops the sequence and resets the view transform.
    void Reset();
    /// Replaces the sequence (none: idle).
    void SetSequence(std::unique_ptr<CCameraAnimationSequence> sequence) { mySequence = std::move(sequence); }
    CCameraAnimationSequence* GetSequence() const { return mySequence.get(); }

private:
    uint32_t myLastUpdate = 0;
    std::unique_ptr<CCameraAnimationSequence> mySequence;
};

/// The game's animator, made on first use.
class CGlobalCameraAnimator : public tulk::CSingleton<CGlobalCameraAnimator>, public CCameraAnimator
{
private:
    friend class tulk::CSingleton<CGlobalCameraAnimator>;
    CGlobalCameraAnimator() = default;
};

inline CCameraAnimator& GetCameraAnimator()
{
    return CGlobalCameraAnimator::GetSingleton();
}

/// One group moving zoom, turn and position to the given view over the length, linear, extras
/// allowed.
std::unique_ptr<CCameraAnimationSequence> MakeCameraMove(float angle, float scale,
                                                         const tulk::CVector2& position, uint32_t lengthMs);
