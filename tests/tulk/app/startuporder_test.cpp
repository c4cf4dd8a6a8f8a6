/*
 * Checks three things about engine start-up. Its frame events, tasks, console log sink and widgets
 * are noted in the registration journal in a fixed order. Every engine task type can be created by
 * name, while library task types wait for their library. The console log sink is made once and
 * lives until shut-down.
 */
#include "tulk/app/cshutdownsequence.h"
#include "tulk/app/enginestartup.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/util/clogger.h"
#include "tulk/util/registrationjournal.h"
#include "tulk/widgets/cconsolelogsink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
/// Start-up on registries made anew: whatever an earlier test of this program registered is
/// shut down first, so every registration counts as new and is noted.
class StartupOrderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Shuts down what earlier tests left and clears the journal, so the journal holds only
        // this start-up's registrations.
        CShutdownSequence::GetSingleton().Run();
        ClearRegistrationJournal();
        RegisterEngineStartup();
    }
    // Leaves the singletons shut down for the next test.
    void TearDown() override { CShutdownSequence::GetSingleton().Run(); }
};

TEST_F(StartupOrderTest, RegistersInTheEnginesOrder)
{
    const std::vector<std::string> order = {
        "frame event 0",
        "frame event 1",
        "task debug",
        "task keyboard",
        "task mouse",
        "task gfxtest",
        "task ui",
        "console log sink",
        "widget CConsoleWidget",
        "task unittest",
        "widget CButtonWidget",
        "widget CCheckboxWidget",
        "widget CDesktopWidget",
        "widget CModifiedButtonWidget",
        "widget CTextInputWidget",
        "widget CWidget",
        "widget CWindowWidget",
    };
    const std::vector<std::string>& journal = GetRegistrationJournal();
    ASSERT_GE(journal.size(), order.size());
    // The long cast turns the unsigned size into an iterator offset.
    EXPECT_EQ(std::vector<std::string>(journal.begin(), journal.begin() + long(order.size())), order);
    // Only the demonstrations come after the fixed order.
    EXPECT_EQ(std::vector<std::string>(journal.begin() + long(order.size()), journal.end()),
              std::vector<std::string>({"task spritedemo", "task widgetdemo"}));
}

TEST_F(StartupOrderTest, EveryEngineTaskTypeCanBeStartedByNameAndTheLibrariesComeLater)
{
    for (const char* type :
         {"debug", "keyboard", "mouse", "gfxtest", "ui", "unittest", "spritedemo", "widgetdemo"})
    {
        std::unique_ptr<CTask> task(GetTaskFactory().CreateTask(type));
        EXPECT_NE(task, nullptr) << type;
    }
    for (const char* type : {"window", "event", "gfx", "audio"})
    {
        EXPECT_EQ(GetTaskFactory().CreateTask(type), nullptr) << type;
    }
    // Cleared so the journal then holds only what the library registers.
    ClearRegistrationJournal();
    EXPECT_TRUE(LoadTaskLibrary("sdl"));
    // The sdl library registers three task types in this order; audio comes only from sdl_mixer.
    EXPECT_EQ(GetRegistrationJournal(), std::vector<std::string>({"task window", "task event", "task gfx"}));
    EXPECT_TRUE(LoadTaskLibrary("sdl_mixer"));
    EXPECT_EQ(GetRegistrationJournal().back(), "task audio");
}

TEST_F(StartupOrderTest, TheConsoleLogSinkHearsTheRunUntilShutDown)
{
    CConsoleLogSink* sink = GetConsoleLogSink();
    ASSERT_NE(sink, nullptr);
    LogLine(LogWarning, "heard");
    ASSERT_FALSE(sink->GetLines().empty());
    EXPECT_EQ(sink->GetLines().back().text, "heard");
    // Starting up again neither makes a second sink nor attaches it twice.
    RegisterEngineStartup();
    EXPECT_EQ(GetConsoleLogSink(), sink);
    const size_t lines = sink->GetLines().size();
    LogLine(LogNormal, "once");
    // Exactly one new line shows the sink is attached once.
    EXPECT_EQ(sink->GetLines().size(), lines + 1);
    CShutdownSequence::GetSingleton().Run();
    // The getter does not make a sink: after shut-down it returns null.
    EXPECT_EQ(GetConsoleLogSink(), nullptr);
}
} // namespace
} // namespace tulk
