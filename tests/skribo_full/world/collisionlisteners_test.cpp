/*
 * These tests cover the collision listeners held by a body's graphics bridge. One is the cannon,
 * which hands a delayed explosion statement to the console's SetTimeout command once per reload.
 * The other is the scripted listener, whose rules match an impact by limit type, time-out and the
 * other body, and pass the first matching rule's statement to the level-script handler. The
 * fixture installs a fake game clock, registers a recording SetTimeout and captures handler
 * statements, so each test sets times and reads back what ran; TearDown undoes all three. The file
 * also covers reading and writing listeners as XML, with named limits and owner ids.
 */
#include "skribo_full/options/coptions.h"
#include "skribo_full/world/ccannoncollision.h"
#include "skribo_full/world/cscriptedcollisions.h"
#include "skribo_full/world/levelscript.h"
#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/logcapture.h"
#include "tests/tulk/kernel/fakegameclock.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/kernel/cglobaltimer.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using tulk::CVector2;
using world_test::CBodyRecipe;
using world_test::MakeBody;

/// Stands in for the program console's SetTimeout: records the statements it gets.
class CRecordingTimeout : public tulk::CConsoleCommand
{
public:
    // Argument 0 is recorded as the scheduled statement and argument 1 as its delay; the empty
    // result stands for success to the caller.
    std::string Call(tulk::CScriptArgumentList& arguments) override
    {
        scripts.push_back(tulk::GetArgumentString(arguments, 0));
        delays.push_back(tulk::GetArgumentNumber(arguments, 1));
        return std::string();
    }
    std::string CallWithoutArguments() override { return "usage"; }
    std::vector<std::string> scripts;
    std::vector<double> delays;
};

class CollisionListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tulk::GetGlobalTimer();
        myClock = std::make_unique<tulk::CFakeGameClock>(0);
        tulk::GetProgramConsole().RegisterCommand("SetTimeout", &myTimeout);
        // The handler records each statement. The expectations show it receives the statement with
        // its "Game::" prefix removed.
        SetLevelScriptGameHandler(
            [this](const std::string& statement)
            {
                myRan.push_back(statement);
                return std::string();
            });
        myBody = MakeBody(*myTask.GetWorld(), CBodyRecipe(CVector2(2.0f, 3.0f)));
        myDrawing = MakeBody(*myTask.GetWorld(), CBodyRecipe(CVector2(0.0f, 0.0f), CVector2(0.5f, 0.5f), 0.0f,
                                                             b2_dynamicBody, "removeable"));
        // A creation time of zero keeps the drawing from counting as freshly drawn, which would
        // double its first impact as a later test shows.
        GetBridge(myDrawing)->SetCreationTime(0);
    }
    void TearDown() override
    {
        tulk::GetProgramConsole().UnregisterCommand("SetTimeout");
        SetLevelScriptGameHandler({});
        myClock.reset();
    }

    // Ownership moves to the body's bridge; the returned reference stays valid for as long as the
    // bridge keeps this listener.
    CScriptedCollisions& AddRules(const std::vector<CScriptedCollision>& rules)
    {
        auto listener = std::make_unique<CScriptedCollisions>();
        listener->GetRules() = rules;
        CScriptedCollisions& result = *listener;
        GetBridge(myBody)->SetCollisionListener(std::move(listener));
        return result;
    }

    // Limit types follow the case names below: 0 any, 1 between, 2 below, 3 above.
    static CScriptedCollision Rule(int limitType, float low, float high, const std::string& script,
                                   uint32_t timeOut = 0)
    {
        CScriptedCollision rule;
        rule.myLimitType = limitType;
        rule.myMinImpact = low;
        rule.myMaxImpact = high;
        rule.myScript = script;
        rule.myTimeOut = timeOut;
        return rule;
    }

    std::unique_ptr<tulk::CFakeGameClock> myClock;
    CRecordingTimeout myTimeout;
    std::vector<std::string> myRan;
    CPhysicsTask myTask;
    b2Body* myBody = nullptr;
    // The drawing carries the "removeable" tag, which rules require of the other body.
    b2Body* myDrawing = nullptr;
};

TEST_F(CollisionListenerTest, CannonFiresItsDelayedExplosionNextToItsBodyOncePerReload)
{
    auto cannon = std::make_unique<CCannonCollision>();
    cannon->SetRelativePosition(CVector2(1.0f, 0.5f));
    cannon->SetExplosion(2.5f, 40.0f, 200);
    CCannonCollision& shooter = *cannon;
    GetBridge(myBody)->SetCollisionListener(std::move(cannon));

    myClock->Set(1200); // not yet more than 200 + 1000 ms since start
    // The body at (2, 3) plus the relative position (1, 0.5) places the explosion at (3, 3.5). The
    // explosion's set values, 2.5 and 40, follow that position, with the delay of 200 going to
    // SetTimeout as its own argument.
    shooter.OnCollision(myDrawing, 3.0f, CVector2());
    EXPECT_TRUE(myTimeout.scripts.empty());
    myClock->Set(1201);
    shooter.OnCollision(myDrawing, 3.0f, CVector2());
    ASSERT_EQ(myTimeout.scripts.size(), 1u);
    EXPECT_EQ(myTimeout.scripts[0], "Game::PhysicsAddExplosion(3, 3.5, 2.5, 40)");
    EXPECT_EQ(myTimeout.delays[0], 200.0);
    // MakeShotStatement builds the script text that asks for the same scheduling.
    EXPECT_EQ(shooter.MakeShotStatement(CVector2(3.0f, 3.5f)),
              "SetTimeOut( \"Game::PhysicsAddExplosion(3, 3.5, 2.5, 40)\", 200);");
    // At 2401 only 1200 ms have passed since the shot at 1201, which is not more than the reload,
    // so the cannon stays quiet until 2402.
    myClock->Set(2401);
    shooter.OnCollision(myDrawing, 3.0f, CVector2());
    EXPECT_EQ(myTimeout.scripts.size(), 1u);
    myClock->Set(2402);
    shooter.OnCollision(myDrawing, 3.0f, CVector2());
    EXPECT_EQ(myTimeout.scripts.size(), 2u);
}

TEST_F(CollisionListenerTest, OnlyTheFirstMatchingRuleRunsAndKeepsItsTriggerTime)
{
    myClock->Set(5000);
    CScriptedCollisions& listener =
        AddRules({Rule(1, 5.0f, 5.0f, "Game::ClearEvent( Exact )"), Rule(0, 0, 0, "Game::ClearEvent( Any )")});
    // Impact 5 meets the exact 5-to-5 rule, so only that rule runs; impact 6 misses it and falls
    // through to the catch-all. Both runs record clock time 5000, and Reset sets it back to 0.
    listener.OnCollision(myDrawing, 5.0f, CVector2());
    listener.OnCollision(myDrawing, 6.0f, CVector2());
    EXPECT_EQ(myRan, (std::vector<std::string>{"ClearEvent( Exact )", "ClearEvent( Any )"}));
    EXPECT_EQ(listener.GetRules()[0].myLastTrigger, 5000u);
    EXPECT_EQ(listener.GetRules()[1].myLastTrigger, 5000u);
    listener.Reset();
    EXPECT_EQ(listener.GetRules()[0].myLastTrigger, 0u);
}

TEST_F(CollisionListenerTest, LimitsTimeOutsAndWhoMayHit)
{
    struct Case
    {
        const char* name;
        CScriptedCollision rule;
        float impact;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"any", Rule(0, 0, 0, "x"), 0.0f, true},
        {"between, low edge", Rule(1, 2, 4, "x"), 2.0f, true},
        {"between, above", Rule(1, 2, 4, "x"), 4.5f, false},
        {"below", Rule(2, 2, 0, "x"), 1.9f, true},
        {"below, equal", Rule(2, 2, 0, "x"), 2.0f, false},
        {"above", Rule(3, 0, 4, "x"), 4.1f, true},
        {"unknown limit type", Rule(9, 0, 0, "x"), 1.0f, false},
    };
    myClock->Set(10000);
    for (const Case& c : cases)
    {
        CScriptedCollision rule = c.rule;
        EXPECT_EQ(CScriptedCollisions::Matches(rule, myDrawing, c.impact), c.matches) << c.name;
    }
    // Time-out 500 at clock 10000: a run at 9600 is only 400 ago, so it fails, while a run at 9500
    // is exactly 500 ago and passes.
    CScriptedCollision waiting = Rule(0, 0, 0, "x", 500);
    waiting.myHasRun = true;
    waiting.myLastTrigger = 9600;
    EXPECT_FALSE(CScriptedCollisions::Matches(waiting, myDrawing, 1.0f));
    waiting.myLastTrigger = 9500;
    EXPECT_TRUE(CScriptedCollisions::Matches(waiting, myDrawing, 1.0f));

    // The ball, a static drawing and a body not tagged "removeable" never match.
    b2Body* ball = MakeBody(*myTask.GetWorld(), CBodyRecipe(CVector2(5, 5), CVector2(), 0.75f, b2_dynamicBody,
                                                            CSkriboGraphicsBridge::BallTag));
    b2Body* wall = MakeBody(*myTask.GetWorld(),
                            CBodyRecipe(CVector2(8, 5), CVector2(1, 1), 0.0f, b2_staticBody, "removeable"));
    CScriptedCollision any = Rule(0, 0, 0, "x");
    EXPECT_FALSE(CScriptedCollisions::Matches(any, ball, 1.0f));
    EXPECT_FALSE(CScriptedCollisions::Matches(any, wall, 1.0f));
    EXPECT_FALSE(CScriptedCollisions::Matches(any, myBody, 1.0f));
}

TEST_F(CollisionListenerTest, ARulesFirstHitRunsAtOnceAndItsTimeOutCountsFromItsLastRun)
{
    // Read at once after the program started and long after: either way the first hit runs.
    for (const uint32_t readAt : {0u, 100000u})
    {
        SCOPED_TRACE(readAt);
        myRan.clear();
        myClock->Set(readAt);
        tulk::CXmlNodePtr element = tulk::ReadXmlString(
            "<CollisionListener type=\"scripted\"><OnCollision time_out=\"500\">"
            "<ExecuteScript>Game::MenuOpen()</ExecuteScript></OnCollision></CollisionListener>");
        CScriptedCollisions& listener = AddRules({});
        tulk::XmlReadNode(element.get(), listener);
        ASSERT_EQ(listener.GetRules().size(), 1u);
        // The first hit, 10 ms after reading, runs even though the time-out is 500. From that run,
        // +509 is 499 ms later and is refused, while +510 is 500 ms later and runs.
        myClock->Set(readAt + 10);
        listener.OnCollision(myDrawing, 1.0f, CVector2());
        EXPECT_EQ(myRan.size(), 1u) << "the first hit runs at once";
        myClock->Set(readAt + 509);
        listener.OnCollision(myDrawing, 1.0f, CVector2());
        EXPECT_EQ(myRan.size(), 1u) << "a hit within the time-out of the run does not";
        myClock->Set(readAt + 510);
        listener.OnCollision(myDrawing, 1.0f, CVector2());
        EXPECT_EQ(myRan.size(), 2u) << "one after it does";
        listener.Reset();
        listener.OnCollision(myDrawing, 1.0f, CVector2());
        EXPECT_EQ(myRan.size(), 3u) << "a reset body's rule runs at once";
    }
}

TEST_F(CollisionListenerTest, AFreshDrawingHitsWithTwiceItsImpactOnce)
{
    myClock->Set(3000);
    // Created 1000 ms ago, the drawing's impact of 3 counts double, so 6 clears the "above 5"
    // rule. That clears its creation time, and the same impact of 3 then fails.
    GetBridge(myDrawing)->SetCreationTime(2000);
    CScriptedCollision above = Rule(3, 0, 5, "x");
    EXPECT_TRUE(CScriptedCollisions::Matches(above, myDrawing, 3.0f));
    EXPECT_EQ(GetBridge(myDrawing)->GetCreationTime(), 0u);
    EXPECT_FALSE(CScriptedCollisions::Matches(above, myDrawing, 3.0f));
}

TEST_F(CollisionListenerTest, RulesReadAndWriteWithNamedLimitsKeptByName)
{
    // The named limit takes the option's value, 7.5, when read. A later change to the option
    // leaves the rule alone, but writing keeps the name. The stray element is skipped, and the
    // unreadable "fast" leaves min impact at 0.
    GetGameOptions().GetGameplay().rocketImpactThreshold = 7.5f;
    tulk::CXmlNodePtr element =
        tulk::ReadXmlString("<CollisionListener type=\"scripted\">"
                            "<OnCollision limit_type=\"1\" min_impact=\"rocketImpactThreshold\" "
                            "max_impact=\"12.5\" time_out=\"300\">"
                            "<ExecuteScript>Game::PhysicsExplodeObject( \"box[UID]old[/UID]\", 2, 3 "
                            ")</ExecuteScript></OnCollision>"
                            "<Stray/><OnCollision min_impact=\"fast\"/></CollisionListener>");
    ASSERT_NE(element, nullptr);
    std::unique_ptr<ICollisionListener> listener;
    // Registering the game's listener types is needed before CreateNew can make a "scripted" one.
    RegisterGameCollisionListeners();
    listener = ICollisionListener::CreateNew("scripted");
    ASSERT_NE(listener, nullptr);
    tulk::XmlReadNode(element.get(), *listener);
    auto& rules = static_cast<CScriptedCollisions&>(*listener).GetRules();
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].myLimitType, 1);
    EXPECT_EQ(rules[0].myMinImpact, 7.5f);
    EXPECT_EQ(rules[0].myMaxImpact, 12.5f);
    EXPECT_EQ(rules[0].myTimeOut, 300u);
    EXPECT_EQ(rules[1].myMinImpact, 0.0f);
    GetGameOptions().GetGameplay().rocketImpactThreshold = 1.0f;
    EXPECT_EQ(rules[0].myMinImpact, 7.5f);

    // SetOwnerId replaces whatever stands between [UID] and [/UID] in each rule's script with the
    // id.
    listener->SetOwnerId(42);
    EXPECT_EQ(rules[0].myScript, "Game::PhysicsExplodeObject( \"box[UID]42[/UID]\", 2, 3 )");
    tulk::CXmlNodePtr written = tulk::XmlWriteNode(*listener, "CollisionListener");
    EXPECT_EQ(written->GetAttribute("type")->GetString(), "scripted");
    ASSERT_EQ(written->GetChildCount(), 2u);
    EXPECT_EQ(written->GetChildAt(0)->GetAttribute("min_impact")->GetString(), "rocketImpactThreshold");

    test::CLogCapture log;
    // An unregistered type gives null and logs the failure.
    EXPECT_EQ(ICollisionListener::CreateNew("laser"), nullptr);
    EXPECT_TRUE(log.Has("couldn't create a new ICollisionListener of type: laser"));
    // The option is left at 5.0 for later tests.
    GetGameOptions().GetGameplay().rocketImpactThreshold = 5.0f;
}

TEST_F(CollisionListenerTest, CannonElementRoundTrip)
{
    CCannonCollision cannon;
    cannon.SetRelativePosition(CVector2(0.25f, -1.0f));
    cannon.SetExplosion(3.0f, 55.0f, 750);
    tulk::CXmlNodePtr written = tulk::XmlWriteNode(cannon, "CollisionListener");
    EXPECT_EQ(written->GetAttribute("type")->GetString(), "cannon");
    CCannonCollision read;
    // Reading the written element into a fresh cannon and writing again must give the same text in
    // all four children.
    tulk::XmlReadNode(written.get(), read);
    tulk::CXmlNodePtr again = tulk::XmlWriteNode(read, "CollisionListener");
    EXPECT_EQ(again->GetChildCount(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(again->GetChildAt(i)->GetText(), written->GetChildAt(i)->GetText()) << i;
}
} // namespace
