// Tutorial files as levels name them: the pages read from any XML text, then every event told
// to the tutorial.
#include "fuzz/fuzzsupport.h"

#include "skribo_full/flow/ctutorialgeneric.h"
#include "tulk/xml/cxmlparser.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const tulk::CXmlNodePtr root = tulk::ReadXmlString(std::string(reinterpret_cast<const char*>(data), size));
    if (!root)
        return 0;
    CTutorialGeneric tutorial;
    tutorial.ReadPages(*root);
    for (int event = -1; event <= 9; ++event)
        tutorial.OnEvent(event);
    return 0;
}
