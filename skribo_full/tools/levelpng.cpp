// levelpng: reads and stamps level pictures, the PNG files that carry a level.
//
//   levelpng load IN.png                 prints the level the picture carries, or fails
//   levelpng stamp IN.png ID THUMB.png   marks the picture with web identity ID and writes
//                                        its 128 x 96 upload thumbnail
//
// Relative names are taken from the current folder. The log goes to standard error; the
// status is 0 on success, 1 on failure, 2 for a wrong command line.
#include "skribo_full/share/levelpng.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmltextwriter.h"

#include <iostream>
#include <string>
#include <vector>

namespace
{
int Load(const std::string& fileName)
{
    const tulk::CXmlNodePtr level = LoadLevelPng(fileName);
    if (!level)
        return 1;
    std::cout << tulk::WriteXmlString(*level);
    return 0;
}

int Run(const std::vector<std::string>& arguments)
{
    // The user names the files from where the tool is run, not from the program folder.
    tulk::SetProgramFolder(".");
    if (arguments.size() == 2 && arguments[0] == "load")
        return Load(arguments[1]);
    if (arguments.size() == 4 && arguments[0] == "stamp")
        return StampLevelWebId(arguments[1], arguments[2], arguments[3]) ? 0 : 1;
    std::cerr << "usage: levelpng load IN.png\n"
                 "       levelpng stamp IN.png ID THUMB.png\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    const int status = Run(std::vector<std::string>(argv + 1, argv + argc));
    tulk::CLogger::DeleteSingleton();
    return status;
}
