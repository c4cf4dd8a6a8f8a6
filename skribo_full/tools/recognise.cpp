// recognise: classifies one stroke the way the game does when the stylus is lifted.
//
//   recognise < stroke.txt       lines "x y" in screen pixels, in drawing order
//
// Prints "type cx cy angle w h" (type 0 box, 1 circle, 2 polygon, 3 stroke; world units;
// radians). The log goes to standard error.
#include "skribo_full/ccamera.h"
#include "skribo_full/cmousepath.h"
#include "skribo_full/cshaperecognizer.h"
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
            path.AddPoint({x, y});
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
} // namespace

int main(int argc, char** argv)
{
    CMousePath path;
    if (argc > 1)
    {
        std::cerr << "usage: " << argv[0] << " < stroke (lines \"x y\")\n";
        return 2;
    }
    ReadPoints(std::cin, path);
    PrintRecord(RecognizeDrawnShape(path));
    CCamera::DeleteSingleton();
    tulk::CLogger::DeleteSingleton();
    return 0;
}
