#pragma once

#include "tulk/util/csingleton.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tulk
{
/// The volume scale of MixSound: 0 silent, this much the samples' own level.
constexpr int MixVolumeMax = 256;

/// Writes `count` output samples from the sound at `position` on, scaled by `volume`
/// (0..MixVolumeMax), and moves the position. A looping sound wraps to its start without a
/// gap; a sound played once leaves silence behind its end. Answers whether it goes on.
bool MixSound(const std::vector<int16_t>& sound, size_t& position, bool loop, int volume, int16_t* output,
              size_t count);

/// The program's one sound output: plays a WAV file asynchronously on SDL's audio thread,
/// one sound at a time (a new one replaces the old), once or looped without a gap. SDL's
/// audio subsystem starts on the first play and closes when the player is deleted at
/// shut-down. With SDL_AUDIODRIVER=dummy everything runs, silently.
class CWavePlayer : public CSingleton<CWavePlayer>
{
public:
    ~CWavePlayer() override;

    /// Reads the whole file (a native path) and starts it from its beginning in place of
    /// what plays. False, with the reason in GetLastError, when the file cannot be read,
    /// holds no sound, or no audio device opens; what played then goes on.
    bool Play(const std::string& fileName, bool loop);
    void Stop();
    /// False once a sound played once has ended, after Stop, and when SDL's audio was shut
    /// behind the player's back.
    bool IsPlaying() const;
    /// 1 is the file's own level and 0 silence (the sound goes on, unheard); values outside
    /// are clamped. Applies at once, also to the sound that plays.
    void SetVolume(float volume);
    float GetVolume() const { return myVolume; }
    const std::string& GetLastError() const { return myLastError; }

private:
    friend class CSingleton<CWavePlayer>;
    CWavePlayer() = default;

    bool OpenDevice();
    /// The file's samples converted to the device's format (interleaved stereo).
    bool LoadSamples(const std::string& fileName, std::vector<int16_t>& samples);
    /// SDL's callback, on the audio thread while SDL holds the audio lock.
    static void FillBuffer(void* player, Uint8* stream, int length);

    // Shared with the audio thread: written only under SDL's audio lock.
    std::vector<int16_t> mySamples;
    size_t myPosition = 0;
    bool myLoop = false;
    bool myPlaying = false;
    int myMixVolume = MixVolumeMax;

    float myVolume = 1.0f;
    bool myDeviceOpen = false;
    std::string myLastError;
};

/// The wave player, created on first use.
inline CWavePlayer& GetWavePlayer()
{
    return CWavePlayer::GetSingleton();
}
} // namespace tulk
