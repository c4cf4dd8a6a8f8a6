// A level picture as the editor opens it and the upload worker stamps it: the PNG decoded
// (any colour type, texts on both sides of the image data), the level text checked against
// its checksum and parsed, then the file rewritten with a web identity and its thumbnail made.
// Inputs are made by the chunk-aware mutator of levelpngmutator.cpp: many and large compressed
// texts of both kinds, and level texts made by the level mutator with their checksums.
#include "fuzz/fuzzsupport.h"
#include "fuzz/levelpngmutator.h"

#include "skribo_full/share/levelpng.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    return fuzz::MutateLevelPicture(data, size, maxSize, seed, &LLVMFuzzerMutate);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::WriteProgramFile("level.png", data, size);
    LoadLevelPng("level.png");
    if (StampLevelWebId("level.png", "42", "thumb.png"))
        LoadLevelPng("level.png");
    return 0;
}
