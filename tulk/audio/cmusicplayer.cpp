/*
 * Keeps the music state and the settings from the audio statements, and starts the one looped
 * music file through the shared wave player from Update. Play, Pause, Stop and SetActive only
 * change state or silence the wave player, and Update is the only place that starts sound.
 * Silencing never creates a wave player that does not exist yet.
 */
#include "tulk/audio/cmusicplayer.h"

#include "tulk/audio/musicvolumesetting.h"
#include "tulk/platform/cwaveplayer.h"
#include "tulk/platform/debugoutput.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

namespace tulk
{
namespace
{
/// Silences whatever the wave player plays; builds no player just to stop it.
void SilenceWavePlayer()
{
    // Checking SingletonExists first keeps a stop during shut-down or before any music from
    // building a player.
    if (CWavePlayer::SingletonExists())
        GetWavePlayer().Stop();
}
} // namespace

void CMusicPlayer::Play(const std::string&)
{
    if (GetMusicVolumeSetting() == 0.0f)
        return;
    myState = MusicState::Playing;
    // Clearing the failure flag lets the next Update try the file again and log again.
    myMusicFailed = false;
}

void CMusicPlayer::Pause()
{
    OutputDebugString("PauseMusic\n");
    if (myState == MusicState::Playing)
    {
        // The count restarts at 1 on each pause from playing, and a later pause while already
        // paused adds 1.
        myPauseCount = 1;
        SilenceWavePlayer();
        myState = MusicState::Paused;
    }
    else if (myState == MusicState::Paused)
    {
        ++myPauseCount;
    }
}

void CMusicPlayer::Stop()
{
    if (myState == MusicState::Playing)
        SilenceWavePlayer();
    myState = MusicState::Stopped;
}

void CMusicPlayer::Silence()
{
    if (myState == MusicState::Playing)
        SilenceWavePlayer();
}

void CMusicPlayer::Update()
{
    if (myState != MusicState::Playing || !myActive || myMusicFailed)
        return;
    CWavePlayer& wavePlayer = GetWavePlayer();
    // The wave player is still sounding the looped music, so there is nothing to start.
    if (wavePlayer.IsPlaying())
        return;
    const std::string path = ResolveProgramPath(MusicFileName);
    // The stored volume is applied before each start, so a volume set while nothing was playing
    // takes effect now.
    wavePlayer.SetVolume(myMusicVolume);
    if (wavePlayer.Play(path, true))
    {
        LogLine(LogNormal, "Play Wave~~~!!");
        return;
    }
    // The failure is remembered so later passes return early instead of retrying and logging on
    // every frame.
    myMusicFailed = true;
    LogLine(LogWarning, "[WARNING] music '" + path + "' cannot be played: " + wavePlayer.GetLastError());
}

void CMusicPlayer::SetActive(bool active)
{
    myActive = active;
    if (!active)
        SilenceWavePlayer();
}

void CMusicPlayer::SetMusicVolume(float volume)
{
    myMusicVolume = volume;
    if (CWavePlayer::SingletonExists())
        GetWavePlayer().SetVolume(volume);
}

void CMusicPlayer::SetFade(uint32_t milliseconds)
{
    // Any call turns fading on. No call here turns it back off.
    myFade = true;
    myFadeMilliseconds = milliseconds;
}
} // namespace tulk
