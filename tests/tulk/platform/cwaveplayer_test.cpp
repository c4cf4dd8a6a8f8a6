/*
 * Tests MixSound, which copies a sound into an output buffer from a given position at a given
 * volume, and the CWavePlayer singleton, which plays wave files. The mixing cases check looping,
 * silence after a single play, and volume scaling. The player tests write a tone and broken files
 * into a temporary folder. They check that a new sound replaces the old one, that a refused file
 * keeps the current sound playing, that the volume is clamped, and that the device opens again
 * after it was lost or missing.
 */
#include "tulk/platform/cwaveplayer.h"

#include "tests/support/temporaryfolder.h"
#include "tests/support/wavebytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tulk
{
namespace
{
// One MixSound call: the sound and the position to start from, and the buffer, position and
// playing state expected afterwards.
struct MixCase
{
    const char* name;
    std::vector<int16_t> sound;
    size_t position;
    bool loop;
    int volume;
    std::vector<int16_t> expectedOutput;
    size_t expectedPosition;
    bool expectedPlaying;
};

TEST(MixSoundTest, LoopsWithoutAGapAndEndsInSilence)
{
    const std::vector<MixCase> cases = {
        {"a loop wraps straight to its start",
         {1, 2, 3, 4},
         2,
         true,
         MixVolumeMax,
         {3, 4, 1, 2, 3, 4},
         4,
         true},
        {"a loop shorter than the buffer repeats",
         {7, -7},
         0,
         true,
         MixVolumeMax,
         {7, -7, 7, -7, 7},
         1,
         true},
        {"a sound played once leaves silence", {1, 2, 3, 4}, 2, false, MixVolumeMax, {3, 4, 0, 0}, 0, false},
        {"a finished sound stays silent", {1, 2}, 2, false, MixVolumeMax, {0, 0}, 0, false},
        {"half volume halves", {100, -100, 32767}, 0, true, MixVolumeMax / 2, {50, -50, 16383}, 3, true},
        {"silence still moves on", {5, 6}, 0, true, 0, {0, 0, 0}, 1, true},
        {"no sound is silence", {}, 0, true, MixVolumeMax, {0, 0}, 0, false},
    };
    for (const MixCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The buffer is filled with 99, so any sample MixSound leaves unwritten shows up in the
        // comparison.
        std::vector<int16_t> output(c.expectedOutput.size(), 99);
        size_t position = c.position;
        // With {1,2,3,4} looped from 2 into 6 samples, the output is 3,4,1,2,3,4 and the position
        // ends at 4. Played once from 2 into 4 samples, it is 3,4 then zeros, the position goes
        // back to 0, and the result is false. At half volume, 32767 becomes 16383.
        EXPECT_EQ(MixSound(c.sound, position, c.loop, c.volume, output.data(), output.size()),
                  c.expectedPlaying);
        EXPECT_EQ(output, c.expectedOutput);
        EXPECT_EQ(position, c.expectedPosition);
    }
}

/// Runs under SDL's dummy audio driver: everything plays, nothing is heard.
class WavePlayerTest : public ::testing::Test
{
protected:
    // Deleting the singleton makes each test open the device afresh.
    void TearDown() override { CWavePlayer::DeleteSingleton(); }

    std::string WriteTone(const std::string& name) const
    {
        // 441 samples of a sine wave with a peak of 8000.
        std::vector<int16_t> samples(441);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>(8000 * std::sin(0.2 * double(i)));
        return myFolder.Write(name, MakeWaveBytes(samples));
    }

    CTemporaryFolder myFolder;
};

TEST_F(WavePlayerTest, PlaysUntilStopped)
{
    CWavePlayer& player = GetWavePlayer();
    EXPECT_FALSE(player.IsPlaying());
    // The sound loops, so it is still playing when checked.
    ASSERT_TRUE(player.Play(WriteTone("tone.wav"), true)) << player.GetLastError();
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_TRUE(player.Play(WriteTone("other.wav"), true)) << "a new sound replaces the old one";
    EXPECT_TRUE(player.IsPlaying());
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    // A second Stop on a stopped player changes nothing.
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(WavePlayerTest, AFileThatCannotPlayLeavesTheSoundThatPlays)
{
    CWavePlayer& player = GetWavePlayer();
    // A looping tone is already playing. Each refused file must set an error and leave that tone
    // playing.
    ASSERT_TRUE(player.Play(WriteTone("tone.wav"), true));
    const struct
    {
        const char* name;
        std::string path;
    } refused[] = {
        {"missing", myFolder.Path("missing.wav")},
        {"not a wave", myFolder.Write("text.wav", "just some text, no RIFF header")},
        {"cut short", myFolder.Write("short.wav", MakeWaveBytes({1, 2, 3}).substr(0, 20))},
        {"no samples", myFolder.Write("empty.wav", MakeWaveBytes({}))},
    };
    for (const auto& file : refused)
    {
        SCOPED_TRACE(file.name);
        EXPECT_FALSE(player.Play(file.path, false));
        EXPECT_FALSE(player.GetLastError().empty());
        EXPECT_TRUE(player.IsPlaying());
    }
}

TEST_F(WavePlayerTest, VolumeIsClampedToSilenceAndFullLevel)
{
    const std::pair<float, float> cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f},
    };
    // Values below 0 and NaN become 0, values above 1 become 1, and values in between are kept.
    for (const auto& [given, kept] : cases)
    {
        GetWavePlayer().SetVolume(given);
        EXPECT_EQ(GetWavePlayer().GetVolume(), kept) << given;
    }
}

TEST_F(WavePlayerTest, OpensTheDeviceAgainAfterSdlShutItsAudio)
{
    CWavePlayer& player = GetWavePlayer();
    ASSERT_TRUE(player.Play(WriteTone("tone.wav"), true));
    // Shutting down SDL's audio under the player makes it report that nothing plays. The next Play
    // opens the device again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_TRUE(player.Play(WriteTone("tone.wav"), true)) << player.GetLastError();
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(WavePlayerTest, WithoutAnAudioDeviceNothingPlays)
{
    // Keeps the driver setting so it can be put back afterwards.
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    // SDL has no driver by this name, so no device can open.
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    CWavePlayer& player = GetWavePlayer();
    EXPECT_FALSE(player.Play(WriteTone("tone.wav"), true));
    // The error text must begin with "no audio device: ".
    EXPECT_EQ(player.GetLastError().rfind("no audio device: ", 0), 0u) << player.GetLastError();
    EXPECT_FALSE(player.IsPlaying());
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    // A failed open is not kept: with the driver back, the next Play opens the device.
    EXPECT_TRUE(player.Play(WriteTone("tone.wav"), true)) << "the next play tries again";
}
} // namespace
} // namespace tulk
