#include "skribo_full/world/levelscript.h"

#include "tests/support/logcapture.h"
#include "tests/support/nestedtext.h"
#include "tests/support/temporaryfolder.h"
#include "tulk/console/cconsoleholder.h"
#include "tulk/gfx/cbrush.h"
#include "tulk/util/datafilename.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        // The bounds are the process's: an overrun left behind would stop the timed scripts of
        // the next test's level.
        ResetLevelScriptLimits();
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
    // Stopping a recording or a playback only drops it: no file is written.
    RunLevelScript("Game::RecordingStop(); Game::MenuOpen( RecordingStop )");
    EXPECT_EQ(myGameStatements,
              (std::vector<std::string>{"PhysicsAddExplosion( 1, 2, 3, 4 )", "MenuOpen()",
                                        "TutorialStart( \"data/tutorials/a.xml\" )", "Reset()",
                                        "TutorialStart( data/tutorials/quit.xml )",
                                        "PhysicsSetProperty( \"a\", \"linearVelocity\", Not( 0 ), 2 )",
                                        "LoadNextLevel()", "RecordingPlay( data/recordings/a.xml )",
                                        "DebugOpenRecording( a.tmp )", "DebugLoadShape( a.xml )",
                                        "RecordingStop()", "MenuOpen( RecordingStop )"}));
    EXPECT_EQ(RunLevelScript("Not( 0 )"), "1");
}

TEST_F(LevelScriptTest, EveryOtherStatementIsRefusedWithOneWarningNamingIt)
{
    // The application's commands, the debug flags and tuning values bound to the game task's
    // console, the command that records input, engine commands, other
    // namespaces, and refused names hidden in arguments, which are statements too. Each case
    // is a level of its own.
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
        ResetLevelScriptLimits();
        test::CLogCapture log;
        RunLevelScript(script);
        ASSERT_EQ(log.myLines.size(), 1u) << script;
        EXPECT_EQ(log.myLines[0].rfind("[WARNING] level script: ", 0), 0u) << log.myLines[0];
        // A script that asks again and again fills no log: once a level for each name.
        RunLevelScript(script);
        StartLevelScriptPass();
        RunLevelScript(script);
        EXPECT_EQ(log.myLines.size(), 1u) << script;
    }
    EXPECT_EQ(myProbe.calls, 0);
    EXPECT_TRUE(myGameStatements.empty());
}

TEST_F(LevelScriptTest, ALevelsVariablesEndWithTheLevel)
{
    ResetLevelScriptLimits();
    EXPECT_EQ(RunLevelScript("secret = 42"), "42");
    EXPECT_EQ(RunLevelScript("secret"), "42");
    ResetLevelScriptLimits();
    EXPECT_EQ(RunLevelScript("secret"), "secret") << "the next level's script does not see it";
}

size_t CountLines(const test::CLogCapture& log, const std::string& text)
{
    return size_t(std::count_if(log.myLines.begin(), log.myLines.end(),
                                [&](const std::string& line)
                                { return line.find(text) != std::string::npos; }));
}

TEST_F(LevelScriptTest, FilesReadForALevelAreConfinedAndPaidFor)
{
    // The engine's readers read for the level while it loads and while its scripts run: a
    // description or brush the level names used to open any file and read without bound.
    tulk::CTemporaryFolder folder(true);
    const std::string outside = folder.Write("brush.xml", "<Brush><Repeat>2</Repeat></Brush>");
    const uint64_t reads = MaxLevelScriptReadBytes / MinScriptReadChargeBytes;
    const auto readMissing = [](uint64_t count, const std::string& prefix)
    {
        for (uint64_t i = 0; i < count; ++i)
        {
            tulk::CBrush brush;
            tulk::LoadBrushXmlFile(brush, "data/dev/" + prefix + std::to_string(i) + ".xml");
        }
    };
    for (int load = 0; load < 2; ++load)
    {
        // Each load reads within a budget of its own, its refusals told once.
        test::CLogCapture log;
        const CLevelLoadScope loading;
        for (int i = 0; i < 3; ++i)
        {
            tulk::CBrush brush;
            EXPECT_FALSE(tulk::LoadBrushXmlFile(brush, outside));
        }
        // Each read costs at least MinScriptReadChargeBytes, found or not.
        readMissing(reads + 3, "load" + std::to_string(load) + "_");
        EXPECT_EQ(CountLines(log, "file name '" + outside + "' refused"), 1u);
        EXPECT_EQ(CountLines(log, "cannot read the brush file"), reads);
        EXPECT_EQ(
            CountLines(log, "not read: more than 4194304 bytes read from files for the level as it loads"),
            1u);
    }
    EXPECT_EQ(tulk::GetDataFileAccount(), nullptr) << "the account lasts as long as its scope";
    {
        // While the level's scripts run, names are confined too; the commands charge the files
        // they name, and the game's own screens that a command builds are not held to it.
        ResetLevelScriptLimits();
        test::CLogCapture log;
        CLevelScriptScope script;
        EXPECT_FALSE(ChargeScriptRead("DebugLoadShape", MaxLevelScriptReadBytes + 1));
        tulk::CBrush brush;
        EXPECT_FALSE(tulk::LoadBrushXmlFile(brush, outside));
        EXPECT_EQ(CountLines(log, "file name '" + outside + "' refused"), 1u);
        readMissing(3, "script");
        EXPECT_EQ(CountLines(log, "cannot read the brush file"), 3u);
    }
    // Outside a level the program reads what it names.
    tulk::CBrush own;
    EXPECT_TRUE(tulk::LoadBrushXmlFile(own, outside));
    ResetLevelScriptLimits();
    tulk::ForgetBrushFiles();
}

TEST_F(LevelScriptTest, OnceTheReadBudgetIsSpentAReadIsRefusedWithoutLookingAtItsFile)
{
    // A level's timers may ask for a file at every statement they may run: once nothing more
    // may be read, none of them costs a look at the file system.
    ResetLevelScriptLimits();
    test::CLogCapture log;
    {
        CLevelScriptScope script;
        int measured = 0;
        const auto measure = [&measured]
        {
            ++measured;
            return std::optional<uint64_t>(MaxLevelScriptFileBytes);
        };
        for (uint64_t read = 0; read < MaxLevelScriptReadBytes / MaxLevelScriptFileBytes; ++read)
            EXPECT_TRUE(ChargeScriptRead("RecordingPlay", measure));
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(ChargeScriptRead("RecordingPlay", measure));
        EXPECT_EQ(measured, int(MaxLevelScriptReadBytes / MaxLevelScriptFileBytes));
    }
    EXPECT_EQ(CountLines(log, "bytes read from files by the level's scripts"), 1u);
    ResetLevelScriptLimits();
}

/// The game's console in a test: `Game::` statements of level scripts run on it, and its `Not`
/// is the probe.
class LevelScriptGameConsoleTest : public LevelScriptTest
{
protected:
    void SetUp() override
    {
        LevelScriptTest::SetUp();
        myGameConsole.RegisterCommand("Not", &myProbe);
        SetLevelScriptGameHandler([this](const std::string& statement)
                                  { return myGameConsole.RunStatement(statement); });
        ResetLevelScriptLimits();
    }

    tulk::CConsole myGameConsole;
};

TEST_F(LevelScriptGameConsoleTest, StatementsNestedTooDeepAreAnOverrunOfTheLevel)
{
    // Through the level's console alone, and on into the game's console. A long one meets the
    // pass's bytes first.
    const struct
    {
        std::string script;
        const char* warning;
    } cases[] = {
        {Nest("Not( ", "1", " )", 100), "statements nested more than 32 deep; refused: "},
        {"Game::" + Nest("Not( ", "1", " )", 100), "statements nested more than 32 deep; refused: "},
        // The line is one deep in the level's console and the game's console counts on from
        // there: 31 calls round a literal there make 33.
        {"Game::" + Nest("Not( ", "1", " )", 31), "statements nested more than 32 deep; refused: "},
        {Nest("Not( ", "1", " )", 140000),
         "bytes of level script text (statements, their answers and copies) in one physics pass"},
        {"Game::" + Nest("Not( ", "1", " )", 140000),
         "bytes of level script text (statements, their answers and copies) in one physics pass"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script.substr(0, 12) + " " + std::to_string(c.script.size()));
        ResetLevelScriptLimits();
        test::CLogCapture log;
        EXPECT_EQ(RunLevelScript(c.script).rfind("Error", 0), 0u);
        EXPECT_TRUE(HasLevelScriptOverrun()) << "the level's timed scripts stop";
        EXPECT_EQ(myProbe.calls, 0) << "no statement around the refused one ran";
        StartLevelScriptPass();
        RunLevelScript(c.script);
        ASSERT_EQ(log.myLines.size(), 1u) << "one line a level";
        EXPECT_TRUE(log.Has(c.warning));
    }
    ResetLevelScriptLimits();
    RunLevelScript("Game::" + Nest("Not( ", "1", " )", 30));
    EXPECT_FALSE(HasLevelScriptOverrun());
    EXPECT_EQ(myProbe.calls, 30) << "32 deep in all runs";
}

TEST_F(LevelScriptGameConsoleTest, StatementsInTheGamesConsoleCountAgainstThePassBounds)
{
    // Five statements a run: the line, the game's statement and the three inside it; the run
    // that finds the pass spent runs none of the game's.
    const std::string script = "Game::Not( Not( Not( Not() ) ) )";
    test::CLogCapture log;
    int runs = 0;
    while (!HasLevelScriptOverrun() && runs < MaxLevelScriptRunsPerPass)
    {
        RunLevelScript(script);
        ++runs;
    }
    EXPECT_EQ(runs, MaxLevelStatementsPerPass / 5 + 1);
    EXPECT_EQ(myProbe.calls, (MaxLevelStatementsPerPass / 5) * 4);
    EXPECT_TRUE(log.Has("more than 4096 level script statements in one physics pass"));

    // A long statement costs its length in each console it passes and at each depth.
    ResetLevelScriptLimits();
    const std::string longScript = "Game::Not( \"" + std::string(300 * 1024, 'x') + "\" )";
    runs = 0;
    while (!HasLevelScriptOverrun() && runs < MaxLevelScriptRunsPerPass)
    {
        RunLevelScript(longScript);
        ++runs;
    }
    EXPECT_EQ(runs, int(MaxLevelStatementBytesPerPass / (2 * longScript.size())) + 1);
    EXPECT_TRUE(
        log.Has("bytes of level script text (statements, their answers and copies) in one physics pass"));
}

TEST_F(LevelScriptTest, WhatAStatementAnswersAndCopiesCountsAgainstThePass)
{
    // A one-byte name answers its variable's whole text: the statements' own text is a few
    // bytes, what they make is counted in copies of the text.
    const std::string text(100 * 1024, 'v');
    RunLevelScript("v = \"" + text + "\"");
    const struct
    {
        const char* script;
        size_t copies;
    } cases[] = {
        {"v", 1},        // the answer
        {"v; v", 4},     // two answers and the line's join of them
        {"Not( v )", 2}, // the answer and the argument's value made from it
        {"a = v", 3},    // the answer, the text stored and the assignment's answer
    };
    for (const auto& c : cases)
    {
        StartLevelScriptPass();
        RunLevelScript(c.script);
        EXPECT_GE(GetLevelScriptBytesThisPass(), c.copies * text.size()) << c.script;
        EXPECT_LT(GetLevelScriptBytesThisPass(), c.copies * text.size() + 100) << c.script;
    }
    EXPECT_FALSE(HasLevelScriptOverrun());
}

TEST_F(LevelScriptTest, ALevelsVariablesHoldABoundedText)
{
    test::CLogCapture log;
    const std::string quarter = "\"" + std::string(MaxLevelVariableBytes / 4, 'x') + "\"";
    // A variable given a new text holds the new one only.
    for (int i = 0; i < 6; ++i)
    {
        StartLevelScriptPass();
        RunLevelScript("a = " + quarter);
    }
    EXPECT_GE(GetLevelVariableBytes(), quarter.size());
    EXPECT_LT(GetLevelVariableBytes(), quarter.size() + 1000);
    for (const char* name : {"b", "c"})
    {
        StartLevelScriptPass();
        RunLevelScript(name + (" = " + quarter));
    }
    EXPECT_FALSE(HasLevelScriptOverrun());
    StartLevelScriptPass();
    EXPECT_EQ(RunLevelScript("d = " + quarter).rfind("Error", 0), 0u);
    EXPECT_TRUE(HasLevelScriptOverrun()) << "the level's timed scripts stop";
    EXPECT_LE(GetLevelVariableBytes(), MaxLevelVariableBytes);
    EXPECT_EQ(RunLevelScript("d"), "d") << "never set";
    ASSERT_EQ(log.myLines.size(), 1u);
    EXPECT_TRUE(log.Has("bytes held in the level's script variables; refused: d = ..."));
    ResetLevelScriptLimits();
    EXPECT_EQ(GetLevelVariableBytes(), 0u) << "the next level starts with none";
}

TEST_F(LevelScriptTest, DeveloperStatementsKeepEveryCommand)
{
    RunScriptWithRights("Probe()", false);
    EXPECT_EQ(myProbe.calls, 1);
    RunScriptWithRights("Probe()", true);
    EXPECT_EQ(myProbe.calls, 1);

    // The developer console's own statements answer and copy what they like.
    tulk::CConsole& console = tulk::GetProgramConsole();
    console.RunStatement("developer_text = \"" + std::string(MaxLevelStatementBytesPerPass, 'd') + "\"");
    StartLevelScriptPass();
    const std::string answer = RunScriptWithRights("developer_text; copy = developer_text; copy", false);
    EXPECT_GT(answer.size(), 3 * MaxLevelStatementBytesPerPass);
    EXPECT_EQ(GetLevelScriptBytesThisPass(), 0u);
    EXPECT_FALSE(HasLevelScriptOverrun());
    console.RemoveVariable("developer_text");
    console.RemoveVariable("copy");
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
