/*
 * Collision rules are read from and written to a listener's OnCollision elements, each with a
 * limit type, impact bounds given as numbers or threshold names, a cooldown and a level script. On
 * a collision the rules are tested in order, and only the first that matches runs its script on
 * behalf of the listener's body; Reset clears every cooldown. SetOwnerId fills uid tags in the
 * scripts, and RegisterGameCollisionListeners makes this type and the cannon type creatable by
 * name.
 */
#include "skribo_full/world/cscriptedcollisions.h"

#include "skribo_full/drawing/drawingelements.h"
#include "skribo_full/world/bodyqueries.h"
#include "skribo_full/world/ccannoncollision.h"
#include "skribo_full/world/cskribographicsbridge.h"
#include "skribo_full/world/levelscript.h"
#include "skribo_full/world/scripttexts.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/xml/cxmlserializer.h"

// Text of digits, dots and signs only is a number ("2.5" gives 2.5); anything else, the empty text
// included, is looked up as a named rocket impact threshold.
float ImpactLimitFromText(const std::string& text)
{
    if (!text.empty() && text.find_first_not_of("0123456789.+-") == std::string::npos)
        return ParseFloat(text);
    return GetRocketImpactThreshold(text).Get<float>();
}

void SerializeScriptedCollision(CScriptedCollision& rule, tulk::CXmlSerializer& serializer)
{
    tulk::SerializeAttribute(serializer, "limit_type", rule.myLimitType);
    tulk::SerializeAttribute(serializer, "min_impact", rule.myMinImpactText);
    tulk::SerializeAttribute(serializer, "max_impact", rule.myMaxImpactText);
    tulk::SerializeAttribute(serializer, "time_out", rule.myTimeOut);
    tulk::SerializeElement(serializer, "ExecuteScript", rule.myScript);
    // On reading, the numeric bounds come from their texts and the rule starts unfired.
    if (serializer.IsReading())
    {
        rule.myMinImpact = ImpactLimitFromText(rule.myMinImpactText);
        rule.myMaxImpact = ImpactLimitFromText(rule.myMaxImpactText);
        rule.myLastTrigger = 0;
        rule.myHasRun = false;
    }
}

void CScriptedCollisions::Reset()
{
    for (CScriptedCollision& rule : myRules)
    {
        rule.myLastTrigger = 0;
        rule.myHasRun = false;
    }
}

bool CScriptedCollisions::Matches(CScriptedCollision& rule, b2Body* otherBody, float impact)
{
    const uint32_t now = tulk::GetGlobalTimer().GetTime();
    // A time-out of 0 means no cooldown; the unsigned difference also holds across a timer wrap.
    if (rule.myTimeOut != 0 && rule.myHasRun && now - rule.myLastTrigger < rule.myTimeOut)
        return false;
    if (rule.myOnlyDrawings)
    {
        if (!IsRemoveable(otherBody))
            return false;
        CSkriboGraphicsBridge* bridge = GetBridge(otherBody);
        // A drawing made within FreshDrawingMs hits twice as hard, once: zeroing its creation time
        // makes it old for every later rule and collision.
        if (bridge && now - bridge->GetCreationTime() < FreshDrawingMs)
        {
            bridge->SetCreationTime(0);
            impact *= 2.0f;
        }
    }
    // Example with bounds 2 and 5: impact 3 passes type 1 and fails types 2 and 3; doubled to 6,
    // it passes only type 3. Type 0 always passes, and unknown types never do.
    switch (rule.myLimitType)
    {
    case 0:
        return true;
    case 1:
        return rule.myMinImpact <= impact && impact <= rule.myMaxImpact;
    case 2:
        return impact < rule.myMinImpact;
    case 3:
        return impact > rule.myMaxImpact;
    default:
        return false;
    }
}

void CScriptedCollisions::OnCollision(b2Body* otherBody, float impact, const tulk::CVector2&)
{
    for (CScriptedCollision& rule : myRules)
    {
        if (!Matches(rule, otherBody, impact))
            continue;
        rule.myLastTrigger = tulk::GetGlobalTimer().GetTime();
        rule.myHasRun = true;
        // The script may reset this body, which resets this listener: copy it first.
        const std::string script = rule.myScript;
        CScriptOwnerScope owner(myBody);
        RunLevelScript(script);
        // Only the first matching rule runs; returning at once also keeps myRules untouched after
        // the script.
        return;
    }
}

void CScriptedCollisions::SetOwnerId(unsigned id)
{
    for (CScriptedCollision& rule : myRules)
        rule.myScript = ReplaceUidTags(rule.myScript, std::to_string(id));
}

void CScriptedCollisions::Serialize(tulk::CXmlSerializer& serializer)
{
    tulk::CXmlNode* element = serializer.GetCurrent();
    // Writing gives the type attribute and one OnCollision child per rule; reading drops the old
    // rules and skips children of any other name.
    if (serializer.IsWriting())
    {
        std::string type = GetName();
        tulk::SerializeAttribute(serializer, "type", type);
        for (CScriptedCollision& rule : myRules)
        {
            tulk::CXmlNodePtr child = tulk::MakeXmlNode("OnCollision");
            tulk::CXmlSerializer writer(child.get(), tulk::CXmlSerializer::Mode::Writing);
            SerializeScriptedCollision(rule, writer);
            element->AddChild(std::move(child));
        }
        return;
    }
    myRules.clear();
    if (!element)
        return;
    for (tulk::CXmlNode* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    {
        if (child->GetName() != "OnCollision")
            continue;
        CScriptedCollision rule;
        tulk::CXmlSerializer reader(child, tulk::CXmlSerializer::Mode::Reading);
        SerializeScriptedCollision(rule, reader);
        myRules.push_back(std::move(rule));
    }
}

void RegisterGameCollisionListeners()
{
    RegisterCollisionListenerType(CScriptedCollisions::TypeName,
                                  [] { return std::make_unique<CScriptedCollisions>(); });
    RegisterCollisionListenerType(CCannonCollision::TypeName,
                                  [] { return std::make_unique<CCannonCollision>(); });
}
