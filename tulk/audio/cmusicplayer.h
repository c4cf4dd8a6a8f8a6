#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tulk
{
enum class MusicState : int
{
    Paused = 0,
    Playing = 1,
    Stopped = 2,
};

/// The game's one piece of music, "skribo07.wav" in the program folder, looped through the
/// wave player while the state is playing and the program is active. Also keeps the
/// settings that the audio statements store (fades, effect volume, playlist), which do not
/// change playback. Owned by the audio task.
class CMusicPlayer
{
public:
    static constexpr const char* MusicFileName = "skribo07.wav";

    /// Playing, unless the game's music volume setting is 0 (then nothing changes). There is
    /// one piece of music: the name is not used.
    void Play(const std::string& name);
    /// Playing: silenced and paused; paused: counted once more; stopped: nothing.
    void Pause();
    /// Silences the music when it plays; the state becomes stopped.
    void Stop();
    /// Silences the music when it plays and keeps the state: it starts again on the first
    /// Update that may play it.
    void Silence();
    /// Once per pass: starts the music when the state is playing, the program is active and
    /// nothing sounds. A music file that cannot be played is logged once, and not tried
    /// again until the next Play.
    void Update();
    /// Losing the focus silences every sound; the state stays, so the music comes back on
    /// the first pass after the focus returns when it was playing.
    void SetActive(bool active);
    /// Stored and applied to the sound at once: 0 silences the music without stopping it.
    void SetMusicVolume(float volume);

    MusicState GetState() const { return myState; }
    bool IsActive() const { return myActive; }
    float GetMusicVolume() const { return myMusicVolume; }
    float GetEffectVolume() const { return myEffectVolume; }
    void SetEffectVolume(float volume) { myEffectVolume = volume; }
    uint32_t GetFadeMilliseconds() const { return myFadeMilliseconds; }
    bool GetFade() const { return myFade; }
    void SetFade(uint32_t milliseconds);
    uint32_t GetPauseCount() const { return myPauseCount; }
    const std::vector<std::string>& GetPlaylist() const { return myPlaylist; }
    void AddToPlaylist(const std::string& name) { myPlaylist.push_back(name); }
    void ClearPlaylist() { myPlaylist.clear(); }

private:
    MusicState myState = MusicState::Stopped;
    uint32_t myFadeMilliseconds = 3000;
    bool myFade = true;
    float myMusicVolume = 1.0f;
    float myEffectVolume = 1.0f;
    uint32_t myPauseCount = 0;
    std::vector<std::string> myPlaylist;
    bool myActive = true;
    /// Set when the music file could not be played, so the failure is neither tried nor
    /// logged again on every pass.
    bool myMusicFailed = false;
};
} // namespace tulk
