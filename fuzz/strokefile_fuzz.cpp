// A stroke file as the recogniser's tool and the tests read one, then, when the stroke is
// usable, its recognition as the game recognises a finished stroke.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/recognition/cshaperecognizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::WriteProgramFile("stroke.xml", data, size);
    CMousePath path;
    if (LoadMousePathFromFile(path, "stroke.xml"))
        RecognizeDrawnShape(path);
    return 0;
}
