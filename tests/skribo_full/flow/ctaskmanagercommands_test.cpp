/*
 * Tests for the task manager's script glue. ApplyGameOptions turns game options into console
 * statements, and MakeTaskManagerVariables exposes option fields as named script variables bound
 * to the live options. GetPopupIndex maps popup names to kinds, and CTaskManagerCommands runs
 * developer commands through the app's plug-in hooks. A recording console captures statements
 * instead of running them, so their order and formatting can be compared as strings.
 */
#include "skribo_full/flow/ctaskmanagercommands.h"

#include "skribo_full/flow/capptaskplugins.h"
#include "skribo_full/flow/cskribotaskmanager.h"
#include "skribo_full/options/coptions.h"
#include "tulk/util/clogger.h"

#include "tests/tulk/gfx/spritetestsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Statements = std::vector<std::string>;

/// Notes every statement instead of running it.
class CRecordingConsole : public tulk::CConsole
{
public:
    // Every statement is noted and answered with an empty result. The second argument is ignored.
    std::string RunStatement(const std::string& statement, bool) override
    {
        statements.push_back(statement);
        return std::string();
    }

    Statements statements;
};

TEST(ApplyGameOptions, SendsTheOptionsAsStatementsInOrder)
{
    // The updater statement is expected last, and only when automatic updates are on.
    const std::string updater = "StartTask( \"updatedownloader\", \"UpdateDownloader\" )";
    COptionsGame updatesOff;
    updatesOff.automaticUpdates = false;
    COptionsGame quieter;
    quieter.musicVolume = 0.5f;
    quieter.soundFxVolume = 0.25f;
    quieter.fullscreen = 0;
    // The order is fixed: fullscreen, effect volume, music volume, then the updater. Volumes print
    // without trailing zeros, as 1 and 0.25.
    const struct
    {
        const char* name;
        COptionsGame game;
        Statements expected;
    } cases[] = {
        {"defaults",
         COptionsGame(),
         {"Window::SetFullscreen(1)", "Audio::SetEffectVolume(1)", "Audio::SetMusicVolume(1)", updater}},
        {"updates off",
         updatesOff,
         {"Window::SetFullscreen(1)", "Audio::SetEffectVolume(1)", "Audio::SetMusicVolume(1)"}},
        {"music 0.5",
         quieter,
         {"Window::SetFullscreen(0)", "Audio::SetEffectVolume(0.25)", "Audio::SetMusicVolume(0.5)", updater}},
    };
    for (const auto& c : cases)
    {
        CRecordingConsole console;
        ApplyGameOptions(c.game, console);
        EXPECT_EQ(console.statements, c.expected) << c.name;
    }
}

TEST(TaskManagerVariables, FifteenVariablesInTheirOrderShowTheirFields)
{
    // These are the shared game options, so the test puts back each value it changes before it
    // ends.
    COptions& options = GetGameOptions();
    const struct
    {
        const char* name;
        const char* text;
    } expected[] = {
        {"debug_physicsShowCollisions", "0"},
        {"debug_physicsShowWireframeCollisions", "0"},
        {"debug_showScriptedLinesInLog", "0"},
        {"gameplay_mouseOnlyMenu", "1"},
        {"gameplay_touchpadControlsInUse", "1"},
        {"gameplay_touchpadDoubleClickTime", "750"},
        {"gameplay_ballClickForceInUse", "1"},
        {"gameplay_ballClickForceAngular", "4.95"},
        {"gameplay_ballClickTimeout", "2500"},
        {"gameplay_customCursorsInUse", "1"},
        {"gameplay_userPinsCanBeAttachedToTheBall", "0"},
        {"gameplay_rocketImpactThreshold", "5"},
        {"gameplay_ropeInUse", "1"},
        {"gameplay_ropeUserPinExtraRadius", "0.3"},
        {"debug_runAutomatedTests", "0"},
    };
    const std::vector<std::unique_ptr<tulk::CScriptVariable>> variables = MakeTaskManagerVariables(options);
    // A list that is not exactly fifteen long stops the test here, before `expected` is indexed
    // past its end.
    ASSERT_EQ(variables.size(), std::size(expected));
    for (size_t index = 0; index < variables.size(); ++index)
    {
        ASSERT_NE(variables[index], nullptr) << index;
        EXPECT_EQ(variables[index]->GetName(), expected[index].name);
        EXPECT_EQ(variables[index]->ToString(), expected[index].text) << expected[index].name;
    }
    // Bound by reference, both ways.
    variables[1]->FromString("1");
    EXPECT_TRUE(options.GetDebugFlag(DebugFlag::PhysicsShowWireframeCollisions));
    options.SetDebugFlag(DebugFlag::PhysicsShowWireframeCollisions, false);
    EXPECT_EQ(variables[1]->ToString(), "0");
    variables[7]->FromString("2.5");
    EXPECT_EQ(options.GetGameplay().ballClickForceAngular, 2.5f);
    // Restores the shared default so later tests read 4.95 again.
    options.GetGameplay().ballClickForceAngular = 4.95f;
}

TEST(TaskManagerCommands, PopUpNamesMatchExactly)
{
    const struct
    {
        const char* name;
        int kind;
    } cases[] = {
        {"popup_login", 0},      {"popup_connecting", 1}, {"popup_messagebox", 2}, {"popup_upload", 3},
        {"popup_timeplayed", 4}, {"Popup_upload", 0},     {"popup_upload ", 0},    {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPopupIndex(c.name), c.kind) << c.name;
}

TEST(TaskManagerCommands, DeveloperCommandsRunTheirPlugInOrSayTheyAreMissing)
{
    CSkriboTaskManager owner;
    CTaskManagerCommands commands(owner);
    tulk::test::CLogLevelCapture warnings(tulk::LogWarning);
    // With no plug-in installed, each developer command returns empty and logs one warning naming
    // itself.
    EXPECT_EQ(commands.RunStatement("DevCreateThumbnails()"), "");
    EXPECT_EQ(commands.RunStatement("DevUpdateLevelMap( 1, 2 )"), "");
    EXPECT_EQ(warnings.lines, (Statements{"[WARNING] DevCreateThumbnails: not available in this build\n",
                                          "[WARNING] DevUpdateLevelMap: not available in this build\n"}));
    int thumbnails = 0;
    int levelMaps = 0;
    GetAppTaskPlugins().createThumbnails = [&thumbnails] { ++thumbnails; };
    GetAppTaskPlugins().updateLevelMap = [&levelMaps] { ++levelMaps; };
    // A call without parentheses, or in lower case, still reaches its plug-in, and each plug-in
    // runs exactly once.
    commands.RunStatement("DevCreateThumbnails");
    commands.RunStatement("devupdatelevelmap()");
    // Resets the global plug-ins so lambdas that refer to this test's locals cannot run after it
    // ends.
    GetAppTaskPlugins() = CAppTaskPlugins();
    EXPECT_EQ(thumbnails, 1);
    EXPECT_EQ(levelMaps, 1);
    // An unknown statement comes back unchanged.
    EXPECT_EQ(commands.RunStatement("NoSuchCommand()"), "NoSuchCommand()");
}
} // namespace
