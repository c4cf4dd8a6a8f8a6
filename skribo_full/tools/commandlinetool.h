#pragma once

#include "tulk/xml/cxmlnode.h"

#include <functional>
#include <string>

// What the command-line tools share: their start and end around the graphics factory, and
// the reading of a level file named on their command line.

/// Runs the work with the graphics factory over SDL installed, so pictures are painted on its
/// images, then removes the screen layer, the factory and the engine's singletons the work may
/// have made (textures, the resource archive, the logger). Answers the work's exit status.
int RunWithGraphicsFactory(const std::function<int()>& work);

/// The same inside SDL's video, on the dummy driver unless SDL_VIDEODRIVER names another and
/// with the game's 800 x 480 mode set, so that no window is shown; SDL is shut down after.
int RunWithHeadlessVideo(const std::function<int()>& work);

/// The XML document of a level file: taken from the current folder when it is there, else read
/// as the game reads its files (the program folder, then its packs). None when it holds no
/// element.
tulk::CXmlNodePtr ReadLevelFile(const std::string& name);
