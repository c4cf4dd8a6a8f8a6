// A game reads its level through the level file: the events reach the core's scripted events,
// the background commands reach the level's background, a game pin triggers its elements.
#include "skribo_full/play/cgameplaylevel.h"

#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/world/cscriptedevents.h"
#include "tests/skribo_full/play/playtestsupport.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

namespace
{
using play_test::CPlayTest;

// The level file holds one startup event that runs Go() and one background element, sign, of type
// show_after_userpin; the test follows each into the game that loads it.
TEST_F(CPlayTest, TheLevelFileFeedsTheCoresEventsAndBackground)
{
    tulk::CTemporaryFolder folder;
    const std::string file = folder.Write(
        "level.xml",
        "<Level><Events><OnEvent event=\"event_startup\"><ExecuteScript>Go()</ExecuteScript></OnEvent>"
        "</Events><Background><BackgroundHandler><BackgroundElement id=\"sign\" type=\"show_after_userpin\"/>"
        "</BackgroundHandler></Background></Level>");
    {
        // The CGameplayLevel is built before LoadLevel, which makes it the gameplay's background
        // handler; the check below and the one after the block rely on that hook.
        skribo::CGameplayLevel level(*gameplay);
        gameplay->LoadLevel(file);
        // The core's event scripts are expected to hold the startup script at index 1.
        EXPECT_EQ(gameplay->GetScriptedEvents()->GetEventScripts().at(1), "Go()");
        ASSERT_EQ(gameplay->GetBackgroundHandler(), &level);
        CBackgroundElement* sign = level.GetLevel().GetBackground().FindElementById("sign");
        ASSERT_NE(sign, nullptr);
        // A show_after_userpin element starts hidden. SetElementVisible switches it both ways, and
        // a call for an unknown id such as nobody must still go through.
        EXPECT_TRUE(sign->IsHidden());
        level.SetElementVisible("sign", true);
        EXPECT_FALSE(sign->IsHidden());
        level.SetElementVisible("sign", false);
        EXPECT_TRUE(sign->IsHidden());
        level.SetElementVisible("nobody", true);
        // Clearing the task's level empties the level's background as well.
        Task().ClearLevel();
        EXPECT_TRUE(level.GetLevel().GetBackground().GetElements().empty()) << "cleared with the task";
    }
    // Leaving the block destroys the level, which unhooks it from the gameplay.
    EXPECT_EQ(gameplay->GetBackgroundHandler(), nullptr) << "unhooked when it goes";
}
TEST_F(CPlayTest, ALevelFileThatCannotBeReadIsAnsweredSoTheGameCanSaySo)
{
    tulk::CTemporaryFolder folder;
    const struct
    {
        const char* name;
        std::string bytes;
        bool read;
    } cases[] = {
        {"missing", "", false},
        {"empty", "", false},
        {"random bytes", std::string("\x8f\x12 q\xff<\x01\x02", 8), false},
        {"UTF-16", std::string("\xff\xfe<\0L\0e\0v\0e\0l\0/\0>\0", 18), false},
        {"cut short: read as far as it goes", "<Level version=\"1.7.0\"><Events/><World>", true},
    };
    // One level object serves every case. The missing case gets a path with no file behind it, and
    // each other case overwrites the same level.xml. Only the cut-short document, which starts as
    // a well-formed level, is expected to load.
    skribo::CGameplayLevel level(*gameplay);
    for (const auto& c : cases)
    {
        const std::string file = std::string(c.name) == "missing" ? folder.Path("missing.xml")
                                                                  : folder.Write("level.xml", c.bytes);
        EXPECT_EQ(gameplay->LoadLevel(file), c.read) << c.name;
    }
}
} // namespace
