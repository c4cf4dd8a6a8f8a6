// recognise: classifies one stroke the way the game does when the stylus is lifted.
//
//   recognise < stroke.txt       lines "x y" in screen pixels, in drawing order
//   recognise --path FILE        a saved "MousePath" file; a relative name is taken from the
//                                current folder
//
// Prints "type cx cy angle w h" (type 0 box, 1 circle, 2 polygon, 3 stroke; world units;
// radians). The log goes to standard error.
#include "skribo_full/world/ccamera.h"
#include "skribo_full/play/pathtolerances.h"
#include "skribo_full/recognition/cmousepath.h"
#include "skribo_full/recognition/cshaperecognizer.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"

#include <iostream>
#include <sstream>
#include <string>

namespace
{
// Every readable line goes through AddPoint, as the drawing tool adds stylus positions.
void ReadPoints(std::istream& input, CMousePath& path)
{
    std::string line;
    for (int number = 1; std::getline(input, line); ++number)
    {
        std::istringstream fields(line);
        float x = 0.0f;
        float y = 0.0f;
        if (fields >> x >> y)
            path.AddPoint({x, y}, GetPathTolerances());
        else if (line.find_first_not_of(" \t\r") != std::string::npos)
            tulk::LogLine(tulk::LogWarning,
                          "[WARNING] recognise: line " + std::to_string(number) + " is not \"x y\"; skipped");
    }
}

void PrintRecord(const CShapeRecord& record)
{
    std::cout << static_cast<int>(record.type) << ' ' << record.centre.x << ' ' << record.centre.y << ' '
              << record.angle << ' ' << record.size.x << ' ' << record.size.y << '\n';
}

int Run(int argc, char** argv)
{
    CMousePath path;
    if (argc == 3 && std::string(argv[1]) == "--path")
    {
        // The user names the file from where the tool is run, not from the program folder.
        tulk::SetProgramFolder(".");
        if (!LoadMousePathFromFile(path, argv[2]))
            return 1;
    }
    else if (argc == 1)
    {
        ReadPoints(std::cin, path);
    }
    else
    {
        std::cerr << "usage: " << argv[0]
                  << " [--path FILE] (without FILE, lines \"x y\" on standard input)\n";
        return 2;
    }
    PrintRecord(RecognizeDrawnShape(path));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    CCamera::DeleteSingleton();
    tulk::CLogger::DeleteSingleton();
    return status;
}
