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

TEST_F(LevelScriptTest, TheGamesLevelCommandsAndHarmlessCommandsRun)
{
    RunLevelScript("Game::PhysicsAddExplosion( 1, 2, 3, 4 ); Game::MenuOpen()");
    RunLevelScript("Game::TutorialStart( \"data/tutorials/a.xml\" ); Game::Reset()");
    // Words in a bare path are text to the game's console, even when they name a program
    // command; only a call or a refused game command counts.
    RunLevelScript("Game::TutorialStart( data/tutorials/quit.xml )");
    RunLevelScript("Game::PhysicsSetProperty( \"a\", \"linearVelocity\", Not( 0 ), 2 )");
    // A level may end itself, play a recording and draw a stroke file (the commands hold
    // their names to the program folder).
    RunLevelScript("Game::LoadNextLevel(); Game::RecordingPlay( data/recordings/a.xml )");
    RunLevelScript("Game::DebugOpenRecording( a.tmp ); Game::DebugLoadShape( a.xml )");
    EXPECT_EQ(myGameStatements,
              (std::vector<std::string>{"PhysicsAddExplosion( 1, 2, 3, 4 )", "MenuOpen()",
                                        "TutorialStart( \"data/tutorials/a.xml\" )", "Reset()",
                                        "TutorialStart( data/tutorials/quit.xml )",
                                        "PhysicsSetProperty( \"a\", \"linearVelocity\", Not( 0 ), 2 )",
                                        "LoadNextLevel()", "RecordingPlay( data/recordings/a.xml )",
                                        "DebugOpenRecording( a.tmp )", "DebugLoadShape( a.xml )"}));
    EXPECT_EQ(RunLevelScript("Not( 0 )"), "1");
}

TEST_F(LevelScriptTest, EveryOtherStatementIsRefusedWithOneWarningNamingIt)
{
    // The application's commands, the debug flags and tuning values bound to the game task's
    // console, the commands that record input, engine commands, other
    // namespaces, and refused names hidden in arguments, which are statements too.
    const char* const refused[] = {
        "Game::CheatAllStars()",
        "Game::DevUpdateLevelMap()",
        "Game::DevCreateThumbnails()",
        "Game::SaveLevel()",
        "Game::LoadLevel()",
        "Game::ApplyGameOptions()",
        "Game::OpenPopUp( popup_login )",
        "Game::StartSubTask( Game, Menu )",
        "Game::debug_runAutomatedTests = 1",
        "Game::gameplay_ballClickForceLinear=1e9",
        "Game::MenuOpen( debug_showScriptedLinesInLog = 1 )",
        "Game::MenuOpen( CheatAllStars() )",
        "Game::Not( RecordingStart )",
        "Game::RecordingStart( x )",
        "Game::RecordingStop()",
        "Game::MenuOpen( RecordingStop )",
        "Quit()",
        "Load( evil.txt )",
        "StartTask( gfx, Gfx )",
        "TaskLoad( sdl )",
        "Probe()",
        "Not( Probe() )",
        "Debug::RecordStart( x.rec )",
        "Not( Game::CheatAllStars() )",
    };
    for (const char* script : refused)
    {
        test::CLogCapture log;
        RunLevelScript(script);
        ASSERT_EQ(log.myLines.size(), 1u) << script;
        EXPECT_EQ(log.myLines[0].rfind("[WARNING] level script: ", 0), 0u) << log.myLines[0];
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
    RunLevelScript("Game::ClearEvent( Anything )");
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
