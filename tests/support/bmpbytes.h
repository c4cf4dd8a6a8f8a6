#pragma once

#include "tulk/gfx/sdlsurfaceptr.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace test
{
/// The bytes of a BMP file of one colour; the graphics factory tells the format by its
/// signature, whatever the name.
inline std::string BmpBytes(int width, int height)
{
    tulk::SdlSurfacePtr image(
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0xff00, 0xff, 0));
    std::vector<char> buffer(size_t(width) * height * 3 + 4096);
    SDL_RWops* memory = SDL_RWFromMem(buffer.data(), int(buffer.size()));
    SDL_SaveBMP_RW(image.get(), memory, 0);
    const int size = int(SDL_RWtell(memory));
    SDL_RWclose(memory);
    return std::string(buffer.data(), size_t(size));
}
} // namespace test
