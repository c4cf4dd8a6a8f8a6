// Showing the screen: one whole 800 x 480 flip, as every frame did, beside showing only a
// sprite-sized rectangle, as a frame in which little changed now does. Without a display
// (DISPLAY unset) SDL's dummy driver is used and both only measure the call; bench/idlecpu.sh
// runs this on an Xvfb display, where showing is a real copy into the window.

#include "tulk/platform/cdisplaypanel.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace
{
constexpr int ScreenWidth = 800;
constexpr int ScreenHeight = 480;

/// The game's window: 800 x 480 at 32 bits, made once.
SDL_Surface* Window()
{
    static SDL_Surface* window = []
    {
        if (!std::getenv("DISPLAY"))
            setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_VIDEO);
        SDL_Surface* made = tulk::GetDisplayPanel().SetVideoMode(ScreenWidth, ScreenHeight, 32, SDL_SWSURFACE);
        if (made)
            SDL_FillRect(made, nullptr, SDL_MapRGB(made->format, 40, 80, 120));
        return made;
    }();
    return window;
}

void BM_FullScreenFlip(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no video mode");
        return;
    }
    for (auto _ : state)
        tulk::GetDisplayPanel().Present();
}
BENCHMARK(BM_FullScreenFlip)->Unit(benchmark::kMicrosecond);

void BM_SpriteRectFlip(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no video mode");
        return;
    }
    const std::vector<tulk::CRect> rects{tulk::CRect(670, 259, 64, 64)};
    for (auto _ : state)
        tulk::GetDisplayPanel().PresentRects(rects);
}
BENCHMARK(BM_SpriteRectFlip)->Unit(benchmark::kMicrosecond);
} // namespace
