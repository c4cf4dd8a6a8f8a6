#pragma once

#include "tulk/audio/cmusicplayer.h"
#include "tulk/console/cconsole.h"
#include "tulk/console/cconsolecommand.h"
#include "tulk/kernel/ctask.h"

#include <memory>
#include <string>
#include <vector>

namespace tulk
{
/// The task "audio" (started as "Audio"): plays the game's music and answers the audio
/// statements of scripts: AddToPlaylist, PlayMusic, PlayMusicFadeIn, StopMusic,
/// StopMusicFadeOut, ToggleMusic, SetMusicVolume, PlayEffect, PreloadEffect and
/// SetEffectVolume. Sound effects are checked and play nothing. The player and the
/// commands exist from Init to Exit; a task built and thrown away without Init owns nothing.
///
/// The music follows the program's focus: losing it silences the music, and the music comes
/// back when the focus returns only when it was playing before (paused or stopped music
/// stays so). A kernel pause silences it too, until the task is resumed.
class CAudioTask : public CTask
{
public:
    CAudioTask();
    ~CAudioTask() override;

    bool Init() override;
    void Update() override;
    void Exit() override;
    void OnPause() override;
    /// Runs the statement in the task's console (without echo); answers true, also after
    /// Exit, when there is nothing left to run it.
    bool RunStatement(const std::string& statement) override;
    bool PausesOnFocusLoss() const override { return true; }

    /// None before Init and after Exit.
    CMusicPlayer* GetMusicPlayer() const { return myPlayer.get(); }
    CConsole* GetConsole() const { return myConsole.get(); }

private:
    class CFocusListener;

    void RegisterCommands();
    /// What Exit and the destructor do; harmless when there is nothing to release.
    void Release();

    std::unique_ptr<CMusicPlayer> myPlayer;
    std::unique_ptr<CConsole> myConsole;
    std::vector<std::unique_ptr<CConsoleCommand>> myCommands;
    std::unique_ptr<CFocusListener> myFocusListener;
};
} // namespace tulk
