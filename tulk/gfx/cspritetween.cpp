/*
 * Implements the tween kinds and a delayed release. A CSpriteTween joins the tween updater when
 * built and leaves it when deleted. CExpressionTween turns the updater's time into progress t,
 * optionally runs t through a text formula, and hands the result to the ITweenTarget it owns,
 * which moves or fades the sprite. CPointerTimedTask holds a shared pointer to a sprite until its
 * lifetime passes, then kills itself.
 */
#include "tulk/gfx/cspritetween.h"

#include "tulk/gfx/csprite.h"
#include "tulk/gfx/ctweenupdater.h"
#include "tulk/util/clogger.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace tulk
{
namespace
{
/// An alpha tween always applies its value once it is this close to the end.
constexpr float EndTolerance = 0.0001f;

bool IsWordCharacter(char character)
{
    // The cast matters because isalnum on a negative char is undefined. Letters, digits and '_'
    // make the 't' in "sqrt" or "t_1" part of a word.
    return std::isalnum(static_cast<unsigned char>(character)) != 0 || character == '_';
}
} // namespace

CSpriteTween::CSpriteTween(CSprite* sprite) : mySprite(sprite)
{
    GetTweenUpdater().AddTween(this);
}

CSpriteTween::~CSpriteTween()
{
    // At shutdown the updater may already be destroyed; then there is nothing to leave.
    if (CTweenUpdater::SingletonExists())
        GetTweenUpdater().RemoveTween(this);
}

CMoveTween::CMoveTween(CSprite* sprite, int targetX, int targetY)
    : ITweenTarget(sprite), myTargetX(targetX), myTargetY(targetY), myStartX(sprite ? sprite->GetX() : 0),
      myStartY(sprite ? sprite->GetY() : 0)
{
}

void CMoveTween::Apply(float value)
{
    // The offset is truncated toward zero. Example: start 10, target 30, value 0.5 moves to 20.
    if (CSprite* sprite = GetSprite())
        sprite->MoveTo(myStartX + int(float(myTargetX - myStartX) * value),
                       myStartY + int(float(myTargetY - myStartY) * value));
}

CAlphaTween::CAlphaTween(CSprite* sprite, int targetAlpha, int steps)
    : ITweenTarget(sprite), myTargetAlpha(targetAlpha), myStartAlpha(sprite ? sprite->GetAlpha() : 255),
      mySteps(steps)
{
}

void CAlphaTween::Apply(float value)
{
    ++myCounter;
    // With steps 3, the first two calls return and the third applies and resets the counter. A
    // value within EndTolerance of 1 always applies.
    if (std::fabs(value - 1.0f) >= EndTolerance && myCounter < mySteps)
        return;
    myCounter = 0;
    CSprite* sprite = GetSprite();
    // At or below 0 nothing is applied, so the sprite keeps its alpha at the start.
    if (!sprite || value <= 0.0f)
        return;
    // Clamped: a formula that overshoots (an elastic ease) must not wrap to transparent.
    const int alpha = myStartAlpha + int(float(myTargetAlpha - myStartAlpha) * value);
    sprite->SetAlpha((unsigned char)std::clamp(alpha, 0, 255));
}

// The last time starts at the start time, so a pause before the first update adds nothing.
CExpressionTween::CExpressionTween(ITweenTarget* target, uint32_t durationMs, const std::string& expression,
                                   bool clamp)
    : CSpriteTween(target ? target->GetSprite() : nullptr), myTarget(target),
      myStartTime(GetTweenUpdater().GetCurrentTime()), myDuration(durationMs), myClamp(clamp),
      myExpression(expression), myLastTime(myStartTime)
{
}

CExpressionTween::~CExpressionTween() = default;

void CExpressionTween::Update(uint32_t now)
{
    // Moving the start by the time that passed keeps now minus start fixed, so progress resumes
    // where it stopped.
    if (myPaused || myDuration == 0)
    {
        // Time spent standing still is not progress.
        myStartTime += now - myLastTime;
        myLastTime = now;
        return;
    }
    myLastTime = now;
    const float t = float(now - myStartTime) / float(myDuration);
    // Only a t past 1 finishes. The last value is applied at exactly 1 so the target lands on its
    // end; a t of exactly 1 applies 1 and finishes on a later update.
    if (t > 1.0f)
    {
        SetFinished(true);
        Apply(1.0f);
    }
    else
        Apply(std::max(t, 0.0f));
}

void CExpressionTween::SetSpeed(float factor)
{
    // The negated test also refuses NaN.
    if (!(factor > 0.0f))
    {
        LogLine(LogWarning, "[WARNING] CExpressionTween::SetSpeed() - the speed factor must be above 0");
        return;
    }
    // First restores the unscaled duration and elapsed time by dividing out the speed in force,
    // then scales by the new one. Example: duration 1000, 400 ms elapsed, factor 2 gives mySpeed
    // 0.5, duration 500 and start = last - 200, so progress stays 0.4.
    const double elapsed = double(myLastTime - myStartTime);
    if (mySpeed != 1.0f)
    {
        const double undo = 1.0 / double(mySpeed);
        myDuration = uint32_t(double(myDuration) * undo + 0.5);
        myStartTime = uint32_t(double(myLastTime) - elapsed * undo + 0.5);
    }
    if (factor == 1.0f)
    {
        mySpeed = 1.0f;
        return;
    }
    mySpeed = 1.0f / factor;
    const double elapsedNow = double(myLastTime - myStartTime);
    myDuration = uint32_t(double(myDuration) * double(mySpeed) + 0.5);
    myStartTime = uint32_t(double(myLastTime) - elapsedNow * double(mySpeed) + 0.5);
}

std::string CExpressionTween::SubstituteTime(const std::string& expression, float t)
{
    char number[32];
    std::snprintf(number, sizeof(number), "%.6f", double(t));
    std::string result;
    result.reserve(expression.size() + 16);
    for (size_t i = 0; i < expression.size(); ++i)
    {
        // Example: "t*t+sqrt(t)" at 0.5 becomes "0.500000*0.500000+sqrt(0.500000)".
        const bool alone = expression[i] == 't' && (i == 0 || !IsWordCharacter(expression[i - 1])) &&
                           (i + 1 == expression.size() || !IsWordCharacter(expression[i + 1]));
        if (alone)
            result += number;
        else
            result += expression[i];
    }
    return result;
}

void CExpressionTween::Apply(float t)
{
    if (!myTarget)
        return;
    // Without a formula the progress goes straight to the target, unclamped.
    if (myExpression.empty())
    {
        myTarget->Apply(t);
        return;
    }
    float value = myEvaluator.Evaluate(SubstituteTime(myExpression, t));
    if (myClamp)
        value = std::clamp(value, 0.0f, 1.0f);
    myTarget->Apply(value);
}

CPointerTimedTask::CPointerTimedTask(const CSharedPtr<CSprite>& sprite, uint32_t lifetimeMs)
    : mySprite(sprite), myLifetime(lifetimeMs)
{
    // OnTimer kills the task once its running time reaches the lifetime. The shared pointer, and
    // with it the sprite, is released when the task is deleted.
    SetInterval(lifetimeMs);
    Start();
}

CPointerTimedTask::~CPointerTimedTask() = default;

void CPointerTimedTask::OnTimer()
{
    if (GetTime() >= myLifetime)
        Kill();
}

void NewPointerTimedTask(const CSharedPtr<CSprite>& sprite, uint32_t lifetimeMs)
{
    // Not kept here: the timed-task walk deletes the task when it dies.
    new CPointerTimedTask(sprite, lifetimeMs);
}
} // namespace tulk
