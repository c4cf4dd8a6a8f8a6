#pragma once

#include "tulk/kernel/ctimedtask.h"
#include "tulk/util/cexpressionevaluator.h"
#include "tulk/util/csharedptr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tulk
{
class CSprite;

/// A change of a sprite over time, advanced once per graphics frame by the tween updater.
/// Constructing one hands it to the updater, which deletes it when it finishes; destroying
/// the sprite deletes its tweens; deleting a tween takes it out of the updater.
class CSpriteTween
{
public:
    /// The sprite is not owned and must outlive the tween (its destructor sees to that).
    explicit CSpriteTween(CSprite* sprite);
    virtual ~CSpriteTween();
    CSpriteTween(const CSpriteTween&) = delete;
    CSpriteTween& operator=(const CSpriteTween&) = delete;

    /// `now`: the updater's time in milliseconds.
    virtual void Update(uint32_t now) = 0;
    virtual bool UsesSprite(const CSprite* sprite) const { return sprite == mySprite; }
    virtual bool IsFinished() const { return myFinished; }
    virtual void SetFinished(bool finished) { myFinished = finished; }
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void SetSpeed(float) {}

    CSprite* GetSprite() const { return mySprite; }

private:
    CSprite* mySprite;
    bool myFinished = false;
};

/// What a tween's value (0 at the start, 1 at the end) is applied to.
class ITweenTarget
{
public:
    explicit ITweenTarget(CSprite* sprite) : mySprite(sprite) {}
    virtual ~ITweenTarget() = default;
    virtual void Apply(float value) = 0;
    CSprite* GetSprite() const { return mySprite; }

private:
    CSprite* mySprite;
};

/// Moves the sprite's top-left corner from where it stood when the target was made.
class CMoveTween : public ITweenTarget
{
public:
    CMoveTween(CSprite* sprite, int targetX, int targetY);
    void Apply(float value) override;

private:
    int myTargetX;
    int myTargetY;
    int myStartX;
    int myStartY;
};

/// Fades the sprite from its alpha when the target was made. A new alpha is applied only on
/// every `steps`-th update and at the end, since each one rebuilds the sprite's faded copy.
class CAlphaTween : public ITweenTarget
{
public:
    CAlphaTween(CSprite* sprite, int targetAlpha, int steps);
    void Apply(float value) override;

private:
    int myTargetAlpha;
    int myStartAlpha;
    int mySteps;
    int myCounter = 0;
};

/// A tween over a duration whose progress t (0..1) may pass through a formula of t, such as
/// "sin(t*1.57)", before it reaches the target.
class CExpressionTween : public CSpriteTween
{
public:
    /// Takes the target (owned). A duration of 0 never finishes.
    CExpressionTween(ITweenTarget* target, uint32_t durationMs, const std::string& expression, bool clamp);
    ~CExpressionTween() override;

    void Update(uint32_t now) override;
    void Pause() override { myPaused = true; }
    void Resume() override { myPaused = false; }
    /// From now on time runs `factor` times as fast; the progress reached stays.
    void SetSpeed(float factor) override;
    virtual void Apply(float t);

    uint32_t GetStartTime() const { return myStartTime; }
    uint32_t GetDuration() const { return myDuration; }

    /// The formula with every whole-word "t" replaced by the value, written in fixed notation.
    static std::string SubstituteTime(const std::string& expression, float t);

private:
    std::unique_ptr<ITweenTarget> myTarget;
    uint32_t myStartTime;
    uint32_t myDuration;
    bool myClamp;
    std::string myExpression;
    CExpressionInstance<float> myEvaluator;
    uint32_t myLastTime;
    bool myPaused = false;
    /// The inverse of the speed factor in force.
    float mySpeed = 1.0f;
};

/// Keeps a sprite alive for a while after its users let go of it, then releases it.
class CPointerTimedTask : public CTimedTask
{
public:
    CPointerTimedTask(const CSharedPtr<CSprite>& sprite, uint32_t lifetimeMs);
    ~CPointerTimedTask() override;
    void OnTimer() override;

private:
    CSharedPtr<CSprite> mySprite;
    uint32_t myLifetime;
};

/// A new pointer timed task, owned by the timed-task walk that deletes it when it dies.
void NewPointerTimedTask(const CSharedPtr<CSprite>& sprite, uint32_t lifetimeMs);
} // namespace tulk
