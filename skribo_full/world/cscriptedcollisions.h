#pragma once

#include "skribo_full/world/icollisionlistener.h"

#include <cstdint>
#include <string>
#include <vector>

/// One rule of a scripted collision: an impact limit, a least time between two runs and the
/// script to run.
struct CScriptedCollision
{
    /// 0 any impact, 1 between the limits (both included), 2 below the minimum, 3 above the
    /// maximum; any other value never matches.
    int myLimitType = 0;
    float myMinImpact = 0.0f;
    float myMaxImpact = 0.0f;
    /// Only bodies the player drew count; always so (not in the file).
    bool myOnlyDrawings = true;
    /// The limits as the file writes them: a number or the name of a gameplay option.
    std::string myMinImpactText = "0";
    std::string myMaxImpactText = "0";
    /// Least time between two runs, ms; 0 means none.
    uint32_t myTimeOut = 0;
    /// Global timer ms of the last run; 0 before the first.
    uint32_t myLastTrigger = 0;
    /// The rule ran since it was read or reset. Until then its first hit runs whatever the
    /// global timer shows, so the time-out counts only from a run of this level.
    bool myHasRun = false;
    std::string myScript;
};

/// The limit a text stands for: a number when it holds only "0123456789.+-", the current
/// value of the option `rocketImpactThreshold` for that name, 0 otherwise.
float ImpactLimitFromText(const std::string& text);
/// Reads or writes one `OnCollision` element: attributes "limit_type", "min_impact",
/// "max_impact", "time_out" and the child "ExecuteScript"; reading derives the limits, and
/// the rule read has not run.
void SerializeScriptedCollision(CScriptedCollision& rule, tulk::CXmlSerializer& serializer);

/// Scripted collisions: when a drawing hits the body, the first rule that matches runs its
/// script as a level script, with the body as the owner of what it queues. Runs happen while
/// the physics task tells impacts, after it has collected them all, so a script that resets or
/// destroys bodies never disturbs the contact walk.
class CScriptedCollisions : public ICollisionListener
{
public:
    static constexpr const char* TypeName = "scripted";
    /// A drawing younger than this (ms) hits with twice its impact, once.
    static constexpr uint32_t FreshDrawingMs = 2000;

    std::string GetName() const override { return TypeName; }
    /// Every rule may run again at once, as if it had never run.
    void Reset() override;
    void OnCollision(b2Body* otherBody, float impact, const tulk::CVector2& contactPoint) override;
    /// Writes the number between every "[UID]" and "[/UID]" of every script.
    void SetOwnerId(unsigned id) override;
    /// Reading replaces the rules by the `OnCollision` children, in order.
    void Serialize(tulk::CXmlSerializer& serializer) override;

    /// Whether the rule runs for an impact by the other body (see the class note); may spend a
    /// fresh drawing's doubled impact.
    static bool Matches(CScriptedCollision& rule, b2Body* otherBody, float impact);

    std::vector<CScriptedCollision>& GetRules() { return myRules; }

private:
    std::vector<CScriptedCollision> myRules;
};

/// Makes "cannon" and "scripted" known to ICollisionListener::CreateNew.
void RegisterGameCollisionListeners();
