/*
 * Drives the audio task through its script statements. CallTask on "Audio" runs a statement,
 * faults go to the logger as warnings, settings land in the task's CMusicPlayer, and sound only
 * starts when a kernel pass runs the task. SetUp writes a short wave file as the music file, makes
 * myVolumeOption the music volume source, records log lines, loads the sdl_mixer library and
 * starts the task. TearDown deletes every singleton it touched, so each test starts new.
 */
#include "tulk/audio/caudiotask.h"

#include "tests/support/temporaryfolder.h"
#include "tests/support/wavebytes.h"
#include "tulk/audio/musicvolumesetting.h"
#include "tulk/input/cinputdispatcher.h"
#include "tulk/kernel/ckernel.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/platform/cwaveplayer.h"
#include "tulk/sdl/tasklibrary.h"
#include "tulk/util/clogger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
// Splits log lines by level: warnings are compared whole, other lines are counted to see how often
// the music was started.
class CLogRecorder : public ILogListener
{
public:
    void OnLogLine(const std::string& line, int level) override
    {
        if (level == LogWarning)
            warnings.push_back(line);
        else
            others.push_back(line);
    }

    std::vector<std::string> warnings;
    std::vector<std::string> others;
};

/// The task "Audio" as the start-up script starts it, with a short music file in the program
/// folder. SDL's dummy audio driver plays it silently.
class AudioTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WriteMusic();
        // The lambda reads the fixture's member, so a test changes the volume option just by
        // assigning it; TearDown removes the source before the fixture is destroyed.
        SetMusicVolumeSource([this] { return myVolumeOption; });
        GetLogger().AddListener(&myLog);
        RegisterSdlMixerTaskLibrary();
        LoadTaskLibrary("sdl_mixer");
        ASSERT_TRUE(GetTaskFactory().StartTask("audio", "Audio", 100, nullptr));
        myTask = dynamic_cast<CAudioTask*>(GetTaskFactory().FindTask("Audio"));
        ASSERT_NE(myTask, nullptr);
        // Tests reach settings through this player; a task made outside the factory has none, as
        // the last test shows.
        ASSERT_NE(myTask->GetMusicPlayer(), nullptr);
    }
    void TearDown() override
    {
        SetMusicVolumeSource(nullptr);
        CTaskFactory::DeleteSingleton();
        CTaskLibraries::DeleteSingleton();
        CKernel::DeleteSingleton();
        CInputDispatcher::DeleteSingleton();
        CWavePlayer::DeleteSingleton();
        CLogger::DeleteSingleton();
    }

    void WriteMusic()
    {
        // 2205 samples of a sawtooth: i % 50 times 400 minus 10000 climbs from -10000 to 9600 in
        // steps of 400 and repeats every 50 samples.
        std::vector<int16_t> samples(2205);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>((i % 50) * 400 - 10000);
        myFolder.Write(CMusicPlayer::MusicFileName, MakeWaveBytes(samples));
    }
    // CallTask is expected to succeed even for wrong statements; faults show up only as warnings.
    void Run(const std::string& statement) { EXPECT_TRUE(GetTaskFactory().CallTask("Audio", statement)); }
    static void Pass(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            GetKernel().RunPass();
    }
    // Checks existence first, so asking does not create a wave player.
    static bool MusicSounds() { return CWavePlayer::SingletonExists() && GetWavePlayer().IsPlaying(); }
    CMusicPlayer& Player() const { return *myTask->GetMusicPlayer(); }
    size_t CountLines(const std::string& line) const
    {
        return size_t(std::count(myLog.others.begin(), myLog.others.end(), line));
    }

    CTemporaryFolder myFolder{true};
    float myVolumeOption = 1.0f;
    CLogRecorder myLog;
    CAudioTask* myTask = nullptr;
};

TEST_F(AudioTaskTest, StatementsWarnAboutMissingOrWrongArguments)
{
    const std::string atleast = " -command requires atleast one parameter\n";
    // Both spellings are expected messages: the volume statements say "at least", the others
    // "atleast".
    const std::string atLeast = " -command requires at least one parameter\n";
    const std::string notText = " -command the 1st parameter is of wrong type, should be string\n";
    const std::string fadeNumber =
        "PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number\n";
    const struct
    {
        const char* statement;
        std::vector<std::string> warnings;
    } cases[] = {
        {"PlayEffect", {"PlayEffect" + atleast}},
        {"PlayEffect()", {"PlayEffect" + atleast}},
        {"PlayEffect( 5 )", {"PlayEffect" + notText}},
        {"PlayEffect( \"pop.wav\" )", {}},
        {"PreloadEffect", {"PreloadEffect" + atleast}},
        {"PreloadEffect( 1 )", {"PreloadEffect" + notText}},
        {"PreloadEffect( \"pop.wav\" )", {}},
        {"SetEffectVolume", {"SetEffectVolume" + atLeast}},
        {"SetEffectVolume( \"loud\" )", {"SetEffectVolume" + atLeast}},
        {"SetEffectVolume( 0.5 )", {}},
        {"AddToPlaylist", {"AddToPlaylist" + atleast}},
        {"AddToPlaylist( 2 )", {"AddToPlaylist" + notText}},
        {"PlayMusic", {"PlayMusic" + atleast}},
        {"PlayMusic( 2 )", {"PlayMusic" + notText}},
        {"PlayMusicFadeIn", {"PlayMusicFadeIn" + atleast}},
        {"PlayMusicFadeIn( 2, 100 )", {"PlayMusicFadeIn" + notText}},
        {"PlayMusicFadeIn( \"x\" )", {fadeNumber}},
        {"PlayMusicFadeIn( \"x\", \"slow\" )", {fadeNumber}},
        {"PlayMusicFadeIn( \"x\", 200 )", {}},
        {"StopMusic", {}},
        {"StopMusic( 1 )", {"StopMusic -command, no parameters needed\n"}},
        {"StopMusicFadeOut", {"StopMusicFadeOut" + atleast}},
        {"StopMusicFadeOut( \"x\" )",
         {"StopMusicFadeOut -command the 1st parameter is of wrong type, should be number\n"}},
        {"StopMusicFadeOut( 300 )", {}},
        {"ToggleMusic( \"ignored\", 3 )", {}},
        {"SetMusicVolume", {"SetMusicVolume" + atLeast}},
        {"SetMusicVolume( \"x\" )", {"SetMusicVolume" + atLeast}},
        {"SetMusicVolume( 1 )", {}},
    };
    for (const auto& c : cases)
    {
        // Names the statement in any failure; warnings are cleared so each case is compared alone.
        SCOPED_TRACE(c.statement);
        myLog.warnings.clear();
        Run(c.statement);
        EXPECT_EQ(myLog.warnings, c.warnings);
    }
}

TEST_F(AudioTaskTest, StatementsStoreTheirSettingsAndWrongOnesChangeNothing)
{
    EXPECT_EQ(Player().GetFadeMilliseconds(), 3000u);
    // The third call passes a number, so the playlist keeps only the two names.
    Run("AddToPlaylist( \"a.wav\" ); AddToPlaylist( \"b.wav\" ); AddToPlaylist( 3 )");
    EXPECT_EQ(Player().GetPlaylist(), (std::vector<std::string>{"a.wav", "b.wav"}));
    // Each statement here is malformed, so state, fade and effect volume must keep their starting
    // values.
    Run("PlayMusic( 4 ); StopMusicFadeOut( \"x\" ); SetEffectVolume( \"x\" )");
    EXPECT_EQ(Player().GetState(), MusicState::Stopped);
    EXPECT_EQ(Player().GetFadeMilliseconds(), 3000u);
    EXPECT_EQ(Player().GetEffectVolume(), 1.0f);

    // With no time given, the fade becomes 1000 and the music still plays, although the first test
    // expects a warning for this statement.
    Run("PlayMusicFadeIn( \"x\" )");
    EXPECT_EQ(Player().GetState(), MusicState::Playing);
    EXPECT_EQ(Player().GetFadeMilliseconds(), 1000u);
    Run("PlayMusicFadeIn( \"x\", 250 )");
    EXPECT_EQ(Player().GetFadeMilliseconds(), 250u);
    Run("StopMusicFadeOut( 500 )");
    EXPECT_EQ(Player().GetState(), MusicState::Stopped);
    EXPECT_EQ(Player().GetFadeMilliseconds(), 500u);
    Run("StopMusicFadeOut( -5 )");
    EXPECT_EQ(Player().GetFadeMilliseconds(), 0u) << "a negative time is no time";
    EXPECT_TRUE(Player().GetFade());
    Run("SetEffectVolume( 0.25 )");
    EXPECT_EQ(Player().GetEffectVolume(), 0.25f);
}

TEST_F(AudioTaskTest, PlayMusicObeysTheMusicVolumeOptionAndStartsTheMusicOnTheNextPass)
{
    // With the option at 0, PlayMusic does nothing: after two passes the player is still stopped
    // and silent.
    myVolumeOption = 0.0f;
    Run("PlayMusic( \"anything.wav\" )");
    Pass(2);
    EXPECT_EQ(Player().GetState(), MusicState::Stopped);
    EXPECT_FALSE(MusicSounds());

    myVolumeOption = 0.5f;
    Run("PlayMusic( \"anything.wav\" )");
    EXPECT_EQ(Player().GetState(), MusicState::Playing);
    EXPECT_FALSE(MusicSounds()) << "the task starts the music when it runs";
    Pass();
    EXPECT_TRUE(MusicSounds());
    Pass(3);
    EXPECT_EQ(CountLines("Play Wave~~~!!\n"), 1u) << "the music loops; it is not started again";
    EXPECT_TRUE(myLog.warnings.empty());
}

TEST_F(AudioTaskTest, ToggleMusicPausesAndResumes)
{
    Run("ToggleMusic");
    EXPECT_EQ(Player().GetState(), MusicState::Stopped);
    Run("PlayMusic( \"x\" )");
    Pass();
    Run("ToggleMusic");
    EXPECT_EQ(Player().GetState(), MusicState::Paused);
    // Each Pause call is counted, even when the music is already paused.
    EXPECT_EQ(Player().GetPauseCount(), 1u);
    EXPECT_FALSE(MusicSounds());
    Player().Pause();
    EXPECT_EQ(Player().GetPauseCount(), 2u);
    // The form with empty parentheses toggles the same way and resumes play.
    Run("ToggleMusic()");
    EXPECT_EQ(Player().GetState(), MusicState::Playing);
    Pass();
    EXPECT_TRUE(MusicSounds());
}

TEST_F(AudioTaskTest, SetMusicVolumeAppliesToTheMusicAtOnce)
{
    Run("SetMusicVolume( 0.25 ); PlayMusic( \"x\" )");
    Pass();
    ASSERT_TRUE(MusicSounds());
    // The wave player gets the music volume when the music starts.
    EXPECT_EQ(GetWavePlayer().GetVolume(), 0.25f);
    Run("SetMusicVolume( 0 )");
    EXPECT_EQ(GetWavePlayer().GetVolume(), 0.0f);
    EXPECT_EQ(Player().GetState(), MusicState::Playing) << "silenced, not stopped";
    Run("SetMusicVolume( 2 )");
    // The player keeps 2 as given, but the wave player is held at 1.
    EXPECT_EQ(Player().GetMusicVolume(), 2.0f);
    EXPECT_EQ(GetWavePlayer().GetVolume(), 1.0f);
    Pass();
    // Changing the volume did not start the wave again: one start in the whole test.
    EXPECT_EQ(CountLines("Play Wave~~~!!\n"), 1u);
}

TEST_F(AudioTaskTest, AMissingMusicFileIsLoggedOncePerRequest)
{
    // Removes the music file so each PlayMusic request fails to load.
    std::remove(myFolder.Path(CMusicPlayer::MusicFileName).c_str());
    Run("PlayMusic( \"x\" )");
    Pass(5);
    ASSERT_EQ(myLog.warnings.size(), 1u);
    // rfind with position 0 only matches at the start, so this checks that the warning begins with
    // its level tag and the file's path.
    EXPECT_EQ(
        myLog.warnings[0].rfind("[WARNING] music '" + myFolder.Path(CMusicPlayer::MusicFileName) + "'", 0),
        0u)
        << myLog.warnings[0];
    Run("PlayMusic( \"x\" )");
    Pass(5);
    // Five more passes after a new request give exactly one more warning.
    EXPECT_EQ(myLog.warnings.size(), 2u);

    // Once the file exists again, the next request plays.
    WriteMusic();
    Run("PlayMusic( \"x\" )");
    Pass();
    EXPECT_TRUE(MusicSounds());
}

TEST_F(AudioTaskTest, FocusLossSilencesAndOnlyMusicThatPlayedComesBack)
{
    // The same behaviour is expected whether or not the kernel pauses tasks on focus loss.
    for (const bool kernelPauses : {true, false})
    {
        SCOPED_TRACE(kernelPauses ? "the kernel pauses the task" : "the kernel leaves the task running");
        GetKernel().SetPauseOnFocusLoss(kernelPauses);
        Run("PlayMusic( \"x\" )");
        Pass();
        ASSERT_TRUE(MusicSounds());
        // Activate(false) is the focus loss; three passes must stay silent.
        GetInputDispatcher().Activate(false);
        Pass(3);
        EXPECT_FALSE(MusicSounds());
        GetInputDispatcher().Activate(true);
        Pass();
        EXPECT_TRUE(MusicSounds());

        // Stopped while focused, the music must not come back with the focus.
        Run("StopMusic");
        GetInputDispatcher().Activate(false);
        GetInputDispatcher().Activate(true);
        Pass();
        EXPECT_EQ(Player().GetState(), MusicState::Stopped);
        EXPECT_FALSE(MusicSounds());

        Run("PlayMusic( \"x\" )");
        Pass();
        // Paused by the script, it also stays paused after focus returns.
        Run("ToggleMusic");
        GetInputDispatcher().Activate(false);
        GetInputDispatcher().Activate(true);
        Pass();
        EXPECT_EQ(Player().GetState(), MusicState::Paused);
        EXPECT_FALSE(MusicSounds());
        // Stops the music so the next loop round starts from the stopped state.
        Run("StopMusic");
    }
}

TEST_F(AudioTaskTest, APausedTaskIsSilentUntilResumed)
{
    Run("PlayMusic( \"x\" )");
    Pass();
    GetTaskFactory().PauseTask("Audio");
    // Pausing the task silences at once, without a pass; resuming needs a pass.
    EXPECT_FALSE(MusicSounds());
    GetTaskFactory().ResumeTask("Audio");
    Pass();
    EXPECT_TRUE(MusicSounds());
}

TEST_F(AudioTaskTest, ExitAndTheDestructorReleaseEverythingOnce)
{
    {
        CAudioTask neverStarted; // as a task library's throw-away object: owns nothing
        EXPECT_EQ(neverStarted.GetMusicPlayer(), nullptr);
        // With no player, the statement is still accepted.
        EXPECT_TRUE(neverStarted.RunStatement("PlayMusic( \"x\" )"));
    }
    Run("PlayMusic( \"x\" ); AddToPlaylist( \"a\" )");
    Pass();
    ASSERT_TRUE(MusicSounds());
    GetTaskFactory().StopTask("Audio");
    EXPECT_FALSE(MusicSounds());
    // StopTask releases the task's player and its console.
    EXPECT_EQ(myTask->GetMusicPlayer(), nullptr);
    EXPECT_EQ(myTask->GetConsole(), nullptr);
    myLog.warnings.clear();
    Run("PlayMusic");
    EXPECT_TRUE(myLog.warnings.empty()) << "no commands are left to answer";
    GetInputDispatcher().Activate(false); // its focus listener has left too
    // Exit runs again on a task already stopped; the test expects nothing to be released a second
    // time.
    myTask->Exit();
}
} // namespace
} // namespace tulk
