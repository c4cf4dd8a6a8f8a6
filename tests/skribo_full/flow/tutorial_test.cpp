/*
 * Checks how tutorials read their pages, load page files and time their pages against a fake game
 * clock. The fixture builds a generic tutorial from page elements written inline and steps it one
 * pager step at a time, raising events at chosen page times. The tests pin the event-name table in
 * both directions and the refusal of tutorial and picture paths outside the data folder, along
 * with the log lines that refusal writes. They also pin how often a level's script hears of such
 * errors, the page timing rules, and the built-in tutorial's four texts and their events.
 */
#include "skribo_full/flow/cbuiltintutorial.h"
#include "skribo_full/flow/ctutorialgeneric.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/xml/cxmlparser.h"

#include "tests/skribo_full/flow/gametestsupport.h"
#include "tests/support/capturedlog.h"
#include "tests/support/logcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class TutorialTest : public gametest::GameTest
{
protected:
    /// One 15 ms step of the game clock and the tutorial.
    void Step(ITutorial& tutorial)
    {
        // Advances the clock by exactly one pager step, so each Update moves page time by 15 ms;
        // tests that need other timings advance the clock themselves.
        clock.Advance(CTutorialPager::StepMs);
        tutorial.Update();
    }

    // Wraps the pages in a TutorialGeneric root element, reads them into a fresh tutorial and
    // returns it by value.
    static CTutorialGeneric FromText(const std::string& pages)
    {
        CTutorialGeneric tutorial;
        const tulk::CXmlNodePtr root =
            tulk::ReadXmlString("<TutorialGeneric>" + pages + "</TutorialGeneric>");
        tutorial.ReadPages(*root);
        return tutorial;
    }

    // Builds one page element with every attribute set; useTimeout is written as "1" or "0".
    static std::string Page(const std::string& event, unsigned timeout, bool useTimeout)
    {
        return "<TutorialPage image_filename=\"data/tutorials/text_draw_a_box.xml\" event_trigger=\"" +
               event + "\" timeout=\"" + std::to_string(timeout) + "\" use_timeout=\"" +
               (useTimeout ? "1" : "0") + "\"/>";
    }
};

TEST_F(TutorialTest, EventNamesBothWays)
{
    const std::vector<std::string> names = {
        "event_draw_none",   "event_draw_object",     "event_erase_object",
        "event_reset_level", "event_access_menu",     "event_draw_rope",
        "event_draw_pin",    "event_ball_click_left", "event_ball_click_right"};
    // Ids 0 to 8 must give these names in this order, and each name must read back to its id.
    for (int id = 0; id < int(names.size()); ++id)
    {
        EXPECT_EQ(names[size_t(id)], TutorialEventName(id));
        EXPECT_EQ(id, TutorialEventFromName(names[size_t(id)]));
    }
    // Ids outside 0 to 8 give the empty name.
    for (int id : {-1, 9, 100})
        EXPECT_EQ("", TutorialEventName(id)) << id;
    // Names must match exactly: a different case, a trailing space, an empty name and an unknown
    // word all read as 0.
    for (const char* other : {"", "EVENT_DRAW_OBJECT", "event_draw_object ", "nonsense"})
        EXPECT_EQ(0, TutorialEventFromName(other)) << other;
}

TEST_F(TutorialTest, ReadsPagesAndSkipsOtherChildren)
{
    CTutorialGeneric tutorial =
        FromText(Page("event_draw_object", 0, false) + "<Note text=\"x\"/>" +
                 Page("event_erase_object", 2500, true) + "<TutorialPage event_trigger=\"event_unknown\"/>");
    // Only TutorialPage children become pages, in order; the Note is skipped, and a page with an
    // unknown event and no other attributes still counts.
    ASSERT_EQ(3u, tutorial.GetPages().size());
    const TutorialPage& second = *std::next(tutorial.GetPages().begin());
    EXPECT_EQ("data/tutorials/text_draw_a_box.xml", second.image_filename);
    EXPECT_EQ(TutorialEventEraseObject, second.event_trigger);
    EXPECT_EQ(2500u, second.timeout);
    EXPECT_TRUE(second.use_timeout);
    const TutorialPage& bare = tutorial.GetPages().back();
    EXPECT_EQ("", bare.image_filename);
    // An unknown event name reads as 0, and the missing attributes take empty or zero values.
    EXPECT_EQ(0, bare.event_trigger);
    EXPECT_EQ(0u, bare.timeout);
    EXPECT_FALSE(bare.use_timeout);
}

TEST_F(TutorialTest, LoadsTheShippedFileAndRefusesNamesOutsideTheData)
{
    CTutorialGeneric shipped;
    shipped.Load("data/tutorials/tutorial_two_pages.xml");
    EXPECT_EQ(2u, shipped.GetPages().size());

    // An absolute path, parent steps, a path outside data and a missing file under data each leave
    // no pages and log a Tutorial error.
    for (const char* name : {"/etc/passwd", "../secret.xml", "data/../../secret.xml", "levels/a.xml",
                             "data/tutorials/missing.xml"})
    {
        tulk::CCapturedLog log;
        CTutorialGeneric tutorial;
        tutorial.Load(name);
        EXPECT_TRUE(tutorial.GetPages().empty()) << name;
        EXPECT_TRUE(log.Contains("[ERROR] Tutorial")) << name;
        // With no pages, the first step finishes the tutorial.
        Step(tutorial);
        EXPECT_TRUE(tutorial.IsFinished()) << "a tutorial without pages ends at its first step: " << name;
    }

    tulk::CCapturedLog log;
    // A picture path with parent steps or an absolute path drops its page; only the third page,
    // whose picture lies under data, is kept.
    CTutorialGeneric pictures = FromText(
        "<TutorialPage image_filename=\"../../outside.png\"/><TutorialPage image_filename=\"/tmp/x.png\"/>" +
        Page("event_draw_object", 0, false));
    EXPECT_EQ(1u, pictures.GetPages().size()) << "pages with refused pictures are left out";
    EXPECT_TRUE(log.Contains("refused page picture \"../../outside.png\""));
}

TEST_F(TutorialTest, ALevelsScriptIsToldOfARefusedOrUnreadableTutorialOnceALevel)
{
    test::CLogCapture log;
    // Each level resets the level script's limits and opens a level-script scope, then loads each
    // bad kind five times.
    for (int level = 0; level < 2; ++level)
    {
        ResetLevelScriptLimits();
        CLevelScriptScope levelScript;
        for (int call = 0; call < 5; ++call)
        {
            CTutorialGeneric refused;
            refused.Load("/etc/passwd");
            CTutorialGeneric missing;
            missing.Load("data/tutorials/missing.xml");
            EXPECT_TRUE(refused.GetPages().empty() && missing.GetPages().empty());
        }
    }
    // Repeated failures of one kind log once per level: two kinds times two levels make four
    // lines.
    EXPECT_EQ(log.myLines.size(), 4u) << "two kinds, two levels";
    EXPECT_TRUE(log.Has("[ERROR] Tutorial: refused tutorial file \"/etc/passwd\""));
    EXPECT_TRUE(log.Has("[ERROR] Tutorial: could not read data/tutorials/missing.xml"));
}

// One page-timing case for PageTiming: the first page's event and time-out, the page time at which
// the event is raised, and the page time at which the page should end.
struct TimingCase
{
    const char* name;
    std::string event;
    unsigned timeout;
    bool useTimeout;
    /// Page time at which the page's event is raised; 0 for none.
    uint32_t eventAt;
    /// Page time at which the page ends; 0 when it does not end within 10 s.
    uint32_t endsAt;
};

TEST_F(TutorialTest, PageTiming)
{
    // All times are multiples of the 15 ms step. An event at 1005 comes before the picture and is
    // lost, an event at 2505 waits until 3510 (step 234), and one at 4005 ends the page at once. A
    // time-out of 8000 ends the page at 8010, the first step past it.
    const std::vector<TimingCase> cases = {
        {"an event before the picture is lost", "event_draw_object", 0, false, 1005, 0},
        {"an event while the picture shows waits until 3510", "event_draw_object", 0, false, 2505, 3510},
        {"an event after 3500 ends the page at once", "event_draw_object", 0, false, 4005, 4005},
        {"a time-out of 2500 ends the page at 3510", "event_draw_object", 2500, true, 0, 3510},
        {"a time-out of 8000 ends the page at 8010", "event_draw_object", 8000, true, 0, 8010},
        {"a time-out without use_timeout never counts", "event_draw_object", 2500, false, 0, 0},
        {"a page waiting for the pin event never ends by event", "event_draw_pin", 0, false, 4005, 0},
        {"a page waiting for event 0 never ends by event", "event_draw_none", 0, false, 4005, 0},
        {"an unknown event name reads as event 0", "event_jump", 0, false, 4005, 0},
    };
    for (const TimingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CTutorialGeneric tutorial =
            FromText(Page(c.event, c.timeout, c.useTimeout) + Page("event_draw_rope", 0, false));
        const int event = TutorialEventFromName(c.event);
        uint32_t endedAt = 0;
        // Steps until the first page ends or 10 s of page time pass; endedAt stays 0 for a page
        // that never ends.
        while (endedAt == 0 && tutorial.GetPager().GetPageTime() < 10000)
        {
            const uint32_t before = tutorial.GetPager().GetPageTime();
            Step(tutorial);
            if (tutorial.GetPages().size() < 2)
                endedAt = before + CTutorialPager::StepMs;
            else if (tutorial.GetPager().GetPageTime() == c.eventAt)
            {
                // Nothing raises events 0 and 6: for those pages every event that is raised comes.
                if (event != TutorialEventDrawNone && event != TutorialEventDrawPin)
                    tutorial.OnEvent(event);
                else
                {
                    // Every other handler is called in turn; a page waiting for event 0 or 6 must
                    // survive all of them.
                    tutorial.OnDrawObject();
                    tutorial.OnEraseObject();
                    tutorial.OnResetLevel();
                    tutorial.OnAccessMenu();
                    tutorial.OnDrawRope();
                    tutorial.OnBallClickLeft();
                    tutorial.OnBallClickRight();
                }
                if (tutorial.GetPages().size() < 2)
                    endedAt = c.eventAt;
            }
            // The picture appears between steps 133 and 134: it is absent at 1995 ms and present
            // at 2010 ms in every case.
            if (tutorial.GetPager().GetPageTime() == 2010)
            {
                EXPECT_TRUE(tutorial.GetPager().HasPicture());
            }
            else if (tutorial.GetPager().GetPageTime() == 1995)
            {
                EXPECT_FALSE(tutorial.GetPager().HasPicture());
            }
        }
        EXPECT_EQ(c.endsAt, endedAt);
        if (endedAt != 0)
        {
            EXPECT_FALSE(tutorial.GetPager().HasPicture()) << "the next page waits 2000 ms for its picture";
            // The second page starts from page time 0.
            EXPECT_EQ(0u, tutorial.GetPager().GetPageTime());
            EXPECT_FALSE(tutorial.IsFinished());
        }
    }
}

TEST_F(TutorialTest, StepsAreFifteenMillisecondsWhateverTimePasses)
{
    CTutorialGeneric tutorial = FromText(Page("event_draw_object", 0, false));
    // The pager advances one 15 ms step per Update only once a full step has passed: 14 ms gives
    // no step, and 500 ms still gives just one.
    clock.Advance(14);
    tutorial.Update();
    EXPECT_EQ(0u, tutorial.GetPager().GetPageTime());
    clock.Advance(500);
    tutorial.Update();
    EXPECT_EQ(15u, tutorial.GetPager().GetPageTime());
}

TEST_F(TutorialTest, LastPageFinishesTheTutorial)
{
    // A single page with a 3000 ms time-out is the last page, so its end finishes the tutorial and
    // empties the page list.
    CTutorialGeneric tutorial = FromText(Page("event_draw_object", 3000, true));
    while (!tutorial.IsFinished() && tutorial.GetPager().GetPageTime() < 10000)
        Step(tutorial);
    EXPECT_TRUE(tutorial.IsFinished());
    EXPECT_TRUE(tutorial.GetPages().empty());
}

TEST_F(TutorialTest, BuiltInTutorialShowsItsFourTextsInTurn)
{
    CBuiltInTutorial tutorial;
    EXPECT_FALSE(tutorial.IsGeneric());
    // Each step: a wrong event, then its own once the text shows.
    const int wrong[CBuiltInTutorial::StepCount] = {TutorialEventEraseObject, TutorialEventDrawObject,
                                                    TutorialEventResetLevel, TutorialEventAccessMenu};
    // For each step: wait until 3600 ms so the text shows, check the picture is that step's text
    // file, then check that a wrong event keeps the step and the step's own event advances it.
    for (int step = 0; step < CBuiltInTutorial::StepCount; ++step)
    {
        SCOPED_TRACE(step);
        EXPECT_EQ(step, tutorial.GetStep());
        while (tutorial.GetPager().GetPageTime() < 3600)
            Step(tutorial);
        ASSERT_TRUE(tutorial.GetPager().HasPicture());
        EXPECT_EQ(CBuiltInTutorial::GetTextFiles()[size_t(step)],
                  tutorial.GetPager().GetPicture()->GetName());
        tutorial.OnEvent(wrong[step]);
        EXPECT_EQ(step, tutorial.GetStep());
        tutorial.OnEvent(CBuiltInTutorial::GetStepEvent(step));
        EXPECT_EQ(step + 1, tutorial.GetStep());
    }
    EXPECT_TRUE(tutorial.IsFinished());
    // After the last step, further events and steps leave the step count at StepCount.
    tutorial.OnEvent(TutorialEventDrawObject);
    Step(tutorial);
    EXPECT_EQ(CBuiltInTutorial::StepCount, tutorial.GetStep());
}

TEST_F(TutorialTest, BuiltInTutorialStepEventsFollowTheTexts)
{
    // The step events are draw, erase, menu and reset; each wrong event above is another step's
    // event.
    EXPECT_EQ(TutorialEventDrawObject, CBuiltInTutorial::GetStepEvent(0));
    EXPECT_EQ(TutorialEventEraseObject, CBuiltInTutorial::GetStepEvent(1));
    EXPECT_EQ(TutorialEventAccessMenu, CBuiltInTutorial::GetStepEvent(2));
    EXPECT_EQ(TutorialEventResetLevel, CBuiltInTutorial::GetStepEvent(3));
    // An event that comes before the text shows is lost, as in any tutorial.
    CBuiltInTutorial tutorial;
    // Raised at page time 0, before the first text shows, the event is lost, and the tutorial is
    // still at step 0 at 4000 ms.
    tutorial.OnDrawObject();
    while (tutorial.GetPager().GetPageTime() < 4000)
        Step(tutorial);
    EXPECT_EQ(0, tutorial.GetStep());
}
} // namespace
