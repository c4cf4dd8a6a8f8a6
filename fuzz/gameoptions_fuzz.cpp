// The player's options file as the start-up reads it into the options object, then what the
// engine takes from it: the language's picture names.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/options/coptions.h"
#include "tulk/util/languagesetting.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::WriteProgramFile(COptions::FileName, data, size);
    COptions options;
    LoadGameOptions(options);
    tulk::LocalisedImageName("data/gfx/menu/title.png", options.GetGame().language);
    return 0;
}
