#include "skribo_full/gamestartup.h"

#include "skribo_full/options/coptions.h"

#include "tulk/util/languagesetting.h"

void RegisterGameStartup()
{
    // The options object exists from here on; it reads "gameoptions.xml" once now and again
    // when main knows the program folder for sure.
    GetGameOptions();
    // The engine picks localised pictures by the player's language.
    tulk::SetLanguageSource([] { return GetGameOptions().GetGame().language; });
}
