#pragma once

#include <SDL.h>

#include <memory>

namespace tulk
{
/// Frees an SDL surface when the guard that holds it goes away.
struct CSdlSurfaceDeleter
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

/// Sole owner of one SDL surface, so that an early return cannot leak it.
using SdlSurfacePtr = std::unique_ptr<SDL_Surface, CSdlSurfaceDeleter>;
} // namespace tulk
