// A pack file as the resource archive opens the program folder's packs ("gfx.rmd", serving
// "data/gfx"), then lookups in it as the readers make them: the first entry's name and a name
// the pack may not hold, each read whole, and the first entry read as an XML file.
#include "fuzz/fuzzsupport.h"

#include "tulk/util/cresourcearchive.h"
#include "tulk/xml/cxmlparser.h"

#include <cstring>
#include <memory>
#include <string>

namespace
{
void ReadWhole(const std::string& name)
{
    if (std::unique_ptr<tulk::CResourceStream> stream = tulk::GetResourceArchive().Open(name))
    {
        char first[16];
        stream->Read(first, sizeof(first));
        stream->ReadAll();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::UseTemporaryProgramFolder();
    fuzz::WriteProgramFile("gfx.rmd", data, size);
    tulk::CResourceArchive::DeleteSingleton();
    std::string firstName;
    if (size >= tulk::PackCountBytes + tulk::PackNameBytes)
    {
        const char* name = reinterpret_cast<const char*>(data + tulk::PackCountBytes);
        firstName.assign(name, strnlen(name, tulk::PackNameBytes));
    }
    ReadWhole(firstName);
    ReadWhole("data/gfx/ball.png");
    tulk::ReadXmlFile(firstName);
    return 0;
}
