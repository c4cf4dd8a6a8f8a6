/*
 * Checks CScriptedEvents: reading OnEvent elements into scripts keyed by event id and writing them
 * back, running event and timed scripts through the level-script game handler, ordering timed
 * scripts within a pass, advancing and clearing level time, dropping scripts tied to a body that
 * leaves, bounding the bytes of a level's timed scripts, and capping the runs of one pass. The
 * fixture records every statement the handler gets, so each test compares what ran and in what
 * order.
 */
#include "skribo_full/world/cscriptedevents.h"

#include "skribo_full/world/cscriptedcollisions.h"
#include "skribo_full/world/levelscript.h"
#include "tests/skribo_full/world/worldtestsupport.h"
#include "tests/support/logcapture.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/xml/cxmlparser.h"
#include "tulk/xml/cxmlserializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ScriptedEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler gets each statement without its Game:: prefix and records it. On
        // "ClearEvent( Chain )" it queues another script with no delay from inside a running pass.
        SetLevelScriptGameHandler(
            [this](const std::string& statement)
            {
                myRan.push_back(statement);
                if (statement == "ClearEvent( Chain )")
                    myEvents.AddTimedScript("Game::ClearEvent( Chained )", 0);
                return std::string();
            });
    }
    // An empty handler, so no later test calls into this fixture once it is gone.
    void TearDown() override { SetLevelScriptGameHandler({}); }

    CScriptedEvents myEvents;
    std::vector<std::string> myRan;
};

tulk::CXmlNodePtr ParseElement(const std::string& text)
{
    return tulk::ReadXmlString(text);
}

// Of the two drawanobject scripts only the first is kept, and <Other/> is skipped, which leaves
// three ids. Writing orders them by id: startup, levelend, then drawanobject (id 3). Start runs
// the startup script and a drawn object runs A.
TEST_F(ScriptedEventsTest, EventsReadKeepTheFirstScriptAndWriteBackInIdOrder)
{
    tulk::CXmlNodePtr events = ParseElement(
        "<Events>"
        "<OnEvent event=\"event_drawanobject\"><ExecuteScript>Game::ClearEvent( A )</ExecuteScript></OnEvent>"
        "<OnEvent event=\"event_levelend\"><ExecuteScript>Game::ClearEvent( End )</ExecuteScript></OnEvent>"
        "<Other/>"
        "<OnEvent event=\"event_startup\"><ExecuteScript>Game::ClearEvent( Start )</ExecuteScript></OnEvent>"
        "<OnEvent event=\"event_drawanobject\"><ExecuteScript>Game::ClearEvent( B )</ExecuteScript></OnEvent>"
        "</Events>");
    ASSERT_NE(events, nullptr);
    tulk::XmlReadNode(events.get(), myEvents);
    ASSERT_EQ(myEvents.GetEventScripts().size(), 3u);
    EXPECT_EQ(myEvents.GetEventScripts().at(3), "Game::ClearEvent( A )");

    tulk::CXmlNodePtr written = tulk::XmlWriteNode(myEvents, "Events");
    ASSERT_EQ(written->GetChildCount(), 3u);
    const char* const order[] = {"event_startup", "event_levelend", "event_drawanobject"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(written->GetChildAt(i)->GetAttribute("event")->GetString(), order[i]);
    EXPECT_EQ(written->GetChildAt(1)->GetFirstChild()->GetText(), "Game::ClearEvent( End )");

    myEvents.Start();
    myEvents.OnObjectDrawn(ShapeType::Box);
    EXPECT_EQ(myRan, (std::vector<std::string>{"ClearEvent( Start )", "ClearEvent( A )"}));
}

// An OnEvent without an event attribute is stored under id 0 and logged by element name. Id 0 runs
// neither on Start nor on a drawn object, and it writes back with an empty event name.
TEST_F(ScriptedEventsTest, BrokenEventsFallBackWithoutRunning)
{
    test::CLogCapture log;
    tulk::CXmlNodePtr events =
        ParseElement("<Events><OnEvent><ExecuteScript>Game::ClearEvent( X )</ExecuteScript></OnEvent>"
                     "<OnEvent event=\"event_nothing\"/></Events>");
    tulk::XmlReadNode(events.get(), myEvents);
    EXPECT_EQ(myEvents.GetEventScripts().count(0), 1u);
    EXPECT_EQ(myEvents.GetEventScripts().at(0), "Game::ClearEvent( X )");
    EXPECT_TRUE(log.Has("OnEvent"));
    myEvents.Start();
    myEvents.OnObjectDrawn(ShapeType::Circle);
    EXPECT_TRUE(myRan.empty());
    tulk::CXmlNodePtr written = tulk::XmlWriteNode(myEvents, "Events");
    EXPECT_EQ(written->GetChildAt(0)->GetAttribute("event")->GetString(), "");
}

// The first Update reaches time 17 and runs only Early. The second reaches 34 and runs Chain (due
// at 20), then Late1 and Late2 in the order they were queued, then Chained, queued during the pass
// at delay 0. Clear resets the time to 0 and drops Never before it is due.
TEST_F(ScriptedEventsTest, TimedScriptsRunInTimeThenQueueOrderAtEachStep)
{
    // Scripts queued inside this scope count as the level's.
    CLevelScriptScope level;
    myEvents.AddTimedScript("Game::ClearEvent( Late1 )", 34);
    myEvents.AddTimedScript("Game::ClearEvent( Early )", 17);
    myEvents.AddTimedScript("Game::ClearEvent( Late2 )", 34);
    myEvents.AddTimedScript("Game::ClearEvent( Chain )", 20);
    myEvents.Update(17);
    EXPECT_EQ(myRan, (std::vector<std::string>{"ClearEvent( Early )"}));
    myEvents.Update(17);
    // A script queued with no delay while the queue runs runs in the same pass, behind what
    // was already due at that time.
    EXPECT_EQ(myRan,
              (std::vector<std::string>{"ClearEvent( Early )", "ClearEvent( Chain )", "ClearEvent( Late1 )",
                                        "ClearEvent( Late2 )", "ClearEvent( Chained )"}));
    EXPECT_EQ(myEvents.GetLevelTime(), 34u);
    EXPECT_TRUE(myEvents.GetTimedScripts().empty());
    myEvents.AddTimedScript("Game::ClearEvent( Never )", 5);
    myEvents.Clear();
    EXPECT_EQ(myEvents.GetLevelTime(), 0u);
    myEvents.Update(17);
    EXPECT_EQ(myRan.size(), 5u);
}

TEST_F(ScriptedEventsTest, ABodyLeavingDropsOnlyTheScriptsItsCollisionsQueuedAndResetsItsRules)
{
    CPhysicsTask task;
    task.AddTaskListener(&myEvents);
    b2Body* body = world_test::MakeBody(*task.GetWorld(), world_test::CBodyRecipe(tulk::CVector2(0, 0)));
    auto listener = std::make_unique<CScriptedCollisions>();
    listener->GetRules().push_back({});
    listener->GetRules().back().myLastTrigger = 99;
    CScriptedCollisions* rules = listener.get();
    GetBridge(body)->SetCollisionListener(std::move(listener));
    {
        // Scripts queued inside an owner scope are tied to the body; Level, queued outside, is
        // not.
        CScriptOwnerScope owner(body);
        myEvents.AddTimedScript("Game::ClearEvent( Owned )", 100);
    }
    myEvents.AddTimedScript("Game::ClearEvent( Level )", 100);
    myEvents.RemoveTimedFor(body);
    ASSERT_EQ(myEvents.GetTimedScripts().size(), 1u);
    EXPECT_EQ(myEvents.GetTimedScripts().front().script, "Game::ClearEvent( Level )");
    // RemoveTimedFor also resets the body's collision rules, taking myLastTrigger from 99 back to
    // 0.
    EXPECT_EQ(rules->GetRules().front().myLastTrigger, 0u);
    // The task tells its listeners before a body goes.
    {
        CScriptOwnerScope owner(body);
        myEvents.AddTimedScript("Game::ClearEvent( Owned )", 100);
    }
    // DestroyBody reaches myEvents as a task listener and drops the second owned script, which
    // leaves Level alone.
    task.DestroyBody(body);
    EXPECT_EQ(myEvents.GetTimedScripts().size(), 1u);
    task.RemoveTaskListener(&myEvents);
}

// A zero-length Update advances nothing. One TimeStepSeconds advances level time by 17, which runs
// the script due at 17; ClearLevel puts the time back to 0.
TEST_F(ScriptedEventsTest, LevelTimeAdvancesOnlyWithPlayingSteps)
{
    CPhysicsTask task;
    task.AddTaskListener(&myEvents);
    {
        CLevelScriptScope level;
        myEvents.AddTimedScript("Game::ClearEvent( Due )", 17);
    }
    task.Update(0.0f);
    EXPECT_EQ(myEvents.GetLevelTime(), 0u);
    EXPECT_TRUE(myRan.empty());
    task.Update(CPhysicsTask::TimeStepSeconds);
    EXPECT_EQ(myEvents.GetLevelTime(), 17u);
    EXPECT_EQ(myRan, (std::vector<std::string>{"ClearEvent( Due )"}));
    task.ClearLevel();
    EXPECT_EQ(myEvents.GetLevelTime(), 0u);
    task.RemoveTaskListener(&myEvents);
}

// Each quarter holds a quarter of the byte cap. The five queued outside a level scope are not
// counted. Inside, the fifth quarter goes over the cap: all of the level's queued scripts are
// dropped, which leaves the developer's five, and the level's timed scripts stay stopped.
TEST_F(ScriptedEventsTest, ALevelsTimedScriptsHoldABoundedText)
{
    const std::string quarter(CScriptedEvents::MaxLevelTimedScriptBytes / 4, 'x');
    // A developer's scripts are not the level's to bound.
    for (int i = 0; i < 5; ++i)
        myEvents.AddTimedScript(quarter, 1000);
    test::CLogCapture log;
    {
        CLevelScriptScope level;
        for (int i = 0; i < 5; ++i)
            myEvents.AddTimedScript(quarter, 1000);
        EXPECT_EQ(myEvents.GetTimedScripts().size(), 5u) << "the level's four are dropped";
        myEvents.AddTimedScript("Game::ClearEvent( Later )", 17);
    }
    // Only one line is logged, so the later level script adds no second message.
    ASSERT_EQ(log.myLines.size(), 1u);
    EXPECT_TRUE(log.Has("more than 1048576 bytes of timed scripts asked for; the level's timed scripts are "
                        "stopped"));
    // The logged line stays within 400 characters although the script is a quarter of the cap
    // long.
    EXPECT_LE(log.myLines[0].size(), 400u) << "the script is clipped in the line";
    // Clear lifts the stop, so a new level scope may queue again.
    myEvents.Clear();
    CLevelScriptScope level;
    myEvents.AddTimedScript(quarter, 17);
    EXPECT_EQ(myEvents.GetTimedScripts().size(), 1u) << "the next level starts afresh";
}

/// A program-console command that queues itself again for now, as a developer's script may.
class CRequeueCommand : public tulk::CConsoleCommand
{
public:
    explicit CRequeueCommand(CScriptedEvents& events) : myEvents(events) {}
    // Counts the run and queues Again() at delay 0, so it is due again in the same pass.
    std::string CallWithoutArguments() override
    {
        ++runs;
        myEvents.AddTimedScript("Again()", 0);
        return std::string();
    }
    int runs = 0;

private:
    // A reference, so the scripted-events object must outlive the command.
    CScriptedEvents& myEvents;
};

// Each Update stops after MaxTimedRunsPerPass runs and leaves the freshly queued Again() waiting.
// The next pass runs exactly as many again.
TEST_F(ScriptedEventsTest, AChainOfScriptsForTheSameTimeEndsThePass)
{
    // A developer's script has no level cap: the pass runs it as often as a pass runs timed
    // scripts and leaves the rest to the next pass.
    CRequeueCommand again(myEvents);
    // Registered by pointer to a local, so it is unregistered before the test ends.
    tulk::GetProgramConsole().RegisterCommand("Again", &again);
    myEvents.AddTimedScript("Again()", 17);
    myEvents.Update(17);
    EXPECT_EQ(again.runs, CScriptedEvents::MaxTimedRunsPerPass);
    EXPECT_EQ(myEvents.GetTimedScripts().size(), 1u);
    myEvents.Update(17);
    EXPECT_EQ(again.runs, 2 * CScriptedEvents::MaxTimedRunsPerPass);
    tulk::GetProgramConsole().UnregisterCommand("Again");
}
} // namespace
