#pragma once

#include <functional>
#include <string>

class CSkriboLevel;
namespace skribo
{
class CSkriboGameplay;
}

// What the command-line tools share: their start and end around the graphics factory and the
// gameplay core, the reading of a level file named on their command line, and the care that a
// file written never takes the place of more than was read from it.

/// Runs the work with the graphics factory over SDL installed, so pictures are painted on its
/// images, then removes the screen layer, the factory and the engine's singletons the work may
/// have made (textures, the resource archive, the logger). Answers the work's exit status.
int RunWithGraphicsFactory(const std::function<int()>& work);

/// The same inside SDL's video, on the dummy driver unless SDL_VIDEODRIVER names another and
/// with the game's 800 x 480 mode set, so that no window is shown; SDL is shut down after.
int RunWithHeadlessVideo(const std::function<int()>& work);

/// Runs the work with the game's gameplay core made (its tool button hidden), so a level read
/// into it meets what the game has made before any level begins, which is not the level's to
/// pay for; the cursors it made go with it. Answers the work's exit status.
int RunWithGameplay(const std::function<int(skribo::CSkriboGameplay&)>& work);

/// Reads the level file named on a tool's command line into the level as the game reads a level
/// (CSkriboLevel::LoadLevel: the file read inside the load's window, under the level's ledger,
/// with the game's verdict and its refusal line). The file is taken from the current folder when
/// it is there, else looked up as the game would (the program folder, then its packs); `name`
/// answers the name it was read under. A file that holds no element gets an [ERROR] line of the
/// tool's. False when the level did not load.
bool LoadNamedLevel(CSkriboLevel& level, const std::string& tool, const std::string& file, std::string& name);

/// Whether writing `target` (a name from the current folder) would replace the file the game's
/// reader took for `name` (as LoadNamedLevel answered it), however either is spelt.
bool IsFileRead(const std::string& name, const std::string& target);
