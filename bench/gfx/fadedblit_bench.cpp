// A full-screen veil drawn at an opacity, as the editor's menu draws its five veils on every
// step: BM_VeilThroughFadedCopy the old way (a faded copy of the 800 x 480 picture, then SDL's
// blend of it), BM_VeilFadedWhileBlitting the blit that fades as it blends, onto the same
// 32-bit screen-like surface. Target: the faded blit within a fifth of the copy's time (five
// veils every 17 ms step must stay a few per cent of a core).

#include "tulk/gfx/cgfxsurfacesdl.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{
using tulk::CGfxSurface;
using tulk::CGfxSurfaceSDL;
using tulk::CRect;

constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 480;

/// A blue-black veil whose opacity grows towards the edges, as the menu's pictures.
std::unique_ptr<CGfxSurfaceSDL> Veil()
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, 32, 0x00ff0000,
                                                0x0000ff00, 0x000000ff, 0xff000000);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
        {
            const int edge = std::abs(x - ScreenWidth / 2) / 8 + std::abs(y - ScreenHeight / 2) / 8;
            pixels[y * (surface->pitch / 4) + x] = Uint32(std::min(255, 60 + edge)) << 24 | 0x050710u;
        }
    return std::make_unique<CGfxSurfaceSDL>(surface);
}

std::unique_ptr<CGfxSurfaceSDL> Screen()
{
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, ScreenWidth, ScreenHeight, 32, 0x00ff0000,
                                                0x0000ff00, 0x000000ff, 0);
    SDL_FillRect(surface, nullptr, 0xf0e8d8u);
    return std::make_unique<CGfxSurfaceSDL>(surface);
}

const CRect Whole(0, 0, ScreenWidth, ScreenHeight);

/// SDL's dummy video in the game's mode: copies take the display's layout, as in the game.
void StartVideo()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_GetVideoSurface() == nullptr && SDL_Init(SDL_INIT_VIDEO) == 0)
        SDL_SetVideoMode(ScreenWidth, ScreenHeight, 32, SDL_SWSURFACE);
}

void BM_VeilThroughFadedCopy(benchmark::State& state)
{
    StartVideo();
    const auto veil = Veil();
    const auto screen = Screen();
    int opacity = 0;
    for (auto _ : state)
    {
        const std::unique_ptr<CGfxSurface> copy(veil->AlphaCopy(++opacity % 96 + 1));
        copy->Blit(screen.get(), Whole, Whole);
    }
    state.SetItemsProcessed(state.iterations() * ScreenWidth * ScreenHeight);
}
BENCHMARK(BM_VeilThroughFadedCopy)->Unit(benchmark::kMicrosecond);

void BM_VeilFadedWhileBlitting(benchmark::State& state)
{
    StartVideo();
    const auto veil = Veil();
    const auto screen = Screen();
    int opacity = 0;
    for (auto _ : state)
        veil->BlitFaded(screen.get(), Whole, Whole, ++opacity % 96 + 1);
    state.SetItemsProcessed(state.iterations() * ScreenWidth * ScreenHeight);
}
BENCHMARK(BM_VeilFadedWhileBlitting)->Unit(benchmark::kMicrosecond);
} // namespace
