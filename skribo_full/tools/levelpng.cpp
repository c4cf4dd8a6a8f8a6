// levelpng: writes, reads and stamps level pictures, the PNG files that carry a level.
//
//   levelpng save LEVEL.xml OUT.png      writes the level (in the current version) with the
//                                        picture of its drawings, ball and stars, headless
//   levelpng load IN.png                 prints the level the picture carries, or fails
//   levelpng stamp IN.png ID THUMB.png   marks the picture with web identity ID and writes
//                                        its 128 x 96 upload thumbnail
//
// Relative names are taken from the current folder; a level file that is not there is looked
// up as the game would (the program folder and its packs, so "data/levels/x.xml" reads the
// shipped level), read as the game reads a level, with its verdict: a level the game refuses
// gives no picture. No file is written over the one it comes from (OUT.png naming LEVEL.xml,
// THUMB.png naming IN.png, however spelt): status 1, nothing written. Brushes and the ball and
// star drawings come from the program folder's packs. The log goes to standard error; the
// status is 0 on success, 1 on failure, 2 for a wrong command line.
#include "skribo_full/share/levelpng.h"

#include "skribo_full/drawing/cskribodrawingdata.h"
#include "skribo_full/level/cskribolevel.h"
#include "skribo_full/play/cskribogameplay.h"
#include "skribo_full/play/idrawingworld.h"
#include "skribo_full/tools/commandlinetool.h"
#include "skribo_full/world/cphysicstask.h"
#include "tulk/platform/platformpaths.h"
#include "tulk/util/clogger.h"
#include "tulk/xml/cxmltextwriter.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{
/// A name from the current folder, absolute so that the program folder plays no part.
std::string FromCurrentFolder(const std::string& name)
{
    return name.empty() ? name : std::filesystem::absolute(name).string();
}

/// Reads the level into the game's gameplay core, as the game does, and writes it back with
/// the picture of its world; a level the game refuses is not written, nor is the picture
/// written over the level file itself.
int Save(skribo::CSkriboGameplay& gameplay, const std::string& levelFile, const std::string& pictureFile)
{
    CSkriboLevel& level = *gameplay.GetLevel();
    std::string name;
    if (!LoadNamedLevel(level, "levelpng", levelFile, name))
        return 1;
    if (IsFileRead(name, pictureFile))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] levelpng: '" + pictureFile +
                                          "' is the level file read; the picture is not written over it");
        return 1;
    }
    const std::unique_ptr<CSkriboDrawingGroup> drawing =
        gameplay.GetPhysics()->GetTask().CreateBallAndStarDrawings();
    return SaveLevelPngOfDrawing(FromCurrentFolder(pictureFile), *level.SaveLevelToXml(), *drawing) ? 0 : 1;
}

int Load(const std::string& fileName)
{
    const tulk::CXmlNodePtr level = LoadLevelPng(FromCurrentFolder(fileName));
    if (!level)
        return 1;
    std::cout << tulk::WriteXmlString(*level);
    return 0;
}

/// Stamps the picture; a thumbnail named as the picture itself would take the place of the
/// level it carries, and nothing is written then.
int Stamp(const std::string& pictureFile, const std::string& webId, const std::string& thumbnailFile)
{
    if (tulk::ResolveFileIdentity(pictureFile) == tulk::ResolveFileIdentity(thumbnailFile))
    {
        tulk::LogLine(tulk::LogError, "[ERROR] levelpng: the thumbnail '" + thumbnailFile +
                                          "' is the level picture itself; nothing is written");
        return 1;
    }
    return StampLevelWebId(pictureFile, webId, thumbnailFile) ? 0 : 1;
}

int Run(const std::vector<std::string>& arguments)
{
    if (arguments.size() == 3 && arguments[0] == "save")
        return RunWithGameplay([&arguments](skribo::CSkriboGameplay& gameplay)
                               { return Save(gameplay, arguments[1], arguments[2]); });
    if (arguments.size() == 2 && arguments[0] == "load")
        return Load(arguments[1]);
    if (arguments.size() == 4 && arguments[0] == "stamp")
        return Stamp(FromCurrentFolder(arguments[1]), arguments[2], FromCurrentFolder(arguments[3]));
    std::cerr << "usage: levelpng save LEVEL.xml OUT.png\n"
                 "       levelpng load IN.png\n"
                 "       levelpng stamp IN.png ID THUMB.png\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunWithHeadlessVideo([&arguments] { return Run(arguments); });
}
