#include "skribo_full/world/levelscript.h"

#include "tests/support/logcapture.h"
#include "tulk/console/cconsoleholder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
/// A program-console command that counts its calls.
class CProbeCommand : public tulk::CConsoleCommand
{
public:
    std::string CallWithoutArguments() override
    {
        ++calls;
        return std::string();
    }
    int calls = 0;
};

class LevelScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tulk::GetProgramConsole().RegisterCommand("Probe", &myProbe);
        SetLevelScriptGameHandler(
            [this](const std::string& statement)
            {
                myGameStatements.push_back(statement);
                return std::string();
            });
    }
    void TearDown() override
    {
        tulk::GetProgramConsole().UnregisterCommand("Probe");
        SetLevelScriptGameHandler({});
    }

    CProbeCommand myProbe;
    std::vector<std::string> myGameStatements;
};

TEST_F(LevelScriptTest, GameStatementsAndHarmlessCommandsRun)
{
    RunLevelScript("Game::PhysicsAddExplosion( 1, 2, 3, 4 ); Game::MenuOpen()");
    ASSERT_EQ(myGameStatements.size(), 2u);
    EXPECT_EQ(myGameStatements[0], "PhysicsAddExplosion( 1, 2, 3, 4 )");
    EXPECT_EQ(myGameStatements[1], "MenuOpen()");
    EXPECT_EQ(RunLevelScript("Not( 0 )"), "1");
}

TEST_F(LevelScriptTest, EveryOtherCommandIsRefusedWithALogLine)
{
    // Engine commands, commands that switch screens or touch files, other namespaces, and
    // refused names hidden in arguments, which are statements too.
    const char* const refused[] = {
        "Quit()",
        "Load( evil.txt )",
        "StartTask( gfx, Gfx )",
        "TaskLoad( sdl )",
        "Probe()",
        "Not( Probe() )",
        "Game::RecordingStart( x )",
        "Game::RecordingPlay( data/recordings/a.xml )",
        "Game::DebugLoadShape( a.xml )",
        "Game::StartSubTask( Game, Menu )",
        "Game::TutorialStart( Quit() )",
        "Debug::RecordStart( x.rec )",
    };
    for (const char* script : refused)
    {
        test::CLogCapture log;
        RunLevelScript(script);
        EXPECT_TRUE(log.Has("not")) << script;
    }
    EXPECT_EQ(myProbe.calls, 0);
    EXPECT_TRUE(myGameStatements.empty());
}

TEST_F(LevelScriptTest, DeveloperStatementsKeepEveryCommand)
{
    RunScriptWithRights("Probe()", false);
    EXPECT_EQ(myProbe.calls, 1);
    RunScriptWithRights("Probe()", true);
    EXPECT_EQ(myProbe.calls, 1);
}

TEST_F(LevelScriptTest, RightsAndOwnerBodyHoldWhileTheScriptRuns)
{
    bool inside = false;
    SetLevelScriptGameHandler(
        [&inside](const std::string&)
        {
            inside = IsRunningLevelScript();
            return std::string();
        });
    EXPECT_FALSE(IsRunningLevelScript());
    RunLevelScript("Game::Anything()");
    EXPECT_TRUE(inside);
    EXPECT_FALSE(IsRunningLevelScript());

    auto* body = reinterpret_cast<b2Body*>(0x10);
    {
        CScriptOwnerScope scope(body);
        EXPECT_EQ(GetScriptOwnerBody(), body);
    }
    EXPECT_EQ(GetScriptOwnerBody(), nullptr);
}
} // namespace
