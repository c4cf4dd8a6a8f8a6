/*
 * Tests the recording and replay of play sessions. CPlaybackRecorder listens to a drawing tool and
 * counts world steps. It writes a temporary text file: the level name, then one
 * action|step|x|y|stroke-file line per action, with each stroke kept in its own XML file. Save
 * copies the recording to a dated XML file. CPlaybackPlayer reads either form back, and on each
 * Step hands the due actions, in list order, to an IPlaybackDrawer; CFakeDrawer notes these as
 * strings. Other tests cover saved names, folder creation and write errors, which level and stroke
 * names the player refuses, and the rights that replayed Game statements run with.
 */
#include "skribo_full/play/cplaybackplayer.h"
#include "skribo_full/play/pathtolerances.h"
#include "skribo_full/play/cplaybackrecorder.h"
#include "skribo_full/play/recordingfiles.h"
#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/world/levelscript.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctask.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/platformclock.h"
#include "tulk/xml/cxmlserializer.h"

#include "tests/support/capturedlog.h"
#include "tests/support/temporaryfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
using Calls = std::vector<std::string>;

/// A drawing tool that notes what it is asked: "move 200 150", "down 4", "up 4",
/// "stroke 3 points".
class CFakeDrawer : public IPlaybackDrawer
{
public:
    void OnMouseMove(float x, float y) override
    {
        calls.push_back("move " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    void OnMouseButtonDown(int mask) override { calls.push_back("down " + std::to_string(mask)); }
    void OnMouseButtonUp(int mask) override { calls.push_back("up " + std::to_string(mask)); }
    void DrawRecordedStroke(int flag, CMousePath& path) override
    {
        // A flag of 0 adds nothing, so a plain replayed stroke reads as "stroke N points".
        calls.push_back("stroke " + std::to_string(path.PathPoints.size()) + " points" +
                        (flag != 0 ? " flag " + std::to_string(flag) : ""));
    }
    void SetListener(IMouseDrawerListener* newListener) override { listener = newListener; }
    IMouseDrawerListener* GetListener() const override { return listener; }

    Calls calls;
    IMouseDrawerListener* listener = nullptr;
};

/// A stroke of the given points.
CMousePath Stroke(std::initializer_list<tulk::CVector2> points)
{
    CMousePath path;
    for (const tulk::CVector2& point : points)
        path.AddPoint(point, GetPathTolerances());
    return path;
}

/// Recordings in a fresh program folder.
class PlaybackTest : public ::testing::Test
{
protected:
    /// The player after the given number of steps, with what the drawing tool saw.
    Calls StepPlayer(CPlaybackPlayer& player, int steps)
    {
        // The calls are cleared first, so the result holds only what these steps caused.
        drawer.calls.clear();
        for (int i = 0; i < steps; ++i)
            player.Step();
        return drawer.calls;
    }
    std::string Read(const std::string& relative) const
    {
        return tulk::CTemporaryFolder::Read(folder.Path(relative));
    }
    bool Exists(const std::string& relative) const { return std::filesystem::exists(folder.Path(relative)); }

    // The recorder and player use relative names such as data/recordings/..., and these tests
    // expect them to land inside this folder, where Read and Exists look.
    tulk::CTemporaryFolder folder{true};
    CFakeDrawer drawer;
};

TEST_F(PlaybackTest, TheRecorderWritesOneLineAnActionAndAFileAStroke)
{
    CPlaybackRecorder recorder;
    recorder.SetDrawer(&drawer);
    // SetDrawer also installs the recorder as the drawer's listener, which is how it hears clicks
    // and paths.
    EXPECT_EQ(drawer.listener, &recorder);
    recorder.Start("data/levels/tower.xml");
    for (int i = 0; i < 3; ++i)
        recorder.Step();
    recorder.OnRightClick(tulk::CPoint(200, 150));
    recorder.Step();
    recorder.Step();
    const CMousePath stroke = Stroke({{10, 10}, {60, 12}, {110, 40}});
    recorder.OnMousePath(stroke);
    recorder.OnLeftClick(tulk::CPoint(-3, 7));
    recorder.Step();
    recorder.RecordReset();
    // After Start the step count is 0. Three steps then a right click give 1|3; two more steps
    // then the stroke and the left click give 2|5 and 4|5. One more step then the reset gives 5|6.
    // Codes in use: 1 right click, 2 stroke, 4 left click, 5 reset.
    EXPECT_EQ(Read(RecordingFiles::TempRecording), "data/levels/tower.xml\n"
                                                   "1|3|200|150|\n"
                                                   "2|5|0|0|data/recordings/temp/mouse_path_1.xml\n"
                                                   "4|5|-3|7|\n"
                                                   "5|6|0|0|\n");
    CMousePath kept;
    ASSERT_TRUE(LoadMousePathFromFile(kept, "data/recordings/temp/mouse_path_1.xml"));
    EXPECT_EQ(kept.PathPoints, stroke.PathPoints);
}

TEST_F(PlaybackTest, ASavedRecordingHoldsTheLevelAndEveryActionWithItsStroke)
{
    CPlaybackRecorder recorder("tower-run 2");
    recorder.Start("data/levels/tower.xml");
    recorder.Step();
    const CMousePath drawn = Stroke({{10, 10}, {60, 12}, {110, 40}});
    recorder.OnMousePath(drawn);
    recorder.Step();
    recorder.OnRightClick(tulk::CPoint(200, 150));
    recorder.Save();
    const std::string saved = recorder.GetLastSaved();
    // The saved name is the given name with its space made an underscore, then an eight-digit
    // date, a six-digit time and a number.
    EXPECT_TRUE(
        std::regex_match(saved, std::regex("data/recordings/tower-run_2_[0-9]{8}_[0-9]{6}_[0-9]+\\.xml")))
        << saved;
    ASSERT_TRUE(Exists(saved));

    CPlaybackPlayer player;
    player.Load(saved);
    EXPECT_EQ(player.GetLevelName(), "data/levels/tower.xml");
    ASSERT_EQ(player.GetActions().size(), 2u);
    const PlaybackAction& stroke = player.GetActions().front();
    EXPECT_EQ(stroke.myAction, 2);
    EXPECT_EQ(stroke.myTime, 1u);
    ASSERT_NE(stroke.myMousePath, nullptr);
    EXPECT_EQ(stroke.myMousePath->PathPoints, drawn.PathPoints);
    const PlaybackAction& click = player.GetActions().back();
    EXPECT_EQ(click.myAction, 1);
    EXPECT_EQ(click.myTime, 2u);
    EXPECT_EQ(click.myPosition, tulk::CPoint(200, 150));
    EXPECT_EQ(click.myMousePath, nullptr);
    // The document lists the level first, then the actions, each with its attributes first.
    const std::string text = Read(saved);
    // Besides the level coming first, each action's attributes must be written before its
    // children, action then time.
    EXPECT_LT(text.find("<Level>"), text.find("<PlaybackData"));
    EXPECT_NE(text.find("<PlaybackData action=\"2\" time=\"1\" >"), std::string::npos) << text;
}

TEST_F(PlaybackTest, SavedNamesAreSafeForFilesAndDatedWithLeadingZeros)
{
    tulk::CLocalTime time;
    time.year = 2024;
    time.month = 3;
    time.day = 7;
    time.hour = 9;
    time.minute = 5;
    time.second = 1;
    const struct
    {
        const char* name;
        const char* file;
    } table[] = {{"solution", "data/recordings/solution_20240307_090501_4.xml"},
                 {"../../etc/x", "data/recordings/______etc_x_20240307_090501_4.xml"},
                 {"a b/c:d", "data/recordings/a_b_c_d_20240307_090501_4.xml"},
                 {"", "data/recordings/recording_20240307_090501_4.xml"}};
    for (const auto& row : table)
        EXPECT_EQ(RecordingFiles::SavedRecording(row.name, time, 4), row.file) << row.name;
}

TEST_F(PlaybackTest, TheRecorderMakesItsFoldersAndLogsAFileItCannotWrite)
{
    ASSERT_FALSE(Exists("data"));
    CPlaybackRecorder recorder;
    recorder.Start("data/levels/a.xml");
    EXPECT_TRUE(Exists("data/recordings/temp/current_recording.tmp"));
    recorder.Save();
    EXPECT_TRUE(Exists(recorder.GetLastSaved()));

    // A file where the folder of saved recordings should be.
    tulk::CTemporaryFolder other(true);
    // A plain file named data/recordings stops the saved recording's folder from being made, so
    // Save logs an error and leaves GetLastSaved empty.
    other.Write("data/recordings", "in the way");
    CPlaybackRecorder blocked;
    tulk::CCapturedLog log;
    blocked.Start("data/levels/a.xml");
    blocked.OnRightClick(tulk::CPoint(1, 2));
    blocked.Save();
    EXPECT_TRUE(log.Contains("[ERROR]")) << log.myText;
    EXPECT_EQ(blocked.GetLastSaved(), "");
}

TEST_F(PlaybackTest, TheRecorderLetsGoOfTheDrawingToolOnlyWhenItStillListens)
{
    auto first = std::make_unique<CPlaybackRecorder>();
    first->SetDrawer(&drawer);
    CPlaybackRecorder second;
    second.SetDrawer(&drawer);
    // Destroying the first recorder must leave the listener alone, since the second recorder took
    // the drawer over.
    first.reset();
    EXPECT_EQ(drawer.listener, &second);
}

TEST_F(PlaybackTest, ActionsFireAtTheirPassesInListOrder)
{
    CMousePath stroke = Stroke({{1, 1}, {20, 2}, {40, 8}, {60, 30}});
    std::filesystem::create_directories(folder.Path("data/recordings/temp"));
    ASSERT_TRUE(SaveMousePathToFile(stroke, "data/recordings/temp/p1.xml", "MousePath"));
    const std::string drawn = "stroke " + std::to_string(stroke.PathPoints.size()) + " points";
    // The player counts one pass per Step and fires actions from the front while their time has
    // come. Step 1 fires nothing, because the front action waits for pass 2. Step 3 fires the
    // stroke, then the left click timed at 1, then the two lines with codes 9 and 0, which do
    // nothing. The last click waits for pass 6.
    folder.Write("run.tmp", "data/levels/a.xml\n"
                            "1|2|200|150|\n"
                            "2|3|0|0|data/recordings/temp/p1.xml\n"
                            "4|1|5|6|\n" // timed before the one ahead: it waits for it
                            "9|3|0|0|\n" // no such code
                            "0|3|0|0|\n"
                            "4|6|7|8|\n");
    CPlaybackPlayer player;
    player.SetDrawer(&drawer);
    player.Load("run.tmp");
    EXPECT_EQ(player.GetLevelName(), "data/levels/a.xml");
    // Lines with unknown action codes are still loaded as actions.
    EXPECT_EQ(player.GetActions().size(), 6u);
    EXPECT_EQ(StepPlayer(player, 1), Calls{});
    // A replayed right click moves, then presses and releases mask 4; a left click uses mask 1.
    EXPECT_EQ(StepPlayer(player, 1), (Calls{"move 200 150", "down 4", "up 4"}));
    EXPECT_EQ(StepPlayer(player, 1), (Calls{drawn, "move 5 6", "down 1", "up 1"}));
    EXPECT_EQ(StepPlayer(player, 2), Calls{});
    EXPECT_EQ(StepPlayer(player, 1), (Calls{"move 7 8", "down 1", "up 1"}));
    EXPECT_TRUE(player.GetActions().empty());
    EXPECT_EQ(StepPlayer(player, 10), Calls{});
}

TEST_F(PlaybackTest, WithoutADrawingToolActionsPassWithoutEffect)
{
    folder.Write("run.tmp", "data/levels/a.xml\n1|1|200|150|\n");
    CPlaybackPlayer player;
    player.Load("run.tmp");
    // The action is used up even with no drawer set.
    player.Step();
    EXPECT_TRUE(player.GetActions().empty());
}

// One load case: the file to write (none when contents is null), the name to load, and the level
// name and action count expected.
struct LoadCase
{
    const char* name;
    const char* fileName;
    const char* contents;
    const char* level;
    size_t actions;
};

class PlayerLoad : public PlaybackTest, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(PlayerLoad, ReadsWhatTheFileHoldsAndStopsAtWhatItCannotRead)
{
    const LoadCase& c = GetParam();
    if (c.contents != nullptr)
        folder.Write(c.fileName, c.contents);
    CPlaybackPlayer player;
    player.Load(c.fileName);
    EXPECT_EQ(player.GetLevelName(), c.level);
    EXPECT_EQ(player.GetActions().size(), c.actions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerLoad,
    ::testing::Values(
        LoadCase{"EmptyLastLine", "a.tmp", "data/levels/a.xml\n4|1|5|6|\n\n4|2|5|6|\n", "data/levels/a.xml",
                 1},
        LoadCase{"FewerThanFourFields", "a.tmp", "data/levels/a.xml\n4|1|5|6\n4|1|5\n4|2|5|6\n",
                 "data/levels/a.xml", 1},
        LoadCase{"WindowsLineEnds", "a.tmp", "data/levels/a.xml\r\n4|1|5|6|\r\n", "data/levels/a.xml", 1},
        LoadCase{"EmptyFile", "a.tmp", "", "", 0}, LoadCase{"MissingFile", "missing.tmp", nullptr, "", 0},
        LoadCase{"NumbersOutOfRange", "a.tmp", "data/levels/a.xml\nx|-5|99999999999|y|\n",
                 "data/levels/a.xml", 1},
        LoadCase{"XmlInCapitals", "a.XML", "<Playback><Level>data/levels/a.xml</Level></Playback>", "", 0},
        LoadCase{"TmpInCapitals", "a.TMP", "data/levels/a.xml\n4|1|5|6|\n", "", 0},
        LoadCase{"OtherEnding", "a.txt", "data/levels/a.xml\n4|1|5|6|\n", "", 0},
        LoadCase{"ShortName", "ml", nullptr, "", 0},
        LoadCase{
            "Xml", "a.xml",
            "<Playback><Level>data/levels/a.xml</Level><PlaybackData action=\"4\"/><Other/>"
            "<PlaybackData time=\"3\" action=\"1\"><Position x=\"1\" y=\"2\"/></PlaybackData></Playback>",
            "data/levels/a.xml", 2},
        LoadCase{"BrokenXml", "a.xml", "<Playback><Level>data/lev", "", 0},
        LoadCase{"AbsoluteLevel", "a.tmp", "/etc/passwd\n4|1|5|6|\n", "", 1},
        LoadCase{"LevelOutsideData", "a.tmp", "levels/a.xml\n", "", 0},
        LoadCase{"LevelClimbingOut", "a.xml", "<Playback><Level>data\\..\\..\\secret.xml</Level></Playback>",
                 "", 0}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST_F(PlaybackTest, XmlActionsWithoutTimeFireAtOnceAndEmptyStrokesHaveNoPath)
{
    folder.Write("a.xml", "<Playback><Level>data/levels/a.xml</Level>"
                          "<PlaybackData action=\"2\"><MousePath/></PlaybackData>"
                          "<PlaybackData action=\"4\"><Position x=\"9\" y=\"8\"/></PlaybackData></Playback>");
    CPlaybackPlayer player;
    player.SetDrawer(&drawer);
    player.Load("a.xml");
    ASSERT_EQ(player.GetActions().size(), 2u);
    // An empty MousePath element gives the action no path; on replay it reaches the drawer as
    // nothing.
    EXPECT_EQ(player.GetActions().front().myMousePath, nullptr);
    // Actions without a time fire on the first step, so the left click at (9, 8) plays at once.
    EXPECT_EQ(StepPlayer(player, 1), (Calls{"move 9 8", "down 1", "up 1"}));
}

TEST_F(PlaybackTest, StrokeFilesOutsideTheDataFolderAreRefused)
{
    CMousePath stroke = Stroke({{1, 1}, {20, 2}, {40, 8}, {60, 30}});
    ASSERT_TRUE(SaveMousePathToFile(stroke, "stroke.xml", "MousePath"));
    // The three stroke names are a relative name outside data/, a name with "..", and an absolute
    // name. Each is refused with its own log line, and the action stays with no path.
    folder.Write("a.tmp", "data/levels/a.xml\n2|1|0|0|stroke.xml\n2|1|0|0|data/../stroke.xml\n2|1|0|0|" +
                              folder.Path("stroke.xml") + "\n");
    tulk::CCapturedLog log;
    CPlaybackPlayer player;
    player.Load("a.tmp");
    ASSERT_EQ(player.GetActions().size(), 3u);
    for (const PlaybackAction& action : player.GetActions())
        EXPECT_EQ(action.myMousePath, nullptr);
    EXPECT_TRUE(log.Contains("refused (outside the data folder)")) << log.myText;
    EXPECT_TRUE(log.Contains("refused (a name with \"..\")")) << log.myText;
    EXPECT_TRUE(log.Contains("refused (an absolute name)")) << log.myText;
}

TEST_F(PlaybackTest, TwoLevelsRecordedInARowBothStartNearPassZeroAndReplayInStep)
{
    CPlaybackRecorder recorder;
    recorder.SetDrawer(&drawer);
    recorder.Start("data/levels/one.xml");
    for (int i = 0; i < 250; ++i)
        recorder.Step();
    recorder.OnLeftClick(tulk::CPoint(1, 1));
    // The next level loads.
    recorder.RecordReset();
    recorder.Save();
    const std::string first = recorder.GetLastSaved();
    recorder.Start("data/levels/two.xml");
    for (int i = 0; i < 4; ++i)
        recorder.Step();
    recorder.OnLeftClick(tulk::CPoint(2, 2));
    // The second Start restarts the count, so four steps then a click give 4|4, and the temporary
    // file holds only the second level.
    EXPECT_EQ(Read(RecordingFiles::TempRecording), "data/levels/two.xml\n4|4|2|2|\n");
    recorder.RecordReset();
    recorder.Save();
    EXPECT_NE(recorder.GetLastSaved(), first);

    // Installed on the level being played, then its own level loaded: the player counts from
    // that load, as the recorder did.
    CPlaybackPlayer player;
    player.SetDrawer(&drawer);
    player.Load(recorder.GetLastSaved());
    // Starting on another level does not set up the count for this recording. If the later Start
    // did not count from 0, the three empty steps would reach pass 4 and fire the click early.
    player.Start("data/levels/one.xml");
    EXPECT_EQ(StepPlayer(player, 2), Calls{});
    player.Start(player.GetLevelName());
    EXPECT_EQ(StepPlayer(player, 3), Calls{});
    EXPECT_EQ(StepPlayer(player, 1), (Calls{"move 2 2", "down 1", "up 1"}));
}

/// The application task's stand-in: notes the statements that reach "Game".
class CStatementTask : public tulk::CTask
{
public:
    void Update() override {}
    bool RunStatement(const std::string& statement) override
    {
        // Statements run while a level script is running are marked " as a level", so the test can
        // see which rights each statement ran with.
        statements.push_back(statement + (IsRunningLevelScript() ? " as a level" : ""));
        return true;
    }
    static inline Calls statements;
};

TEST_F(PlaybackTest, NextLevelAndResetActionsRunTheirGameStatementsWithTheRightsOfWhoPlays)
{
    tulk::RegisterTaskType<CStatementTask>("playbacktestgame");
    ASSERT_TRUE(tulk::GetTaskFactory().StartTask("playbacktestgame", "Game", 10, nullptr));
    CStatementTask::statements.clear();
    // Action 3 sends LoadNextLevel() and action 5 sends Reset(), both to the task started as
    // "Game".
    folder.Write("a.tmp", "data/levels/a.xml\n3|1|0|0|\n5|1|0|0|\n");
    CPlaybackPlayer player;
    player.SetDrawer(&drawer);
    player.Load("a.tmp");
    player.Step();
    EXPECT_EQ(CStatementTask::statements, (Calls{"LoadNextLevel()", "Reset()"}));
    // A level's Game::RecordingPlay made this one: its statements are the level's, held to its
    // bounds (a level resetting itself for ever among them).
    std::unique_ptr<CPlaybackPlayer> levels;
    {
        // The player built inside the scope keeps the level's rights: its statements are marked as
        // a level even though it steps after the scope has ended.
        CLevelScriptScope level;
        levels = std::make_unique<CPlaybackPlayer>();
    }
    levels->SetDrawer(&drawer);
    levels->Load("a.tmp");
    levels->Step();
    EXPECT_EQ(CStatementTask::statements,
              (Calls{"LoadNextLevel()", "Reset()", "LoadNextLevel() as a level", "Reset() as a level"}));
    // The factory, kernel and input dispatcher singletons are deleted so that the registered Game
    // task does not carry into other tests.
    tulk::CTaskFactory::DeleteSingleton();
    tulk::CKernel::DeleteSingleton();
    tulk::CInputDispatcher::DeleteSingleton();
}

TEST_F(PlaybackTest, TheRecordersNextLevelRecordsTheMoveAndStartsAgain)
{
    CPlaybackRecorder recorder;
    recorder.Start("data/levels/a.xml");
    recorder.Step();
    recorder.Step();
    // NextLevel sets the step count back to 0 and rewrites the temporary file to only its level
    // line, so the next click is recorded at step 0.
    recorder.NextLevel();
    EXPECT_EQ(recorder.GetFrame(), 0u);
    EXPECT_EQ(Read(RecordingFiles::TempRecording), "data/levels/a.xml\n");
    recorder.OnLeftClick(tulk::CPoint(3, 4));
    EXPECT_EQ(Read(RecordingFiles::TempRecording), "data/levels/a.xml\n4|0|3|4|\n");
}
} // namespace
