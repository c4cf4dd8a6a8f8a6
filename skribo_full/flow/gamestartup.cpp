#include "skribo_full/flow/gamestartup.h"

#include "skribo_full/options/coptions.h"
#include "skribo_full/share/cwebapi.h"
#include "skribo_full/share/cwebinterface.h"
#include "tulk/app/cshutdownsequence.h"
#include "tulk/audio/musicvolumesetting.h"
#include "tulk/util/languagesetting.h"

void RegisterGameStartup()
{
    // The audio task plays no music while the player has turned the music volume to 0.
    tulk::SetMusicVolumeSource([] { return GetGameOptions().GetGame().musicVolume; });
    // The options object exists from here on; it reads "gameoptions.xml" once now and again
    // when main knows the program folder for sure.
    GetGameOptions();
    // The engine picks localised pictures by the player's language.
    tulk::SetLanguageSource([] { return GetGameOptions().GetGame().language; });
    // Running uploads end (or time out) before anything they log to goes away.
    tulk::CShutdownSequence::GetSingleton().Register(tulk::ShutdownStep::Sharing,
                                                     []
                                                     {
                                                         CWebInterface::DeleteSingleton();
                                                         CWebApi::DeleteSingleton();
                                                     });
}
